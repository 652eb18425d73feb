// The frame with its editor and effect: resizing through the host's
// sizeWindow, edit gestures and idle steps reaching the host callback, the
// tick count and the knob mode shared by every frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AEffGUIEditor.h"
#include "CFrame.h"
#include "GuiTestSupport.h"
#include "PluginHost.h"
#include "TestEffect.h"

using namespace VSTGUI;

namespace {

// An editor whose frame (60 x 40, one view) opens in the host's window.
class TestEditor : public AEffGUIEditor {
 public:
  explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) {}
  bool open(void* parent) override {
    AEffGUIEditor::open(parent);
    frame = new CFrame(CRect(0, 0, 60, 40), parent, this);
    frame->addView(new ProbeView(CRect(0, 0, 20, 20), kGreenCColor));
    return true;
  }
  void close() override {
    releaseFrame();
    AEffGUIEditor::close();
  }
};

class FrameEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host lets the effect size its window unless a test says otherwise.
    host.onCall = [this](const PluginHost::Call& call, void* ptr) -> VstIntPtr {
      if (call.opcode == audioMasterCanDo)
        return hostSizesWindows && ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 ? 1 : 0;
      if (call.opcode == audioMasterSizeWindow) return hostSizesWindows ? 1 : 0;
      return 0;
    };
    ASSERT_NE(createTestEffect(host, [this](TestEffect* effect) { editor = new TestEditor(effect); }), nullptr);
    editor->open(sharedHostWindow().get());
    frame = editor->getFrame();
  }
  void TearDown() override {
    editor->close();
    host.close();  // the effect, and with it the editor
    delete ownHost;
  }
  int callsOf(VstInt32 opcode) const {
    int count = 0;
    for (const PluginHost::Call& call : host.calls()) count += call.opcode == opcode;
    return count;
  }
  // Reopens the editor in a host window of the test's own.
  void* reopenInOwnHost() {
    editor->close();
    ownHost = new HostWindow(60, 40);
    editor->open(ownHost->handle().get());
    frame = editor->getFrame();
    return ownHost->handle().get();
  }

  PluginHost host;
  bool hostSizesWindows = true;
  TestEditor* editor = nullptr;
  HostWindow* ownHost = nullptr;
  CFrame* frame = nullptr;
  // On X11 the frame's events are read as the window procedure gets them on
  // Windows.
  PumpedFrame pumped{[this] { return editor ? editor->getFrame() : nullptr; }};
};

TEST_F(FrameEditorTest, TheHostSizesItsWindowWhenItCan) {
  ASSERT_TRUE(frame->setSize(90, 50));
  ASSERT_EQ(callsOf(audioMasterSizeWindow), 1);
  const PluginHost::Call call = host.calls().back();
  EXPECT_EQ(call.opcode, audioMasterSizeWindow);
  EXPECT_EQ(call.index, 90);
  EXPECT_EQ(call.value, 50);
  int width = 0, height = 0;
  ASSERT_TRUE(windowSize(frame->getWindow(), width, height));
  EXPECT_EQ(width, 90);
  EXPECT_EQ(height, 50);
  ASSERT_TRUE(windowSize(sharedHostWindow().get(), width, height));
  EXPECT_EQ(width, 60);  // the host's business
  CRect size;
  EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, 90, 50));
}

TEST_F(FrameEditorTest, AHostThatCannotSizeLeavesItToTheChainOfWindows) {
  hostSizesWindows = false;
  void* host = reopenInOwnHost();
  ASSERT_TRUE(frame->setSize(90, 50));
  EXPECT_EQ(callsOf(audioMasterSizeWindow), 0);
  int width = 0, height = 0;
  ASSERT_TRUE(windowSize(host, width, height));
  EXPECT_EQ(width, 90);
  EXPECT_EQ(height, 50);
}

