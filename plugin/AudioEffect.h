// AudioEffect: the base of every effect. It owns the AEffect record that the
// host receives, turns the base opcodes (0 to 24) into virtual operations
// with safe defaults, and talks back to the host through its callback.
//
// Threads: the dispatcher runs on the host's user-interface thread, the
// process entries on its audio thread, possibly at the same time. The base
// takes no locks; derived effects share only plain parameter values.
//
// Ownership: the host owns the effect through the record until effClose,
// which closes an editor still open, then destroys the effect and, with it,
// its editor.
//
// No exception crosses the record's dispatcher: a request that throws (an
// editor out of memory) answers 0.
#pragma once

#include "AEffectX.h"

class AEffEditor;

class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  virtual ~AudioEffect();

  // Base dispatcher: opcodes 0 to 24; everything else answers 0.
  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  virtual void setSampleRate(float sampleRate) { this->sampleRate = sampleRate; }
  virtual void setBlockSize(VstInt32 blockSize) { this->blockSize = blockSize; }

  // [audio thread] Replace outputs[0..numOutputs) with sampleFrames samples.
  virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) = 0;
  virtual void processDoubleReplacing(double** /*inputs*/, double** /*outputs*/, VstInt32 /*sampleFrames*/) {}

  virtual void setParameter(VstInt32 /*index*/, float /*value*/) {}
  virtual float getParameter(VstInt32 /*index*/) { return 0.0f; }
  // Stores the value first, then tells the host with audioMasterAutomate.
  virtual void setParameterAutomated(VstInt32 index, float value);

  virtual VstInt32 getProgram() { return curProgram; }
  virtual void setProgram(VstInt32 program) { curProgram = program; }
  virtual void setProgramName(const char* /*name*/) {}
  // Text outputs: the host's buffer, with no length passed (VST 2.4 texts
  // are short; callers provide at least 24 bytes for names).
  virtual void getProgramName(char* name) { clearText(name); }
  virtual void getParameterLabel(VstInt32 /*index*/, char* label) { clearText(label); }
  virtual void getParameterDisplay(VstInt32 /*index*/, char* text) { clearText(text); }
  virtual void getParameterName(VstInt32 /*index*/, char* text) { clearText(text); }

  virtual VstInt32 getChunk(void** /*data*/, bool /*isPreset*/ = false) { return 0; }
  virtual VstInt32 setChunk(void* /*data*/, VstInt32 /*byteSize*/, bool /*isPreset*/ = false) { return 0; }

  virtual void setUniqueID(VstInt32 iD) { effectRecord.uniqueID = iD; }
  virtual void setNumInputs(VstInt32 inputs) { effectRecord.numInputs = inputs; }
  virtual void setNumOutputs(VstInt32 outputs) { effectRecord.numOutputs = outputs; }
  virtual void canProcessReplacing(bool state = true) { setFlag(effFlagsCanReplacing, state); }
  virtual void canDoubleReplacing(bool state = true) { setFlag(effFlagsCanDoubleReplacing, state); }
  virtual void programsAreChunks(bool state = true) { setFlag(effFlagsProgramChunks, state); }
  virtual void setInitialDelay(VstInt32 delay) { effectRecord.initialDelay = delay; }

  virtual AEffEditor* getEditor() { return editor; }
  virtual AEffect* getAeffect() { return &effectRecord; }
  virtual float getSampleRate() { return sampleRate; }
  virtual VstInt32 getBlockSize() { return blockSize; }

  // Host queries. Without a host callback they answer as if nothing were
  // connected: version 1, id 0, pins connected.
  virtual VstInt32 getMasterVersion();
  virtual VstInt32 getCurrentUniqueId();
  virtual void masterIdle();

  // Unit-to-text helpers: write at most maxLen characters and always a
  // terminator at text[maxLen], so text must hold maxLen + 1 bytes.
  virtual void dbToString(float value, char* text, VstInt32 maxLen);
  virtual void hzToString(float samples, char* text, VstInt32 maxLen);
  virtual void msToString(float samples, char* text, VstInt32 maxLen);
  virtual void floatToString(float value, char* text, VstInt32 maxLen);
  virtual void intToString(VstInt32 value, char* text, VstInt32 maxLen);

  // The accumulating entry of old hosts; produces nothing by default.
  virtual void process(float** /*inputs*/, float** /*outputs*/, VstInt32 /*sampleFrames*/) {}
  virtual float getVu() { return 0.0f; }
  virtual void hasVu(bool state = true) { setFlag(effFlagsHasVu, state); }
  virtual void hasClip(bool state = true) { setFlag(effFlagsHasClip, state); }
  virtual void canMono(bool state = true) { setFlag(effFlagsCanMono, state); }
  virtual void setRealtimeQualities(VstInt32 qualities) { effectRecord.realQualities = qualities; }
  virtual void setOfflineQualities(VstInt32 qualities) { effectRecord.offQualities = qualities; }
  virtual bool isInputConnected(VstInt32 input);
  virtual bool isOutputConnected(VstInt32 output);

  // Not virtual: stores the editor (owned from now on) and keeps
  // effFlagsHasEditor in step with it.
  void setEditor(AEffEditor* editor);

 protected:
  void setFlag(VstInt32 flag, bool state);
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
  static void clearText(char* text) {
    if (text) text[0] = 0;
  }

  audioMasterCallback hostCallback;
  AEffEditor* editor = nullptr;
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 curProgram = 0;
  AEffect effectRecord;
};

// The one function the effect side supplies: builds the module's effect, or
// answers null. Defined by the effect, called by the entry point.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
