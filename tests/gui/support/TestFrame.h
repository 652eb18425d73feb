// A frame for tests: stand-alone (it stays closed) with the given rectangle,
// or with its child window in a host window the test made. Its idle step runs a hook instead of an editor's, its
// tick count is whatever the test sets, and it records the edit gestures
// that controls open and close through it.
#pragma once

#include <functional>
#include <string>

#include "CFrame.h"

class TestFrame : public VSTGUI::CFrame {
 public:
  explicit TestFrame(const VSTGUI::CRect& size = VSTGUI::CRect()) : CFrame(size, "test", nullptr) {}
  TestFrame(const VSTGUI::CRect& size, void* parentWindow) : CFrame(size, parentWindow, nullptr) {}
  void doIdleStuff() override {
    if (idleHook) idleHook();
  }
  long getTicks() const override { return ticks; }
  // Recorded as "b<tag>;" and "e<tag>;".
  void beginEdit(long index) override {
    edits += "b" + std::to_string(index) + ";";
    CFrame::beginEdit(index);
  }
  void endEdit(long index) override {
    edits += "e" + std::to_string(index) + ";";
    CFrame::endEdit(index);
  }

  std::function<void()> idleHook;
  long ticks = 0;
  std::string edits;
};
