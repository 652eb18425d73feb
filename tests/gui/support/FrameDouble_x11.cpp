#include "FrameDouble_x11.h"
#include "FrameAccess.h"

namespace VSTGUI {

CRect frameViewSize(CFrame* frame) { return frame->size; }

void* frameWindow(CFrame* frame) { return frame->window; }

void* frameDisplay(CFrame* frame) { return frame->display; }

void frameDoIdleStuff(CFrame* frame) {
  if (frame->idle) frame->idle();
}

}  // namespace VSTGUI
