// The frame in a real window for the frame's tests on both platforms: a
// frame of 60 x 40 inside the shared host window, a red background and a
// green view at (10, 10, 30, 30); its events read as a host would have them
// read (PumpedFrame).
#pragma once

#include <gtest/gtest.h>

#include "CFrame.h"
#include "GuiTestSupport.h"

class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { open(sharedHost()); }
  void TearDown() override {
    if (frame) frame->forget();
    frame = nullptr;
    delete ownHost;
  }
  static WindowHandle sharedHost() { return VSTGUI::sharedHostWindow(); }
  void open(void* parent) {
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 60, 40), parent, nullptr);
    frame->setBackgroundColor(VSTGUI::kRedCColor);
    view = new VSTGUI::ProbeView(VSTGUI::CRect(10, 10, 30, 30), VSTGUI::kGreenCColor);
    frame->addView(view);
  }
  // Replaces the frame by one inside a host window of the test's own.
  WindowHandle reopenInOwnHost(bool captioned) {
    frame->forget();
    ownHost = new VSTGUI::HostWindow(60, 40, captioned);
    open(ownHost->handle().get());
    return ownHost->handle();
  }
  WindowHandle window() const { return frame->getWindow(); }
  // A point of the frame on the screen.
  ScreenPoint screen(int x, int y) const { return VSTGUI::screenPointOf(frame->getWindow(), x, y); }
  bool shows(int x, int y, VSTGUI::CColor color) {
    return VSTGUI::pumpUntil([&] { return VSTGUI::windowPixel(window().get(), x, y) == color; });
  }

  VSTGUI::HostWindow* ownHost = nullptr;
  VSTGUI::CFrame* frame = nullptr;
  VSTGUI::ProbeView* view = nullptr;
  VSTGUI::PumpedFrame pumped{[this] { return frame; }};
};
