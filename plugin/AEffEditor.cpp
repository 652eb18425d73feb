/*
 * The plain editor's defaults: no rectangle, nothing opened, and every key, wheel and knob-mode
 * request declined, so the host handles them.
 */
#include "AEffEditor.h"

VstInt32 knobMode = 0;

bool AEffEditor::getRect(ERect** rect) {
  if (rect) *rect = nullptr;
  return false;
}

// The window is kept despite answering false, so isOpen is true after any open with a non-null
// ptr.
bool AEffEditor::open(void* ptr) {
  systemWindow = ptr;
  return false;
}

void AEffEditor::close() { systemWindow = nullptr; }

bool AEffEditor::onKeyDown(VstKeyCode&) { return false; }

bool AEffEditor::onKeyUp(VstKeyCode&) { return false; }

bool AEffEditor::onWheel(float) { return false; }

bool AEffEditor::setKnobMode(VstInt32) { return false; }
