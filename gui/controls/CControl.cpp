#include "CControl.h"

#include <cstring>
#include <limits>

#include "BitmapBlock.h"
#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI {

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size),
      listener(listener),
      tag(tag),
      doubleClickInterval(doubleClickIntervalFor(platformDoubleClickTime())) {
  transparencyEnabled = false;
  mouseEnabled = true;
  // setBackground marks the control dirty through this class's setDirty, so
  // a new control leaves here with oldValue kUndrawnValue.
  setBackground(background);
}

CControl::~CControl() {}

int32_t CControl::doubleClickIntervalFor(uint32_t systemTime) {
  constexpr uint32_t largest = std::numeric_limits<int32_t>::max();
  if (systemTime < static_cast<uint32_t>(kMinDoubleClickInterval)) return kMinDoubleClickInterval;
  return static_cast<int32_t>(systemTime > largest ? largest : systemTime);
}

bool CControl::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CControl") == 0) || CView::isTypeOf(name);
}

// --- dirty and value rules ---

bool CControl::isDirty() const {
  // Written so that a NaN on either side counts as a change.
  if (!(value == oldValue)) return true;
  return CView::isDirty();
}

void CControl::setDirty(bool flag) {
  CView::setDirty(flag);
  if (flag)
    oldValue = value == kUndrawnValue ? kUndrawnValueAlternative : kUndrawnValue;
  else
    oldValue = value;
}

void CControl::clampValue() {
  if (value > maxValue)
    value = maxValue;
  else if (value < minValue)
    value = minValue;
}

void CControl::copyBackgroundOffset() { backgroundOffset = CPoint(size.left, size.top); }

void CControl::drawBackgroundFrom(CDrawContext* context, const CRect& rect, const CPoint& source,
                                  CBitmap* picture) const {
  drawBitmapBlock(picture ? picture : background, context, rect, source,
                  transparencyEnabled ? kBlockTransparent : kBlockOpaque);
}

// --- frame ---

void CControl::doIdle() {
  if (parentFrame) parentFrame->doIdleStuff();
}

void CControl::beginEdit() {
  if (!parentFrame) return;
  parentFrame->setFocusView(this);
  // The previous focus view's loss of focus may have reached the host.
  if (!parentFrame) return;
  parentFrame->beginEdit(tag);
}

void CControl::endEdit() {
  if (parentFrame) parentFrame->endEdit(tag);
}

bool CControl::isDoubleClick() {
  const int32_t now = static_cast<int32_t>(parentFrame ? parentFrame->getTicks() : 0);
  // The difference as unsigned: right across a negative or wrapping tick
  // count, and a clock that went backwards gives a huge gap.
  const uint32_t gap = static_cast<uint32_t>(now) - static_cast<uint32_t>(lastClickTime);
  if (hasPreviousClick && gap < static_cast<uint32_t>(doubleClickInterval)) {
    hasPreviousClick = false;
    lastClickTime = 0;
    return true;
  }
  hasPreviousClick = true;
  lastClickTime = now;
  return false;
}

// --- handlers ---

bool CControl::checkResetToDefault(CDrawContext* context, long buttons) {
  if (buttons != kResetToDefaultButtons) return false;
  changeInGesture(
      context, [this] { value = getDefaultValue(); }, CTell::kIfDirty);
  return true;
}

bool CControl::mousePreamble(CDrawContext* context, long& buttons, CMouseReset reset, CLeftButtonTest leftTest) {
  if (!mouseEnabled) return false;
  if (buttons == -1) buttons = context ? context->getMouseButtons() : 0;
  if (leftTest == kLeftButtonFirst && !(buttons & kButtonLeft)) return false;
  if (listener && (buttons & kModifierMask)) {
    const HandlerScope handling(this);
    if (listener->modifierClicked(context, this, buttons) != 0 || handling.interrupted()) return false;
  }
  if (!(buttons & kButtonLeft)) return false;
  if (reset == kResetWithControlClick && checkResetToDefault(context, buttons)) return false;
  return true;
}

bool CControl::notifyIfDirty(CDrawContext* context) {
  const HandlerScope handling(this);
  if (listener && isDirty()) listener->valueChanged(context, this);
  return !handling.interrupted();
}

bool CControl::idleTurn() {
  const HandlerScope handling(this);
  doIdle();
  return !handling.interrupted();
}

bool CControl::tellAndEndEdit(CDrawContext* context, CTell tell) {
  const HandlerScope handling(this);
  if (tell == CTell::kAlwaysAfterRepaint && !idleTurn()) return false;
  if (tell == CTell::kIfDirty) {
    if (!notifyIfDirty(context)) return false;
  } else if (listener) {
    listener->valueChanged(context, this);
    if (handling.interrupted()) return false;
  }
  endEdit();
  return !handling.interrupted();
}

// --- stepping by keys and the wheel ---

namespace {
// What Shift does to a key's or a wheel notch's step.
constexpr float kFineStep = 0.1f;
}  // namespace

void CControl::stepValue(CDrawContext* context, float change) {
  const auto apply = [this, change] {
    value += change;
    clampValue();
  };
  // Tried on the value as it is, to know whether anyone will hear of it.
  const float before = value;
  apply();
  if (!listener || !isDirty()) return;
  value = before;
  changeInGesture(context, apply, CTell::kIfDirty);
}

long CControl::stepByArrowKey(const VstKeyCode& key) {
  float step;
  switch (key.virt) {
    case VKEY_LEFT:
    case VKEY_DOWN:
      step = -1.0f;
      break;
    case VKEY_UP:
    case VKEY_RIGHT:
      step = 1.0f;
      break;
    default:
      return -1;
  }
  if (key.modifier & MODIFIER_SHIFT) step *= kFineStep;
  // Keys carry no draw context.
  stepValue(nullptr, step * wheelIncrement);
  return 1;
}

bool CControl::stepByWheel(CDrawContext* context, float distance) {
  if (!mouseEnabled) return false;
  const long buttons = context ? context->getMouseButtons() : 0;
  float change = distance * wheelIncrement;
  if (buttons & kModifierShift) change *= kFineStep;
  stepValue(context, change);
  return true;
}

}  // namespace VSTGUI
