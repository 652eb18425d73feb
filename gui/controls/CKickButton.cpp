#include "CKickButton.h"

#include <cstring>

#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         const CPoint& bitmapOffset)
    : CKickButton(size, listener, tag, size.getHeight(), background, bitmapOffset) {}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                         CBitmap* background, const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background), bitmapOffset(bitmapOffset), frameHeight(frameHeight) {}

CKickButton::~CKickButton() {}

bool CKickButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CKickButton") == 0) || CControl::isTypeOf(name);
}

void CKickButton::draw(CDrawContext* context) {
  clampValue();
  const int32_t frame = value == 0.0f ? 0 : 1;
  drawBackgroundFrom(context, size,
                     CPoint(bitmapOffset.h, filmStripFrameTopIn(background, frame, frameHeight, bitmapOffset.v)));
  setDirty(false);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers)) return;
  const float entry = value;
  const float pressed = entry == 0.0f ? 1.0f : entry;
  beginEdit();
  if (handling.interrupted()) return;
  if (context->getMouseButtons() == kButtonLeft) {
    do {
      const bool inside =
          size.left <= where.h && where.h <= size.right && size.top <= where.v && where.v <= size.bottom;
      value = inside ? pressed : entry;
      if (!notifyIfDirty(context)) return;
      getMouseLocation(context, where);
      if (!idleTurn()) return;
    } while (context->getMouseButtons() == kButtonLeft);
  } else {
    // Released before the handler looked: one press, heard in any case.
    if (value == 0.0f) value = 1.0f;
    if (listener) {
      listener->valueChanged(context, this);
      if (handling.interrupted()) return;
    }
  }
  value = 0.0f;
  if (listener) {
    listener->valueChanged(context, this);
    if (handling.interrupted()) return;
  }
  endEdit();
}

}  // namespace VSTGUI
