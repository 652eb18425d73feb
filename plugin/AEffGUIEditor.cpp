// The editor base's portable half: keys, the wheel, gestures and the idle
// step's timing. What differs per platform (the thread id, the clock, a
// pause, the pending paints, the window the wheel reads the pointer in, and
// what the platform needs for the editor's life) lives in the _win and _x11
// halves.
#include "AEffGUIEditor.h"

#include "AudioEffectX.h"
#include "CDrawContext.h"
#include "CFrame.h"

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

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
  lastTicks = currentTicks();
  if (effect) effect->setEditor(this);
  setUpPlatform();
}

AEffGUIEditor::~AEffGUIEditor() {
  for (RunningIdleStep* step = runningIdleSteps; step; step = step->outer) step->editorGone = true;
  for (RunningIdleStep* step = runningEventHandling; step; step = step->outer) step->editorGone = true;
  // A frame left open (a derived editor that did not close it) would keep
  // its window alive, tied to views whose editor is gone.
  releaseFrame();
  tearDownPlatform();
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
  userInterfaceThread.store(platformThreadId(), std::memory_order_relaxed);
  return AEffEditor::open(ptr);
}

bool AEffGUIEditor::onUserInterfaceThread() const {
  return platformThreadId() == userInterfaceThread.load(std::memory_order_relaxed);
}

void AEffGUIEditor::close() { AEffEditor::close(); }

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
  if (!frame || !frame->isOpen() || !systemWindow) return false;
  // The host may have destroyed its window before closing the editor: the
  // frame then counts as closed, and no context is made on a dead window.
  void* const window = wheelWindow();
  if (!window) return false;
  VSTGUI::CFrame* const target = frame;
  const VSTGUI::CFrame::DispatchScope scope(target);
  CDrawContext* context = new CDrawContext(target, nullptr, window);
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

uint32_t AEffGUIEditor::currentTicks() const { return tickSource ? tickSource() : platformTicks(); }

void AEffGUIEditor::doIdleStuff() {
  uint32_t now = currentTicks();
  if (ticksUntil(lastTicks, now) > 0) {
    platformSleep(kEarlySleep);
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

  // Paints waiting for the host's loop, which does not run while a control
  // tracks the mouse.
  handlePendingPaints();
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
