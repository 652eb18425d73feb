// The editor base's X11 half: the thread that opened the editor, a
// monotonic millisecond tick count, the idle step with X11's pending paints,
// and the frame's events at the host's idle. No OLE and no image library:
// cairo blends by itself.
//
// Linux hosts call effEditIdle about 30 times a second on their
// user-interface thread; that is when the frame's window gets its events,
// which wait on the frame's own connection until then (idle). A control's
// tracking loop runs inside the handler of one of those events and calls
// the idle step each turn: the step then paints only what the server asked
// to be exposed and leaves the other events queued for the next idle.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include "AEffGUIEditor.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"

// Nothing to set up for the thread (no OLE) and no image library to hold:
// cairo blends by itself.
void AEffGUIEditor::setUpPlatform() {}

void AEffGUIEditor::tearDownPlatform() {}

// The calling thread's id as the kernel numbers threads: never 0.
uint32_t AEffGUIEditor::platformThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

// Milliseconds of a clock that never jumps (the system's time may), cut to
// 32 bits like Windows' tick count; the idle step compares differences.
uint32_t AEffGUIEditor::platformTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

void AEffGUIEditor::platformSleep(uint32_t milliseconds) {
  timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

void AEffGUIEditor::idle() {
  if (inIdleStuff || !frame) return;
  VSTGUI::CFrame* const target = frame;
  // A handler may end in the host, which may close the editor.
  const VSTGUI::CFrame::DispatchScope scope(target);
  // The frame's events, when the host's idle calls: that is when its
  // window gets them. Not inside the idle step (a tracking loop's turn, a
  // text field's commit), where the events behind the running handler wait
  // for the host's next idle.
  if (!runningIdleSteps) {
    // A handler may end in a host that closes the effect, and this editor
    // with it: then nothing of it is touched again.
    RunningIdleStep handling;
    handling.outer = runningEventHandling;
    runningEventHandling = &handling;
    VSTGUI::CFrameWindow::handleEvents(target);
    if (handling.editorGone) return;
    runningEventHandling = handling.outer;
    if (frame != target || target->isTornDown()) return;
  }
  target->idle();
}

// The pending paints: the server's exposures of the frame's window, which
// the host's loop would otherwise handle only after a tracking loop.
void AEffGUIEditor::handlePendingPaints() {
  if (frame) VSTGUI::CFrameWindow::handleExposures(frame);
}

// The pointer is read relative to the frame's own window, which sits at the
// corner of the host's; none once the host's window took it along.
void* AEffGUIEditor::wheelWindow() const { return frame ? frame->getWindow() : nullptr; }
