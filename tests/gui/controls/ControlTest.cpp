// The rules every control shares, on a stand-alone frame: construction, the
// dirty and notification rules, clamping, the Control+click reset with
// exact button states, double clicks with injected tick counts, the mouse
// preamble, the arrow keys and the wheel of knobs and sliders, class names,
// and the film-strip frame helper.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CKnob.h"
#include "CRockerSwitch.h"
#include "CSlider.h"
#include "FilmStrip.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

// NaN never compares equal to anything, itself included, so the cases that expect it check with
// std::isnan instead of EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The smallest concrete control: its draw only clears the dirty state. It
// opens the base's protected helpers to the tests.
class PlainControl : public CControl {
 public:
  using CControl::CControl;
  // The tests call draw to mark the current value as the one last drawn. Clearing the dirty state
  // is all it does, so setDirty(false) is what records that value, as the dirty cases below read
  // back through getOldValue.
  void draw(CDrawContext*) override { setDirty(false); }
  // With redefinesDefault set, the default becomes redefinedDefault. The reset test uses this with
  // 1.5, above the maximum of 1, to show the reset does not clamp; otherwise the base answers 0.5.
  float getDefaultValue() const override { return redefinesDefault ? redefinedDefault : CControl::getDefaultValue(); }

  using CControl::mousePreamble;
  using CControl::notifyIfDirty;
  // These three open the protected double-click state: the interval, which the tests set to 500,
  // and the last click time, which starts at -1 on a new control.
  int32_t interval() const { return doubleClickInterval; }
  void setInterval(int32_t milliseconds) { doubleClickInterval = milliseconds; }
  int32_t lastClick() const { return lastClickTime; }

  bool redefinesDefault = false;
  float redefinedDefault = 0.0f;
};

// A control of tag 7 reporting to a recording listener, inside a
// stand-alone frame that records edit gestures and lets the test set ticks.
class ControlTest : public ::testing::Test {
 protected:
  // Every test starts from a 100 by 50 frame with one control already inside it at (10, 10, 30,
  // 30), tag 7. The frame's edit record then reads "b7;" for a gesture begun and "e7;" for one
  // ended.
  void SetUp() override {
    frame = new TestFrame(CRect(0, 0, 100, 50));
    context = new CDrawContext(frame, nullptr, nullptr);
    control = add(&listener);
  }
  // Only the context and the frame are forgotten here; controls added to the frame are not
  // released separately, since the frame holds them.
  void TearDown() override {
    context->forget();
    frame->forget();
  }
  // Each added control has the same size and tag as the first. A test can then set one with a
  // listener beside one without, or take a fresh control for each double-click case.
  PlainControl* add(CControlListener* to) {
    PlainControl* added = new PlainControl(CRect(10, 10, 30, 30), to, 7);
    frame->addView(added);
    return added;
  }

  TestFrame* frame = nullptr;
  CDrawContext* context = nullptr;
  RecordingListener listener;
  PlainControl* control = nullptr;
};

// Construction takes one reference on the background: the count is 2 while the control lives and 1
// after its forget. copyBackgroundOffset takes the top-left corner of the size, here (1, 2).
TEST_F(ControlTest, ANewControlIsDirtyWithItsDefaults) {
  CBitmap* bitmap = new CBitmap();
  PlainControl* fresh = new PlainControl(CRect(1, 2, 3, 4), &listener, -5, bitmap);
  EXPECT_EQ(bitmap->getReferenceCount(), 2);
  EXPECT_EQ(fresh->getBackground(), bitmap);
  EXPECT_EQ(fresh->getListener(), &listener);
  EXPECT_EQ(fresh->getTag(), -5);
  EXPECT_EQ(fresh->getValue(), 0.0f);
  EXPECT_EQ(fresh->getOldValue(), -1.0f);
  EXPECT_EQ(fresh->getDefaultValue(), 0.5f);
  EXPECT_EQ(fresh->getMin(), 0.0f);
  EXPECT_EQ(fresh->getMax(), 1.0f);
  EXPECT_EQ(fresh->getWheelIncrement(), 0.1f);
  EXPECT_EQ(fresh->lastClick(), -1);
  EXPECT_EQ(fresh->interval(), CControl::doubleClickIntervalFor(platformDoubleClickTime()));
  EXPECT_EQ(fresh->getBackgroundOffset(), CPoint(0, 0));
  EXPECT_TRUE(fresh->isDirty());
  EXPECT_TRUE(fresh->getMouseEnabled());
  EXPECT_FALSE(fresh->getTransparency());
  fresh->copyBackgroundOffset();
  EXPECT_EQ(fresh->getBackgroundOffset(), CPoint(1, 2));
  // Outside any frame, gestures and idle steps go nowhere.
  fresh->beginEdit();
  fresh->endEdit();
  fresh->doIdle();
  fresh->forget();
  EXPECT_EQ(bitmap->getReferenceCount(), 1);
  bitmap->forget();
}

