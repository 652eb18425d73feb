#include "AEffGUIEditor.h"

#include <ole2.h>
#include <windows.h>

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
constexpr DWORD kEarlySleep = 4;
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
  // Balanced by the destructor only when it took, so that a thread whose COM
  // the host set up differently keeps its state.
  oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  // Each frame loads the image library and frees it when it goes; with the
  // editor's own reference the library stays loaded between opens, where
  // loading it anew would cost as much as the rest of an open.
  imageLibrary = LoadLibraryA("msimg32.dll");
}

AEffGUIEditor::~AEffGUIEditor() {
  for (RunningIdleStep* step = runningIdleSteps; step; step = step->outer) step->editorGone = true;
  // A frame left open (a derived editor that did not close it) would keep
  // its window alive, tied to views whose editor is gone.
  releaseFrame();
  if (oleInitialized) OleUninitialize();
  if (imageLibrary) FreeLibrary(static_cast<HMODULE>(imageLibrary));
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
  userInterfaceThread.store(GetCurrentThreadId(), std::memory_order_relaxed);
  return AEffEditor::open(ptr);
}

bool AEffGUIEditor::onUserInterfaceThread() const {
  return GetCurrentThreadId() == userInterfaceThread.load(std::memory_order_relaxed);
}

void AEffGUIEditor::close() { AEffEditor::close(); }

void AEffGUIEditor::idle() {
  if (inIdleStuff || !frame) return;
  frame->idle();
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
  // frame then counts as closed, and no context is made on a dead window.
  if (!frame->isOpen() || !systemWindow || !IsWindow(static_cast<HWND>(systemWindow))) return false;
  VSTGUI::CFrame* const target = frame;
  const VSTGUI::CFrame::DispatchScope scope(target);
  CDrawContext* context = new CDrawContext(target, nullptr, systemWindow);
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

uint32_t AEffGUIEditor::currentTicks() const { return tickSource ? tickSource() : GetTickCount(); }

void AEffGUIEditor::doIdleStuff() {
  uint32_t now = currentTicks();
  if (ticksUntil(lastTicks, now) > 0) {
    Sleep(kEarlySleep);
    now += kEarlySleep;
    if (ticksUntil(lastTicks, now) > static_cast<int32_t>(kIdleSlack)) return;
  }

  // The paint dispatched below and the host's idle may both end with this
  // editor destroyed (a host that closes the effect from its idle).
  RunningIdleStep step;
  step.outer = runningIdleSteps;
  runningIdleSteps = &step;

  idle();

  // Paints waiting in the queue would otherwise wait for the host's message
  // loop, which does not run while a control tracks the mouse.
  MSG message;
  if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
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
