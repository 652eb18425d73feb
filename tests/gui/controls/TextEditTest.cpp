// The text edit's field in a real editor, with real clicks and keystrokes,
// the same on both platforms (the native field on Windows, the drawn one on
// X11): every way it closes and what the listener and the host hear then,
// a second field, clicks on the open field, double clicks, the listener's
// context, and editors, effects and frames that go while a field is open or
// while a commit runs. Each platform's own: TextEditTest_win.cpp,
// TextEditTest_x11.cpp.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CDrawContext.h"
#include "CTextEdit.h"
#include "CViewContainer.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "RecordingListener.h"
#include "TextEditFixture.h"

namespace VSTGUI {
namespace {

// However the field closes, the host hears the gesture begin, the change
// (when the text changed) and the end, once each, in that order, and the
// parent hears "LooseFocus" once.
TEST_F(TextEditTest, EveryWayOfClosingCommitsInsideOneGesture) {
  ProbeView* other = new ProbeView(CRect(150, 85, 160, 95));
  harness.frame()->addView(other);
  struct Case {
    const char* name;
    std::string typed;
    std::function<void()> close;
    const char* heard;
    const char* text;
    bool enter;
  } cases[] = {
      {"Enter after typing", "3.5", [&] { ASSERT_TRUE(typeKeys("\n")); }, "begin change end ", "3.5", true},
      {"Enter without a change", "", [&] { ASSERT_TRUE(typeKeys("\n")); }, "begin end ", "1.0", true},
      {"a click elsewhere in the editor", "7",
       [&] { ASSERT_TRUE(InputDriver().moveTo(harness.screen(190, 90)).click().run()); }, "begin change end ", "7",
       false},
      {"the keyboard focus moving to another window", "-2", [&] { moveKeyboardFocus(harness.hostWindow().get()); },
       "begin change end ", "-2", false},
      {"the frame dropping its focus", "12", [&] { harness.frame()->setFocusView(nullptr); }, "begin change end ", "12",
       false},
      {"the frame's focus moving to another view", "4", [&] { harness.frame()->setFocusView(other); },
       "begin change end ", "4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    harness.host.clearCalls();
    notes->looseFocusNotes = 0;
    edit->setText("1.0");
    openByClick();
    ASSERT_TRUE(typeKeys(c.typed));
    ASSERT_TRUE(pumpUntil([this] { return fieldShown(edit); }));
    const FieldHandles handles(edit);
    c.close();
    pumpMessages();
    EXPECT_EQ(edit->field(), nullptr);
    handles.expectGone();
    EXPECT_EQ(gesture(), c.heard);
    EXPECT_EQ(text(), c.text);
    EXPECT_EQ(edit->wasReturnPressed(), c.enter);
    EXPECT_EQ(notes->looseFocusNotes, 1);
    EXPECT_NE(harness.frame()->getFocusView(), edit);
    harness.frame()->setFocusView(nullptr);
  }
}

// From one field to the next, as a user goes from one dB field to the
// other: each field has its own gesture, closed before the next one opens.
TEST_F(TextEditTest, ClickingAnotherTextEditCommitsTheFirstAndOpensItsOwn) {
  FieldEdit* second = new FieldEdit(CRect(10, 36, 110, 58), harness.editor);
  second->setTag(kTag + 1);
  notes->addView(second);
  openByClick();
  const FieldHandles first(edit);
  ASSERT_TRUE(InputDriver().type("1").moveTo(harness.screen(60, 66)).click().run());
  ASSERT_TRUE(pumpUntil([&] { return second->field() != nullptr; }));
  EXPECT_EQ(edit->field(), nullptr);
  EXPECT_TRUE(fieldHasKeyboardFocus(second));
  ASSERT_TRUE(typeKeys("2\n"));
  first.expectGone();
  EXPECT_EQ(second->field(), nullptr);
  EXPECT_EQ(text(), "1");
  char secondText[kTextBufferSize];
  second->getText(secondText);
  EXPECT_STREQ(secondText, "2");
  EXPECT_EQ(gesture(true), "begin5 change5 end5 begin6 change6 end6 ");
  EXPECT_EQ(notes->looseFocusNotes, 2);
}

TEST_F(TextEditTest, AClickOnTheOpenFieldDoesNothing) {
  openByClick();
  void* field = edit->field();
  ASSERT_TRUE(InputDriver().moveTo(harness.screen(100, 40)).click().run());
  EXPECT_EQ(edit->field(), field);
  EXPECT_EQ(harness.frame()->getFocusView(), edit);
  EXPECT_EQ(gesture(), "begin ");
  ASSERT_TRUE(typeKeys("\n"));
  EXPECT_EQ(gesture(), "begin end ");
}

TEST_F(TextEditTest, WithTheDoubleClickStyleOnlyADoubleClickOpens) {
  edit->setStyle(kStyleDoubleClick);
  const ScreenPoint control = harness.screen(60, 40);
  ASSERT_TRUE(InputDriver().moveTo(control).click().pause(doubleClickTime() + 200).click().run());
  pumpMessages();
  EXPECT_EQ(edit->field(), nullptr);  // two single clicks, too far apart
  EXPECT_EQ(gesture(), "");
  ASSERT_TRUE(InputDriver().moveTo(control).click().run());
  ASSERT_TRUE(pumpUntil([this] { return edit->field() != nullptr; }));
  EXPECT_EQ(gesture(), "begin ");
  ASSERT_TRUE(typeKeys("\n"));
}

// The listener's context draws where the control is: at the origin of its
// container in the frame's window.
TEST_F(TextEditTest, TheListenersContextIsPlacedAtTheControlsContainer) {
  RecordingListener listener;
  CPoint offset(-1, -1);
  listener.onChange = [&](CControl*) { offset = listener.contexts.back()->offset; };
  notes->removeView(edit, true);
  edit = new FieldEdit(CRect(10, 10, 110, 34), &listener);
  notes->addView(edit);
  openByClick();
  ASSERT_TRUE(typeKeys("2\n"));
  ASSERT_EQ(listener.changes.load(), 1);
  EXPECT_NE(listener.contexts[0], nullptr);
  EXPECT_EQ(offset, CPoint(20, 20));
}

// A view whose wheel handler makes the host close the editor, while the
// frame's window procedure is still handling the turn.
class WheelCloser : public CView {
 public:
  WheelCloser(const CRect& size, EditorHarness& session) : CView(size), session(session) {}
  bool onWheel(CDrawContext*, const CPoint&, float) override {
    session.closeEditor();
    return true;
  }

 private:
  EditorHarness& session;
};

// An editor closed, an effect closed or a frame deleted while the field is
// open: the field, its window procedure, font and brush go with the
// control, the listener hears nothing, and the host hears the gesture end
// once.
TEST(TextEditLife, DestroyedWhileTheFieldIsOpen) {
  enum Way { kCloseEditor, kCloseEffect, kDeleteFrame, kCloseFromAHandler };
  struct Case {
    const char* name;
    Way way;
  } cases[] = {{"editor closed", kCloseEditor},
               {"effect closed", kCloseEffect},
               {"frame deleted", kDeleteFrame},
               {"editor closed from another view's wheel handler", kCloseFromAHandler}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingListener listener;
    bool destroyed = false;
    FieldEdit* edit = nullptr;
    EditorHarness session(CRect(0, 0, 200, 100));
    CFrame* own = nullptr;  // the frame without an editor
    const PumpedFrame pumpedOwn([&] { return own; });
    if (c.way == kDeleteFrame) {
      own = new CFrame(CRect(0, 0, 200, 100), session.hostWindow().get(), nullptr);
      edit = new FieldEdit(CRect(10, 10, 110, 34), &listener, &destroyed);
      own->addView(edit);
      pumpMessages();
    } else {
      ASSERT_TRUE(session.open([&](CFrame* frame) {
        edit = new FieldEdit(CRect(10, 10, 110, 34), &listener, &destroyed);
        frame->addView(edit);
        frame->addView(new WheelCloser(CRect(150, 60, 190, 90), session));
      }));
    }
    bringToFront(session.hostWindow().get());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("9").run());
    ASSERT_TRUE(pumpUntil([&] { return fieldShown(edit); }));
    const FieldHandles handles(edit);
    if (c.way == kCloseEditor) session.closeEditor();
    if (c.way == kCloseEffect) session.closeEffect();
    if (c.way == kDeleteFrame) {
      own->forget();
      own = nullptr;
    }
    if (c.way == kCloseFromAHandler) {
      ASSERT_TRUE(InputDriver().moveTo(session.screen(170, 75)).wheel(1).run());
    }
    pumpMessages();
    EXPECT_TRUE(destroyed);
    handles.expectGone();
    EXPECT_EQ(listener.changes.load(), 0);
    EXPECT_EQ(session.calls(audioMasterAutomate), 0);
    const int begun = c.way == kDeleteFrame ? 0 : 1;  // no editor, no host
    EXPECT_EQ(session.calls(audioMasterBeginEdit, kTag), begun);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), begun);
  }
}