// From a control drawn at drawnValue, the value is set to newValue and then
// setDirty is applied (or not).
TEST_F(ControlTest, DirtyWhileTheValueDiffersFromTheOneLastDrawn) {
  // kNone leaves the dirty state as setValue left it; the other two call setDirty with true or
  // false.
  enum Mark { kNone, kMarkDirty, kMarkClean };
  struct Case {
    const char* name;
    float drawnValue, newValue;
    Mark mark;
    bool dirty;
    // This is what getOldValue reads afterwards. Marking dirty sets it to -1, or to 0 when the
    // value itself is -1, so the two still differ. Marking clean copies the new value, 0.9 here.
    float oldValue;
  } cases[] = {
      {"unchanged since drawn", 0.3f, 0.3f, kNone, false, 0.3f},
      {"changed since drawn", 0.3f, 0.4f, kNone, true, 0.3f},
      {"marked dirty", 0.3f, 0.3f, kMarkDirty, true, -1.0f},
      {"marked dirty at -1", 0.3f, -1.0f, kMarkDirty, true, 0.0f},
      {"marked clean", 0.3f, 0.9f, kMarkClean, false, 0.9f},
      {"NaN never equals what was drawn", kNaN, kNaN, kNone, true, kNaN},
  };
  // Each case draws first, so the old value is drawnValue. The control is then dirty just while
  // the value differs from it: 0.3 then 0.4 is dirty, and 0.3 then 0.3 is not.
  for (const Case& c : cases) {
    control->setValue(c.drawnValue);
    control->draw(context);
    control->setValue(c.newValue);
    if (c.mark != kNone) control->setDirty(c.mark == kMarkDirty);
    EXPECT_EQ(control->isDirty(), c.dirty) << c.name;
    if (std::isnan(c.oldValue))
      EXPECT_TRUE(std::isnan(control->getOldValue())) << c.name;
    else
      EXPECT_EQ(control->getOldValue(), c.oldValue) << c.name;
  }
}

TEST_F(ControlTest, TheListenerHearsOnlyOfValuesThatChangedSinceTheLastDraw) {
  // A second control with no listener: its change is real, but nobody hears it.
  PlainControl* silent = add(nullptr);
  struct Case {
    const char* name;
    PlainControl* control;
    float newValue;
    int heard;
  } cases[] = {
      {"changed", control, 0.6f, 1},
      {"unchanged", control, 0.2f, 0},
      {"changed, no listener", silent, 0.6f, 0},
  };
  for (const Case& c : cases) {
    c.control->setValue(0.2f);
    c.control->draw(context);
    c.control->setValue(c.newValue);
    // The counters are cleared for each case, so each count belongs to that case alone.
    listener.changes = 0;
    listener.contexts.clear();
    // notifyIfDirty answers true in all three cases, heard or not; the change count, not the
    // answer, shows whether the listener was called.
    EXPECT_TRUE(c.control->notifyIfDirty(context)) << c.name;
    EXPECT_EQ(listener.changes, c.heard) << c.name;
    if (c.heard) {
      // The listener receives the same context that was passed to notifyIfDirty.
      EXPECT_EQ(listener.contexts.back(), context) << c.name;
    }
  }
}

