// The on/off button: the toggle rule, when the listener hears of a toggle
// for each style, modifier clicks, the half of the bitmap it shows; then a
// real click in a real editor, and a host that closes the editor or the
// effect from the idle step of a click.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "COnOffButton.h"
#include "DrawTestSupport.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "RecordingListener.h"
#include "TestFrame.h"
#include "WatchedControl.h"

using namespace VSTGUI;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr long kTag = 6;

// A button of 10 x 10 over a bitmap whose upper half is frame 0 of a film
// strip and whose lower half frame 1, in a stand-alone frame whose idle
// step repaints it (as the editor's does) and logs what happens.
class OnOffButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new TestFrame(CRect(0, 0, 100, 50));
    context = new CDrawContext(frame, nullptr, nullptr);
    halves = makeFilmStrip(10, 10, 2);
    button = new COnOffButton(CRect(0, 0, 10, 10), &listener, kTag, halves);
    frame->addView(button);
    frame->idleHook = [this] {
      // The gestures opened and closed so far, in brackets.
      events += "idle[" + frame->edits + "];";
      if (button->isDirty()) {
        button->draw(context);
        events += "painted " + std::to_string(button->getValue()).substr(0, 3) + ";";
      }
    };
    listener.onChange = [this](CControl* control) {
      events += "heard " + std::to_string(control->getValue()).substr(0, 3) + ";";
    };
  }
  void TearDown() override {
    context->forget();
    frame->forget();
    halves->forget();
  }
  // A click with the given button state from value, drawn at drawnAt.
  void clickFrom(float drawnAt, float value, long buttons = kButtonLeft) {
    button->setValue(drawnAt);
    button->draw(context);
    button->setValue(value);
    events.clear();
    frame->edits.clear();
    listener.changes = 0;
    CPoint where(5, 5);
    button->mouse(context, where, buttons);
  }

  TestFrame* frame = nullptr;
  CDrawContext* context = nullptr;
  CBitmap* halves = nullptr;
  RecordingListener listener;
  COnOffButton* button = nullptr;
  // What the idle step and the listener saw, in order.
  std::string events;
};

TEST_F(OnOffButtonTest, AClickTogglesByTheValueTruncatedTowardZero) {
  struct Case {
    float drawnAt, from, to;
  } cases[] = {
      {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f},  {0.0f, 0.5f, 1.0f},  {0.0f, 0.7f, 1.0f},
      {0.0f, 1.5f, 0.0f}, {0.0f, -0.5f, 1.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, kNaN, 0.0f},
      {0.0f, kInf, 0.0f}, {0.0f, 1e20f, 0.0f}, {1.0f, 0.5f, 1.0f},  // set from outside after a draw at 1: clean after
                                                                    // the toggle, yet told
  };
  for (const Case& c : cases) {
    clickFrom(c.drawnAt, c.from);
    EXPECT_EQ(button->getValue(), c.to) << c.from;
    EXPECT_EQ(listener.changes, 1) << c.from;
    EXPECT_EQ(frame->edits, "b6;e6;") << c.from;
  }
}

// The gesture opens on the press, before the toggle's repaint: while it
// runs, the editor holds the button's parameter for the user.
TEST_F(OnOffButtonTest, TheStyleDecidesWhetherTheListenerHearsBeforeOrAfterTheRepaint) {
  struct Case {
    int32_t style;
    const char* events;
    const char* edits;
  } cases[] = {
      {kNotifyAfterIdle, "idle[b6;];painted 1.0;heard 1.0;", "b6;e6;"},
      {kNotifyBeforeIdle, "heard 1.0;idle[b6;e6;];painted 1.0;", "b6;e6;"},
      {2, "idle[];painted 1.0;", ""},
      {-1, "idle[];painted 1.0;", ""},
  };
  for (const Case& c : cases) {
    button->setStyle(c.style);
    EXPECT_EQ(button->getStyle(), c.style);
    clickFrom(0.0f, 0.0f);
    EXPECT_EQ(events, c.events) << c.style;
    EXPECT_EQ(frame->edits, c.edits) << c.style;
    EXPECT_EQ(button->getValue(), 1.0f) << c.style;
  }
}

