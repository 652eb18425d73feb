/*
 * Extends the base effect with the VST 2.4 opcodes. The dispatcher unpacks each request's index,
 * value, ptr and opt into the argument order of a typed virtual hook, turns boolean results into 1
 * or 0, and hands anything it does not handle to AudioEffect::dispatcher. Most other methods are
 * one-line host queries built on callHost, so they answer 0 or false when there is no callback.
 * Key messages go to the editor. A group of helpers allocates, copies and frees speaker
 * arrangements on the C heap with malloc and free, so a block made here must be released the same
 * way.
 */
#include "AudioEffectX.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "AEffEditor.h"

namespace {

// The modifier byte of a key message travels in the float argument; it is
// truncated toward zero. Values no int can hold give 0 instead of undefined
// behaviour.
uint8_t modifierFromOpt(float opt) {
  // The negated test also catches NaN, because every comparison with NaN is false, and the open
  // bounds keep the int32 cast defined. For example, 3.7f gives 3, 1e10f gives 0, and 300.0f
  // becomes 300 and then 44 after the byte cast.
  if (!(opt > -2147483648.0f && opt < 2147483648.0f)) return 0;
  return static_cast<uint8_t>(static_cast<int32_t>(opt));
}

// Speakers follow the header; indexing through a plain pointer keeps
// arrangements of more than the declared eight speakers well defined.
VstSpeakerProperties* speakerAt(VstSpeakerArrangement* arrangement, VstInt32 i) {
  // Callers must keep i below the channel count the block was sized for; nothing here checks it.
  return reinterpret_cast<VstSpeakerProperties*>(reinterpret_cast<char*>(arrangement) +
                                                 offsetof(VstSpeakerArrangement, speakers)) +
         i;
}

}  // namespace

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffect(audioMaster, numPrograms, numParams) {}

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  switch (opcode) {
    case effProcessEvents:
      return processEvents(ptr);
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
      return stringToParameter(index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProgramNameIndexed:
      // value carries the category and index the program number, so the two come into the hook in
      // the reverse of the request's order; a null text buffer answers 0 without calling the hook.
      return ptr && getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr)) ? 1 : 0;
    case effGetInputProperties:
      return getInputProperties(index, ptr) ? 1 : 0;
    case effGetOutputProperties:
      return getOutputProperties(index, ptr) ? 1 : 0;
    case effGetPlugCategory:
      return getPlugCategory();
    case effOfflineNotify:
      // value is the number of audio files, and a nonzero index means start.
      return offlineNotify(ptr, static_cast<VstInt32>(value), index != 0) ? 1 : 0;
    case effOfflinePrepare:
      return offlinePrepare(ptr, static_cast<VstInt32>(value)) ? 1 : 0;
    case effOfflineRun:
      return offlineRun(ptr, static_cast<VstInt32>(value)) ? 1 : 0;
    case effProcessVarIo:
      return processVariableIo(ptr) ? 1 : 0;
    case effSetSpeakerArrangement:
      // The input arrangement travels in value as a pointer-sized integer and is cast back; the
      // output arrangement comes in ptr.
      return setSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement*>(value),
                                   static_cast<VstSpeakerArrangement*>(ptr))
                 ? 1
                 : 0;
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      return ptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
      return ptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
      return ptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
      return getVendorVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    case effCanDo:
      // canDo's answer of 1, -1 or 0 goes back unchanged rather than being reduced to true or
      // false; a null text answers 0.
      return ptr ? canDo(static_cast<char*>(ptr)) : 0;
    case effGetTailSize:
      return getTailSize();
    case effGetParameterProperties:
      return getParameterProperties(index, ptr) ? 1 : 0;
    case effGetVstVersion:
      return getVstVersion();
    case effEditKeyDown:
    case effEditKeyUp: {
      if (!editor) return 0;
      // index holds the character, value the virtual key cut to 8 bits, and opt the modifiers;
      // with no editor the message answers 0.
      VstKeyCode keyCode{index, static_cast<uint8_t>(value), modifierFromOpt(opt)};
      const bool used = opcode == effEditKeyDown ? editor->onKeyDown(keyCode) : editor->onKeyUp(keyCode);
      return used ? 1 : 0;
    }
    case effSetEditKnobMode:
      return editor && editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetMidiProgramName:
      return getMidiProgramName(index, ptr);
    case effGetCurrentMidiProgram:
      return getCurrentMidiProgram(index, ptr);
    case effGetMidiProgramCategory:
      return getMidiProgramCategory(index, ptr);
    case effHasMidiProgramsChanged:
      return hasMidiProgramsChanged(index) ? 1 : 0;
    case effGetMidiKeyName:
      return getMidiKeyName(index, ptr) ? 1 : 0;
    case effBeginSetProgram:
      return beginSetProgram() ? 1 : 0;
    case effEndSetProgram:
      return endSetProgram() ? 1 : 0;
    case effGetSpeakerArrangement:
      // Here value and ptr both carry addresses of pointers for getSpeakerArrangement to fill; the
      // default writes null through each one.
      return getSpeakerArrangement(reinterpret_cast<VstSpeakerArrangement**>(value),
                                   static_cast<VstSpeakerArrangement**>(ptr))
                 ? 1
                 : 0;
    case effShellGetNextPlugin:
      return getNextShellPlugin(static_cast<char*>(ptr));
    case effStartProcess:
      return startProcess();
    case effStopProcess:
      return stopProcess();
    case effSetTotalSampleToProcess:
      // The total arrives in value and is cut to 32 bits, and the default hook echoes it back.
      return setTotalSampleToProcess(static_cast<VstInt32>(value));
    case effSetPanLaw:
      return setPanLaw(static_cast<VstInt32>(value), opt) ? 1 : 0;
    case effBeginLoadBank:
      return beginLoadBank(ptr);
    case effBeginLoadProgram:
      return beginLoadProgram(ptr);
    case effSetProcessPrecision:
      return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetNumMidiInputChannels:
      return getNumMidiInputChannels();
    case effGetNumMidiOutputChannels:
      return getNumMidiOutputChannels();
    default:
      // Every other opcode, the base range included, goes to AudioEffect::dispatcher, which
      // answers 0 for anything it does not know either.
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

