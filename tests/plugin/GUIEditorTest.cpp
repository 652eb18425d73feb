// The editor base: the idle step's timing and paint pump, edit gestures and
// the knob mode reaching their receivers, and a closed editor that takes keys,
// wheel turns and idle calls without doing anything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "AEffGUIEditor.h"
#include "CFrame.h"
#include "GUIEditorFixture.h"
#include "GuiTestSupport.h"
#include "InputDriver.h"
#include "PluginHost.h"
#include "TestEffect.h"

namespace {

TEST_F(GUIEditorTest, RegistersWithTheEffectAndReportsItsRectBeforeOpening) {
  EXPECT_EQ(effect->getEditor(), editor);
  EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
  ERect* rect = nullptr;
  EXPECT_TRUE(editor->getRect(&rect));
  EXPECT_EQ(rect, editor->ownRect());
  EXPECT_FALSE(editor->isOpen());
}

// lastTicks is the time the next step is due; each case puts it relative to
// now. A step that runs repaints, gives the host idle time and sets the next
// due time 100 ms ahead; an early step sleeps 4 ms and then either runs (due
// within 50 ms) or returns.
struct IdleCase {
  const char* name;
  int dueIn;  // ms from now
  bool runs;
};

const IdleCase kIdleCases[] = {
    {"overdue", -500, true},
    {"due now", 0, true},
    {"60 ms after the previous step", 40, true},
    {"10 ms after the previous step", 90, false},
    {"just after the previous step", 100, false},
};

TEST_F(GUIEditorTest, IdleStepRunsAtMostAbout10TimesASecond) {
  for (const IdleCase& c : kIdleCases) {
    SCOPED_TRACE(c.name);
    host.clearCalls();
    editor->idleCalls.clear();
    uint32_t now = VSTGUI::tickCount();
    uint32_t due = now + c.dueIn;
    editor->ticks() = due;
    editor->doIdleStuff();
    if (c.runs) {
      EXPECT_EQ(editor->idleCalls, std::vector<bool>{false});
      EXPECT_EQ(hostIdles(), 1u);
      EXPECT_GE(editor->ticks(), now + 100);
      EXPECT_LE(editor->ticks(), VSTGUI::tickCount() + 104);
    } else {
      EXPECT_TRUE(editor->idleCalls.empty());
      EXPECT_TRUE(hostCalls().empty());
      EXPECT_EQ(editor->ticks(), due);
    }
  }
}

// The millisecond tick count wraps every 49.7 days: due times compare by
// their difference, so a step due just before the wrap still runs after it.
struct WrapCase {
  const char* name;
  uint32_t due, now;
  bool runs;
};

const WrapCase kWrapCases[] = {
    {"due before the wrap, called after it", 0xFFFFFFF0u, 0x00000010u, true},
    {"due long before the wrap, called after it", 0xFFFF0000u, 0x00001000u, true},
    {"due after the wrap, called 10 ms before it", 0x00000005u, 0xFFFFFFFBu, true},
    {"due after the wrap, called 90 ms before it", 0x00000040u, 0xFFFFFFE6u, false},
    {"due at the wrap", 0x00000000u, 0x00000000u, true},
};

TEST_F(GUIEditorTest, IdleStepKeepsItsRhythmAcrossTheTickCountsWrap) {
  uint32_t now = 0;
  editor->injectTicks(&now);
  for (const WrapCase& c : kWrapCases) {
    SCOPED_TRACE(c.name);
    host.clearCalls();
    editor->idleCalls.clear();
    editor->ticks() = c.due;
    now = c.now;
    editor->doIdleStuff();
    EXPECT_EQ(editor->idleCalls.size(), c.runs ? 1u : 0u);
    EXPECT_EQ(hostIdles(), c.runs ? 1u : 0u);
    // A step that ran is due 100 ms after the time it ran at (an early
    // step slept 4 ms first), wrapping like the tick count.
    const uint32_t ranAt = static_cast<int32_t>(c.due - c.now) > 0 ? c.now + 4 : c.now;
    EXPECT_EQ(editor->ticks(), c.runs ? ranAt + 100 : c.due);
  }
  // Ten steps in a row across the wrap, one every 100 ms: each one runs.
  now = 0xFFFFFE00u;
  editor->ticks() = now;
  host.clearCalls();
  for (int i = 0; i < 10; ++i, now += 100) editor->doIdleStuff();
  EXPECT_EQ(hostIdles(), 10u);
}

TEST_F(GUIEditorTest, NestedIdleDuringTheHostsIdleDoesNotRepaint) {
  onHostIdle = [this] { editor->idle(); };
  editor->ticks() = 0;
  editor->doIdleStuff();
  // The step's own idle, then the host's nested one, which sees the guard.
  EXPECT_EQ(editor->idleCalls, (std::vector<bool>{false, true}));
  editor->idleCalls.clear();
  editor->idle();
  EXPECT_EQ(editor->idleCalls, std::vector<bool>{false});
}

TEST_F(GUIEditorTest, EditGesturesReachTheHostWithTheTag) {
  editor->beginEdit(64);
  editor->endEdit(64);
  editor->beginEdit(65);
  EXPECT_EQ(hostCalls(),
            (std::vector<HostCall>{{audioMasterBeginEdit, 64}, {audioMasterEndEdit, 64}, {audioMasterBeginEdit, 65}}));
}

TEST_F(GUIEditorTest, KnobModeIsOneForTheWholeModule) {
  EXPECT_EQ(knobMode, 0);
  EXPECT_TRUE(editor->setKnobMode(2));
  EXPECT_EQ(knobMode, 2);
  EXPECT_EQ(effect->dispatcher(effSetEditKnobMode, 0, 1, nullptr, 0), 1);
  EXPECT_EQ(knobMode, 1);
}

// A host may send keys, wheel turns and idle calls while the editor is
// closed: they answer false and touch nothing.
TEST_F(GUIEditorTest, ClosedEditorAnswersFalseAndDoesNothing) {
  VstKeyCode key{'a', 0, 0};
  EXPECT_FALSE(editor->onKeyDown(key));
  EXPECT_FALSE(editor->onKeyUp(key));
  EXPECT_FALSE(editor->onWheel(1.0f));
  editor->idle();
  EXPECT_EQ(effect->dispatcher(effEditKeyDown, 'a', 0, nullptr, 0), 0);
  EXPECT_EQ(effect->dispatcher(effEditKeyUp, 'a', 0, nullptr, 0), 0);
  EXPECT_EQ(effect->dispatcher(effEditIdle, 0, 0, nullptr, 0), 0);
  EXPECT_TRUE(hostCalls().empty());
}

// --- the editor with a real frame in a host window ---

// An editor that opens a 200 x 100 frame holding one probe view, as a
// derived editor builds its frame in open and destroys it in close.
class FrameEditor : public Editor {
 public:
  using Editor::Editor;
  bool open(void* parent) override {
    AEffGUIEditor::open(parent);
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 200, 100), parent, this);
    probe = new VSTGUI::ProbeView(VSTGUI::CRect(20, 10, 120, 90));
    frame->addView(probe);
    return true;
  }
  void close() override {
    releaseFrame();
    probe = nullptr;
    AEffGUIEditor::close();
  }
  VSTGUI::ProbeView* probe = nullptr;
};

