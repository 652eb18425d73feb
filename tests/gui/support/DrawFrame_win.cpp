/*
 * Builds a stand-alone TestFrame whose idle step runs idleHook, and forgets it when destroyed.
 */
#include "DrawFrame.h"

#include "TestFrame.h"

DrawFrame::DrawFrame(const VSTGUI::CRect& size) {
  TestFrame* testFrame = new TestFrame(size);
  testFrame->idleHook = [this] {
    if (idleHook) idleHook();
  };
  frame = testFrame;
}

DrawFrame::~DrawFrame() { frame->forget(); }
