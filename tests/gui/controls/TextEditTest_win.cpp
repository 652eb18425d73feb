// The text edit's native field in a real editor, with real clicks and
// keystrokes: where and how the field opens, every way it closes and what
// the listener and the host hear then, double clicks, the colours the frame
// gives the field, the field's font, and editors, effects and frames that
// go while a field is open or while a commit runs.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "CDrawContext.h"
#include "CTextEdit.h"
#include "CViewContainer.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "RecordingListener.h"

using namespace VSTGUI;

namespace {

constexpr long kTag = 5;

// A container that counts the "LooseFocus" notes of its children.
class NoteTaker : public CViewContainer {
 public:
  NoteTaker(const CRect& size, CFrame* frame) : CViewContainer(size, frame) {}
  long notify(CView* sender, const char* message) override {
    if (message == kMsgLooseFocus) ++looseFocusNotes;
    return CViewContainer::notify(sender, message);
  }
  int looseFocusNotes = 0;
};

// A text edit that shows the test its platform handles and says when it
// goes.
class FieldEdit : public CTextEdit {
 public:
  FieldEdit(const CRect& size, CControlListener* listener, bool* destroyed = nullptr)
      : CTextEdit(size, listener, kTag, "1.0"), destroyed(destroyed) {
    setFont(kFontSmall);
    setFontColor(kGreenCColor);
    setBackColor(kBlackCColor);
  }
  ~FieldEdit() override {
    if (destroyed) *destroyed = true;
  }
  HWND field() const { return static_cast<HWND>(editWindow); }
  HFONT font() const { return static_cast<HFONT>(editFont); }
  HBRUSH brush() const { return static_cast<HBRUSH>(editBrush); }

 private:
  bool* destroyed;
};

// What a field left behind when it closed: its window, font and brush
// must all be gone.
struct FieldHandles {
  HWND field = nullptr;
  HFONT font = nullptr;
  HBRUSH brush = nullptr;

  explicit FieldHandles(const FieldEdit* edit) : field(edit->field()), font(edit->font()), brush(edit->brush()) {}
  void expectGone() const {
    EXPECT_FALSE(IsWindow(field));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
  }
};

// An editor of 200 x 100 holding, at (20, 20), a container that holds the
// text edit at (10, 10, 110, 34): the field belongs at (30, 30, 130, 54) of
// the frame's window.
class TextEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.open([this](CFrame* frame) {
      notes = new NoteTaker(CRect(20, 20, 180, 80), frame);
      edit = new FieldEdit(CRect(10, 10, 110, 34), harness.editor);
      notes->addView(edit);
      frame->addView(notes);
    }));
    SetForegroundWindow(harness.hostWindow());
    harness.host.clearCalls();
  }

  // Clicks the control and waits until its field is open and has painted.
  void openByClick() {
    ASSERT_TRUE(InputDriver().moveTo(harness.screen(60, 40)).click().run());
    ASSERT_TRUE(pumpUntil([this] { return edit->field() != nullptr; }));
    UpdateWindow(edit->field());
  }
  bool typeKeys(const std::string& keys) { return InputDriver().type(keys).run(); }

  // The gestures as the host heard them for the control's tag (or, with
  // every tag, each entry followed by its tag).
  std::string gesture(bool everyTag = false) const {
    std::string heard;
    for (const PluginHost::Call& call : harness.host.calls()) {
      if (call.index != kTag && !everyTag) continue;
      const std::string tag = everyTag ? std::to_string(call.index) : "";
      if (call.opcode == audioMasterBeginEdit) heard += "begin" + tag + " ";
      if (call.opcode == audioMasterAutomate) heard += "change" + tag + " ";
      if (call.opcode == audioMasterEndEdit) heard += "end" + tag + " ";
    }
    return heard;
  }
  std::string text() const {
    char buffer[kTextBufferSize];
    edit->getText(buffer);
    return buffer;
  }

  EditorHarness harness{CRect(0, 0, 200, 100)};
  NoteTaker* notes = nullptr;
  FieldEdit* edit = nullptr;
};

