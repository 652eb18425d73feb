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
#include "AudioEffectX.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;

namespace {

// An idle step runs at most this often...
constexpr uint32_t kIdleInterval = 100;
// ...an early call sleeps this long, and runs after it when the step is due
// within kIdleSlack; otherwise it returns at once.
constexpr uint32_t kEarlySleep = 4;
constexpr uint32_t kIdleSlack = 50;

// How far ahead of now the due time lies (negative: overdue). A difference
// of unsigned counts stays right across the wrap, where comparing the counts
// themselves would take a step due just before the wrap for one due in 49.7
// days, and no repaint or host idle would happen until then.
int32_t ticksUntil(uint32_t due, uint32_t now) { return static_cast<int32_t>(due - now); }

// Milliseconds of a clock that never jumps (the system's time may), cut to
// 32 bits like Windows' tick count; the idle step compares differences.
uint32_t monotonicTicks() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

void sleepMilliseconds(uint32_t milliseconds) {
  timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

// The calling thread's id as the kernel numbers threads: never 0.
uint32_t currentThreadId() { return static_cast<uint32_t>(syscall(SYS_gettid)); }

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
  lastTicks = currentTicks();
  if (effect) effect->setEditor(this);
  // Nothing to set up for the thread (no OLE) and no image library to hold.
  oleInitialized = false;
  imageLibrary = nullptr;
}

AEffGUIEditor::~AEffGUIEditor() {
  for (RunningIdleStep* step = runningIdleSteps; step; step = step->outer) step->editorGone = true;
  for (RunningIdleStep* step = runningEventHandling; step; step = step->outer) step->editorGone = true;
  // A frame left open (a derived editor that did not close it) would keep
  // its window and its connection, tied to views whose editor is gone.
  releaseFrame();
}

void AEffGUIEditor::releaseFrame() {
  VSTGUI::CFrame* openFrame = frame;
  frame = nullptr;
  if (openFrame) openFrame->forget();
}

bool AEffGUIEditor::getRect(ERect** outRect) {
  if (!outRect) return false;
  *outRect = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) {
  userInterfaceThread.store(currentThreadId(), std::memory_order_relaxed);
  return AEffEditor::open(ptr);
}

bool AEffGUIEditor::onUserInterfaceThread() const {
  return currentThreadId() == userInterfaceThread.load(std::memory_order_relaxed);
}

void AEffGUIEditor::close() { AEffEditor::close(); }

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

// Keys and the wheel may end in the host, which may close the editor: the
// frame is held for the call, and nothing of this editor is touched after
// it.
bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) {
  VSTGUI::CFrame* const target = frame;
  const VSTGUI::CFrame::DispatchScope scope(target);
  return target && target->onKeyDown(keyCode) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) {
  VSTGUI::CFrame* const target = frame;
  const VSTGUI::CFrame::DispatchScope scope(target);
  return target && target->onKeyUp(keyCode) == 1;
}

bool AEffGUIEditor::onWheel(float distance) {
  if (!frame) return false;
  // The host may have destroyed its window before closing the editor: the
  // frame then counts as closed. The pointer is read relative to the
  // frame's own window, which sits at the corner of the host's.
  if (!frame->isOpen() || !systemWindow || !frame->getWindow()) return false;
  VSTGUI::CFrame* const target = frame;
  const VSTGUI::CFrame::DispatchScope scope(target);
  CDrawContext* context = new CDrawContext(target, nullptr, target->getWindow());
  CPoint where;
  context->getMouseLocation(where);
  const bool used = target->onWheel(context, where, distance);
  context->forget();
  return used;
}

bool AEffGUIEditor::setKnobMode(VstInt32 val) {
  knobMode = val;
  return true;
}

void AEffGUIEditor::beginEdit(VstInt32 index) {
  if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(VstInt32 index) {
  if (auto* effectX = dynamic_cast<AudioEffectX*>(effect)) effectX->endEdit(index);
}

uint32_t AEffGUIEditor::currentTicks() const { return tickSource ? tickSource() : monotonicTicks(); }

void AEffGUIEditor::doIdleStuff() {
  uint32_t now = currentTicks();
  if (ticksUntil(lastTicks, now) > 0) {
    sleepMilliseconds(kEarlySleep);
    now += kEarlySleep;
    if (ticksUntil(lastTicks, now) > static_cast<int32_t>(kIdleSlack)) return;
  }

  // The paints below and the host's idle may both end with this editor
  // destroyed (a host that closes the effect from its idle).
  RunningIdleStep step;
  step.outer = runningIdleSteps;
  runningIdleSteps = &step;

  idle();
  if (step.editorGone) return;

  // The pending paints: the server's exposures of the frame's window, which
  // the host's loop would otherwise handle only after a tracking loop.
  if (frame) VSTGUI::CFrameWindow::handleExposures(frame);
  if (step.editorGone) return;

  lastTicks = now + kIdleInterval;

  // A step nested in the host's idle of an outer step leaves the guard as
  // the outer step needs it.
  const bool outerInIdle = inIdleStuff;
  inIdleStuff = true;
  if (effect) effect->masterIdle();
  if (step.editorGone) return;
  inIdleStuff = outerInIdle;
  runningIdleSteps = step.outer;
}
