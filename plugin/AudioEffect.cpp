/*
 * Binds a C++ effect object to the plain AEffect record a host drives. The constructor fills the
 * record with entry functions and points its object field back at the effect, and each entry
 * recovers the effect from that field and forwards to a virtual operation. The dispatcher entry
 * catches exceptions, and on effClose it runs the close path and then deletes the effect, which
 * ends the record's life too. The member dispatcher maps the base opcodes onto overridable hooks,
 * checking host buffers for null, and the remaining methods wrap the host callback and the
 * unit-text helpers.
 */
#include "AudioEffect.h"

#include <cstring>

#include "AEffEditor.h"
#include "UnitText.h"

namespace {

// Recovers the effect through the record's object field, which the constructor sets; a null record
// yields null, and every entry below treats that as nothing to do.
AudioEffect* effectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

// No exception reaches the host: a request that fails that way (memory
// that ran out while the editor drew, say) answers 0, nothing handled.
VstIntPtr dispatchWithoutThrowing(AudioEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  try {
    return effect->dispatcher(opcode, index, value, ptr, opt);
  } catch (...) {
    return 0;
  }
}

// The record's entries. A host that passes a null record gets a neutral
// answer instead of a crash.
VstIntPtr VSTCALLBACK dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                     float opt) {
  AudioEffect* effect = effectOf(e);
  if (!effect) return 0;
  // effClose is dispatched before the delete so the effect's own close path (editor first, then
  // close()) runs on a whole object. The answer 1 is given here because the record is a member of
  // the effect and is gone once delete returns.
  if (opcode == effClose) {
    dispatchWithoutThrowing(effect, opcode, index, value, ptr, opt);
    delete effect;
    return 1;
  }
  return dispatchWithoutThrowing(effect, opcode, index, value, ptr, opt);
}

// Forwards the old accumulating call to process(), which writes nothing unless a derived effect
// overrides it.
void VSTCALLBACK processAccumulating(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
  if (AudioEffect* effect = effectOf(e)) effect->process(inputs, outputs, sampleFrames);
}

void VSTCALLBACK setParameterEntry(AEffect* e, VstInt32 index, float value) {
  if (AudioEffect* effect = effectOf(e)) effect->setParameter(index, value);
}

float VSTCALLBACK getParameterEntry(AEffect* e, VstInt32 index) {
  AudioEffect* effect = effectOf(e);
  return effect ? effect->getParameter(index) : 0.0f;
}

void VSTCALLBACK processReplacingEntry(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
  if (AudioEffect* effect = effectOf(e)) effect->processReplacing(inputs, outputs, sampleFrames);
}