// A host that closes the editor (or the effect) from a callback that the
// commit causes: the idle step after the change, the automation, the end
// of the gesture. Nothing is used after it is freed; the host heard the
// change and one end.
TEST(TextEditLife, TheHostClosesTheEditorDuringACommit) {
  struct Case {
    const char* name;
    VstInt32 trigger;
    bool closesEffect;
  } cases[] = {
      {"editor closed from the idle step", audioMasterIdle, false},
      {"effect closed from the idle step", audioMasterIdle, true},
      {"editor closed from the automation", audioMasterAutomate, false},
      {"effect closed from the end of the gesture", audioMasterEndEdit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool destroyed = false;
    FieldEdit* edit = nullptr;
    EditorHarness session(CRect(0, 0, 200, 100));
    ASSERT_TRUE(session.open([&](CFrame* frame) {
      edit = new FieldEdit(CRect(10, 10, 110, 34), session.editor, &destroyed);
      frame->addView(edit);
    }));
    bringToFront(session.hostWindow().get());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("3.5").run());
    ASSERT_TRUE(pumpUntil([&] { return fieldShown(edit); }));
    const FieldHandles handles(edit);
    bool closed = false;
    session.host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
      if (call.opcode == c.trigger && !closed) {
        closed = true;
        if (c.closesEffect)
          session.closeEffect();
        else
          session.closeEditor();
      }
      return 0;
    };
    session.editor->idleDue() = 0;  // the commit's idle step reaches the host
    ASSERT_TRUE(InputDriver().key(Keys::kReturn).run());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(destroyed);
    handles.expectGone();
    EXPECT_FALSE(windowExists(session.frameWindow().get()));
    EXPECT_EQ(session.calls(audioMasterBeginEdit, kTag), 1);
    EXPECT_EQ(session.calls(audioMasterAutomate, kTag), 1);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), 1);
  }
}