TEST_F(TextEditTest, AClickOpensTheFieldOverTheControlWithItsAlignment) {
  struct Case {
    const char* name;
    CTextAlign align;
    LONG alignmentStyle;
  } cases[] = {
      {"right", kAlignRight, ES_RIGHT},
      {"an undefined alignment is centred", static_cast<CTextAlign>(5), ES_CENTER},
      {"left", kAlignLeft, ES_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->setHoriAlign(c.align);
    openByClick();
    HWND field = edit->field();
    RECT placed;
    GetWindowRect(field, &placed);
    MapWindowPoints(HWND_DESKTOP, harness.frameWindow(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(CRect(placed.left, placed.top, placed.right, placed.bottom), CRect(30, 30, 130, 54));
    EXPECT_EQ(GetWindowLongPtrA(field, GWL_STYLE) & (ES_CENTER | ES_RIGHT), c.alignmentStyle);
    EXPECT_EQ(GetFocus(), field);
    DWORD from = 1, to = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);  // "1.0", all of it
    EXPECT_EQ(SendMessageA(field, EM_GETLIMITTEXT, 0, 0), 255);
    LOGFONTA font{};
    ASSERT_EQ(reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)), edit->font());
    GetObjectA(edit->font(), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -11);  // kFontSmall fits a field of 24
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(harness.frame()->getFocusView(), edit);
    ASSERT_TRUE(typeKeys("\n"));
    EXPECT_EQ(edit->field(), nullptr);
  }
}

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
      {"the keyboard focus moving to another window", "-2", [&] { SetFocus(harness.hostWindow()); },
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
    ASSERT_TRUE(pumpUntil([this] { return edit->brush() != nullptr; }));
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
  HWND first = edit->field();
  ASSERT_TRUE(InputDriver().type("1").moveTo(harness.screen(60, 66)).click().run());
  ASSERT_TRUE(pumpUntil([&] { return second->field() != nullptr; }));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(edit->field(), nullptr);
  EXPECT_EQ(GetFocus(), second->field());
  ASSERT_TRUE(typeKeys("2\n"));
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
  HWND field = edit->field();
  ASSERT_TRUE(InputDriver().moveTo(harness.screen(100, 40)).click().run());
  EXPECT_EQ(edit->field(), field);
  EXPECT_EQ(harness.frame()->getFocusView(), edit);
  EXPECT_EQ(gesture(), "begin ");
  ASSERT_TRUE(typeKeys("\n"));
  EXPECT_EQ(gesture(), "begin end ");
}

TEST_F(TextEditTest, WithTheDoubleClickStyleOnlyADoubleClickOpens) {
  edit->setStyle(kStyleDoubleClick);
  const POINT control = harness.screen(60, 40);
  ASSERT_TRUE(InputDriver().moveTo(control).click().pause(GetDoubleClickTime() + 200).click().run());
  pumpMessages();
  EXPECT_EQ(edit->field(), nullptr);  // two single clicks, too far apart
  EXPECT_EQ(gesture(), "");
  ASSERT_TRUE(InputDriver().moveTo(control).click().run());
  ASSERT_TRUE(pumpUntil([this] { return edit->field() != nullptr; }));
  EXPECT_EQ(gesture(), "begin ");
  ASSERT_TRUE(typeKeys("\n"));
}