TEST_F(OnOffButtonTest, ModifierClicksGoToTheListenerFirstAndControlClickDoesNotReset) {
  struct Case {
    const char* name;
    long buttons;
    bool mouseEnabled;
    long answer;  // modifierClicked's
    int offered;
    bool toggles;
  } cases[] = {
      {"Shift, taken", kButtonLeft | kModifierShift, true, 1, 1, false},
      {"Shift, declined", kButtonLeft | kModifierShift, true, 0, 1, true},
      {"Control, declined: no reset", kButtonLeft | kModifierControl, true, 0, 1, true},
      {"Alt, taken", kButtonLeft | kModifierAlt, true, 1, 1, false},
      {"the right button", kButtonRight, true, 0, 0, false},
      {"the mouse disabled", kButtonLeft, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    button->setMouseEnabled(c.mouseEnabled);
    listener.modifierAnswer = c.answer;
    listener.modifierClicks = 0;
    clickFrom(0.0f, 0.0f, c.buttons);
    EXPECT_EQ(listener.modifierClicks, c.offered) << c.name;
    EXPECT_EQ(button->getValue(), c.toggles ? 1.0f : 0.0f) << c.name;
    EXPECT_EQ(events.empty(), !c.toggles) << c.name;
  }
}

TEST_F(OnOffButtonTest, ItShowsTheUpperHalfForZeroAndTheLowerHalfForAnythingElse) {
  struct Case {
    float value;
    int half;
  } cases[] = {{0.0f, 0}, {-0.0f, 0}, {1.0f, 1}, {0.5f, 1}, {-1.0f, 1}, {kNaN, 1}, {kInf, 1}};
  for (const Case& c : cases) {
    button->setValue(c.value);
    TestSurface surface(12, 10);
    CDrawContext target(nullptr, surface.dc(), nullptr);
    button->draw(&target);
    EXPECT_EQ(frameOfColor(surface.pixel(5, 5)), c.half) << c.value;
    EXPECT_EQ(surface.pixel(11, 5), 0u) << "only the button's own size";
    if (!std::isnan(c.value)) {
      EXPECT_FALSE(button->isDirty()) << c.value;
    }
  }
  // Without a bitmap it draws nothing.
  COnOffButton* bare = new COnOffButton(CRect(0, 0, 10, 10), nullptr, 0, nullptr);
  TestSurface surface(10, 10, 0x123456);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  bare->draw(&target);
  EXPECT_EQ(surface.countOf(0x123456), 100);
  EXPECT_TRUE(bare->isTypeOf("COnOffButton") && bare->isTypeOf("CControl") && bare->isTypeOf("CView"));
  EXPECT_FALSE(bare->isTypeOf("CKnob"));
  bare->forget();
}

using WatchedButton = Watched<COnOffButton>;

TEST(OnOffButtonInput, ARealClickTogglesAndShowsTheOtherHalf) {
  CBitmap* halves = makeFilmStrip(40, 40, 2);
  ControlRecord record;
  EditorHarness harness(CRect(0, 0, 100, 80));
  WatchedButton* button = harness.openControl([&](CFrame*) {
    return new WatchedButton(record, CRect(20, 20, 60, 60), harness.editor, kTag, halves, kNotifyAfterIdle);
  });
  ASSERT_NE(button, nullptr);
  const auto shows = [&](int half) {
    const CColor shown = windowPixel(harness.frameWindow(), 40, 40);
    return frameOfColor(shown.red << 16 | shown.green << 8 | shown.blue) == half;
  };
  EXPECT_TRUE(pumpUntil([&] { return shows(0); }));
  for (int half : {1, 0}) {
    SCOPED_TRACE(half);
    harness.host.clearCalls();
    // Nothing but the click's own idle step repaints the window.
    harness.editor->idleDue() = 0;
    ASSERT_TRUE(InputDriver()
                    .moveTo(harness.screen(40, 40))
                    .click()
                    .waitUntil([&] { return harness.calls(audioMasterEndEdit, kTag) > 0; })
                    .run());
    EXPECT_EQ(button->getValue(), static_cast<float>(half));
    EXPECT_TRUE(pumpUntil([&] { return shows(half); }));
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    EXPECT_EQ(harness.calls(audioMasterAutomate, kTag), 1);
    EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
  }
  harness.closeEffect();
  halves->forget();
}

// A host may answer the idle step of the click by closing the editor or the
// whole effect. The button outlives its own handler and does not tell a
// listener that may be gone; the gesture, open since the press, ends once
// (the frame ends it as it goes, or the button did before the idle step).
TEST(OnOffButtonLife, TheHostClosesTheEditorFromTheIdleStepOfAClick) {
  struct Case {
    const char* name;
    int32_t style;
    bool closesEffect;
    int automated;
  } cases[] = {
      {"told after the idle: editor closed", kNotifyAfterIdle, false, 0},
      {"told after the idle: effect closed", kNotifyAfterIdle, true, 0},
      {"told before the idle: editor closed", kNotifyBeforeIdle, false, 1},
      {"told before the idle: effect closed", kNotifyBeforeIdle, true, 1},
  };
  CBitmap* halves = makeFilmStrip(40, 40, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlRecord life;
    EditorHarness session(CRect(0, 0, 100, 80));
    ASSERT_NE(session.openControl([&](CFrame*) {
      return new WatchedButton(life, CRect(20, 20, 60, 60), session.editor, kTag, halves, c.style);
    }),
              nullptr);
    // The editor's idle step gives the host its idle only every 100 ms.
    session.editor->idleDue() = 0;
    session.closeFromCall([](const PluginHost::Call& call) { return call.opcode == audioMasterIdle; }, c.closesEffect);
    EXPECT_TRUE(
        InputDriver().moveTo(session.screen(40, 40)).click().waitUntil([&] { return session.closedByHost(); }).run());
    EXPECT_TRUE(life.destroyed);
    EXPECT_FALSE(life.destroyedWhileHandling);
    EXPECT_FALSE(windowExists(session.frameWindow().get()));
    EXPECT_EQ(session.calls(audioMasterBeginEdit, kTag), 1);
    EXPECT_EQ(session.calls(audioMasterAutomate, kTag), c.automated);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), 1);
  }
  halves->forget();
}

}  // namespace
