// A control of any class that records what its handlers and its life looked
// like into a ControlRecord, which the test keeps outside the control: a
// host may close the editor under a running handler, and the test reads the
// record after the control is gone.
//
//   ControlRecord record;  // declared before the harness, so it outlives it
//   harness.open([&](CFrame* frame) {
//     frame->addView(new Watched<CKnob>(record, size, harness.editor, tag, nullptr, nullptr));
//   });
//   ... .waitUntil([&] { return record.shiftTurns > 0; }) ...
//   EXPECT_FALSE(record.destroyedWhileHandling);
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <utility>

#include "CControl.h"
#include "EditorHarness.h"

// The counters and the pointer are atomic: an input driver's wait condition
// reads them on its own thread while a tracking loop writes them on the
// test's thread.
struct ControlRecord {
  // Idle steps of the control's tracking loops (one a turn), and of those,
  // the ones taken with Shift or Alt down as the loop's thread reads them.
  std::atomic<int> turns{0};
  std::atomic<int> shiftTurns{0};
  std::atomic<int> altTurns{0};
  // The pointer as a loop last read it, in the frame's coordinates, and
  // where it was at the last turn with Shift down.
  std::atomic<int> pointerH{-1}, pointerV{-1};
  std::atomic<int> shiftH{-1}, shiftV{-1};
  // Inside the mouse handler; the control destroyed, and whether that
  // happened while its handler still ran.
  bool handling = false;
  bool destroyed = false;
  bool destroyedWhileHandling = false;
};

template <class Control>
class Watched : public Control {
 public:
  // The control's own constructor arguments follow the record.
  template <typename... Arguments>
  explicit Watched(ControlRecord& record, Arguments&&... arguments)
      : Control(std::forward<Arguments>(arguments)...), record(record) {}
  ~Watched() override {
    record.destroyed = true;
    record.destroyedWhileHandling = record.handling;
  }

  void mouse(VSTGUI::CDrawContext* context, VSTGUI::CPoint& where, long buttons) override {
    // Holds the control until the record is written, also when the host
    // closed the editor inside the handler.
    const typename Control::HandlerScope keep(this);
    record.handling = true;
    Control::mouse(context, where, buttons);
    record.handling = false;
  }
  void getMouseLocation(VSTGUI::CDrawContext* context, VSTGUI::CPoint& point) override {
    Control::getMouseLocation(context, point);
    record.pointerH = point.h;
    record.pointerV = point.v;
  }
  void doIdle() override {
    ++record.turns;
    if (VSTGUI::keyHeld(Keys::kShift)) {
      ++record.shiftTurns;
      record.shiftH = record.pointerH.load();
      record.shiftV = record.pointerV.load();
    }
    if (VSTGUI::keyHeld(Keys::kAlt)) ++record.altTurns;
    Control::doIdle();
  }

 private:
  ControlRecord& record;
};

// What must hold once the host closed the editor, or the effect, under a
// running handler of a watched control (EditorHarness::closeFromCall): the
// control is gone, though not while its handler ran, and so is the frame's
// window; the host heard one begin and one end of the handler's one
// gesture of tag.
inline void expectGoneAfterOneGesture(const EditorHarness& session, const ControlRecord& life, VstInt32 tag) {
  EXPECT_TRUE(session.closedByHost());
  EXPECT_TRUE(life.destroyed);
  EXPECT_FALSE(life.destroyedWhileHandling);
  EXPECT_FALSE(VSTGUI::windowExists(session.frameWindow().get()));
  EXPECT_EQ(session.calls(audioMasterBeginEdit, tag), 1);
  EXPECT_EQ(session.calls(audioMasterEndEdit, tag), 1);
}