// The frame answers the field's colour request with the control's colours:
// green text on black while the user types, not black on white.
TEST_F(TextEditTest, TheFieldShowsTheControlsColours) {
  openByClick();
  ASSERT_TRUE(typeKeys("888"));
  ASSERT_TRUE(pumpUntil([this] { return edit->brush() != nullptr; }));
  HWND field = edit->field();
  HideCaret(field);  // drawn inverted: white on black
  InvalidateRect(field, nullptr, TRUE);
  UpdateWindow(field);
  RECT client;
  GetClientRect(field, &client);
  int black = 0, green = 0, white = 0, all = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const CColor pixel = windowPixel(field, x, y);
      ++all;
      black += pixel == kBlackCColor;
      white += pixel == kWhiteCColor;
      green += pixel.green > 128 && pixel.red < 64 && pixel.blue < 64;
    }
  }
  EXPECT_GT(black, all / 2);
  EXPECT_GT(green, 10);
  EXPECT_EQ(white, 0);
  LOGBRUSH brush{};
  ASSERT_EQ(GetObjectA(edit->brush(), sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
  EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
  ASSERT_TRUE(typeKeys("\n"));
  EXPECT_EQ(text(), "888");
}

// The field's font: the font's own height, or the field's height - 2 when
// the font would not fit; a font id outside the table uses its first row.
TEST_F(TextEditTest, TheFieldFontFitsTheField) {
  struct Case {
    CFontId font;
    int32_t fieldHeight;
    LONG height;  // character height, given negative
    const char* face;
  } cases[] = {
      {kFontVeryBig, 12, -10, "Arial"}, {kFontNormal, 24, -12, "Arial"},  {kFontNormal, 14, -12, "Arial"},
      {kFontNormal, 13, -11, "Arial"},  {kFontSymbol, 30, -13, "Symbol"}, {static_cast<CFontId>(42), 24, -12, "Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + " in " + std::to_string(c.fieldHeight));
    edit->setFont(c.font);
    edit->setViewSize(CRect(10, 10, 110, 10 + c.fieldHeight));
    edit->takeFocus(nullptr);
    ASSERT_NE(edit->field(), nullptr);
    RECT client;
    GetClientRect(edit->field(), &client);
    EXPECT_EQ(client.bottom, c.fieldHeight);
    LOGFONTA font{};
    GetObjectA(edit->font(), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_STREQ(font.lfFaceName, c.face);
    const FieldHandles handles(edit);
    SetFocus(harness.hostWindow());  // the keyboard focus leaves: it closes
    handles.expectGone();
  }
  EXPECT_EQ(gesture(), "");  // opened without a click: no gesture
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
    if (c.way == kDeleteFrame) {
      own = new CFrame(CRect(0, 0, 200, 100), session.hostWindow(), nullptr);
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
    SetForegroundWindow(session.hostWindow());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("9").run());
    ASSERT_TRUE(pumpUntil([&] { return edit->field() && edit->brush(); }));
    const FieldHandles handles(edit);
    if (c.way == kCloseEditor) session.closeEditor();
    if (c.way == kCloseEffect) session.closeEffect();
    if (c.way == kDeleteFrame) own->forget();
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
    SetForegroundWindow(session.hostWindow());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("3.5").run());
    ASSERT_TRUE(pumpUntil([&] { return edit->field() && edit->brush(); }));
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
    ASSERT_TRUE(InputDriver().key(VK_RETURN).run());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(destroyed);
    handles.expectGone();
    EXPECT_FALSE(IsWindow(session.frameWindow()));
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
    SetForegroundWindow(session.hostWindow());
    ASSERT_TRUE(InputDriver().moveTo(session.screen(50, 20)).click().type("3.5").run());
    ASSERT_TRUE(pumpUntil([&] { return edit->field() && edit->brush(); }));
    const FieldHandles handles(edit);
    session.closeFromCall([](const PluginHost::Call& call) { return call.opcode == audioMasterAutomate; });
    if (c.all)
      box->removeAll(true);
    else
      box->removeView(edit, true);
    EXPECT_TRUE(session.closedByHost());
    EXPECT_TRUE(destroyed);
    handles.expectGone();
    EXPECT_FALSE(IsWindow(session.frameWindow()));
    EXPECT_EQ(session.calls(audioMasterAutomate, kTag), 1);
    EXPECT_EQ(session.calls(audioMasterEndEdit, kTag), 1);
  }
}

}  // namespace
