/*
 * Builds the toggling press button on CPressButton; both constructors end in the one that takes a
 * frame height, the first passing the control's height. Drawing clamps the value, draws the state
 * frame and records it as the button state. A press is followed toward the opposite value, then
 * the edit ends and the result is recorded.
 */
#include "CMovieButton.h"

#include <cstring>

namespace VSTGUI {

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           const CPoint& bitmapOffset)
    : CMovieButton(size, listener, tag, size.getHeight(), background, bitmapOffset) {}

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight,
                           CBitmap* background, const CPoint& bitmapOffset)
    : CPressButton(size, listener, tag, frameHeight, background, bitmapOffset), buttonState(value) {}

CMovieButton::~CMovieButton() {}

bool CMovieButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMovieButton") == 0) || CControl::isTypeOf(name);
}

void CMovieButton::draw(CDrawContext* context) {
  clampValue();
  // The offset is taken but not used: the strip starts at the top-left.
  drawStateFrom(context, CPoint(0, 0));
  buttonState = value;
  setDirty(false);
}

void CMovieButton::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context) return;
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers)) return;
  // From 0 the press aims at 1, from any other value at 0; on a false return neither the edit end
  // nor the state update runs.
  if (!followPress(context, where, buttons, handling, kButtonsOfTheClick, value == 0.0f ? 1.0f : 0.0f)) return;
  endEdit();
  buttonState = value;
}

}  // namespace VSTGUI
