#include "CSlider.h"

#include <cstring>

#include "BitmapBlock.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"

namespace VSTGUI {

namespace {

constexpr int32_t kDirectionBits = kSliderFromLeft | kSliderFromRight | kSliderFromTop | kSliderFromBottom;

// A style without a direction gets the usual one for its orientation, so
// that drawing and dragging agree.
int32_t withDirection(int32_t style) {
  if (style & kDirectionBits) return style;
  return style | ((style & kSliderHorizontal) ? kSliderFromLeft : kSliderFromBottom);
}

// Far beyond any window, small enough that adding a control's offset to it
// stays inside the integer range.
constexpr float kFarthestTravel = 1 << 28;

}  // namespace

CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, CBitmap* handle, CBitmap* background,
                 const CPoint& bitmapOffset, int32_t style)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      handleBitmap(handle),
      style(withDirection(style)),
      controlWidth(size.getWidth()),
      controlHeight(size.getHeight()) {
  if (handleBitmap) {
    handleBitmap->remember();
    handleWidth = handleBitmap->getWidth();
    handleHeight = handleBitmap->getHeight();
  }
  setWantsFocus(true);
}

CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition, int32_t maxPosition,
                 CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style)
    : CSlider(size, listener, tag, handle, background, bitmapOffset, style) {
  minPos = minPosition - along(CPoint(size.left, size.top));
  rangeHandle = maxPosition - minPosition;
  setOffsetHandle(CPoint(0, 0));
}

CSlider::CSlider(const CRect& size, CControlListener* listener, long tag, const CPoint& handleOffset,
                 int32_t trackLength, CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style)
    : CSlider(size, listener, tag, handle, background, bitmapOffset, style) {
  minPos = 0;
  rangeHandle = trackLength - handleLength();
  setOffsetHandle(handleOffset);
}

CSlider::~CSlider() {
  if (handleBitmap) handleBitmap->forget();
  // A slider destroyed while still in a container (never removed) must not
  // take its surface with it into the void.
  if (offscreen) offscreen->forget();
}

bool CSlider::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSlider") == 0) || CControl::isTypeOf(name);
}

bool CSlider::minimumAtStart() const {
  const int32_t start = isHorizontal() ? kSliderFromLeft : kSliderFromTop;
  const int32_t end = isHorizontal() ? kSliderFromRight : kSliderFromBottom;
  if (style & start) return true;
  if (style & end) return false;
  return (style & (kSliderFromLeft | kSliderFromTop)) != 0;
}

// --- track and handle ---

void CSlider::setOffsetHandle(const CPoint& offset) {
  offsetHandle = offset;
  minHandle = along(offsetHandle) + minPos;
  maxHandle = minHandle + rangeHandle + handleLength();
}

void CSlider::setHandle(CBitmap* handle) {
  if (handle) handle->remember();
  if (handleBitmap) handleBitmap->forget();
  handleBitmap = handle;
  if (handleBitmap) {
    handleWidth = handleBitmap->getWidth();
    handleHeight = handleBitmap->getHeight();
  }
}

int32_t CSlider::handleTravel() const {
  const float f = minimumAtStart() ? value : 1.0f - value;
  const float travel = f * static_cast<float>(rangeHandle);
  // A NaN value draws the handle at the start; a value far outside the
  // bounds (set by a host, say) as far as the integer range allows.
  if (!(travel == travel)) return 0;
  if (travel > kFarthestTravel) return static_cast<int32_t>(kFarthestTravel);
  if (travel < -kFarthestTravel) return -static_cast<int32_t>(kFarthestTravel);
  return static_cast<int32_t>(travel);
}

CRect CSlider::handleRect() const {
  // Along the track: from the travel, kept from minHandle on and ending by
  // maxHandle. Across it: the handle's whole thickness.
  int32_t start = along(offsetHandle) + handleTravel();
  if (start < minHandle) start = minHandle;
  int32_t end = start + handleLength();
  if (end > maxHandle) end = maxHandle;
  const int32_t side = across(offsetHandle);
  CRect rect = isHorizontal() ? CRect(start, side, end, side + handleThickness())
                              : CRect(side, start, side + handleThickness(), end);
  // A value beyond the end (or a track that is not positive) pushes the
  // start past the end clamp: nothing of the handle is left to draw.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  return rect;
}

// --- drawing ---

bool CSlider::attached(CView* parent) {
  if (offscreen) offscreen->forget();
  offscreen = new COffscreenContext(parentFrame, controlWidth, controlHeight, kBlackCColor);
  return CControl::attached(parent);
}

bool CSlider::removed(CView* parent) {
  if (offscreen) offscreen->forget();
  offscreen = nullptr;
  return CControl::removed(parent);
}

bool CSlider::backgroundCovers(const CRect& area) const {
  if (!background) return true;
  CRect drawn = area;
  CPoint source = bitmapOffset;
  return clipBitmapBlock(background->getWidth(), background->getHeight(), drawn, source) && drawn == area;
}

