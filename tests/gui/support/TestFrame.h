// A frame for the drawing tests: stand-alone (no window) with the given
// rectangle, whose idle step runs a hook instead of an editor's.
#pragma once

#include <functional>

#include "CFrame.h"

class TestFrame : public VSTGUI::CFrame {
 public:
  explicit TestFrame(const VSTGUI::CRect& size = VSTGUI::CRect()) : CFrame(size, "test", nullptr) {}
  void doIdleStuff() override {
    if (idleHook) idleHook();
  }

  std::function<void()> idleHook;
};
