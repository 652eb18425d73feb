// The plain editor interface: what the dispatchers forward to an effect's
// editor. All of it runs on the host's user-interface thread.
//
// Life of an editor:
//   1. Built by the effect at construction; it registers itself with
//      AudioEffect::setEditor, which sets effFlagsHasEditor.
//   2. effEditGetRect may come at any time, also before the first open.
//   3. effEditOpen hands over the host's parent window; effEditIdle, keys,
//      knob mode and the wheel follow while it is open.
//   4. effEditClose; 3 and 4 may repeat.
//   5. Destroyed by the effect at effClose.
#pragma once

#include "AEffectX.h"

class AudioEffect;

// The knob mode for every editor of the module, set by the host with
// effSetEditKnobMode (AEffGUIEditor::setKnobMode stores it) and read by the
// frames' knobs. It lives with the plain editor so that the toolkit can read
// it without linking the editor base that drives the toolkit.
extern VstInt32 knobMode;

class AEffEditor {
 public:
  explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
  virtual ~AEffEditor() {}

  virtual AudioEffect* getEffect() { return effect; }
  // Stores the editor's rectangle (owned by the editor) in *rect; true when
  // there is one. The plain editor has none and stores null.
  virtual bool getRect(ERect** rect);
  // ptr is the host's parent window. True when the editor opened.
  virtual bool open(void* ptr);
  virtual void close();
  virtual bool isOpen() { return systemWindow != nullptr; }
  virtual void idle() {}
  // True when the key was used; false lets the host handle it.
  virtual bool onKeyDown(VstKeyCode& keyCode);
  virtual bool onKeyUp(VstKeyCode& keyCode);
  virtual bool onWheel(float distance);
  virtual bool setKnobMode(VstInt32 val);

 protected:
  AudioEffect* effect;
  void* systemWindow = nullptr;
};
