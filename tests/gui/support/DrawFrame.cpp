/*
 * Wraps a TestFrame, inside parentWindow when given, and releases it with forget.
 */
#include "DrawFrame.h"

#include "TestFrame.h"

DrawFrame::DrawFrame(const VSTGUI::CRect& size, void* parentWindow) {
  TestFrame* testFrame = parentWindow ? new TestFrame(size, parentWindow) : new TestFrame(size);
  // Reads idleHook at each step, so it may be set later.
  testFrame->idleHook = [this] {
    if (idleHook) idleHook();
  };
  frame = testFrame;
}

DrawFrame::~DrawFrame() { frame->forget(); }
