// A knob in a real editor, turned with real mouse and keyboard input: linear
// and circular drags, Shift for fine steps (also pressed halfway), Alt for
// the other mode, Control+click, a release outside the window, the wheel,
// and a host that closes the editor or the effect while a drag runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AEffEditor.h"
#include "CKnob.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "WatchedControl.h"

using namespace VSTGUI;

namespace {

constexpr long kTag = 4;
// The knob's place in the editor and its centre.
const CRect kKnobSize(100, 100, 180, 180);
constexpr int kCentreX = 140, kCentreY = 140;

// A line-handle knob that records what its tracking loop reads: the pointer,
// and in each idle turn whether Shift is down.
using WatchedKnob = Watched<CKnob>;

WatchedKnob* makeKnob(ControlRecord& record, CControlListener* listener) {
  return new WatchedKnob(record, kKnobSize, listener, kTag, nullptr, nullptr);
}

class KnobInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    knob = harness.openControl([this](CFrame*) { return makeKnob(record, harness.editor); });
    ASSERT_NE(knob, nullptr);
  }
  void TearDown() override { knobMode = 0; }
  // A fresh start for each case: knob mode and value, nothing recorded.
  void startAt(long mode, float value) {
    harness.host.dispatch(effSetEditKnobMode, 0, mode);
    knob->setValue(value);
    record.turns = 0;
    record.shiftTurns = 0;
    harness.host.clearCalls();
  }
  ScreenPoint centre(int dx = 0, int dy = 0) const { return harness.screen(kCentreX + dx, kCentreY + dy); }
  float lastAutomation() const { return harness.lastAutomation(kTag); }
  bool heard(float value) const { return std::fabs(lastAutomation() - value) < 1e-4f; }
  bool beganEditing() const { return harness.calls(audioMasterBeginEdit, kTag) > 0; }

  ControlRecord record;  // outlives the harness, whose end destroys the knob
  EditorHarness harness{CRect(0, 0, 300, 200)};
  WatchedKnob* knob = nullptr;
};

