// CControl: the base of every value-carrying view of the toolkit, and
// CControlListener, through which a control reports to its owner (the
// effect's editor).
//
// A control is a CView with a float value kept between a minimum and a
// maximum, a default value, a tag that names it to its listener, and the
// rules every control shares:
//   dirty         isDirty is true while value differs from oldValue, the
//                 value it last drew (a NaN always differs); draw ends with
//                 setDirty(false), which makes oldValue the drawn value.
//   notify        after the user changed the value, the listener hears
//                 valueChanged only when a listener is set and isDirty is
//                 true (notifyIfDirty).
//   gestures      every drag, click, wheel turn and key press is wrapped in
//                 beginEdit/endEdit: control, frame, editor, effect, host.
//   reset         Control+click with the left button and nothing else (button
//                 state exactly kResetToDefaultButtons, 17) restores the
//                 default value inside a gesture (checkResetToDefault).
//   double click  two clicks within doubleClickInterval (at least 250 ms) of
//                 the frame's tick count (isDoubleClick).
//
// Life of a control (GUI thread only):
//   1. Built by its owner: ends its constructor dirty, with oldValue -1.0.
//   2. Added to a container or the frame, which takes a reference and sets
//      parentFrame. Values set from outside (setValue) only make it dirty;
//      the frame's next idle step redraws it.
//   3. Handles clicks, the wheel and keys. A handler may call out to the
//      listener, the frame's idle step or an edit gesture, and the host may
//      answer any of these by closing the editor or even the effect: the
//      frame then tears down, every view loses its parentFrame, and the
//      control's references go. So every handler opens a HandlerScope,
//      which holds the control alive for the handler's whole length, and
//      after every call that can reach the host (beginEdit, doIdle, the
//      listener) asks it interrupted(): true means the control lost its
//      frame during the handler, and the handler returns at once, touching
//      neither the frame nor the context again. The helpers notifyIfDirty,
//      idleTurn and mousePreamble answer the same question directly.
//      The frame has already closed the gesture towards the host in that
//      case (it counts the gestures it opened), so the control does not call
//      endEdit; an endEdit without a frame goes nowhere anyway.
//   4. Removed with its container; destroyed when its last reference goes.
//
// A mouse handler starts with the shared preamble:
//
//   void CMyKnob::mouse(CDrawContext* context, CPoint& where, long buttons) {
//     const HandlerScope handling(this);
//     if (!mousePreamble(context, buttons, kResetWithControlClick)) return;
//     beginEdit();
//     if (handling.interrupted()) return;
//     while (buttons & kButtonLeft) {
//       ... value from where; clampValue();
//       if (!notifyIfDirty(context)) return;
//       getMouseLocation(context, where);
//       if (!idleTurn()) return;
//       buttons = context->getMouseButtons();
//     }
//     endEdit();
//   }
//
// A change made in one go (a button's click, a key, a wheel notch, the
// Control+click reset) goes through changeInGesture: the gesture opens
// first, then the value is set, then the listener hears of it, then the
// gesture closes. Opening the gesture may move the keyboard focus, and a
// text field that loses it commits its text, which may set this very
// control's value (a knob and the dB field of the same parameter): a value
// set before the opening would be overwritten, and the user's step lost.
// An editor may count a parameter as the user's from the opening on (the
// effect's editor does, against other threads' automation), which is why
// the on/off button opens its gesture on the press, before the repaint that
// follows its toggle.
// Controls that step their value by wheelIncrement (knobs, sliders) hand
// keys and the wheel to stepByArrowKey and stepByWheel, which follow it.
// Film-strip controls choose their frame with filmStripFrame and find it in
// their picture with filmStripFrameTopIn (FilmStrip.h), which never leave
// the strip whatever the value; every control draws its pictures through
// drawBackgroundFrom, which never reads outside them.
//
// Portable: no platform headers. The platform's double-click time comes from
// CControl_win.cpp.
#pragma once

#include <cstdint>

#include "CButtonState.h"
#include "CPoint.h"
#include "CView.h"

namespace VSTGUI {

class CControl;

// The owner's side of a control. Not owned by the control; it must outlive
// the controls that report to it (the editor owns the frame that owns them).
class CControlListener {
 public:
  // The user changed control's value (the text edit: its text). context is
  // the one the change happened in, null for a change from the keyboard.
  virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
  // A click with a modifier held, offered before the control acts on it;
  // non-zero means the listener took it and the control does nothing more.
  virtual long modifierClicked(CDrawContext* /*context*/, CControl* /*control*/, long /*buttons*/) { return 0; }

