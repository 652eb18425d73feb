#include "CVuMeter.h"

#include <cstring>

#include "BitmapBlock.h"
#include "CBitmap.h"
#include "COffscreenContext.h"

namespace VSTGUI {

namespace {

CRect normalized(const CRect& rect) {
  CRect out;
  return out.setNormalized(rect.left, rect.top, rect.right, rect.bottom);
}

// The pixel at which segment count of ledCount ends on a bar extent pixels
// long, exactly (no rounding of the fraction), and within the bar.
int32_t segmentBoundary(int32_t count, int32_t ledCount, int32_t extent) {
  if (ledCount <= 0 || extent <= 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(count) * extent / ledCount);
}

}  // namespace

CVuMeter::CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t ledCount, int32_t style)
    : CControl(size, nullptr, 0, nullptr),
      onBitmap(onBitmap),
      offBitmap(offBitmap),
      ledCount(ledCount),
      style(style),
      rectOn(normalized(size)),
      rectOff(normalized(size)) {
  if (onBitmap) onBitmap->remember();
  if (offBitmap) offBitmap->remember();
}

CVuMeter::~CVuMeter() {
  // A meter destroyed without having been removed (never attached, but
  // drawn) would otherwise keep its surface for ever.
  releaseSurface();
  if (onBitmap) onBitmap->forget();
  if (offBitmap) offBitmap->forget();
}

bool CVuMeter::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVuMeter") == 0) || CControl::isTypeOf(name);
}

void CVuMeter::setDirty(bool flag) { CView::setDirty(flag); }

bool CVuMeter::attached(CView* parent) {
  makeSurface();
  return CControl::attached(parent);
}

bool CVuMeter::removed(CView* parent) {
  releaseSurface();
  return CControl::removed(parent);
}

void CVuMeter::releaseSurface() {
  if (offscreen) offscreen->forget();
  offscreen = nullptr;
}

void CVuMeter::makeSurface() {
  releaseSurface();
  const int32_t width = size.getWidth(), height = size.getHeight();
  if (drawInOffscreen) {
    offscreen = new COffscreenContext(parentFrame, width, height, kBlackCColor);
    rectOn.setNormalized(0, 0, width, height);
    rectOff.setNormalized(0, 0, width, height);
  } else {
    rectOn = rectOff = normalized(size);
  }
}

int32_t CVuMeter::litSegments() const {
  if (ledCount <= 0) return 0;
  // The product in single precision, as the level is held.
  const float segments = static_cast<float>(ledCount);
  if (style & kMeterHorizontal) return truncatedWithin(static_cast<double>(oldValue * segments) + 0.5, 0, ledCount);
  const int32_t dark = truncatedWithin(static_cast<double>((getMax() - oldValue) * segments) + 0.5, 0, ledCount);
  return ledCount - dark;
}

void CVuMeter::draw(CDrawContext* context) {
  if (!onBitmap) return;
  clampValue();
  // The shown level follows a rise at once and falls by at most the step;
  // written so that an unordered comparison falls.
  const float fallen = oldValue - decreaseStep;
  oldValue = value > fallen ? value : fallen;

  CDrawContext* target = context;
  if (drawInOffscreen) {
    if (!offscreen) makeSurface();
    target = offscreen;
  }
  // On the surface the bar starts at (0, 0); on the context at the meter.
  const CPoint origin = drawInOffscreen ? CPoint(0, 0) : CPoint(size.left, size.top);
  const int32_t lit = litSegments();
  CPoint onSource, offSource;
  if (style & kMeterHorizontal) {
    int32_t x = segmentBoundary(lit, ledCount, onBitmap->getWidth());
    if (x > size.getWidth()) x = size.getWidth();
    rectOn.right = rectOff.left = origin.h + x;
    offSource = CPoint(x, 0);
  } else {
    // Without segments every segment is dark.
    int32_t y = ledCount > 0 ? segmentBoundary(ledCount - lit, ledCount, onBitmap->getHeight()) : size.getHeight();
    if (y > size.getHeight()) y = size.getHeight();
    rectOff.bottom = rectOn.top = origin.v + y;
    onSource = CPoint(0, y);
  }
  if (offBitmap) drawBackgroundFrom(target, rectOff, offSource, offBitmap);
  drawBackgroundFrom(target, rectOn, onSource, onBitmap);
  if (offscreen && context) offscreen->copyToContext(context, size, CPoint(0, 0));
  setDirty(false);
}

}  // namespace VSTGUI