void VSTCALLBACK processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, VstInt32 sampleFrames) {
  if (AudioEffect* effect = effectOf(e)) effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : hostCallback(audioMaster), numPrograms(numPrograms), numParams(numParams) {
  // Zeroing first leaves every field not set below at 0, so the |= on flags further down starts
  // from an empty set of bits.
  std::memset(&effectRecord, 0, sizeof(effectRecord));
  effectRecord.magic = kEffectMagic;
  effectRecord.dispatcher = dispatchEffect;
  effectRecord.process = processAccumulating;
  effectRecord.setParameter = setParameterEntry;
  effectRecord.getParameter = getParameterEntry;
  effectRecord.numPrograms = numPrograms;
  effectRecord.numParams = numParams;
  // One input and two outputs stay in force until setNumInputs or setNumOutputs changes them.
  effectRecord.numInputs = 1;
  effectRecord.numOutputs = 2;
  effectRecord.ioRatio = 1.0f;
  // object is how effectOf finds this effect again from the record the host passes back to each
  // entry.
  effectRecord.object = this;
  effectRecord.uniqueID = 0x4E6F4566;  // 'NoEf'
  effectRecord.version = 1;
  effectRecord.processReplacing = processReplacingEntry;
  // Only replacing is announced here; the double entry is installed, but its flag is set only when
  // canDoubleReplacing is called.
  effectRecord.flags |= effFlagsCanReplacing;
  effectRecord.processDoubleReplacing = processDoubleReplacingEntry;
}

// Deletes the editor handed over by setEditor, which the effect owns from then on.
AudioEffect::~AudioEffect() { delete editor; }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      // A host that closes the effect with the editor still open, perhaps
      // from a callback of the editor's own (a control's drag): the editor
      // closes first, while the effect is whole, so that an edit gesture
      // still open ends towards the host before the effect goes.
      if (editor && editor->isOpen()) editor->close();
      close();
      return 0;
    case effSetProgram:
      // Only real program numbers reach setProgram; the value is cut to 32
      // bits first, as the host's int32 program number.
      if (static_cast<VstInt32>(value) >= 0 && static_cast<VstInt32>(value) < numPrograms)
        setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (ptr) setProgramName(static_cast<const char*>(ptr));
      return 0;
    case effGetProgramName:
      if (ptr) getProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetParamLabel:
      if (ptr) getParameterLabel(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamDisplay:
      if (ptr) getParameterDisplay(index, static_cast<char*>(ptr));
      return 0;
    case effGetParamName:
      if (ptr) getParameterName(index, static_cast<char*>(ptr));
      return 0;
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      // Any nonzero value counts as switched on: 0 suspends, while 1 or any other value resumes.
      if (value == 0)
        suspend();
      else
        resume();
      return 0;
    case effEditGetRect:
      // Answers 1 only when there is an editor, the host gave a place for the rectangle pointer,
      // and getRect reports success.
      return editor && ptr && editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
      return editor && editor->open(ptr) ? 1 : 0;
    case effEditClose:
      if (editor) editor->close();
      return 0;
    case effEditIdle:
      if (editor) editor->idle();
      return 0;
    case effIdentify:
      return 0x4E764566;  // 'NvEf'
    case effGetChunk:
      // index != 0 becomes isPreset, and getChunk's return goes back as the answer; a null ptr
      // answers 0 without calling getChunk.
      return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
      // The byte size arrives in value and is cut to 32 bits; ptr is passed as given, null
      // included, so setChunk overrides meet null themselves.
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  if (hostCallback) hostCallback(&effectRecord, audioMasterAutomate, index, 0, nullptr, value);
}

// A host that answers 0, or an effect with no callback at all, is reported as version 1.
VstInt32 AudioEffect::getMasterVersion() {
  VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
  return version != 0 ? version : 1;
}

VstInt32 AudioEffect::getCurrentUniqueId() { return static_cast<VstInt32>(callHost(audioMasterCurrentId)); }

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

bool AudioEffect::isInputConnected(VstInt32 input) { return callHost(audioMasterPinConnected, input, 0) == 0; }

bool AudioEffect::isOutputConnected(VstInt32 output) { return callHost(audioMasterPinConnected, output, 1) == 0; }

void AudioEffect::dbToString(float value, char* text, VstInt32 maxLen) { unitText::dbToString(value, text, maxLen); }

// Passes the stored sampleRate, 44100 until setSampleRate changes it, so the helper can relate a
// sample count to time; msToString below does the same.
void AudioEffect::hzToString(float samples, char* text, VstInt32 maxLen) {
  unitText::hzToString(samples, sampleRate, text, maxLen);
}

void AudioEffect::msToString(float samples, char* text, VstInt32 maxLen) {
  unitText::msToString(samples, sampleRate, text, maxLen);
}

void AudioEffect::floatToString(float value, char* text, VstInt32 maxLen) {
  unitText::floatToString(value, text, maxLen);
}

void AudioEffect::intToString(VstInt32 value, char* text, VstInt32 maxLen) {
  unitText::intToString(value, text, maxLen);
}

// The flag follows the pointer: a null editor clears effFlagsHasEditor, and any other editor sets
// it.
void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, editor != nullptr);
}

// Touches only the given bits. With flags holding effFlagsCanReplacing, setFlag(effFlagsHasEditor,
// true) adds that bit, and a later false clears it while the replacing bit stays set.
void AudioEffect::setFlag(VstInt32 flag, bool state) {
  if (state)
    effectRecord.flags |= flag;
  else
    effectRecord.flags &= ~flag;
}

// Passes the effect's own record with every call, so the host can tell which effect is asking;
// without a callback every query answers 0.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return hostCallback ? hostCallback(&effectRecord, opcode, index, value, ptr, opt) : 0;
}
