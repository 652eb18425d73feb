// Controls in a real editor with real input: a small tracking control that
// follows drags inside the blocking loop every control uses, driven by the
// input driver through a frame, an editor, an effect and a recording host.
// Quick clicks, whose release is in before the press is handled, for every
// kind of control that acts on a click (the option menu's pop-up on
// Windows: ControlInputTest_win.cpp). Also what happens when the host
// closes the editor, or the effect, while a control's handler is running.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CControl.h"
#include "CDrawContext.h"
#include "CKnob.h"
#include "COnOffButton.h"
#include "CSplashScreen.h"
#include "CTextEdit.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "WatchedControl.h"

using namespace VSTGUI;

namespace {

constexpr long kTag = 3;

// Follows a vertical drag: every 200 pixels up add 1.0. Its loop is the one
// every control's tracking follows (CControl.h), and it draws its value as
// a grey level.
class TrackingControl : public CControl {
 public:
  TrackingControl(const CRect& size, CControlListener* listener) : CControl(size, listener, kTag) {}

  void draw(CDrawContext* context) override {
    const unsigned char level = static_cast<unsigned char>(value * 255.0f);
    context->setFillColor(CColor{level, level, level, 255});
    context->drawRect(size, kShapeFilled);
    setDirty(false);
  }

  void mouse(CDrawContext* context, CPoint& where, long buttons) override {
    const HandlerScope handling(this);
    if (!mousePreamble(context, buttons, kResetWithControlClick)) return;
    beginEdit();
    if (handling.interrupted()) return;
    const float startValue = value;
    const int32_t startV = where.v;
    while (buttons & kButtonLeft) {
      value = startValue + static_cast<float>(startV - where.v) / 200.0f;
      clampValue();
      if (!notifyIfDirty(context)) return;
      getMouseLocation(context, where);
      if (!idleTurn()) return;
      buttons = context->getMouseButtons();
    }
    endEdit();
  }
};

using WatchedTracking = Watched<TrackingControl>;

// An editor of 200 x 100 whose frame holds one tracking control over its
// whole area.
class ControlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    control = harness.openControl(
        [this](CFrame*) { return new WatchedTracking(record, CRect(0, 0, 200, 100), harness.editor); });
    ASSERT_NE(control, nullptr);
  }
  bool beganEditing() const { return harness.calls(audioMasterBeginEdit, kTag) > 0; }
  float lastAutomation() const { return harness.lastAutomation(kTag); }

  // Outlives the harness, whose end destroys the control.
  ControlRecord record;
  EditorHarness harness{CRect(0, 0, 200, 100)};
  WatchedTracking* control = nullptr;
};

// Shift goes down halfway and stays down through the rest of the drag: the
// cursor is clipped to the host window, so that Wine keeps the key.
TEST_F(ControlInputTest, ARealDragMovesTheControlInsideOneGesture) {
  const ClippedCursor clip(harness.hostWindow());
  ASSERT_TRUE(clip.holds());
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(100, 90))
                  .press()
                  .waitUntil([this] { return beganEditing(); })
                  .moveBy(0, -40, 3)
                  .keyDown(Keys::kShift)  // halfway, as a user would
                  .waitUntil([this] { return record.shiftTurns > 0; })
                  .moveBy(0, -40, 3)
                  .waitUntil([this] { return record.shiftV == 10; })  // still held at the end of the move
                  .waitUntil([this] { return lastAutomation() == 0.4f; })
                  .keyUp(Keys::kShift)
                  .release()
                  .run());
  EXPECT_EQ(control->getValue(), 0.4f);
  EXPECT_EQ(lastAutomation(), 0.4f);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
  // The loop kept polling while the input arrived, and saw Shift come and go.
  EXPECT_GT(record.turns.load(), record.shiftTurns.load());
  EXPECT_FALSE(record.handling);
  // The value drawn by the frame's next idle: grey level 102 of 255.
  EXPECT_TRUE(harness.showsAfterIdle(150, 20, CColor{102, 102, 102, 255}))
      << describe(windowPixel(harness.frameWindow(), 150, 20));
}