// An open field inside a container that its owner takes out (one view, or
// all): the field commits as it loses the focus, and a host that closes the
// editor on that commit takes the whole tree down under the container's
// call, which neither the container nor the field survive being used after.
TEST(TextEditLife, TheHostClosesTheEditorWhenTheOpenFieldIsTakenOut) {
  const struct Case {
    const char* name;
    bool all;
  } cases[] = {{"removeView", false}, {"removeAll", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool destroyed = false;
    FieldEdit* edit = nullptr;
    CViewContainer* box = nullptr;
    EditorHarness session(CRect(0, 0, 200, 100));
    ASSERT_TRUE(session.open([&](CFrame* frame) {
      box = new CViewContainer(CRect(0, 0, 200, 100), frame);
      edit = new FieldEdit(CRect(10, 10, 110, 34), session.editor, &destroyed);
      box->addView(edit);
      frame->addView(box);
    }));
    bringToFront(session.hostWindow().get());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("3.5").run());
    ASSERT_TRUE(pumpUntil([&] { return fieldShown(edit); }));
    const FieldHandles handles(edit);
    session.closeFromCall([](const PluginHost::Call& call) { return call.opcode == audioMasterAutomate; });
    if (c.all)
      box->removeAll(true);
    else
      box->removeView(edit, true);
    EXPECT_TRUE(session.closedByHost());
    EXPECT_TRUE(destroyed);
    handles.expectGone();
    EXPECT_FALSE(windowExists(session.frameWindow().get()));
    EXPECT_EQ(session.calls(audioMasterAutomate, kTag), 1);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), 1);
  }
}

}  // namespace
}  // namespace VSTGUI