 protected:
  // Listeners are not deleted through this interface.
  ~CControlListener() = default;
};

// The button state that restores a control's default value: the left button
// with Control and no other button or modifier.
constexpr long kResetToDefaultButtons = kButtonLeft | kModifierControl;

// The shortest double-click interval a control uses, in milliseconds; a
// shorter system setting is raised to it.
constexpr int32_t kMinDoubleClickInterval = 250;

// What oldValue holds when the control must be drawn whatever its value:
// setDirty(true) stores it (or kUndrawnValueAlternative when value is
// exactly kUndrawnValue), so that value and oldValue differ.
constexpr float kUndrawnValue = -1.0f;
constexpr float kUndrawnValueAlternative = 0.0f;

// Whether a control's mouse handler applies Control+click reset (knobs,
// sliders, multi-position switches) or not (buttons, text controls, menus,
// the rocker switch); see mousePreamble.
enum CMouseReset : bool { kNoResetToDefault = false, kResetWithControlClick = true };

// Where a control's mouse preamble tests for the left button: before the
// listener is offered a modifier click (knobs, vertical switch), or after it
// (sliders, the horizontal switch, the momentary buttons, text edits and
// menus), so that those offer modifier clicks of any button to the
// listener; see mousePreamble.
enum CLeftButtonTest : bool { kLeftButtonFirst = false, kLeftButtonAfterModifiers = true };

// Who hears of a change made in one go (changeInGesture), and when: the
// listener by the notification rule (kIfDirty); the listener in any case
// (kAlways); or the listener in any case once the frame's idle step has
// repainted the control (kAlwaysAfterRepaint).
enum class CTell { kIfDirty, kAlways, kAlwaysAfterRepaint };

class CControl : public CView {
 public:
  // background may be null; the control takes its own reference to it.
  CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0, CBitmap* background = nullptr);
  ~CControl() override;

  // Every control draws itself and ends with setDirty(false).
  void draw(CDrawContext* context) override = 0;
  // value != oldValue (unordered counts as different), else the view's flag.
  bool isDirty() const override;
  // true: oldValue = kUndrawnValue (kUndrawnValueAlternative when value is
  // exactly kUndrawnValue); false: oldValue = value.
  void setDirty(bool value = true) override;
  // "CControl" and "CView"; derived controls answer their own names first.
  bool isTypeOf(const char* name) const override;

  // The frame's idle step (repaint, host idle time), when attached. Tracking
  // loops call it once per turn; the host may close the editor from it.
  virtual void doIdle();

  // Accessors store or return without any check, clamp, redraw or notify.
  virtual void setValue(float newValue) { value = newValue; }
  virtual float getValue() const { return value; }
  virtual void setMin(float newMin) { minValue = newMin; }
  virtual float getMin() const { return minValue; }
  virtual void setMax(float newMax) { maxValue = newMax; }
  virtual float getMax() const { return maxValue; }
  virtual void setOldValue(float newOldValue) { oldValue = newOldValue; }
  virtual float getOldValue() const { return oldValue; }
  virtual void setDefaultValue(float newDefault) { defaultValue = newDefault; }
  virtual float getDefaultValue() const { return defaultValue; }
  virtual void setTag(long newTag) { tag = newTag; }
  virtual long getTag() const { return tag; }

  // Makes this control the frame's focus view, then opens an edit gesture
  // for tag through the frame. Both may reach the host; a handler asks its
  // HandlerScope afterwards. Without a frame nothing happens.
  virtual void beginEdit();
  // Closes the edit gesture for tag through the frame; nothing without one.
  virtual void endEdit();

  virtual void setBackgroundOffset(const CPoint& offset) { backgroundOffset = offset; }
  // backgroundOffset = the control's own top-left corner.
  virtual void copyBackgroundOffset();

  virtual void setWheelIncrement(float increment) { wheelIncrement = increment; }
  virtual float getWheelIncrement() const { return wheelIncrement; }

  // Brings value into [minValue, maxValue]; a NaN value stays as it is.
  virtual void clampValue();
  // The Control+click rule: only for buttons == kResetToDefaultButtons,
  // beginEdit, value = getDefaultValue() (not clamped), the notification
  // rule, endEdit; answers true. Any other button state: false, nothing
  // done. Also true when the host closed the editor part-way (the control
  // has then lost its frame; the caller leaves).
  virtual bool checkResetToDefault(CDrawContext* context, long buttons);

  // True when the frame's tick count is within doubleClickInterval of the
  // previous click (which is then forgotten, so a third click starts a new
  // pair); otherwise records this click and answers false. A fresh control's
  // first click is never a double click. Ticks compare as an unsigned
  // difference, so a negative or wrapping tick count still works.
  bool isDoubleClick();

  CControlListener* getListener() const { return listener; }
  const CPoint& getBackgroundOffset() const { return backgroundOffset; }

  // The double-click interval for a system setting of systemTime ms: at
  // least kMinDoubleClickInterval, at most the largest 32-bit signed value.
  static int32_t doubleClickIntervalFor(uint32_t systemTime);