TEST_F(ControlInputTest, AReleaseOutsideTheWindowEndsTheDrag) {
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(100, 50))
                  .press()
                  .waitUntil([this] { return beganEditing(); })
                  .moveBy(0, -40, 2)
                  .keyDown(Keys::kAlt)
                  .waitUntil([this] { return record.altTurns > 0; })
                  .moveTo(harness.screen(500, 390))  // beyond the host window's right and bottom edges
                  .waitUntil([this] { return lastAutomation() == 0.0f; })
                  .release()
                  .keyUp(Keys::kAlt)
                  .run());
  EXPECT_EQ(control->getValue(), 0.0f);  // 340 pixels below the press: clamped
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
  EXPECT_FALSE(record.handling);
}

TEST_F(ControlInputTest, ControlClickResetsWithoutTracking) {
  control->setValue(0.2f);
  ASSERT_TRUE(harness.controlClick(100, 50, kTag));
  EXPECT_EQ(control->getValue(), 0.5f);
  EXPECT_EQ(lastAutomation(), 0.5f);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
  EXPECT_EQ(record.turns.load(), 0);
}

// A click whose release is already queued when the frame handles the press
// (a quick tap, a pen, a host whose thread was busy) is still a click: the
// on/off button toggles, the text edit opens its field and takes the
// focus, the splash screen opens and a second quick click closes it. A knob, which
// follows the pointer only while the button is down, opens and closes its
// gesture and stays where it was, although a held click at its 3 o'clock
// point would turn it there.
TEST(QuickClicks, EveryControlThatActsOnAClickGetsIt) {
  const CRect box(50, 30, 150, 70);
  // Whether the host heard n values, or the gesture end.
  const auto heardValues = [](size_t n) {
    return [n](EditorHarness& harness) { return harness.automation(kTag).size() == n; };
  };
  const auto heardEnd = [](EditorHarness& harness) { return harness.calls(audioMasterEndEdit, kTag) > 0; };
  struct Case {
    const char* name;
    std::function<CControl*(CControlListener*)> make;
    CPoint at;  // the click, in the frame
    // Input after the quick click; may be empty.
    std::function<void(InputDriver&, EditorHarness&)> then;
    // The sign that the script is through, read on the driver's thread.
    std::function<bool(EditorHarness&)> done;
    std::function<void(EditorHarness&, CControl*)> check;
  } cases[] = {
      {"on/off button",
       [&](CControlListener* listener) { return new COnOffButton(box, listener, kTag, nullptr); },
       {100, 50},
       nullptr,
       heardEnd,
       [](EditorHarness& harness, CControl* control) {
         EXPECT_EQ(control->getValue(), 1.0f);
         EXPECT_EQ(harness.automation(kTag), std::vector<float>{1.0f});
       }},
      {"text edit",
       [&](CControlListener* listener) { return new CTextEdit(box, listener, kTag, "text"); },
       {100, 50},
       nullptr,
       [](EditorHarness& harness) { return harness.calls(audioMasterBeginEdit, kTag) > 0; },
       [](EditorHarness& harness, CControl* control) {
         EXPECT_EQ(harness.frame()->getFocusView(), control);
         EXPECT_NE(static_cast<CTextEdit*>(control)->getEditWindow(), nullptr);
         EXPECT_TRUE(fieldHasKeyboardFocus(static_cast<CTextEdit*>(control)));
       }},
      {"splash screen, opened and closed",
       [&](CControlListener* listener) {
         return new CSplashScreen(box, listener, kTag, nullptr, CRect(0, 0, 200, 100), CPoint(0, 0));
       },
       {100, 50},
       [heardValues](InputDriver& input, EditorHarness& harness) {
         input.waitUntil([&harness, heardValues] { return heardValues(1)(harness); }).quickClick();
       },
       heardValues(2),
       [](EditorHarness& harness, CControl* control) {
         EXPECT_EQ(control->getValue(), 0.0f);
         EXPECT_EQ(harness.automation(kTag), (std::vector<float>{1.0f, 0.0f}));
         EXPECT_EQ(harness.frame()->getModalView(), nullptr);
       }},
      {"knob at its 3 o'clock point",
       [&](CControlListener* listener) {
         CKnob* knob = new CKnob(CRect(60, 0, 160, 100), listener, kTag, nullptr, nullptr);
         knob->setValue(0.5f);
         return knob;
       },
       {156, 50},
       nullptr,
       heardEnd,
       [](EditorHarness& harness, CControl* control) {
         EXPECT_EQ(control->getValue(), 0.5f);
         EXPECT_EQ(harness.automation(kTag), std::vector<float>{});
         EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness harness(CRect(0, 0, 200, 100));
    CControl* control = harness.openControl([&](CFrame*) { return c.make(harness.editor); });
    ASSERT_NE(control, nullptr);
    InputDriver input;
    input.moveTo(harness.screen(c.at.h, c.at.v)).quickClick();
    if (c.then) c.then(input, harness);
    input.waitUntil([&] { return c.done(harness); }, 1500);
    EXPECT_TRUE(input.run());
    c.check(harness, control);
    EXPECT_LE(harness.calls(audioMasterEndEdit, kTag), 1);
  }
}

// A host may answer any callback by closing the editor, or the effect,
// while the control's tracking loop is on the stack. Nothing may be used
// after it is freed, the frame's window goes, and the host still hears one
// end for the one gesture.
TEST(ControlLife, TheHostClosesTheEditorUnderARunningDrag) {
  struct Case {
    const char* name;
    VstInt32 trigger;
    bool closesEffect;
  } cases[] = {
      {"editor closed from the idle step", audioMasterIdle, false},
      {"effect closed from the idle step", audioMasterIdle, true},
      {"editor closed from beginEdit", audioMasterBeginEdit, false},
      {"effect closed from the automation", audioMasterAutomate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlRecord life;
    EditorHarness session(CRect(0, 0, 200, 100));
    ASSERT_NE(
        session.openControl([&](CFrame*) { return new WatchedTracking(life, CRect(0, 0, 200, 100), session.editor); }),
        nullptr);
    session.closeFromCall([&](const PluginHost::Call& call) { return call.opcode == c.trigger; }, c.closesEffect);
    EXPECT_TRUE(session.dragUntilClosedByHost(100, 60, 0, -40, kTag));
    expectGoneAfterOneGesture(session, life, kTag);
    EXPECT_EQ(session.frame(), nullptr);
    // An editor that was only closed opens again.
    if (!c.closesEffect) {
      EXPECT_TRUE(session.open());
    }
  }
}

// The frame counts the gestures it opened: closing the editor ends each one
// still open once, and a control's later endEdit goes nowhere.
TEST(ControlLife, ClosingTheEditorEndsTheGesturesStillOpen) {
  struct Case {
    const char* name;
    int opened;  // gestures opened by the control
    int ended;   // of those, ended before the editor closes
  } cases[] = {{"none open", 1, 1}, {"one open", 1, 0}, {"two open of the same tag", 2, 0}, {"one of two open", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlRecord life;
    EditorHarness session(CRect(0, 0, 200, 100));
    CControl* held =
        session.openControl([&](CFrame*) { return new WatchedTracking(life, CRect(0, 0, 200, 100), session.editor); });
    ASSERT_NE(held, nullptr);
    held->remember();  // the test's own reference, to call it afterwards
    for (int i = 0; i < c.opened; ++i) held->beginEdit();
    for (int i = 0; i < c.ended; ++i) held->endEdit();
    session.closeEditor();
    EXPECT_EQ(held->getFrame(), nullptr);
    held->endEdit();
    held->forget();
    EXPECT_TRUE(life.destroyed);
    EXPECT_EQ(session.calls(audioMasterBeginEdit, kTag), c.opened);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), c.opened);
  }
}

}  // namespace
