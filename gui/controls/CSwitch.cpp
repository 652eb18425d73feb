#include "CSwitch.h"

#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

namespace {

// Pixels per position along the switch's axis; 0 when there is nothing to
// choose from (fewer than two positions, or no length), since the value
// formula divides by positionCount - 1.
double positionStep(int32_t length, int32_t positionCount) {
  if (positionCount < 2 || length <= 0) return 0.0;
  return static_cast<double>(length) / positionCount;
}

// The value of the position that lies distance pixels from the switch's
// start, step pixels per position (step > 0): 0 before the start, 1 past
// the end.
float positionValue(int32_t distance, double step, int32_t positionCount) {
  double position = distance / step;
  // Only which side of the ends the pointer lies matters beyond them; this
  // keeps the truncation inside the integer range.
  if (position < -1.0) position = -1.0;
  if (position > positionCount) position = positionCount;
  const float value = static_cast<float>(static_cast<int32_t>(position)) / static_cast<float>(positionCount - 1);
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}

// Both switches show frame round((positionCount - 1) x value) of a
// vertical strip in picture, from its left edge.
CPoint positionSource(const CBitmap* picture, float value, int32_t positionCount, int32_t frameHeight) {
  const int32_t frame = filmStripFrame(value, positionCount, kFrameRoundNearest);
  return CPoint(0, filmStripFrameTopIn(picture, frame, frameHeight));
}

}  // namespace

// --- vertical ---

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                 const CPoint& bitmapOffset)
    : CVerticalSwitch(size, listener, tag, 0, size.getHeight(), 0, background, bitmapOffset) {
  frameCount = filmStripFrameCount(background ? background->getHeight() : 0, frameHeight);
  positionCount = frameCount;
}

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                                 int32_t frameHeight, int32_t positionCount, CBitmap* background,
                                 const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      frameCount(frameCount),
      frameHeight(frameHeight),
      positionCount(positionCount) {
  defaultValue = 0.0f;
}

CVerticalSwitch::~CVerticalSwitch() {}

bool CVerticalSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVerticalSwitch") == 0) || CControl::isTypeOf(name);
}

void CVerticalSwitch::draw(CDrawContext* context) {
  drawBackgroundFrom(context, size, positionSource(background, value, positionCount, frameHeight));
  setDirty(false);
}

void CVerticalSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kResetWithControlClick)) return;
  const double step = positionStep(frameHeight, positionCount);
  if (step <= 0.0) return;
  beginEdit();
  if (handling.interrupted()) return;
  do {
    value = positionValue(where.v - size.top, step, positionCount);
    if (!notifyIfDirty(context)) return;
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  } while (context->getMouseButtons() == buttons);
  endEdit();
}

// --- horizontal ---

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                     const CPoint& bitmapOffset)
    : CHorizontalSwitch(size, listener, tag, 0, size.getHeight(), 0, background, bitmapOffset) {
  frameCount = filmStripFrameCount(background ? background->getHeight() : 0, frameHeight);
  positionCount = frameCount;
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                                     int32_t frameHeight, int32_t positionCount, CBitmap* background,
                                     const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      frameCount(frameCount),
      positionCount(positionCount),
      frameHeight(frameHeight) {
  defaultValue = 0.0f;
}

CHorizontalSwitch::~CHorizontalSwitch() {}

bool CHorizontalSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CHorizontalSwitch") == 0) || CControl::isTypeOf(name);
}

void CHorizontalSwitch::draw(CDrawContext* context) {
  drawBackgroundFrom(context, size, positionSource(background, value, positionCount, frameHeight));
  setDirty(false);
}

void CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kResetWithControlClick, kLeftButtonAfterModifiers)) return;
  const double step = positionStep(background ? background->getWidth() : 0, positionCount);
  if (step <= 0.0) return;
  beginEdit();
  if (handling.interrupted()) return;
  do {
    value = positionValue(where.h - size.left, step, positionCount);
    if (!notifyIfDirty(context)) return;
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  } while (context->getMouseButtons() == buttons);
  endEdit();
}

}  // namespace VSTGUI
