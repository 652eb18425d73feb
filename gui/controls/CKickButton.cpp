/*
 * A momentary button. A click shows its pressed state while the left button is held, then always
 * returns value to 0 and tells the listener, whether or not the value changed.
 */
#include "CKickButton.h"

#include <cstring>

namespace VSTGUI {

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         const CPoint& bitmapOffset)
    : CKickButton(size, listener, tag, size.getHeight(), background, bitmapOffset) {}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                         CBitmap* background, const CPoint& bitmapOffset)
    : CPressButton(size, listener, tag, frameHeight, background, bitmapOffset) {}

CKickButton::~CKickButton() {}

bool CKickButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CKickButton") == 0) || CControl::isTypeOf(name);
}

void CKickButton::draw(CDrawContext* context) {
  clampValue();
  drawStateFrom(context, bitmapOffset);
  setDirty(false);
}

void CKickButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers)) return;
  // The pressed state is shown with the current value, or with 1 when the button rests at 0.
  if (!followPress(context, where, buttons, handling, kLeftButtonAlone, value == 0.0f ? 1.0f : value)) return;
  // It always ends at rest, and the listener hears it in any case.
  value = 0.0f;
  if (listener) {
    listener->valueChanged(context, this);
    // Stops before endEdit when the listener's call took the control out of its frame, as every
    // handler must.
    if (handling.interrupted()) return;
  }
  endEdit();
}

}  // namespace VSTGUI
