// Scope guards for a draw context's state. Portable: they touch only the
// context's own fields, never the platform device context.
#pragma once

#include "CDrawContext.h"

namespace VSTGUI {

// Shifts both origins of a context (screenOrigin and offset) by (dx, dy),
// as a container does while its children see the context, and puts back the
// values they had when the scope ends, whatever the children did to them in
// between. A null context makes the guard do nothing.
class ScopedOriginShift {
 public:
  ScopedOriginShift(CDrawContext* context, long dx, long dy)
      : context(context),
        savedScreenOrigin(context ? context->screenOrigin : CPoint()),
        savedOffset(context ? context->offset : CPoint()) {
    if (!context) return;
    context->screenOrigin.offset(dx, dy);
    context->offset.offset(dx, dy);
  }
  ~ScopedOriginShift() {
    if (!context) return;
    context->screenOrigin = savedScreenOrigin;
    context->offset = savedOffset;
  }
  ScopedOriginShift(const ScopedOriginShift&) = delete;
  ScopedOriginShift& operator=(const ScopedOriginShift&) = delete;

 private:
  CDrawContext* context;
  CPoint savedScreenOrigin;
  CPoint savedOffset;
};

}  // namespace VSTGUI
