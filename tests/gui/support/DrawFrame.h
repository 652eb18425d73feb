// The frame that a draw context or an off-screen surface belongs to, as the
// drawing tests need it: a real frame (TestFrame) with a rectangle and an
// idle step that runs idleHook; stand-alone without a window, or with its
// child window in parentWindow (an HWND, or an X11 Window id as a pointer).
#pragma once

#include <functional>

#include "CRect.h"

namespace VSTGUI {
class CFrame;
}

class DrawFrame {
 public:
  explicit DrawFrame(const VSTGUI::CRect& size = VSTGUI::CRect(), void* parentWindow = nullptr);
  ~DrawFrame();
  DrawFrame(const DrawFrame&) = delete;
  DrawFrame& operator=(const DrawFrame&) = delete;

  VSTGUI::CFrame* get() const { return frame; }

  std::function<void()> idleHook;

 private:
  VSTGUI::CFrame* frame = nullptr;
};
