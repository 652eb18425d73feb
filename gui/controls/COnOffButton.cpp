#include "COnOffButton.h"

#include <cmath>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"

namespace VSTGUI {

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, int32_t style)
    : CControl(size, listener, tag, background), style(style) {}

COnOffButton::~COnOffButton() {}

bool COnOffButton::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "COnOffButton") == 0) || CControl::isTypeOf(name);
}

void COnOffButton::draw(CDrawContext* context) {
  // Anything but exactly 0, NaN included, is on.
  const int32_t half = background ? background->getHeight() / 2 : 0;
  drawBackgroundFrom(context, size, CPoint(0, value == 0.0f ? 0 : half));
  setDirty(false);
}

void COnOffButton::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault)) return;
  // Truncated as a float: no integer conversion sees NaN or a huge value.
  const auto toggle = [this] { value = std::trunc(value) == 0.0f ? 1.0f : 0.0f; };
  if (!listener || (style != kNotifyAfterIdle && style != kNotifyBeforeIdle)) {
    // Nobody to tell: no gesture either.
    toggle();
    idleTurn();
    return;
  }
  // The gesture opens on the press, before the toggle and the repaint, so
  // that the idle step of the repaint finds the button's parameter held by
  // the user and does not set it back to what another thread automated.
  if (style == kNotifyAfterIdle) {
    changeInGesture(context, toggle, CTell::kAlwaysAfterRepaint);
  } else if (changeInGesture(context, toggle, CTell::kAlways)) {
    idleTurn();
  }
}

}  // namespace VSTGUI