// Replaces the base's empty resume. A synth, or an effect whose canDo answers 1 to receiving MIDI
// events, asks the host for events each time it resumes. The text sits in a writable array because
// canDo takes char*. A derived resume that overrides this one has to call it to keep the request.
void AudioEffectX::resume() {
  char receiveMidi[] = "receiveVstMidiEvent";
  if ((effectRecord.flags & effFlagsIsSynth) || canDo(receiveMidi) == 1) wantEvents(1);
}

bool AudioEffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

bool AudioEffectX::ioChanged() { return callHost(audioMasterIOChanged) != 0; }

float AudioEffectX::updateSampleRate() {
  // The host answers with an integer, so only whole rates arrive; an answer of 0 or below,
  // including the 0 given when there is no callback, keeps the stored rate.
  const VstIntPtr rate = callHost(audioMasterGetSampleRate);
  if (rate > 0) sampleRate = static_cast<float>(rate);
  return sampleRate;
}

VstInt32 AudioEffectX::updateBlockSize() {
  const VstIntPtr size = callHost(audioMasterGetBlockSize);
  // As with the sample rate, a non-positive answer leaves the stored block size, 1024 at first, in
  // place.
  if (size > 0) blockSize = static_cast<VstInt32>(size);
  return blockSize;
}

VstInt32 AudioEffectX::getInputLatency() { return static_cast<VstInt32>(callHost(audioMasterGetInputLatency)); }

VstInt32 AudioEffectX::getOutputLatency() { return static_cast<VstInt32>(callHost(audioMasterGetOutputLatency)); }

bool AudioEffectX::getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output) {
  if (input) *input = nullptr;
  if (output) *output = nullptr;
  return false;
}

// The filter goes in value; the host's answer is a pointer carried in the integer result, and it
// is null when there is no callback.
void* AudioEffectX::getTimeInfo(VstInt32 filter) {
  return reinterpret_cast<void*>(callHost(audioMasterGetTime, 0, filter));
}