// Values past a bound, infinities included, go to that bound: 3 in [-1, 2] becomes 2. NaN fails
// every comparison and stays NaN.
TEST_F(ControlTest, ClampBringsTheValueIntoItsBoundsAndLeavesNaN) {
  struct Case {
    float min, max, value, clamped;
  } cases[] = {
      {0, 1, 1.5f, 1.0f},  {0, 1, -0.2f, 0.0f}, {0, 1, 0.7f, 0.7f},    {0, 1, kInf, 1.0f},
      {0, 1, -kInf, 0.0f}, {-1, 2, 3.0f, 2.0f}, {-1, 2, -0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    control->setMin(c.min);
    control->setMax(c.max);
    control->setValue(c.value);
    control->clampValue();
    EXPECT_EQ(control->getValue(), c.clamped) << c.value << " in [" << c.min << ", " << c.max << "]";
  }
  control->setValue(kNaN);
  control->clampValue();
  EXPECT_TRUE(std::isnan(control->getValue()));
}

// Button states are bit sets: 1 is the left button and 16 is Control, so 17 is the reset. Shift
// adds 8 (25), Alt adds 32 (49) and the fourth modifier adds 64 (81). Only exactly 17 resets.
TEST_F(ControlTest, ControlClickWithTheLeftButtonAloneResetsToTheDefault) {
  struct Case {
    const char* name;
    long buttons;
    bool drawnAtDefault;   // the value already equals the default and was drawn
    bool redefineDefault;  // getDefaultValue answers 1.5 (above the maximum)
    bool resets;
    float value;
    int heard;
  } cases[] = {
      {"left and Control (17)", 17, false, false, true, 0.5f, 1},
      {"with Shift too (25)", 25, false, false, false, 0.2f, 0},
      {"Control without the button (16)", 16, false, false, false, 0.2f, 0},
      {"left alone (1)", 1, false, false, false, 0.2f, 0},
      {"with Alt too (49)", 49, false, false, false, 0.2f, 0},
      {"with the fourth modifier too (81)", 81, false, false, false, 0.2f, 0},
      {"already at the default and drawn", 17, true, false, true, 0.5f, 0},
      {"a redefined default, not clamped", 17, false, true, true, 1.5f, 1},
  };
  // Each case draws at 0.2, or at the default 0.5 when drawnAtDefault is set. A reset either
  // changes the value and is heard once, or leaves the drawn value in place and is not heard, yet
  // still answers true.
  for (const Case& c : cases) {
    control->setValue(c.drawnAtDefault ? 0.5f : 0.2f);
    control->draw(context);
    control->redefinesDefault = c.redefineDefault;
    // This is set on every pass but read only when redefinesDefault is true.
    control->redefinedDefault = 1.5f;
    frame->edits.clear();
    // The focus is cleared so that the check below shows only a reset gives the control the focus.
    frame->setFocusView(nullptr);
    listener.changes = 0;
    EXPECT_EQ(control->checkResetToDefault(context, c.buttons), c.resets) << c.name;
    EXPECT_EQ(control->getValue(), c.value) << c.name;
    EXPECT_EQ(listener.changes, c.heard) << c.name;
    // The gesture is opened and closed even when nothing changed.
    EXPECT_EQ(frame->edits, c.resets ? "b7;e7;" : "") << c.name;
    EXPECT_EQ(frame->getFocusView(), c.resets ? control : nullptr) << c.name;
  }
}

// With an interval of 500, a click is double when it comes less than 500 ticks after the last
// click that did not complete a pair, measured with 32-bit wrap-around. 1000 then 1500 is exactly
// 500 apart, so it is not double. From INT32_MAX - 10 to INT32_MIN + 40 the wrapped distance is
// 51, which is double. A clock going back from 1000 to 900 wraps to a huge distance, which is not.
TEST_F(ControlTest, DoubleClicksFromInjectedTickCounts) {
  constexpr long kLargest = std::numeric_limits<int32_t>::max();
  constexpr long kSmallest = std::numeric_limits<int32_t>::min();
  struct Click {
    long ticks;
    bool isDouble;
  };
  struct Case {
    const char* name;
    std::vector<Click> clicks;  // interval 500
  } cases[] = {
      {"a pair, then a third click starts a new pair", {{1000, false}, {1100, true}, {1150, false}, {1200, true}}},
      {"too slow by a millisecond", {{1000, false}, {1500, false}, {1600, true}}},
      {"the first click at tick 0", {{0, false}, {100, true}}},
      {"negative tick counts", {{-5000, false}, {-4900, true}}},
      {"the tick count wraps to negative", {{kLargest - 10, false}, {kSmallest + 40, true}}},
      {"the unsigned tick count wraps to 0", {{-20, false}, {30, true}}},
      {"a clock that went back", {{1000, false}, {900, false}, {950, true}}},
  };
  for (const Case& c : cases) {
    // A fresh control per case, so its last click starts at -1. That mark does not count as a
    // click at tick -1: a first click at tick 0 is not double.
    PlainControl* fresh = add(&listener);
    fresh->setInterval(500);
    for (size_t i = 0; i < c.clicks.size(); ++i) {
      // The frame's ticks are what isDoubleClick reads as the time of this click.
      frame->ticks = c.clicks[i].ticks;
      EXPECT_EQ(fresh->isDoubleClick(), c.clicks[i].isDouble) << c.name << ", click " << i;
    }
  }
}

// System settings below 250 are raised to 250 and larger ones are kept. 0xFFFFFFFF, too large for
// int32_t, stops at its maximum.
TEST(ControlDoubleClickInterval, IsTheSystemSettingRaisedTo250) {
  struct Case {
    uint32_t system;
    int32_t interval;
  } cases[] = {
      {0, 250}, {200, 250}, {249, 250}, {250, 250}, {500, 500}, {0xFFFFFFFFu, std::numeric_limits<int32_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(CControl::doubleClickIntervalFor(c.system), c.interval) << c.system;
}

// The bits are as in the reset test, with 4 as the right button. A listener answer of 1 takes a
// modifier click and stops the handler; 0 declines it. Control+click is offered to the listener
// first. Where the control resets, it then sets 0.5 and stops the handler; with kNoResetToDefault
// the handler goes on.
TEST_F(ControlTest, TheMousePreambleDecidesWhetherTheHandlerGoesOn) {
  PlainControl* unheard = add(nullptr);
  struct Case {
    const char* name;
    PlainControl* control;
    bool mouseEnabled;
    long buttons;
    long listenerAnswer;
    CMouseReset reset;
    bool goesOn;
    int modifierClicks;
    float value;  // from 0.2
    // Offering first still stops the handler when no left button is down: Shift with the right
    // button (12) reaches the listener either way. The right button alone offers nothing.
    CLeftButtonTest leftTest = kLeftButtonFirst;
  } cases[] = {
      {"mouse disabled", control, false, 1, 0, kResetWithControlClick, false, 0, 0.2f},
      {"no left button", control, true, 4, 0, kResetWithControlClick, false, 0, 0.2f},
      {"the left button", control, true, 1, 0, kResetWithControlClick, true, 0, 0.2f},
      // Nobody presses a button during this test: the context reads none.
      {"-1 asks the context", control, true, -1, 0, kResetWithControlClick, false, 0, 0.2f},
      {"Shift, offered and declined", control, true, 9, 0, kResetWithControlClick, true, 1, 0.2f},
      {"Shift, taken by the listener", control, true, 9, 1, kResetWithControlClick, false, 1, 0.2f},
      {"the fourth modifier, taken", control, true, 65, 1, kResetWithControlClick, false, 1, 0.2f},
      {"Shift without a listener", unheard, true, 9, 1, kResetWithControlClick, true, 0, 0.2f},
      {"Control+click resets", control, true, 17, 0, kResetWithControlClick, false, 1, 0.5f},
      {"Control+click on a control without reset", control, true, 17, 0, kNoResetToDefault, true, 1, 0.2f},
      // Sliders, the horizontal switch and the momentary buttons offer
      // modifier clicks of any button before they test for the left one.
      {"left last: Shift and the right button, offered", control, true, 12, 0, kResetWithControlClick, false, 1, 0.2f,
       kLeftButtonAfterModifiers},
      {"left last: Shift and the right button, taken", control, true, 12, 1, kResetWithControlClick, false, 1, 0.2f,
       kLeftButtonAfterModifiers},
      {"left last: the right button alone", control, true, 4, 0, kResetWithControlClick, false, 0, 0.2f,
       kLeftButtonAfterModifiers},
      {"left last: Shift and the left button", control, true, 9, 0, kResetWithControlClick, true, 1, 0.2f,
       kLeftButtonAfterModifiers},
      {"left last: Control+click resets", control, true, 17, 0, kResetWithControlClick, false, 1, 0.5f,
       kLeftButtonAfterModifiers},
  };
  // The buttons are copied because mousePreamble can rewrite them: -1 comes back as the 0 the
  // context read.
  for (const Case& c : cases) {
    c.control->setMouseEnabled(c.mouseEnabled);
    c.control->setValue(0.2f);
    // This is what the listener returns for a modifier click; modifierClicks counts how often it
    // was offered one.
    listener.modifierAnswer = c.listenerAnswer;
    listener.modifierClicks = 0;
    long buttons = c.buttons;
    EXPECT_EQ(c.control->mousePreamble(context, buttons, c.reset, c.leftTest), c.goesOn) << c.name;
    EXPECT_EQ(listener.modifierClicks, c.modifierClicks) << c.name;
    EXPECT_EQ(c.control->getValue(), c.value) << c.name;
    if (c.buttons == -1) {
      EXPECT_EQ(buttons, 0) << c.name;
    }
  }
}

// Knobs and sliders step by the arrow keys and the wheel alike. Each case
// starts from a control that shows from; keys carry no context, the wheel
// carries its own.
TEST_F(ControlTest, KnobsAndSlidersStepByArrowKeysAndTheWheel) {
  // Arrow keys step by 0.1, or by 0.01 with Shift (0.5 down to 0.49). The wheel steps 0.1 per
  // notch (three notches down take 0.5 to 0.2). Steps stop at the bounds, and a step that ends
  // where it started is not heard.
  enum Input { kKey, kWheel };
  struct Case {
    const char* name;
    Input input;
    unsigned char virt, modifier;  // keys
    float distance;                // the wheel
    // Keys still step with the mouse disabled; the wheel then answers false and changes nothing.
    bool mouseEnabled;
    float from, to;
    // onKeyDown answers 1 for the arrows, even when the value cannot move, and -1 for keys it
    // leaves alone.
    long result;  // the wheel's: 1 for true
    bool heard;
    float minimum = 0.0f, maximum = 1.0f;
  } cases[] = {
      {"up", kKey, VKEY_UP, 0, 0, true, 0.5f, 0.6f, 1, true},
      {"right", kKey, VKEY_RIGHT, 0, 0, true, 0.5f, 0.6f, 1, true},
      {"left", kKey, VKEY_LEFT, 0, 0, true, 0.5f, 0.4f, 1, true},
      {"down with Shift", kKey, VKEY_DOWN, MODIFIER_SHIFT, 0, true, 0.5f, 0.49f, 1, true},
      {"up stops at the maximum", kKey, VKEY_UP, 0, 0, true, 0.95f, 1.0f, 1, true},
      {"left stops at the minimum", kKey, VKEY_LEFT, 0, 0, true, 0.05f, 0.0f, 1, true},
      {"up at the maximum changes nothing", kKey, VKEY_UP, 0, 0, true, 1.0f, 1.0f, 1, false},
      {"left at the minimum changes nothing", kKey, VKEY_LEFT, 0, 0, true, 0.0f, 0.0f, 1, false},
      {"keys with the mouse disabled", kKey, VKEY_LEFT, 0, 0, false, 0.5f, 0.4f, 1, true},
      {"another key", kKey, VKEY_TAB, 0, 0, true, 0.5f, 0.5f, -1, false},
      {"a character key", kKey, 0, 0, 0, true, 0.5f, 0.5f, -1, false},
      {"equal bounds hold the value", kKey, VKEY_UP, 0, 0, true, 0.3f, 0.3f, 1, false, 0.3f, 0.3f},
      {"the wheel, a notch up", kWheel, 0, 0, 1, true, 0.5f, 0.6f, 1, true},
      {"the wheel, three notches down", kWheel, 0, 0, -3, true, 0.5f, 0.2f, 1, true},
      {"the wheel past the maximum", kWheel, 0, 0, 2, true, 0.95f, 1.0f, 1, true},
      {"the wheel with the mouse disabled", kWheel, 0, 0, 1, false, 0.5f, 0.5f, 0, false},
      {"equal bounds hold the value under the wheel", kWheel, 0, 0, -3, true, 0.3f, 0.3f, 1, false, 0.3f, 0.3f},
  };
  // Each stepper is created here and handed to the frame when its turn comes; the frame then holds
  // it.
  struct Stepper {
    const char* name;
    CControl* control;
  } steppers[] = {
      {"knob", new CKnob(CRect(40, 0, 80, 40), &listener, 7, nullptr, nullptr)},
      {"horizontal slider",
       new CHorizontalSlider(CRect(0, 30, 100, 50), &listener, 7, CPoint(0, 0), 100, nullptr, nullptr, CPoint(0, 0))},
      {"vertical slider",
       new CVerticalSlider(CRect(80, 0, 100, 50), &listener, 7, CPoint(0, 0), 50, nullptr, nullptr, CPoint(0, 0))},
  };
  // Starting clean at the given value means a step counts as a change only if the value moves.
  // Clearing the records lets each case be checked on its own.
  const auto startAt = [&](CControl* target, float value) {
    target->setValue(value);
    target->setDirty(false);  // as its draw leaves it
    listener.changes = 0;
    listener.contexts.clear();
    frame->edits.clear();
  };
  for (const Stepper& stepper : steppers) {
    CControl* const stepping = stepper.control;
    frame->addView(stepping);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(stepper.name) + ": " + c.name);
      stepping->setMouseEnabled(c.mouseEnabled);
      stepping->setMin(c.minimum);
      stepping->setMax(c.maximum);
      startAt(stepping, c.from);
      long result;
      if (c.input == kKey) {
        // The key carries no character, only its virtual code and modifier; a virtual code of 0 is
        // the character-key case.
        VstKeyCode key{0, c.virt, c.modifier};
        result = stepping->onKeyDown(key);
      } else {
        result = stepping->onWheel(context, CPoint(50, 40), c.distance) ? 1 : 0;
      }
      EXPECT_EQ(result, c.result);
      // EXPECT_NEAR is used because float steps such as 0.5 - 0.1 need not land exactly on 0.4.
      EXPECT_NEAR(stepping->getValue(), c.to, 1e-6);
      EXPECT_EQ(listener.changes, c.heard ? 1 : 0);
      EXPECT_EQ(frame->edits, c.heard ? "b7;e7;" : "");
      if (c.heard) {
        // Keys reach the listener with no context; the wheel passes on the one it was given.
        EXPECT_EQ(listener.contexts.back(), c.input == kKey ? nullptr : context);
      }
    }
    // A listener that takes the control out of its frame (as a host that
    // closes the editor does) ends the step at once: the control neither
    // closes the gesture nor touches the frame again.
    for (Input input : {kKey, kWheel}) {
      SCOPED_TRACE(std::string(stepper.name) + (input == kKey ? ": key" : ": wheel") + ", taken out");
      stepping->setMouseEnabled(true);
      startAt(stepping, 0.5f);
      stepping->remember();  // kept for the checks after the frame let it go
      // The hook runs inside the listener's change call, so the control leaves the frame, and the
      // frame lets its reference go, in the middle of the control's own step.
      listener.onChange = [&](CControl* changed) { frame->removeView(changed, true); };
      VstKeyCode up{0, VKEY_UP, 0};
      // Both inputs still answer as handled, though the control is gone.
      EXPECT_TRUE(input == kKey ? stepping->onKeyDown(up) == 1 : stepping->onWheel(context, CPoint(50, 40), 1.0f));
      listener.onChange = nullptr;
      EXPECT_EQ(listener.changes, 1);
      // Only the opening is recorded: once the control is out, the gesture is never closed.
      EXPECT_EQ(frame->edits, "b7;");
      EXPECT_EQ(stepping->getFrame(), nullptr);
      if (input == kKey)
        frame->addView(stepping);  // takes over the test's reference, for the wheel
      else
        stepping->forget();
    }
  }
}

// A view that, losing the keyboard focus, sets another control's value: as
// a text field does whose commit reaches the editor, which sets every
// control of the parameter (a knob and its dB field).
class CommittingView : public CView {
 public:
  // It sits at (0, 40, 10, 50), clear of the controls, so it takes part only through the focus.
  CommittingView(CControl* target, float committed)
      : CView(CRect(0, 40, 10, 50)), target(target), committed(committed) {}
  void draw(CDrawContext*) override {}
  // Losing the focus is the commit: the target gets the committed value, 0.7 in the test below.
  void looseFocus(CDrawContext*) override { target->setValue(committed); }

 private:
  CControl* target;
  float committed;
};

// A change made in one go opens its gesture first, which takes the focus
// from a field that then commits into this very control; the change applies
// to the committed value, and the listener hears the changed one. Set
// before the opening, it would be overwritten by the commit and lost.
TEST_F(ControlTest, AChangeAppliesToTheValueThatOpeningItsGestureLeaves) {
  // Each target starts at 0.2 and is committed to 0.7 when its gesture opens. A wheel notch up
  // then gives 0.8 and an arrow down gives 0.6, where steps from 0.2 would give 0.3 and 0.1.
  enum Input { kWheel, kKey, kReset, kRockerWheel };
  struct Case {
    const char* name;
    Input input;
    std::vector<float> heard;
  } cases[] = {
      {"a wheel notch up", kWheel, {0.8f}},
      {"an arrow down", kKey, {0.6f}},
      {"Control+click: the default in any case", kReset, {0.5f}},
      {"the rocker pushed by the wheel, then back at rest", kRockerWheel, {-1.0f, 0.0f}},
  };
  CKnob* knob = new CKnob(CRect(40, 0, 80, 40), &listener, 7, nullptr, nullptr);
  frame->addView(knob);
  CRockerSwitch* rocker = new CRockerSwitch(CRect(80, 0, 100, 20), &listener, 7, 20, nullptr, CPoint(0, 0), 0);
  frame->addView(rocker);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rocker case checks the same order on a switch. Its two heard values, -1 then 0, fall
    // inside one gesture.
    CControl* const target = c.input == kRockerWheel ? static_cast<CControl*>(rocker) : knob;
    CommittingView* field = new CommittingView(target, 0.7f);
    // A fresh field is made for each case and focused, so each case's opening takes the focus from
    // it. At the end of the case it is removed and released.
    frame->addView(field);
    frame->setFocusView(field);
    target->setValue(0.2f);
    target->setDirty(false);
    listener.values.clear();
    frame->edits.clear();
    VstKeyCode down{0, VKEY_DOWN, 0};
    switch (c.input) {
      case kWheel:
      case kRockerWheel:
        target->onWheel(context, CPoint(60, 20), 1.0f);
        break;
      case kKey:
        target->onKeyDown(down);
        break;
      case kReset:
        target->checkResetToDefault(context, kResetToDefaultButtons);
        break;
    }
    ASSERT_EQ(listener.values.size(), c.heard.size());
    for (size_t i = 0; i < c.heard.size(); ++i) EXPECT_NEAR(listener.values[i], c.heard[i], 1e-6) << i;
    EXPECT_NEAR(target->getValue(), c.heard.back(), 1e-6);
    // There is one begin and one end for every case, the rocker's two changes included.
    EXPECT_EQ(frame->edits, "b7;e7;");
    frame->removeView(field, true);
  }
}

