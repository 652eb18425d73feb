// Until the frame has its X11 half, the drawing tests' programs on X11 link
// the drawing layer without any frame, and this stand-in is their CFrame: it
// answers what the drawing layer asks of a frame (FrameAccess.h) from plain
// fields. A test that needs the frame's connection and window (the mouse
// queries) sets display and window to its own.
#pragma once

#include <functional>

#include "CRect.h"

namespace VSTGUI {

class CFrame {
 public:
  explicit CFrame(const CRect& size) : size(size) {}

  CRect size;
  void* display = nullptr;  // a Display*
  void* window = nullptr;   // a Window id
  std::function<void()> idle;
};

}  // namespace VSTGUI
