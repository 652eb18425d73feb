#include "CKnob.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "FilmStrip.h"

namespace VSTGUI {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

// Pixels a linear drag takes to cross the whole range.
constexpr float kLinearDragPixels = 200.0f;

// trunc(position), held inside the integer range so that no conversion is
// undefined; NaN gives 0.
int32_t toPixel(double position) {
  if (!(position == position)) return 0;
  if (position >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (position <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(position);
}

}  // namespace

// --- CKnob ---

CKnob::CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), bitmapOffset(offset), handleBitmap(handle) {
  if (handleBitmap) {
    handleBitmap->remember();
    inset = insetForHandleWidth(handleBitmap->getWidth());
  }
  radius = static_cast<float>(size.getWidth()) / 2.0f;
  // The coefficients are computed once for a range of one radian and then
  // for the real sweep; only the second set counts.
  rangeAngle = 1.0f;
  startAngle = 5.0f * kPi / 4.0f;
  computeCoefficients();
  rangeAngle = -3.0f * kPi / 2.0f;
  computeCoefficients();
  zoomFactor = 1.5f;
  setWantsFocus(true);
}

CKnob::~CKnob() {
  if (handleBitmap) handleBitmap->forget();
}

int32_t CKnob::insetForHandleWidth(int32_t width) { return static_cast<int32_t>(width * 0.5f + 2.5f); }

bool CKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CKnob") == 0) || CControl::isTypeOf(name);
}

void CKnob::computeCoefficients() {
  valuePerRadian = (maxValue - minValue) / rangeAngle;
  valueAtZeroAngle = minValue - valuePerRadian * startAngle;
  halfGapAngle = (kTwoPi - std::fabs(rangeAngle)) * 0.5f;
  setDirty(true);
}

void CKnob::setStartAngle(float angle) {
  startAngle = angle;
  computeCoefficients();
}

void CKnob::setRangeAngle(float angle) {
  rangeAngle = angle;
  computeCoefficients();
}

void CKnob::setHandleShadowColor(CColor color) {
  handleShadowColor = color;
  setDirty(true);
}

void CKnob::setHandleColor(CColor color) {
  handleColor = color;
  setDirty(true);
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
  if (handleBitmap) handleBitmap->forget();
  handleBitmap = nullptr;
  if (!bitmap) return;
  handleBitmap = bitmap;
  handleBitmap->remember();
  inset = insetForHandleWidth(handleBitmap->getWidth());
}

// --- geometry ---

void CKnob::valueToPoint(CPoint& point) const {
  float alpha = (value - valueAtZeroAngle) / valuePerRadian;
  if (!std::isfinite(alpha)) {
    // Equal bounds (no angle per value), a NaN or an infinite value: the
    // handle rests on the start of the arc, or on its end for a value
    // beyond the maximum of a working knob.
    const bool working = valuePerRadian != 0.0f && std::isfinite(valuePerRadian);
    alpha = working && value > maxValue ? startAngle + rangeAngle : startAngle;
  }
  const double reach = static_cast<double>(radius) - inset;
  point.h = toPixel(radius + std::cos(static_cast<double>(alpha)) * reach + 0.5);
  point.v = toPixel(radius - std::sin(static_cast<double>(alpha)) * reach + 0.5);
}

float CKnob::valueFromPoint(CPoint& point) const {
  float alpha =
      static_cast<float>(std::atan2(static_cast<double>(radius) - point.v, point.h - static_cast<double>(radius)));
  if (alpha < 0.0f) alpha += kTwoPi;
  float a = alpha - startAngle;
  float result;
  if (rangeAngle >= 0.0f) {
    const float wrapped = a < 0.0f ? a + kTwoPi : (a > kTwoPi ? a - kTwoPi : a);
    if (wrapped > rangeAngle + halfGapAngle) return minValue;  // the gap's half next to the start
    if (wrapped > rangeAngle) return maxValue;                 // the gap's half next to the end
    if (a > rangeAngle + halfGapAngle)
      a -= kTwoPi;
    else if (a < -halfGapAngle)
      a += kTwoPi;
    result = valuePerRadian * a + minValue;
  } else {
    float fromEnd = a - rangeAngle;
    const float wrapped = fromEnd < 0.0f ? fromEnd + kTwoPi : (fromEnd > kTwoPi ? fromEnd - kTwoPi : fromEnd);
    if (wrapped > halfGapAngle - rangeAngle) return maxValue;
    if (wrapped > -rangeAngle) return minValue;
    if (fromEnd > halfGapAngle - rangeAngle)
      fromEnd -= kTwoPi;
    else if (fromEnd < -halfGapAngle)
      fromEnd += kTwoPi;
    result = valuePerRadian * fromEnd + maxValue;
  }
  // A range angle of 0 leaves no finite angle per value.
  return std::isfinite(result) ? result : minValue;
}

// --- drawing ---