VstInt32 AudioEffectX::getCurrentProcessLevel() {
  return static_cast<VstInt32>(callHost(audioMasterGetCurrentProcessLevel));
}

VstInt32 AudioEffectX::getAutomationState() { return static_cast<VstInt32>(callHost(audioMasterGetAutomationState)); }

bool AudioEffectX::getHostVendorString(char* text) { return callHost(audioMasterGetVendorString, 0, 0, text) != 0; }

bool AudioEffectX::getHostProductString(char* text) { return callHost(audioMasterGetProductString, 0, 0, text) != 0; }

VstInt32 AudioEffectX::getHostVendorVersion() { return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion)); }

VstIntPtr AudioEffectX::hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg, float floatArg) {
  return callHost(audioMasterVendorSpecific, lArg1, lArg2, ptrArg, floatArg);
}

VstInt32 AudioEffectX::canHostDo(char* text) { return callHost(audioMasterCanDo, 0, 0, text) != 0 ? 1 : 0; }

VstInt32 AudioEffectX::getHostLanguage() { return static_cast<VstInt32>(callHost(audioMasterGetLanguage)); }

void* AudioEffectX::getDirectory() { return reinterpret_cast<void*>(callHost(audioMasterGetDirectory)); }

// Decided by the synth flag alone: after isSynth(true) the answer is kPlugCategSynth, and
// otherwise it is kPlugCategUnknown.
VstInt32 AudioEffectX::getPlugCategory() {
  return (effectRecord.flags & effFlagsIsSynth) ? kPlugCategSynth : kPlugCategUnknown;
}

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
  return callHost(audioMasterSizeWindow, width, height) != 0;
}

// A null ptr returns false without calling the host; closeFileSelector below behaves the same way.
bool AudioEffectX::openFileSelector(void* ptr) { return ptr && callHost(audioMasterOpenFileSelector, 0, 0, ptr) != 0; }

bool AudioEffectX::closeFileSelector(void* ptr) {
  return ptr && callHost(audioMasterCloseFileSelector, 0, 0, ptr) != 0;
}

bool AudioEffectX::allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 nbChannels) {
  // Negative counts are refused; 0 channels is accepted and gives a block whose numChannels is 0.
  if (!arrangement || nbChannels < 0) return false;
  // The new block is made before the old one is freed, so that a failed
  // allocation leaves the caller's arrangement as it was.
  const size_t size = speakerArrangementSize(nbChannels);
  auto* fresh = static_cast<VstSpeakerArrangement*>(std::malloc(size));
  if (!fresh) return false;
  // Zeroing gives every speaker an empty name, zero position fields and the arrangement's type
  // field 0 before numChannels is written.
  std::memset(fresh, 0, size);
  fresh->numChannels = nbChannels;
  // free does nothing with a null *arrangement, so an out-pointer that starts as null works as
  // well.
  std::free(*arrangement);
  *arrangement = fresh;
  return true;
}

bool AudioEffectX::deallocateArrangement(VstSpeakerArrangement** arrangement) {
  if (!arrangement) return false;
  // The out-pointer is always cleared, so a second call on the same pointer frees nothing.
  std::free(*arrangement);
  *arrangement = nullptr;
  return true;
}

bool AudioEffectX::copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from) {
  if (!to || !from) return false;
  // Copies at most sizeof(name) - 1 characters and then writes the terminator itself, because
  // strncpy leaves none when the source reaches the limit; a longer name is cut short.
  std::strncpy(to->name, from->name, sizeof(to->name) - 1);
  to->name[sizeof(to->name) - 1] = 0;
  to->type = from->type;
  to->azimuth = from->azimuth;
  to->elevation = from->elevation;
  to->radius = from->radius;
  to->reserved = from->reserved;
  // future is copied as raw bytes, whatever it holds.
  std::memcpy(to->future, from->future, sizeof(to->future));
  return true;
}

bool AudioEffectX::matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from) {
  if (!from || !to) return false;
  // The old block of *to is freed first, then a new one is sized for from's channel count; if that
  // allocation fails, *to is left null and the answer is false.
  if (!deallocateArrangement(to) || !allocateArrangement(to, from->numChannels)) return false;
  (*to)->type = from->type;
  // Copies speaker by speaker through speakerAt, so a from with 10 channels gives a *to with 10
  // filled entries, not only the declared eight.
  for (VstInt32 i = 0; i < from->numChannels; ++i)
    if (!copySpeaker(speakerAt(*to, i), speakerAt(from, i))) return false;
  return true;
}