void CSlider::draw(CDrawContext* context) {
  if (!context) return;
  CDrawContext* target = context;
  CRect area = size;
  if (offscreen) {
    target = offscreen;
    area = CRect(0, 0, controlWidth, controlHeight);
    // What lies under the control shows through its transparent parts, and
    // where its background does not reach (the surface would otherwise keep
    // the handle's earlier places there).
    if (transparencyEnabled || !backgroundCovers(area)) offscreen->copyFromContext(context, size, CPoint(0, 0));
  }
  drawBackgroundFrom(target, area, bitmapOffset);
  if (handleBitmap) {
    CRect handle = handleRect();
    if (!offscreen) handle.offset(size.left, size.top);
    // Cut to the handle's picture too: its size was read when it was set.
    drawBitmapBlock(handleBitmap, target, handle, CPoint(0, 0),
                    drawTransparentHandle ? kBlockTransparent : kBlockOpaque);
  }
  if (offscreen) offscreen->copyToContext(context, size, CPoint(0, 0));
  setDirty(false);
}

// --- input ---

void CSlider::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kResetWithControlClick, kLeftButtonAfterModifiers)) return;
  Drag drag;
  if (!startDrag(where, buttons, drag)) return;
  beginEdit();
  if (handling.interrupted()) return;
  for (;;) {
    const long now = context->getMouseButtons();
    if (!(now & kButtonLeft)) break;
    value = drag.valueAt(where, now, value);
    clampValue();
    if (!notifyIfDirty(context)) return;
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  }
  endEdit();
}

bool CSlider::startDrag(const CPoint& where, long buttons, Drag& drag) const {
  // Without a track no position has a value.
  if (rangeHandle <= 0) return false;
  // The start of the track, and the handle's fixed edge across it, in the
  // container's coordinates.
  const CPoint corner(size.left, size.top);
  const int32_t start = along(corner) + along(offsetHandle);
  const int32_t side = across(corner) + across(offsetHandle);
  const int32_t length = handleLength();
  const int32_t pointer = along(where);
  if (freeClick) {
    // The handle's middle jumps to the pointer.
    drag.grab = start + length / 2 - 1;
  } else {
    // Only the handle itself is grabbed, and the grabbed point stays under
    // the pointer.
    const int32_t handleStart = start + handleTravel();
    const int32_t pointerAcross = across(where);
    if (pointer < handleStart || pointer > handleStart + length || pointerAcross < side ||
        pointerAcross > side + handleThickness())
      return false;
    drag.grab = pointer - handleStart + start;
  }
  drag.horizontal = isHorizontal();
  drag.inverted = !minimumAtStart();
  drag.range = rangeHandle;
  drag.zoom = zoomFactor;
  drag.reference = value;
  drag.lastButtons = buttons;
  return true;
}

float CSlider::Drag::valueAt(const CPoint& where, long buttons, float current) {
  const bool fine = (buttons & kModifierShift) != 0;
  if (!fine) {
    reference = current;
  } else if (buttons != lastButtons) {
    reference = current;
    lastButtons = buttons;
  }
  float position = static_cast<float>((horizontal ? where.h : where.v) - grab) / static_cast<float>(range);
  if (inverted) position = 1.0f - position;
  // A zoom factor of 0 (or NaN) would make the value NaN or infinite; such
  // a slider drags at full speed instead.
  if (fine && zoom > 0.0f) position = reference + (position - reference) / zoom;
  return position;
}

long CSlider::onKeyDown(VstKeyCode& key) { return stepByArrowKey(key); }

bool CSlider::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
  return stepByWheel(context, distance);
}

// --- orientations ---

CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition,
                                 int32_t maxPosition, CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset,
                                 int32_t style)
    : CSlider(size, listener, tag, minPosition, maxPosition, handle, background, bitmapOffset,
              style | kSliderVertical) {}

CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, long tag, const CPoint& handleOffset,
                                 int32_t trackLength, CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset,
                                 int32_t style)
    : CSlider(size, listener, tag, handleOffset, trackLength, handle, background, bitmapOffset,
              style | kSliderVertical) {}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition,
                                     int32_t maxPosition, CBitmap* handle, CBitmap* background,
                                     const CPoint& bitmapOffset, int32_t style)
    : CSlider(size, listener, tag, minPosition, maxPosition, handle, background, bitmapOffset,
              style | kSliderHorizontal) {}

CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, long tag,
                                     const CPoint& handleOffset, int32_t trackLength, CBitmap* handle,
                                     CBitmap* background, const CPoint& bitmapOffset, int32_t style)
    : CSlider(size, listener, tag, handleOffset, trackLength, handle, background, bitmapOffset,
              style | kSliderHorizontal) {}

}  // namespace VSTGUI
