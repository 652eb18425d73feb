// The frame that a draw context or an off-screen surface belongs to, as the
// drawing tests need it: a stand-alone frame with a rectangle, no window,
// and an idle step that runs idleHook. On Windows it is a real frame
// (TestFrame); on X11 a stand-in (FrameDouble_x11.h) until the frame has
// its X11 half, after which both halves are the same.
#pragma once

#include <functional>

#include "CRect.h"

namespace VSTGUI {
class CFrame;
}

class DrawFrame {
 public:
  explicit DrawFrame(const VSTGUI::CRect& size = VSTGUI::CRect());
  ~DrawFrame();
  DrawFrame(const DrawFrame&) = delete;
  DrawFrame& operator=(const DrawFrame&) = delete;

  VSTGUI::CFrame* get() const { return frame; }

  std::function<void()> idleHook;

 private:
  VSTGUI::CFrame* frame = nullptr;
};
