// TEMPORARY, until CFrame exists: a stand-in record for the frame, so that
// the drawing layer's frame-dependent behaviour can be used and tested now.
// A CFrame* handed to the drawing layer points to one of these (asFrame).
//
// When CFrame arrives, its implementation defines the three functions of
// FrameAccess.h over the real frame, and this header and
// FrameAccess_pending.cpp are deleted.
#pragma once

#include "CRect.h"
#include "FrameAccess.h"

namespace VSTGUI {

struct PendingFrame {
  CRect size;
  void* window = nullptr;
  // Run by frameDoIdleStuff, when set.
  void (*doIdleStuff)(PendingFrame* frame) = nullptr;
  void* user = nullptr;
};

inline CFrame* asFrame(PendingFrame* frame) { return reinterpret_cast<CFrame*>(frame); }

}  // namespace VSTGUI
