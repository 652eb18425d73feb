#include "BitmapBlock.h"

#include "CBitmap.h"

namespace VSTGUI {

namespace {

// Moves the low edge of one axis so that the source starts at 0 or later and
// the high edge so that it ends at extent or earlier; 64-bit, so that no
// coordinate overflows on the way. False when nothing is left.
bool clipAxis(int64_t extent, int32_t& low, int32_t& high, int32_t& from) {
  int64_t start = low, end = high, origin = from;
  if (end <= start) return false;
  if (origin < 0) {
    start -= origin;
    origin = 0;
  }
  if (origin + (end - start) > extent) end = start + (extent - origin);
  if (end <= start) return false;
  low = static_cast<int32_t>(start);
  high = static_cast<int32_t>(end);
  from = static_cast<int32_t>(origin);
  return true;
}

}  // namespace

bool clipBitmapBlock(int32_t width, int32_t height, CRect& destination, CPoint& source) {
  CRect rect = destination;
  CPoint from = source;
  if (!clipAxis(width, rect.left, rect.right, from.h) || !clipAxis(height, rect.top, rect.bottom, from.v)) return false;
  destination = rect;
  source = from;
  return true;
}

void drawBitmapBlock(CBitmap* bitmap, CDrawContext* context, CRect destination, CPoint source, CBlockDrawing how,
                     uint8_t alpha) {
  if (!bitmap || !context) return;
  if (!clipBitmapBlock(bitmap->getWidth(), bitmap->getHeight(), destination, source)) return;
  switch (how) {
    case kBlockOpaque:
      bitmap->draw(context, destination, source);
      break;
    case kBlockTransparent:
      bitmap->drawTransparent(context, destination, source);
      break;
    case kBlockAlphaBlend:
      bitmap->drawAlphaBlend(context, destination, source, alpha);
      break;
  }
}

int32_t truncatedWithin(double value, int32_t low, int32_t high) {
  // Written so that NaN takes the first branch.
  if (!(value > low)) return low;
  if (value >= high) return high;
  return static_cast<int32_t>(value);
}

}  // namespace VSTGUI