 protected:
  // Opened at the start of every handler (mouse, keys, wheel, focus): holds
  // the control alive until the handler returns, and tells whether the
  // control lost the frame it had when the handler began.
  class HandlerScope {
   public:
    explicit HandlerScope(CControl* control) : keep(control), control(control), hadFrame(control->isAttached()) {}
    // True once the frame let the control go (the host closed the editor
    // or the effect from a callback): the handler returns at once.
    bool interrupted() const { return hadFrame && !control->isAttached(); }

   private:
    ScopedReference keep;
    CControl* control;
    bool hadFrame;
  };

  // True while the control belongs to a frame.
  bool isAttached() const { return parentFrame != nullptr; }

  // Draws the background picture (or picture, when one is given) from
  // source into rect: leaving out its transparent colour when
  // transparencyEnabled is set, opaque otherwise. Only the part of the block
  // that lies inside the picture is drawn (for a block that leaves its
  // bitmap the platform draws nothing at all, or pixels it makes up); the
  // rest of rect keeps what lies under the control. Nothing without a
  // picture or a context.
  void drawBackgroundFrom(CDrawContext* context, const CRect& rect, const CPoint& source,
                          CBitmap* picture = nullptr) const;

  // The preamble of every control's mouse handler; true when the handler
  // goes on. In order: the view's mouseEnabled flag off ends it; buttons -1
  // is replaced by the context's getMouseButtons; without kButtonLeft it
  // ends; with any modifier bit (kModifierMask) and a listener, the
  // listener's modifierClicked is offered the click, and a non-zero answer
  // ends it; with kResetWithControlClick, a Control+click restores the
  // default (checkResetToDefault) and ends it. It also ends (false) when the
  // listener's call took the control out of its frame. With
  // kLeftButtonAfterModifiers the left-button test comes after the
  // listener's offer instead (the reset needs the left button anyway, so
  // it may stand before or after that test).
  bool mousePreamble(CDrawContext* context, long& buttons, CMouseReset reset,
                     CLeftButtonTest leftTest = kLeftButtonFirst);

  // The notification rule: the listener's valueChanged(context, this) when a
  // listener is set and isDirty is true. False when the call took the
  // control out of its frame (the handler returns at once).
  bool notifyIfDirty(CDrawContext* context);

  // One turn of a tracking loop's idle: doIdle. False when it took the
  // control out of its frame.
  bool idleTurn();

  // A change made in one go: beginEdit, then change() sets the value, then
  // the listener hears of it as tell says, then endEdit. The gesture opens
  // whatever change does. False when the host took the control out of its
  // frame on the way; the handler then returns at once.
  template <typename Change>
  bool changeInGesture(CDrawContext* context, Change change, CTell tell);

  // The arrow keys of a stepping control: up and right add wheelIncrement,
  // left and down take it away, a tenth of it with MODIFIER_SHIFT; then
  // clampValue. A step that shows (isDirty, a listener set) is made and told
  // with no context inside one edit gesture. 1 for the four arrows; -1 for
  // any other key, which changes nothing. The mouseEnabled flag does not
  // count for keys.
  long stepByArrowKey(const VstKeyCode& key);
  // The wheel of a stepping control: false with the mouse disabled,
  // nothing done. Otherwise value += distance x wheelIncrement, a tenth of
  // it while the context reports Shift; clampValue; a step that shows is
  // made and told with context inside one edit gesture; true.
  bool stepByWheel(CDrawContext* context, float distance);

  CControlListener* listener;
  long tag;
  float oldValue = 1.0f;
  float defaultValue = 0.5f;
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float wheelIncrement = 0.1f;
  int32_t lastClickTime = -1;
  int32_t doubleClickInterval;
  CPoint backgroundOffset;

 private:
  // The second half of changeInGesture, after the change: the listener as
  // tell says, then endEdit.
  bool tellAndEndEdit(CDrawContext* context, CTell tell);
  // value += change, clamped. A step that shows is made inside a gesture
  // (changeInGesture), from the value that the gesture's opening leaves;
  // one that does not (at an end, or too small to draw differently) is made
  // without a gesture, as nobody is told of it.
  void stepValue(CDrawContext* context, float change);

  // lastClickTime holds a click that may start a double click. Kept apart
  // from the tick value, which may be 0 or negative.
  bool hasPreviousClick = false;
};

template <typename Change>
bool CControl::changeInGesture(CDrawContext* context, Change change, CTell tell) {
  const HandlerScope handling(this);
  beginEdit();
  if (handling.interrupted()) return false;
  change();
  return tellAndEndEdit(context, tell);
}

// The system's double-click time in milliseconds (CControl_win.cpp).
uint32_t platformDoubleClickTime();

}  // namespace VSTGUI
