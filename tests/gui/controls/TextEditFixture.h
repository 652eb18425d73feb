// The text edit in a real editor, for its tests on both platforms: a
// container that counts its children's "LooseFocus" notes, a text edit
// that shows the test its field, and an editor with both.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CTextEdit.h"
#include "CViewContainer.h"
#include "EditorHarness.h"
#include "InputDriver.h"

namespace VSTGUI {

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
  // The open field (getEditWindow), and on Windows its font and brush.
  void* field() const { return editWindow; }
  void* font() const { return editFont; }
  void* brush() const { return editBrush; }

 private:
  bool* destroyed;
};

// What a field left behind when it closed must all be gone: on Windows its
// window, font and brush; on X11 the keyboard focus it took for the frame's
// window (TextEditTest_win.cpp, TextEditTest_x11.cpp).
struct FieldHandles {
  explicit FieldHandles(const FieldEdit* edit);
  void expectGone() const;

  void* handles[3] = {nullptr, nullptr, nullptr};
};

// Whether the open field has shown itself (on Windows: it painted, and
// asked the frame for its colours).
bool fieldShown(const FieldEdit* edit);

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
    bringToFront(harness.hostWindow().get());
    harness.host.clearCalls();
  }

  // Clicks the control and waits until its field is open and has painted.
  void openByClick() {
    ASSERT_TRUE(InputDriver().moveTo(harness.screen(60, 40)).click().run());
    ASSERT_TRUE(pumpUntil([this] { return fieldShown(edit); }));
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

}  // namespace VSTGUI
