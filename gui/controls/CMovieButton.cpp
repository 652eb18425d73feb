#include "CMovieButton.h"

#include <cstring>

#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           const CPoint& bitmapOffset)
    : CMovieButton(size, listener, tag, size.getHeight(), background, bitmapOffset) {}

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                           CBitmap* background, const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background),
      bitmapOffset(bitmapOffset),
      frameHeight(frameHeight),
      buttonState(value) {}

CMovieButton::~CMovieButton() {}

bool CMovieButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMovieButton") == 0) || CControl::isTypeOf(name);
}

void CMovieButton::draw(CDrawContext* context) {
  clampValue();
  const int32_t frame = value == 0.0f ? 0 : 1;
  drawBackgroundFrom(context, size, CPoint(0, filmStripFrameTopIn(background, frame, frameHeight)));
  buttonState = value;
  setDirty(false);
}

void CMovieButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers)) return;
  const float entry = value;
  const float toggled = entry == 0.0f ? 1.0f : 0.0f;
  beginEdit();
  if (handling.interrupted()) return;
  if (context->getMouseButtons() != 0) {
    do {
      const bool inside =
          size.left <= where.h && where.h <= size.right && size.top <= where.v && where.v <= size.bottom;
      value = inside ? toggled : entry;
      if (!notifyIfDirty(context)) return;
      getMouseLocation(context, where);
      if (!idleTurn()) return;
    } while (context->getMouseButtons() == buttons);
  } else {
    // Released before the handler looked: a button that is on stays on.
    if (value == 0.0f) value = 1.0f;
    if (listener) {
      listener->valueChanged(context, this);
      if (handling.interrupted()) return;
    }
  }
  endEdit();
  buttonState = value;
}

}  // namespace VSTGUI