void CKnob::draw(CDrawContext* context) {
  drawBackgroundFrom(context, size, bitmapOffset);
  drawHandle(context);
  setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
  if (!context) return;
  CPoint point;
  valueToPoint(point);
  if (handleBitmap) {
    const int32_t width = handleBitmap->getWidth(), height = handleBitmap->getHeight();
    const int32_t left = size.left - width / 2 + point.h, top = size.top - height / 2 + point.v;
    handleBitmap->drawTransparent(context, CRect(left, top, left + width, top + height), CPoint(0, 0));
    return;
  }
  // A shadow line, then the handle line one pixel right of and above it.
  CPoint centre(size.left + size.getWidth() / 2 - 1, size.top + size.getHeight() / 2);
  CPoint rim(size.left + point.h - 1, size.top + point.v);
  context->setLineColor(handleShadowColor);
  context->moveTo(rim);
  context->lineTo(centre);
  centre.offset(1, -1);
  rim.offset(1, -1);
  context->setLineColor(handleColor);
  context->moveTo(rim);
  context->lineTo(centre);
}

// --- input ---

void CKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kResetWithControlClick) || !context) return;
  bool linear = parentFrame && parentFrame->getKnobMode() == kLinearKnobMode;
  if (buttons & kModifierAlt) linear = !linear;
  if (linear)
    trackLinear(context, where, buttons, handling);
  else
    trackCircular(context, where, buttons, handling);
}

template <typename Turn>
void CKnob::track(CDrawContext* context, CPoint& where, const HandlerScope& handling, Turn turn) {
  beginEdit();
  if (handling.interrupted()) return;
  CPoint last(-1, -1);
  long now;
  bool firstTurn = true;
  do {
    now = context->getMouseButtons();
    // A click whose button was up again before this handler ran (a quick
    // tap, a busy host) never held the knob: the gesture opens and closes,
    // and the value stays where it was.
    if (firstTurn && !(now & kButtonLeft)) break;
    firstTurn = false;
    if (where != last) {
      last = where;
      turn(where, now);
      if (!notifyIfDirty(context)) return;
    }
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  } while (now & kButtonLeft);
  endEdit();
}

void CKnob::trackLinear(CDrawContext* context, CPoint& where, long buttons, const HandlerScope& handling) {
  const float range = maxValue - minValue;
  const auto stepFor = [&](long state) {
    return range / (state & kModifierShift ? kLinearDragPixels * zoomFactor : kLinearDragPixels);
  };
  // value = entry + d x step, d the pixels moved up and right since the
  // click. A change of Shift changes step and moves entry so that the value
  // at that position stays where it is.
  float entry = value;
  float step = stepFor(buttons);
  long used = buttons;
  const CPoint first = where;
  track(context, where, handling, [&](const CPoint& at, long now) {
    const float moved = static_cast<float>((first.v - at.v) + (at.h - first.h));
    if (now != used) {
      const float newStep = stepFor(now);
      entry += moved * (step - newStep);
      step = newStep;
      used = now;
    }
    value = entry + moved * step;
    clampValue();
  });
}

void CKnob::trackCircular(CDrawContext* context, CPoint& where, long /*buttons*/, const HandlerScope& handling) {
  const float half = (maxValue - minValue) * 0.5f;
  CPoint start(where.h - size.left, where.v - size.top);
  // The value the pointer last gave on the arc; a jump of more than half
  // the range means it crossed the gap, and the value stays at the end it
  // came from until the pointer comes back.
  float old = valueFromPoint(start);
  track(context, where, handling, [&](CPoint& at, long /*now*/) {
    at.offset(-size.left, -size.top);
    const float pointed = valueFromPoint(at);
    value = pointed;
    if (old - pointed > half)
      value = maxValue;
    else if (pointed - old > half)
      value = minValue;
    else
      old = pointed;
  });
}

long CKnob::onKeyDown(VstKeyCode& key) { return stepByArrowKey(key); }

bool CKnob::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
  return stepByWheel(context, distance);
}

// --- CAnimKnob ---

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), frameCount(0), frameHeight(size.getHeight()) {
  // The count is kept to 16 bits, sign and all, as the strip's height over
  // the frame's; no strip, or a frame of no height, has no frames.
  frameCount = static_cast<int16_t>(filmStripFrameCount(background ? background->getHeight() : 0, frameHeight));
  inset = 0;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
                     CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), frameCount(frameCount), frameHeight(frameHeight) {
  inset = 0;
}

CAnimKnob::~CAnimKnob() {}

bool CAnimKnob::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CAnimKnob") == 0) || CKnob::isTypeOf(name);
}

void CAnimKnob::draw(CDrawContext* context) {
  // An inverted strip holds the maximum first; 1 - value keeps NaN a NaN.
  const int32_t frame = filmStripFrame(invertFrames ? 1.0f - value : value, frameCount, kFrameRoundDown);
  drawBackgroundFrom(context, size, CPoint(0, filmStripFrameTopIn(background, frame, frameHeight)));
  valueToPoint(lastDrawnPoint);
  setDirty(false);
}

bool CAnimKnob::isDirty() const {
  if (!dirty) {
    CPoint point;
    valueToPoint(point);
    if (point == lastDrawnPoint) return false;
  }
  return CControl::isDirty();
}

}  // namespace VSTGUI