// The answer is an exact, case-sensitive match against the control's own class or CView. Other
// names such as CKnob or CViewContainer do not match, nor does a trailing space, and null answers
// false.
TEST_F(ControlTest, ClassNamesAreTheControlsAndTheViews) {
  struct Case {
    const char* name;
    bool answer;
  } cases[] = {{"CControl", true},  {"CView", true},      {"CKnob", false},
               {"ccontrol", false}, {"CControl ", false}, {"CViewContainer", false}};
  for (const Case& c : cases) EXPECT_EQ(control->isTypeOf(c.name), c.answer) << c.name;
  EXPECT_FALSE(control->isTypeOf(nullptr));
}

// The frame is the value times frameCount - 1, taken down or to the nearest. 0.5 of 61 is 30.
// 0.999 of 61 is 59.94, giving 59 down and 60 to the nearest. 0.3 of 5 is 1.2, giving 1, and a
// half rounds up (0.5 of 2 gives 1). Values outside [0, 1] go to the ends, NaN goes to 0, and
// counts of 1 or less give 0.
TEST(FilmStrip, EveryValueShowsAFrameInsideTheStrip) {
  struct Case {
    float value;
    int32_t frameCount;
    CFilmStripRounding rounding;
    int32_t frame;
  } cases[] = {
      {0.0f, 61, kFrameRoundDown, 0},
      {0.5f, 61, kFrameRoundDown, 30},
      {0.999f, 61, kFrameRoundDown, 59},
      {1.0f, 61, kFrameRoundDown, 60},
      {-0.1f, 61, kFrameRoundDown, 0},
      {1.5f, 61, kFrameRoundDown, 60},
      {kNaN, 61, kFrameRoundDown, 0},
      {kInf, 61, kFrameRoundDown, 60},
      {-kInf, 61, kFrameRoundDown, 0},
      {1e30f, 61, kFrameRoundDown, 60},
      {0.49f, 2, kFrameRoundNearest, 0},
      {0.5f, 2, kFrameRoundNearest, 1},
      {0.3f, 5, kFrameRoundNearest, 1},
      {0.999f, 61, kFrameRoundNearest, 60},
      {kNaN, 2, kFrameRoundNearest, 0},
      {0.5f, 0, kFrameRoundDown, 0},
      {1.0f, 0, kFrameRoundNearest, 0},
      {1.0f, 1, kFrameRoundDown, 0},
      {kInf, -3, kFrameRoundDown, 0},
      {0.99999994f, std::numeric_limits<int32_t>::max(), kFrameRoundNearest, 2147483520},
  };
  for (const Case& c : cases)
    EXPECT_EQ(filmStripFrame(c.value, c.frameCount, c.rounding), c.frame)
        << c.value << " of " << c.frameCount << (c.rounding == kFrameRoundNearest ? " to the nearest" : " down");
}