class GUIEditorFrameTest : public GUIEditorTest {
 protected:
  void SetUp() override {
    create([this](TestEffect* effect) { return framed = new FrameEditor(effect); });
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, hostWindow()), 1);
  }
  void TearDown() override {
    host.dispatch(effEditClose);
    GUIEditorTest::TearDown();
  }
  // The host's window; one for every test but the one that destroys it,
  // since Wine takes about two seconds to let a foreground window go.
  virtual void* hostWindow() {
    static VSTGUI::HostWindow* shared = new VSTGUI::HostWindow(200, 100);
    return shared->handle().get();
  }
  ScreenPoint screen(int x, int y) { return VSTGUI::screenPointOf(hostWindow(), x, y); }
  // Puts the cursor there, as the user would.
  void moveCursor(ScreenPoint at) { ASSERT_TRUE(InputDriver().moveTo(at).run()); }
  FrameEditor* framed = nullptr;
  // On X11 the frame's events are read as the window procedure gets them
  // on Windows.
  VSTGUI::PumpedFrame pumped{[this] { return framed ? framed->getFrame() : nullptr; }};
};

// A host that destroys its window before closing the editor.
class DestroyedHostTest : public GUIEditorFrameTest {
 protected:
  void* hostWindow() override {
    if (!host) host = std::make_unique<VSTGUI::HostWindow>(200, 100);
    return host->handle().get();
  }
  std::unique_ptr<VSTGUI::HostWindow> host;
};