bool AudioEffectX::offlineRead(void* offline, VstInt32 option, bool readSource) {
  // readSource goes in index as 1 or 0, and option goes in value.
  return callHost(audioMasterOfflineRead, readSource ? 1 : 0, option, offline) != 0;
}

bool AudioEffectX::offlineWrite(void* offline, VstInt32 option) {
  return callHost(audioMasterOfflineWrite, 0, option, offline) != 0;
}

bool AudioEffectX::offlineStart(void* ptr, VstInt32 numAudioFiles, VstInt32 numNewAudioFiles) {
  // The host's index gets the new-file count and value gets the total count, the reverse of this
  // method's parameter order.
  return callHost(audioMasterOfflineStart, numNewAudioFiles, numAudioFiles, ptr) != 0;
}

// The host's answer is reduced to 1 or 0; offlineGetCurrentMetaPass below does the same.
VstInt32 AudioEffectX::offlineGetCurrentPass() { return callHost(audioMasterOfflineGetCurrentPass) != 0 ? 1 : 0; }

VstInt32 AudioEffectX::offlineGetCurrentMetaPass() {
  return callHost(audioMasterOfflineGetCurrentMetaPass) != 0 ? 1 : 0;
}

// filter goes in value; resume calls this with 1.
void AudioEffectX::wantEvents(VstInt32 filter) { callHost(audioMasterWantMidi, 0, filter); }

VstInt32 AudioEffectX::tempoAt(VstInt32 pos) { return static_cast<VstInt32>(callHost(audioMasterTempoAt, 0, pos)); }

VstInt32 AudioEffectX::getNumAutomatableParameters() {
  return static_cast<VstInt32>(callHost(audioMasterGetNumAutomatableParameters));
}

VstInt32 AudioEffectX::getParameterQuantization() {
  return static_cast<VstInt32>(callHost(audioMasterGetParameterQuantization));
}

bool AudioEffectX::needIdle() { return callHost(audioMasterNeedIdle) != 0; }

AEffect* AudioEffectX::getPreviousPlug(VstInt32 input) {
  return reinterpret_cast<AEffect*>(callHost(audioMasterGetPreviousPlug, input));
}

AEffect* AudioEffectX::getNextPlug(VstInt32 output) {
  return reinterpret_cast<AEffect*>(callHost(audioMasterGetNextPlug, output));
}

VstInt32 AudioEffectX::willProcessReplacing() {
  return static_cast<VstInt32>(callHost(audioMasterWillReplaceOrAccumulate));
}

// The rate travels in the float argument, and the host's answer comes back cut to 32 bits.
VstInt32 AudioEffectX::setOutputSamplerate(float samplerate) {
  return static_cast<VstInt32>(callHost(audioMasterSetOutputSampleRate, 0, 0, nullptr, samplerate));
}

VstSpeakerArrangement* AudioEffectX::getInputSpeakerArrangement() {
  return reinterpret_cast<VstSpeakerArrangement*>(callHost(audioMasterGetInputSpeakerArrangement));
}

VstSpeakerArrangement* AudioEffectX::getOutputSpeakerArrangement() {
  return reinterpret_cast<VstSpeakerArrangement*>(callHost(audioMasterGetOutputSpeakerArrangement));
}

void* AudioEffectX::openWindow(void* window) {
  return reinterpret_cast<void*>(callHost(audioMasterOpenWindow, 0, 0, window));
}

bool AudioEffectX::closeWindow(void* window) { return callHost(audioMasterCloseWindow, 0, 0, window) != 0; }

bool AudioEffectX::getChunkFile(void* nativePath) {
  return nativePath && callHost(audioMasterGetChunkFile, 0, 0, nativePath) != 0;
}

bool AudioEffectX::sendVstEventsToHost(void* events) { return callHost(audioMasterProcessEvents, 0, 0, events) == 1; }
