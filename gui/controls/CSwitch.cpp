/*
 * Two switches that choose one of positionCount positions from how far the pointer lies from the
 * control's start: down the frame height for the vertical one, across the background's width for
 * the horizontal one. CSwitchBase holds the shared drawing and the tracking loop, and each
 * subclass only picks the axis and the left-button test for mousePreamble. Drawing shows the
 * film-strip frame nearest the value. The shorter constructors take the control's height as the
 * frame height and make one position per frame.
 */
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
  // Example: 60 pixels and 3 positions give a step of 20.
  if (positionCount < 2 || length <= 0) return 0.0;
  return static_cast<double>(length) / positionCount;
}

// The value of the position that lies distance pixels from the switch's
// start, step pixels per position (step > 0): 0 before the start, 1 past
// the end.
float positionValue(int32_t distance, double step, int32_t positionCount) {
  // Callers pass only a step above 0, which positionStep gives only for at least two positions, so
  // positionCount - 1 is never 0 below.
  double position = distance / step;
  // Only which side of the ends the pointer lies matters beyond them; this
  // keeps the truncation inside the integer range.
  if (position < -1.0) position = -1.0;
  if (position > positionCount) position = positionCount;
  // Example with step 20 and 3 positions: distance 45 gives 2.25, truncated to 2, so 2 / 2 = 1;
  // distance -5 gives -0.25, truncated to 0, so value 0. Position -1 gives -0.5 and position 3
  // gives 1.5, which the checks below clamp.
  const float value = static_cast<float>(static_cast<int32_t>(position)) / static_cast<float>(positionCount - 1);
  if (value > 1.0f) return 1.0f;
  if (value < 0.0f) return 0.0f;
  return value;
}

}  // namespace

// --- what both switches share ---

CSwitchBase::CSwitchBase(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                         int32_t frameHeight, int32_t positionCount, CBitmap* background, const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      frameCount(frameCount),
      frameHeight(frameHeight),
      positionCount(positionCount) {
  // The first position is the default value.
  defaultValue = 0.0f;
}

CSwitchBase::~CSwitchBase() {}

void CSwitchBase::draw(CDrawContext* context) {
  const int32_t frame = filmStripFrame(value, positionCount, kFrameRoundNearest);
  drawBackgroundFrom(context, size, CPoint(0, filmStripFrameTopIn(background, frame, frameHeight)));
  setDirty(false);
}

void CSwitchBase::trackPositions(CDrawContext* context, CPoint& where, long buttons, CLeftButtonTest leftTest,
                                 Axis axis) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kResetWithControlClick, leftTest)) return;
  // The horizontal length is the background's width, not the control's; without a background it is
  // 0.
  const int32_t length = axis == kAlongHeight ? frameHeight : background ? background->getWidth() : 0;
  const double step = positionStep(length, positionCount);
  // This leaves before beginEdit, so no edit is begun or ended when there is nothing to choose
  // from.
  if (step <= 0.0) return;
  beginEdit();
  if (handling.interrupted()) return;
  // A do-while loop, so the click sets a position even if the buttons have already changed.
  do {
    const int32_t distance = axis == kAlongHeight ? where.v - size.top : where.h - size.left;
    value = positionValue(distance, step, positionCount);
    if (!notifyIfDirty(context)) return;
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  } while (context->getMouseButtons() == buttons);
  endEdit();
}

// --- vertical ---

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                 const CPoint& bitmapOffset)
    : CVerticalSwitch(size, listener, tag, 0, size.getHeight(), 0, background, bitmapOffset) {
  // The film strip's frame count comes from the background's height in frames of the control's
  // height, and each frame is a position.
  frameCount = filmStripFrameCount(background ? background->getHeight() : 0, frameHeight);
  positionCount = frameCount;
}

CVerticalSwitch::CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                                 int32_t frameHeight, int32_t positionCount, CBitmap* background,
                                 const CPoint& bitmapOffset)
    : CSwitchBase(size, listener, tag, frameCount, frameHeight, positionCount, background, bitmapOffset) {}

CVerticalSwitch::~CVerticalSwitch() {}

bool CVerticalSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CVerticalSwitch") == 0) || CControl::isTypeOf(name);
}

void CVerticalSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
  // The vertical switch uses kLeftButtonFirst; the horizontal one uses kLeftButtonAfterModifiers.
  trackPositions(context, where, buttons, kLeftButtonFirst, kAlongHeight);
}

// --- horizontal ---

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                                     const CPoint& bitmapOffset)
    : CHorizontalSwitch(size, listener, tag, 0, size.getHeight(), 0, background, bitmapOffset) {
  // Frames are stacked vertically here too, though the positions lie across the width.
  frameCount = filmStripFrameCount(background ? background->getHeight() : 0, frameHeight);
  positionCount = frameCount;
}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                                     int32_t frameHeight, int32_t positionCount, CBitmap* background,
                                     const CPoint& bitmapOffset)
    : CSwitchBase(size, listener, tag, frameCount, frameHeight, positionCount, background, bitmapOffset) {}

CHorizontalSwitch::~CHorizontalSwitch() {}

// Like the vertical one, this answers its own name and then CControl's names, skipping
// CSwitchBase.
bool CHorizontalSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CHorizontalSwitch") == 0) || CControl::isTypeOf(name);
}

void CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
  trackPositions(context, where, buttons, kLeftButtonAfterModifiers, kAlongWidth);
}

}  // namespace VSTGUI