// The frame answers 1 for a key its focus view used and -1 for one nobody
// used; the editor tells the host true only for 1.
TEST_F(GUIEditorFrameTest, KeysAreUsedOnlyWhenTheFrameAnswersOne) {
  framed->probe->setWantsFocus(true);
  framed->getFrame()->setFocusView(framed->probe);
  VstKeyCode key{'a', 0, 0};
  for (long answer : {1L, -1L, 0L, 2L}) {
    framed->probe->keyAnswer = answer;
    EXPECT_EQ(editor->onKeyDown(key), answer == 1) << answer;
    EXPECT_EQ(editor->onKeyUp(key), answer == 1) << answer;
  }
  EXPECT_EQ(framed->probe->keysDown, 4);
}

TEST_F(GUIEditorFrameTest, WheelReachesTheViewUnderTheCursor) {
  moveCursor(screen(70, 50));
  EXPECT_TRUE(editor->onWheel(-1.0f));
  EXPECT_EQ(framed->probe->wheels, 1);
  EXPECT_EQ(framed->probe->lastDistance, -1.0f);
  EXPECT_EQ(framed->probe->lastWhere.h, 70);
  EXPECT_EQ(framed->probe->lastWhere.v, 50);
  moveCursor(screen(150, 50));
  EXPECT_FALSE(editor->onWheel(1.0f));
  EXPECT_EQ(framed->probe->wheels, 1);
}

TEST_F(GUIEditorFrameTest, KnobModeIsSeenByEveryFrame) {
  TestEffect otherEffect(nullptr);
  auto* other = new FrameEditor(&otherEffect);
  ASSERT_TRUE(other->open(hostWindow()));
  EXPECT_TRUE(editor->setKnobMode(2));
  EXPECT_EQ(editor->getFrame()->getKnobMode(), 2);
  EXPECT_EQ(other->getFrame()->getKnobMode(), 2);
  other->close();
}

// Keys, wheel turns and idle steps still arrive after the host destroyed its
// window, and must neither crash nor draw into the dead window; closing the
// editor afterwards is safe.
TEST_F(DestroyedHostTest, NothingReachesTheDeadWindow) {
  // While the window lives, an idle step repaints a dirty view.
  VSTGUI::pumpMessages();  // the first paint
  framed->probe->setDirty(true);
  editor->ticks() = 0;
  editor->doIdleStuff();
  const int drawn = framed->probe->draws;
  EXPECT_GT(drawn, 0);

  host->destroy();
  // X11 tells the frame through its connection: the next events read.
  VSTGUI::pumpUntil([&] { return !editor->getFrame()->isOpen(); });
  EXPECT_FALSE(editor->getFrame()->isOpen());
  VstKeyCode key{'a', 0, 0};
  EXPECT_FALSE(editor->onKeyDown(key));
  EXPECT_FALSE(editor->onWheel(1.0f));
  framed->probe->setDirty(true);
  editor->ticks() = 0;
  editor->doIdleStuff();
  editor->idle();
  EXPECT_EQ(framed->probe->wheels, 0);
  EXPECT_EQ(framed->probe->draws, drawn);
  effect->dispatcher(effEditClose, 0, 0, nullptr, 0);
  EXPECT_EQ(editor->getFrame(), nullptr);
}

// A host that closes the effect without closing the editor: the editor takes
// its frame and the frame's window with it.
TEST_F(GUIEditorFrameTest, EffectClosedWithTheEditorStillOpen) {
  ASSERT_EQ(VSTGUI::childWindows(hostWindow()), 1);
  host.close();
  framed = nullptr;
  EXPECT_EQ(VSTGUI::childWindows(hostWindow()), 0);
}

}  // namespace