TEST_F(KnobInputTest, DragsFollowTheModeTheKeysAndThePointer) {
  // From the press at the first point, the pointer visits each further
  // point (relative to the knob's centre); a value given with a point is
  // what the host must hear there.
  struct Stop {
    int dx, dy;
    float value;  // NaN: not checked
  };
  struct Case {
    const char* name;
    long mode;
    KeyName key;  // held from before the press to after the release; 0 for none
    float from;
    std::vector<Stop> path;
  } cases[] = {
      {"linear, 100 pixels up", kLinearKnobMode, 0, 0.25f, {{0, 0, NAN}, {0, -100, 0.75f}}},
      {"linear, 100 pixels right", kLinearKnobMode, 0, 0.25f, {{0, 0, NAN}, {100, 0, 0.75f}}},
      {"linear, 40 down and 60 right", kLinearKnobMode, 0, 0.25f, {{0, 0, NAN}, {60, 40, 0.35f}}},
      {"linear with Shift, a third as far",
       kLinearKnobMode,
       Keys::kShift,
       0.25f,
       {{0, 0, NAN}, {0, -100, 0.25f + 1 / 3.0f}}},
      {"linear, clamped", kLinearKnobMode, 0, 0.25f, {{0, 0, NAN}, {0, 80, 0.0f}, {0, -20, 0.35f}}},
      {"circular: the angle, then pinned at the gap",
       0,
       0,
       0.25f,
       {{0, -30, 0.5f}, {30, 0, 5 / 6.0f}, {20, 35, 1.0f}, {-20, 35, 1.0f}, {-30, 0, 1.0f}}},
      {"circular, back from the gap", 1, 0, 0.25f, {{-30, 0, 1 / 6.0f}, {-20, 35, 0.0f}, {-30, 0, 1 / 6.0f}}},
      {"linear mode with Alt drags circularly",
       kLinearKnobMode,
       Keys::kAlt,
       0.25f,
       {{0, -30, 0.5f}, {30, 0, 5 / 6.0f}}},
      {"circular mode with Alt drags linearly", 0, Keys::kAlt, 0.25f, {{30, 0, NAN}, {30, -100, 0.75f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAt(c.mode, c.from);
    InputDriver input;
    input.moveTo(centre(c.path[0].dx, c.path[0].dy));
    if (c.key) input.keyDown(c.key);
    input.press().waitUntil([this] { return beganEditing(); });
    if (!std::isnan(c.path[0].value)) input.waitUntil([this, &c] { return heard(c.path[0].value); });
    for (size_t i = 1; i < c.path.size(); ++i) {
      const Stop& stop = c.path[i];
      input.moveBy(stop.dx - c.path[i - 1].dx, stop.dy - c.path[i - 1].dy, 5).waitUntil([this, &stop] {
        return record.pointerH == kCentreX + stop.dx && record.pointerV == kCentreY + stop.dy;
      });
      if (!std::isnan(stop.value)) input.waitUntil([this, &stop] { return heard(stop.value); });
    }
    input.release();
    if (c.key) input.keyUp(c.key);
    // Shift must last through the moves; Alt counts at the press only.
    std::unique_ptr<ClippedCursor> clip(c.key == Keys::kShift ? new ClippedCursor(harness.hostWindow()) : nullptr);
    if (clip) {
      ASSERT_TRUE(clip->holds());
    }
    EXPECT_TRUE(input.run()) << "heard " << lastAutomation();
    clip.reset();
    EXPECT_NEAR(knob->getValue(), c.path.back().value, 1e-4);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
    EXPECT_FALSE(record.handling);
  }
}

TEST_F(KnobInputTest, ShiftPressedHalfwayMakesTheRestFinerWithoutAJump) {
  startAt(kLinearKnobMode, 0.1f);
  const ClippedCursor clip(harness.hostWindow());
  ASSERT_TRUE(clip.holds());
  // 50 pixels at 1/200 each; Shift; the first move after it still counts
  // at 1/200 (the value stays continuous there), the next 59 at 1/300.
  ASSERT_TRUE(InputDriver()
                  .moveTo(centre())
                  .press()
                  .waitUntil([this] { return beganEditing(); })
                  .moveBy(0, -50, 5)
                  .waitUntil([this] { return heard(0.35f); })
                  .keyDown(Keys::kShift)
                  .waitUntil([this] { return record.shiftTurns > 0; })
                  .moveBy(0, -1, 1)
                  .waitUntil([this] { return heard(0.355f); })
                  .moveBy(0, -59, 6)
                  .waitUntil([this] { return heard(0.355f + 59 / 300.0f); })
                  .keyUp(Keys::kShift)
                  .release()
                  .run())
      << "heard " << lastAutomation();
  EXPECT_NEAR(knob->getValue(), 0.355f + 59 / 300.0f, 1e-4);
  // Every value the host heard was a small step up from the one before (the
  // first one repeats the start: the knob took the focus, which marks it
  // dirty).
  float before = 0.1f;
  for (const PluginHost::Call& call : harness.host.calls()) {
    if (call.opcode != audioMasterAutomate) continue;
    EXPECT_GE(call.opt, before);
    EXPECT_LE(call.opt - before, 0.1f);
    before = call.opt;
  }
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
}

TEST_F(KnobInputTest, ControlClickResetsWithoutTracking) {
  startAt(0, 0.25f);
  ASSERT_TRUE(harness.controlClick(kCentreX + 30, kCentreY, kTag));  // 5/6 if it were a circular drag
  EXPECT_EQ(knob->getValue(), 0.5f);
  EXPECT_EQ(lastAutomation(), 0.5f);
  EXPECT_EQ(record.turns.load(), 0);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
}

TEST_F(KnobInputTest, AReleaseOutsideTheWindowEndsTheDrag) {
  startAt(kLinearKnobMode, 0.25f);
  // 320 pixels down and 420 right of the press: the host window is 400 x
  // 300, so the release lands outside it.
  ASSERT_TRUE(InputDriver()
                  .moveTo(centre())
                  .press()
                  .waitUntil([this] { return beganEditing(); })
                  .moveBy(420, 320, 8)
                  .waitUntil([this] { return heard(0.75f); })
                  .release()
                  .run())
      << "heard " << lastAutomation();
  EXPECT_FALSE(record.handling);
  EXPECT_NEAR(knob->getValue(), 0.75f, 1e-4);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
}

TEST_F(KnobInputTest, TheWheelStepsByTheIncrementATenthWithShift) {
  struct Case {
    const char* name;
    KeyName key;
    int notches;
    float value;  // from 0.25
  } cases[] = {
      {"one notch up", 0, 1, 0.35f}, {"two down", 0, -2, 0.05f}, {"one up with Shift", Keys::kShift, 1, 0.26f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startAt(0, 0.25f);
    InputDriver input;
    input.moveTo(centre());
    if (c.key) input.keyDown(c.key);
    // A gesture for each wheel event: one for the turn on Windows, one a
    // notch on X11.
    const int events = wheelEventsOf(c.notches);
    input.wheel(c.notches).waitUntil([this, events] { return harness.calls(audioMasterEndEdit, kTag) >= events; });
    if (c.key) input.keyUp(c.key);
    ASSERT_TRUE(input.run());
    EXPECT_NEAR(knob->getValue(), c.value, 1e-6);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), events);
    EXPECT_EQ(harness.calls(audioMasterAutomate, kTag), events);
  }
}

// A host may answer the idle step of a running drag by closing the editor
// or the whole effect: the knob outlives its own handler, nothing is used
// after it is freed, and the host hears one end for the one gesture.
TEST(KnobLife, TheHostClosesTheEditorUnderARunningDrag) {
  struct Case {
    const char* name;
    long mode;
    bool closesEffect;
  } cases[] = {
      {"editor closed, linear drag", kLinearKnobMode, false},
      {"effect closed, circular drag", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlRecord life;
    EditorHarness session(CRect(0, 0, 300, 200));
    ASSERT_NE(session.openControl([&](CFrame*) { return makeKnob(life, session.editor); }), nullptr);
    session.host.dispatch(effSetEditKnobMode, 0, c.mode);
    // After the drag has moved the knob at least once.
    session.closeFromCall(
        [&](const PluginHost::Call& call) {
          return call.opcode == audioMasterIdle && session.calls(audioMasterAutomate, kTag) > 0;
        },
        c.closesEffect);
    EXPECT_TRUE(session.dragUntilClosedByHost(kCentreX, kCentreY - 30, 30, 30, kTag));
    knobMode = 0;
    expectGoneAfterOneGesture(session, life, kTag);
  }
}

}  // namespace
