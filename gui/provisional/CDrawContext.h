// Provisional stand-in until the drawing layer is merged: only what the drag
// and drop and editor code call.
#pragma once

#include "CReferenceCounter.h"

namespace VSTGUI {

class CFrame;

struct CPoint {
  CPoint(long h = 0, long v = 0) : h(h), v(v) {}
  long h, v;
};

class CDrawContext : public CReferenceCounter {
 public:
  CDrawContext(CFrame* /*frame*/, void* /*deviceContext*/, void* /*window*/ = nullptr) {}
  void getMouseLocation(CPoint& point) { point = CPoint(); }
};

}  // namespace VSTGUI
