/*
 * Shares the drawing and the press tracking of two-frame buttons. drawStateFrom turns the value
 * into frame 0 or 1, and filmStripFrameTopIn finds that frame's top row. followPress runs the
 * mouse loop inside an edit gesture that the caller must close.
 */
#include "CPressButton.h"

#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

CPressButton::CPressButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                           CBitmap* background, const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background), bitmapOffset(bitmapOffset), frameHeight(frameHeight) {}

CPressButton::~CPressButton() {}

void CPressButton::drawStateFrom(CDrawContext* context, const CPoint& first) {
  const int32_t frame = value == 0.0f ? 0 : 1;
  drawBackgroundFrom(context, size, CPoint(first.h, filmStripFrameTopIn(background, frame, frameHeight, first.v)));
}

bool CPressButton::followPress(CDrawContext* context, CPoint& where, long buttons, const HandlerScope& handling,
                               HoldRule rule, float pressed) {
  const float entry = value;
  // Under the left-alone rule the loop goes on while the buttons read exactly kButtonLeft;
  // otherwise it goes on while they equal the click's buttons and modifiers.
  const long held = rule == kLeftButtonAlone ? kButtonLeft : buttons;
  beginEdit();
  if (handling.interrupted()) return false;
  const long now = context->getMouseButtons();
  if (rule == kLeftButtonAlone ? now == kButtonLeft : now != 0) {
    do {
      const bool inside =
          size.left <= where.h && where.h <= size.right && size.top <= where.v && where.v <= size.bottom;
      value = inside ? pressed : entry;
      // Each false return here means the host closed the editor, and nothing of this control may
      // be touched afterwards.
      if (!notifyIfDirty(context)) return false;
      getMouseLocation(context, where);
      if (!idleTurn()) return false;
    } while (context->getMouseButtons() == held);
  } else {
    // Released before the handler looked: one press, heard in any case.
    if (value == 0.0f) value = 1.0f;
    if (listener) {
      listener->valueChanged(context, this);
      if (handling.interrupted()) return false;
    }
  }
  return true;
}

}  // namespace VSTGUI