TEST_F(FrameEditorTest, EditGesturesAndIdleStepsReachTheHost) {
  frame->beginEdit(64);
  frame->endEdit(64);
  const std::vector<PluginHost::Call> calls = host.calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].opcode, audioMasterBeginEdit);
  EXPECT_EQ(calls[calls.size() - 2].index, 64);
  EXPECT_EQ(calls.back().opcode, audioMasterEndEdit);
  EXPECT_EQ(calls.back().index, 64);
  const int idles = callsOf(audioMasterIdle);
  pause(120);  // the idle step is due again
  frame->doIdleStuff();
  EXPECT_EQ(callsOf(audioMasterIdle), idles + 1);
  EXPECT_NE(frame->getTicks(), 0);
  EXPECT_EQ(frame->getEditor(), editor);
}

TEST_F(FrameEditorTest, KeysFromTheHostMoveTheFocusWithTab) {
  ProbeView* first = new ProbeView(CRect(20, 0, 30, 10));
  ProbeView* second = new ProbeView(CRect(30, 0, 40, 10));
  first->setWantsFocus(true);
  second->setWantsFocus(true);
  frame->addView(first);
  frame->addView(second);
  VstKeyCode tab{0, VKEY_TAB, 0};
  VstKeyCode backTab{0, VKEY_TAB, MODIFIER_SHIFT};
  VstKeyCode letter{'a', 0, 0};
  EXPECT_TRUE(editor->onKeyDown(tab));
  EXPECT_EQ(frame->getFocusView(), first);
  EXPECT_TRUE(editor->onKeyDown(tab));
  EXPECT_EQ(frame->getFocusView(), second);
  EXPECT_FALSE(editor->onKeyDown(tab));  // past the last: the focus goes
  EXPECT_EQ(frame->getFocusView(), nullptr);
  EXPECT_TRUE(editor->onKeyDown(backTab));
  EXPECT_EQ(frame->getFocusView(), second);
  EXPECT_FALSE(editor->onKeyDown(letter));
  EXPECT_EQ(second->keysDown, 2);
  // A modal view stops Tab navigation and sees the keys.
  ProbeView* modal = new ProbeView(CRect(0, 0, 60, 40));
  ASSERT_TRUE(frame->setModalView(modal));
  modal->keyAnswer = 1;
  frame->setFocusView(nullptr);
  EXPECT_TRUE(editor->onKeyDown(letter));
  modal->keyAnswer = -1;
  EXPECT_FALSE(editor->onKeyDown(tab));
  EXPECT_EQ(frame->getFocusView(), nullptr);
  frame->setModalView(nullptr);
  modal->forget();
}

TEST_F(FrameEditorTest, AHostThatDestroysItsWindowBeforeClosingTheEditorIsSafe) {
  void* host = reopenInOwnHost();
  ProbeView* view = static_cast<ProbeView*>(frame->getView(0));
  ASSERT_TRUE(pumpUntil([&] { return view->draws > 0; }));
  ownHost->destroy();
  EXPECT_FALSE(windowExists(host));
  const int draws = view->draws;
  view->setDirty(true);
  editor->idle();
  pause(120);
  editor->doIdleStuff();
  VstKeyCode key{'a', 0, 0};
  EXPECT_FALSE(editor->onKeyDown(key));
  EXPECT_FALSE(editor->onWheel(1.0f));
  EXPECT_EQ(view->draws, draws);
  EXPECT_FALSE(frame->setSize(80, 50));
  editor->close();
  // Requests that arrive with no editor open do nothing.
  editor->idle();
  editor->doIdleStuff();
  EXPECT_FALSE(editor->onKeyDown(key));
  EXPECT_FALSE(editor->onWheel(1.0f));
}

TEST_F(FrameEditorTest, TheKnobModeIsSharedByEveryFrame) {
  CFrame* other = new CFrame(CRect(0, 0, 10, 10), "stand-alone", nullptr);
  EXPECT_TRUE(editor->setKnobMode(2));
  EXPECT_EQ(frame->getKnobMode(), 2);
  EXPECT_EQ(other->getKnobMode(), 2);
  editor->setKnobMode(0);
  other->forget();
}

}  // namespace
