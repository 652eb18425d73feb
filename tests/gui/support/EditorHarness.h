// A real editor for control tests: a TestEffect behind a recording
// PluginHost, whose AEffGUIEditor opens a frame in a host window of its own
// and lets the test put its views into it. The editor is the controls'
// listener and turns their changes into automation the way a product's
// editor does (parameter index = tag), so that beginEdit, endEdit and
// automate reach host.calls() through the real path: control, frame,
// editor, effect, host.
//
//   EditorHarness harness(CRect(0, 0, 200, 120));
//   MyControl* control = nullptr;
//   harness.open([&](CFrame* frame) {
//     control = new MyControl(CRect(10, 10, 90, 90), harness.editor, 3);
//     frame->addView(control);
//   });
//   InputDriver().moveTo(harness.screen(50, 50)).press() ... .run();
//   EXPECT_EQ(harness.calls(audioMasterBeginEdit, 3), 1);
//
// The host's answers are host.answers and host.onCall; a test may close the
// editor or the effect from there (closeEditor, closeEffect), as a host can,
// or let closeFromCall set that up.
//
// The editor opens in a pop-up host window of 400 x 300 that every harness
// of the program shares (Wine takes about two seconds to let a top-level
// window go), or in a parent window that the test gives. On X11 the harness
// lists its frame for pumpMessages (PumpedFrame), which reads the frame's
// events as the window procedure gets them on Windows; a host's idle
// (idle()) reads them too.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "AEffGUIEditor.h"
#include "CControl.h"
#include "CFrame.h"
#include "GuiTestSupport.h"
#include "PluginHost.h"
#include "TestEffect.h"

class TestEditor : public AEffGUIEditor, public VSTGUI::CControlListener {
 public:
  TestEditor(AudioEffect* effect, const VSTGUI::CRect& size);

  // Builds the frame in parent, then lets populate fill it.
  bool open(void* parent) override;
  void close() override;
  // setParameterAutomated(tag, value).
  void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override;

  std::function<void(VSTGUI::CFrame*)> populate;
  // The idle step's due time, for tests that need the next step to run now.
  uint32_t& idleDue() { return lastTicks; }

 private:
  VSTGUI::CRect size;
};

class EditorHarness {
 public:
  explicit EditorHarness(const VSTGUI::CRect& size = VSTGUI::CRect(0, 0, 200, 100), void* parent = nullptr);
  ~EditorHarness();
  EditorHarness(const EditorHarness&) = delete;
  EditorHarness& operator=(const EditorHarness&) = delete;

  // effEditOpen in the host window; populate adds the test's views.
  bool open(std::function<void(VSTGUI::CFrame*)> populate = {});
  // open with one control: make builds it in the frame, which takes it;
  // the calls the opening made are forgotten. The control, or null when
  // the editor did not open.
  template <typename Make>
  auto openControl(Make make) -> decltype(make(static_cast<VSTGUI::CFrame*>(nullptr)));

  // effEditClose and effClose, as the host sends them (also from inside a
  // callback); after closeEffect, effect and editor are null.
  void closeEditor();
  void closeEffect();
  // Sets host.onCall so that the host closes the editor (the effect with
  // closesEffect) from inside the first call that when answers true for, as
  // a host may; closedByHost() tells, from any thread, that it has.
  void closeFromCall(std::function<bool(const PluginHost::Call&)> when, bool closesEffect = false);
  bool closedByHost() const { return closedFromCall; }

  // The open editor's frame, or null.
  VSTGUI::CFrame* frame() const;
  // The frame's window as it was at open: windowExists tells whether it is
  // gone.
  WindowHandle frameWindow() const { return openedWindow; }
  // A point of the frame (its client area) on the screen.
  ScreenPoint screen(int x, int y) const;
  // The window the editor opens in.
  WindowHandle hostWindow() const { return parent; }
  // How many calls of opcode the host received, for index (any when -1).
  int calls(VstInt32 opcode, VstInt32 index = -1) const;
  // The values the host heard as automation of index, in order; the last
  // of them, or NaN when there is none.
  std::vector<float> automation(VstInt32 index) const;
  float lastAutomation(VstInt32 index) const;
  // Real input (InputDriver.h), each step after the host's sign of the one
  // before; false when a wait timed out. A Control+click at (x, y) of the
  // frame, Control held until the host heard the gesture of tag end.
  bool controlClick(int x, int y, VstInt32 tag);
  // A press at (x, y) of the frame; once the gesture of tag began, a drag
  // by (dx, dy) held until the host closed the editor (closeFromCall); then
  // the release.
  bool dragUntilClosedByHost(int x, int y, int dx, int dy, VstInt32 tag);

  // One idle step of the host (effEditIdle), then the messages it caused.
  void idle();
  // Whether the frame's window shows colour at (x, y) of the frame once the
  // editor's idle step has redrawn what is dirty; idle steps run until it
  // does, for about five seconds at most.
  bool showsAfterIdle(int x, int y, VSTGUI::CColor colour);

  PluginHost host;
  TestEffect* effect = nullptr;
  TestEditor* editor = nullptr;

 private:
  void* parent;
  void* openedWindow = nullptr;
  std::atomic<bool> closedFromCall{false};
  VSTGUI::PumpedFrame pumped{[this] { return frame(); }};
};

template <typename Make>
auto EditorHarness::openControl(Make make) -> decltype(make(static_cast<VSTGUI::CFrame*>(nullptr))) {
  decltype(make(static_cast<VSTGUI::CFrame*>(nullptr))) made = nullptr;
  const bool opened = open([&](VSTGUI::CFrame* frame) {
    made = make(frame);
    frame->addView(made);
  });
  host.clearCalls();
  return opened ? made : nullptr;
}
