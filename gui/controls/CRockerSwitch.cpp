/*
 * Draws the three-frame picture of a spring switch and turns presses and wheel notches into -1 or
 * +1, followed by a return to 0. draw maps the value to a frame index. mouse follows the press
 * through valueAt until no button is down, and onWheel reports one notch as a short press. Both
 * open an edit gesture with beginEdit, send changes through notifyIfDirty and stop at once when
 * the handler is interrupted.
 */
#include "CRockerSwitch.h"

#include <cstring>

#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

// Delegates with the box's width as the frame height.
CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                             const CPoint& bitmapOffset, int32_t style)
    : CRockerSwitch(size, listener, tag, size.getWidth(), background, bitmapOffset, style) {}

CRockerSwitch::CRockerSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                             CBitmap* background, const CPoint& bitmapOffset, int32_t style)
    : CControl(size, listener, tag, background), bitmapOffset(bitmapOffset), frameHeight(frameHeight), style(style) {}

CRockerSwitch::~CRockerSwitch() {}

bool CRockerSwitch::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CRockerSwitch") == 0) || CControl::isTypeOf(name);
}

void CRockerSwitch::draw(CDrawContext* context) {
  // Value 1 picks frame 2 and 0 picks frame 1; any other value, -1 included, picks frame 0.
  const int32_t frame = value == 1.0f ? 2 : value == 0.0f ? 1 : 0;
  const CPoint source(bitmapOffset.h, filmStripFrameTopIn(background, frame, frameHeight, bitmapOffset.v));
  drawBackgroundFrom(context, size, source);
  setDirty(false);
}

float CRockerSwitch::valueAt(const CPoint& where, float entry) const {
  if (style & kRockerHorizontal) {
    // An integer midpoint, and the middle column belongs to the -1 half: for left 0 and width 21,
    // middle is 10, so x 10 gives -1 and x 11 gives +1.
    const int32_t middle = size.left + size.getWidth() / 2;
    // Off the switch across the split axis, the value at the click stands.
    if (where.v < size.top || where.v > size.bottom) return entry;
    if (size.left <= where.h && where.h <= middle) return -1.0f;
    if (middle < where.h && where.h <= size.right) return 1.0f;
  } else {
    const int32_t middle = size.top + size.getHeight() / 2;
    if (where.h < size.left || where.h > size.right) return entry;
    if (size.top <= where.v && where.v <= middle) return -1.0f;
    if (middle < where.v && where.v <= size.bottom) return 1.0f;
  }
  return entry;
}

void CRockerSwitch::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers)) return;
  const float entry = value;
  beginEdit();
  if (handling.interrupted()) return;
  do {
    value = valueAt(where, entry);
    if (!notifyIfDirty(context)) return;
    getMouseLocation(context, where);
    if (!idleTurn()) return;
  } while (context->getMouseButtons() != 0);
  // Back to rest, and the listener always hears it.
  value = 0.0f;
  if (listener) {
    listener->valueChanged(context, this);
    if (handling.interrupted()) return;
  }
  endEdit();
}

bool CRockerSwitch::onWheel(CDrawContext* context, const CPoint& /*where*/, float distance) {
  if (!mouseEnabled) return false;
  const HandlerScope handling(this);
  // Pushed once the gesture is open: opening it may commit a text field
  // whose listener sets this switch (see CControl.h).
  beginEdit();
  if (handling.interrupted()) return true;
  // A positive distance gives -1; any other, zero included, gives +1.
  value = distance > 0.0f ? -1.0f : 1.0f;
  if (!notifyIfDirty(context)) return true;
  value = 0.0f;
  if (listener) {
    listener->valueChanged(context, this);
    if (handling.interrupted()) return true;
  }
  endEdit();
  return true;
}

}  // namespace VSTGUI
