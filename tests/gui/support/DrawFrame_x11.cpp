/*
 * Owns a plain CFrame whose idle callback runs idleHook, and deletes it outright.
 */
#include "DrawFrame.h"

#include "FrameDouble_x11.h"

DrawFrame::DrawFrame(const VSTGUI::CRect& size) : frame(new VSTGUI::CFrame(size)) {
  frame->idle = [this] {
    if (idleHook) idleHook();
  };
}

DrawFrame::~DrawFrame() { delete frame; }
