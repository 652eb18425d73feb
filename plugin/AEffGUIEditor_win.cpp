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

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
  lastTicks = GetTickCount();
  if (effect) effect->setEditor(this);
  // Balanced by the destructor only when it took, so that a thread whose COM
  // the host set up differently keeps its state.
  oleInitialized = SUCCEEDED(OleInitialize(nullptr));
}

AEffGUIEditor::~AEffGUIEditor() {
  // A host that closes the effect without closing the editor first would
  // leave the frame's window alive, tied to views whose editor is gone.
  if (frame) {
    VSTGUI::CFrame* openFrame = frame;
    frame = nullptr;
    openFrame->forget();
  }
  if (oleInitialized) OleUninitialize();
}

bool AEffGUIEditor::getRect(ERect** outRect) {
  if (!outRect) return false;
  *outRect = &rect;
  return true;
}

bool AEffGUIEditor::open(void* ptr) { return AEffEditor::open(ptr); }

void AEffGUIEditor::close() { AEffEditor::close(); }

void AEffGUIEditor::idle() {
  if (inIdleStuff || !frame) return;
  frame->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& keyCode) { return frame && frame->onKeyDown(keyCode) == 1; }

bool AEffGUIEditor::onKeyUp(VstKeyCode& keyCode) { return frame && frame->onKeyUp(keyCode) == 1; }

bool AEffGUIEditor::onWheel(float distance) {
  if (!frame) return false;
  // The host may have destroyed its window before closing the editor: the
  // frame then counts as closed, and no context is made on a dead window.
  if (!frame->isOpen() || !systemWindow || !IsWindow(static_cast<HWND>(systemWindow))) return false;
  CDrawContext* context = new CDrawContext(frame, nullptr, systemWindow);
  CPoint where;
  context->getMouseLocation(where);
  bool used = frame->onWheel(context, where, distance);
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

void AEffGUIEditor::doIdleStuff() {
  uint32_t now = GetTickCount();
  if (lastTicks > now) {
    Sleep(kEarlySleep);
    now += kEarlySleep;
    if (now < lastTicks - kIdleSlack) return;
  }

  idle();

  // Paints waiting in the queue would otherwise wait for the host's message
  // loop, which does not run while a control tracks the mouse.
  MSG message;
  if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);

  lastTicks = now + kIdleInterval;

  inIdleStuff = true;
  if (effect) effect->masterIdle();
  inIdleStuff = false;
}
