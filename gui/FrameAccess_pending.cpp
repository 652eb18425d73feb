// TEMPORARY, until CFrame exists: the frame seam over PendingFrame (see
// FrameAccess_pending.h). Deleted when CFrame defines these functions.
#include "FrameAccess_pending.h"

namespace VSTGUI {

static PendingFrame* pending(CFrame* frame) { return reinterpret_cast<PendingFrame*>(frame); }

CRect frameViewSize(CFrame* frame) { return pending(frame)->size; }

void* frameWindow(CFrame* frame) { return pending(frame)->window; }

void frameDoIdleStuff(CFrame* frame) {
  PendingFrame* f = pending(frame);
  if (f->doIdleStuff) f->doIdleStuff(f);
}

}  // namespace VSTGUI