// Only whole frames count: the strip height divided by the frame height, rounded down (79 of 80
// gives 0). A zero or negative height on either side gives 0.
TEST(FilmStrip, FrameCountsOfWholeFrames) {
  struct Case {
    int32_t stripHeight, frameHeight, count;
  } cases[] = {{4880, 80, 61}, {112, 56, 2}, {79, 80, 0}, {100, 0, 0}, {0, 80, 0}, {-5, 80, 0}, {100, -5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(filmStripFrameCount(c.stripHeight, c.frameHeight), c.count) << c.stripHeight << " / " << c.frameHeight;
}

// A strip of frames 10 tall whose first frame starts at row first of a
// picture 40 rows tall (unless said otherwise): which frame stands in for
// the one asked for.
TEST(FilmStrip, FramesThePictureDoesNotHoldGiveWayToTheNearestItHolds) {
  // Frame f covers rows from first + f * frameHeight for one frame height, and only frames wholly
  // inside the picture are held. With first at -5, frame 0 covers rows -5 to 5 and frame 4 covers
  // rows 35 to 45. So frames 1 to 3 are held, and asking for 0 shows 1.
  constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* name;
    int32_t frame, frameHeight, first, pictureHeight, shown;
  } cases[] = {
      {"held", 2, 10, 0, 40, 2},
      {"the last held", 3, 10, 0, 40, 3},
      {"past the end: the last held", 7, 10, 0, 40, 3},
      {"far past the end", kIntMax, 10, 0, 40, 3},
      {"a part frame at the end is not held", 3, 10, 0, 35, 2},
      {"from the second frame", 3, 10, 10, 40, 2},
      {"from above the picture: the first held", 0, 10, -10, 40, 1},
      {"from part of a frame above: the first whole one", 0, 10, -5, 40, 1},
      {"from above, held", 3, 10, -10, 40, 3},
      {"from above, past the end", 5, 10, -10, 40, 4},
      {"negative frames: the first held", -3, 10, 0, 40, 0},
      {"frames taller than the picture: none, so 0", 2, 50, 0, 40, 0},
      {"from past the end: none", 1, 10, 40, 40, 0},
      {"no picture", 1, 10, 0, 0, 0},
      {"frames of no height", 3, 0, 0, 40, 0},
      {"negative frame height", 3, -10, 0, 40, 0},
      {"far above: the first held, at the end of the integer range", 5, 1, kIntMin + 1, kIntMax, kIntMax},
      {"a first row too far above to count", 5, 1, kIntMin, 10, 0},
  };
  // With frames 1 tall starting at INT32_MIN + 1, row 0 is frame INT32_MAX, the first held.
  // Starting from INT32_MIN, that frame would be 2^31, past the int32_t range, so 0 is shown.
  for (const Case& c : cases)
    EXPECT_EQ(filmStripFrameInPicture(c.frame, c.frameHeight, c.first, c.pictureHeight), c.shown) << c.name;
}

}  // namespace
