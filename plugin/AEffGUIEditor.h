// AEffGUIEditor: an editor drawn with the VSTGUI toolkit. It owns the CFrame
// that holds the view tree while the editor is open, runs the idle step that
// repaints dirty views, forwards keys and the wheel to the frame, and passes
// the controls' edit gestures on to the host.
//
// Threads: everything runs on the host's user-interface thread, except
// setParameter, which the effect calls on whichever thread changed the
// parameter; it must only store values, never draw.
//
// The host may close the editor, or the effect (which deletes the editor),
// from any callback: the host idle of doIdleStuff, beginEdit, endEdit,
// automation. The editor base survives that: doIdleStuff touches nothing of
// the editor after a host call that destroyed it, the key and wheel entries
// keep the frame alive while it dispatches (CFrame::DispatchScope), and the
// frame, released under a running handler, tears down at once and closes
// the gestures it opened. A derived editor's close lets go of the frame
// through releaseFrame, which clears the field before the release, so that
// a host that re-enters the editor meanwhile finds it closed.
//
// This header stays free of platform headers so that the effect can talk to
// its editor in every build; the implementation is portable
// (AEffGUIEditor.cpp) with a small half per platform (AEffGUIEditor_win.cpp,
// AEffGUIEditor_x11.cpp). On X11 the frame's window
// gets its events when the host calls effEditIdle (idle), since they wait
// on the frame's own connection until somebody handles them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "AEffEditor.h"

namespace VSTGUI {
class CFrame;
}

class AEffGUIEditor : public AEffEditor {
 public:
  // Registers with the effect (setEditor); on Windows also sets up OLE for
  // the thread and holds the platform's image library for the editor's life.
  explicit AEffGUIEditor(AudioEffect* effect);
  // A frame still open (a host that closed the effect without closing the
  // editor) goes with the editor, window and all.
  ~AEffGUIEditor() override;

  // Stores the address of rect, which a derived editor fills before the
  // host asks; true.
  bool getRect(ERect** rect) override;
  bool open(void* ptr) override;
  void close() override;
  // Repaints what is dirty, unless the host's idle is running. On X11 it
  // first handles the frame's pending events (clicks, keys, exposures),
  // except inside the idle step, where the events behind a running handler
  // wait for the next call.
  void idle() override;
  // True only when the frame used the key (it answered 1); false without a
  // frame.
  bool onKeyDown(VstKeyCode& keyCode) override;
  bool onKeyUp(VstKeyCode& keyCode) override;
  // The wheel at the cursor, for the frame's views. False without a frame,
  // or once the host's window is gone.
  bool onWheel(float distance) override;
  bool setKnobMode(VstInt32 val) override;

  // [any thread] The effect calls this after every parameter change. On
  // another thread than the one that opened the editor it must not touch
  // the frame or its views, which that thread may be deleting meanwhile.
  virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
  // Edit gestures from the controls, passed on to the host.
  virtual void beginEdit(VstInt32 index);
  virtual void endEdit(VstInt32 index);
  // The idle step: at most about every 100 ms repaints dirty views, handles
  // one pending paint message of the thread (X11: the frame's pending
  // exposures) and gives the host idle time.
  // A call that comes early sleeps 4 ms, then runs when the step is due
  // within 50 ms and returns otherwise. Controls call it while they track
  // the mouse, when the host's message loop is not running.
  virtual void doIdleStuff();

  VSTGUI::CFrame* getFrame() const { return frame; }

 protected:
  // Clears frame, then releases it (close and the destructor use it).
  void releaseFrame();

  // [any thread] True on the thread that last opened the editor: the host's
  // user-interface thread, the only one that may touch the views.
  bool onUserInterfaceThread() const;

  // The millisecond tick count the idle step works with: tickSource when
  // set (tests inject tick counts there), else the platform's (Windows:
  // GetTickCount; X11: the monotonic clock, cut to 32 bits the same way).
  uint32_t currentTicks() const;

  ERect rect{0, 0, 0, 0};
  // Tick count (ms) before which the next idle step is not due. Tick counts
  // wrap every 49.7 days, so they are compared by their difference only.
  uint32_t lastTicks = 0;
  bool inIdleStuff = false;
  VSTGUI::CFrame* frame = nullptr;
  std::function<uint32_t()> tickSource;

 private:
  // One running idle step, on the stack of doIdleStuff. The destructor marks
  // every running step, so that a step whose host idle destroyed the editor
  // returns without touching it again.
  struct RunningIdleStep {
    bool editorGone = false;
    RunningIdleStep* outer = nullptr;
  };
  RunningIdleStep* runningIdleSteps = nullptr;
  // The same for the handling of the frame's events that idle runs (X11),
  // whose handlers may end in a host that closes the effect.
  RunningIdleStep* runningEventHandling = nullptr;
  // The id of the thread that last called open; 0 before the first open.
  std::atomic<uint32_t> userInterfaceThread{0};
  // The constructor's OleInitialize succeeded and is undone by the destructor.
  bool oleInitialized = false;
  // The image library that every frame loads for its blending, held from
  // construction to destruction so that it stays loaded between opens.
  void* imageLibrary = nullptr;

  // The platform's half (AEffGUIEditor_win.cpp, AEffGUIEditor_x11.cpp).
  // What the editor needs from the platform for its whole life (Windows:
  // OLE for the thread, the image library); undone by tearDownPlatform.
  void setUpPlatform();
  void tearDownPlatform();
  // The calling thread's id, never 0; the platform's millisecond tick
  // count; a pause of the calling thread.
  static uint32_t platformThreadId();
  static uint32_t platformTicks();
  static void platformSleep(uint32_t milliseconds);
  // Paints that wait for the host's loop (Windows: one WM_PAINT of the
  // thread; X11: the frame's pending exposures).
  void handlePendingPaints();
  // The window the wheel reads the pointer in, or null once the host's
  // window is gone.
  void* wheelWindow() const;
};
