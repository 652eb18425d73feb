// A control listener for tests: records every change it hears and answers
// modifier clicks as told. The counters are atomic so that an input
// driver's wait condition (on its own thread) may read them while a
// control's tracking loop runs on the test's thread; everything else is
// read on the test's thread after the input.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "CControl.h"

class RecordingListener : public VSTGUI::CControlListener {
 public:
  void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override {
    values.push_back(control->getValue());
    contexts.push_back(context);
    ++changes;
    if (onChange) onChange(control);
  }
  long modifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, long buttons) override {
    modifierButtons.push_back(buttons);
    ++modifierClicks;
    return modifierAnswer;
  }

  // What modifierClicked answers: non-zero takes the click.
  long modifierAnswer = 0;
  // Runs after each recorded change, for tests that act from the listener.
  std::function<void(VSTGUI::CControl*)> onChange;

  std::atomic<int> changes{0};
  std::atomic<int> modifierClicks{0};
  std::vector<float> values;
  std::vector<VSTGUI::CDrawContext*> contexts;
  std::vector<long> modifierButtons;
};
