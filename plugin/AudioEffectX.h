// AudioEffectX: the VST 2.4 extension of AudioEffect. Its dispatcher handles
// opcodes 25 to 79 and passes the rest on; its virtual operations give the
// effect's identity, capabilities and host queries safe defaults.
//
// Every host query answers 0 or false, and changes nothing, when the effect
// has no host callback. Threads and ownership are those of AudioEffect.
#pragma once

#include "AudioEffect.h"

class AudioEffectX : public AudioEffect {
 public:
  AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;
  void resume() override;

  virtual bool canParameterBeAutomated(VstInt32 /*index*/) { return true; }
  virtual bool stringToParameter(VstInt32 /*index*/, char* /*text*/) { return false; }
  virtual bool getParameterProperties(VstInt32 /*index*/, void* /*properties*/) { return false; }
  // Edit gestures around a change of the parameter index, for the host.
  virtual bool beginEdit(VstInt32 index);
  virtual bool endEdit(VstInt32 index);
  // Writes the name of program index (any category) into text (24 bytes).
  virtual bool getProgramNameIndexed(VstInt32 /*category*/, VstInt32 /*index*/, char* /*text*/) { return false; }
  virtual bool beginSetProgram() { return false; }
  virtual bool endSetProgram() { return false; }
  virtual VstInt32 beginLoadBank(void* /*bank*/) { return 0; }
  virtual VstInt32 beginLoadProgram(void* /*program*/) { return 0; }

  virtual bool ioChanged();
  virtual float updateSampleRate();
  virtual VstInt32 updateBlockSize();
  virtual VstInt32 getInputLatency();
  virtual VstInt32 getOutputLatency();
  virtual bool getInputProperties(VstInt32 /*index*/, void* /*properties*/) { return false; }
  virtual bool getOutputProperties(VstInt32 /*index*/, void* /*properties*/) { return false; }
  virtual bool setSpeakerArrangement(VstSpeakerArrangement* /*input*/, VstSpeakerArrangement* /*output*/) {
    return false;
  }
  // Sets both out-pointers to null: the effect has no arrangement to show.
  virtual bool getSpeakerArrangement(VstSpeakerArrangement** input, VstSpeakerArrangement** output);
  virtual bool setBypass(bool /*onOff*/) { return false; }
  virtual bool setPanLaw(VstInt32 /*type*/, float /*value*/) { return false; }
  virtual bool setProcessPrecision(VstInt32 /*precision*/) { return false; }
  virtual VstInt32 getNumMidiInputChannels() { return 0; }
  virtual VstInt32 getNumMidiOutputChannels() { return 0; }
  virtual void* getTimeInfo(VstInt32 filter);
  virtual VstInt32 getCurrentProcessLevel();
  virtual VstInt32 getAutomationState();
  virtual VstInt32 processEvents(void* /*events*/) { return 0; }
  virtual VstInt32 startProcess() { return 0; }
  virtual VstInt32 stopProcess() { return 0; }
  virtual bool processVariableIo(void* /*varIo*/) { return false; }
  virtual VstInt32 setTotalSampleToProcess(VstInt32 value) { return value; }
  virtual bool getHostVendorString(char* text);
  virtual bool getHostProductString(char* text);
  virtual VstInt32 getHostVendorVersion();
  virtual VstIntPtr hostVendorSpecific(VstInt32 lArg1, VstIntPtr lArg2, void* ptrArg, float floatArg);
  virtual VstInt32 canHostDo(char* text);
  virtual VstInt32 getHostLanguage();
  virtual void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
  virtual void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }
  virtual VstInt32 getTailSize() { return 0; }
  virtual void* getDirectory();

  // Identity: the texts are at most 64 bytes with their terminator.
  virtual bool getEffectName(char* /*name*/) { return false; }
  virtual bool getVendorString(char* /*text*/) { return false; }
  virtual bool getProductString(char* /*text*/) { return false; }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstIntPtr vendorSpecific(VstInt32 /*lArg*/, VstIntPtr /*lArg2*/, void* /*ptrArg*/, float /*floatArg*/) {
    return 0;
  }
  // 1 yes, -1 no, 0 don't know.
  virtual VstInt32 canDo(char* /*text*/) { return 0; }
  virtual VstInt32 getVstVersion() { return 2400; }
  virtual VstInt32 getPlugCategory();
  virtual VstInt32 getMidiProgramName(VstInt32 /*channel*/, void* /*midiProgramName*/) { return 0; }
  virtual VstInt32 getCurrentMidiProgram(VstInt32 /*channel*/, void* /*currentProgram*/) { return -1; }
  virtual VstInt32 getMidiProgramCategory(VstInt32 /*channel*/, void* /*category*/) { return 0; }
  virtual bool hasMidiProgramsChanged(VstInt32 /*channel*/) { return false; }
  virtual bool getMidiKeyName(VstInt32 /*channel*/, void* /*keyName*/) { return false; }
  virtual bool updateDisplay();
  // Asks the host to resize its editor window; true when it did.
  virtual bool sizeWindow(VstInt32 width, VstInt32 height);
  virtual bool openFileSelector(void* ptr);
  virtual bool closeFileSelector(void* ptr);
  virtual VstInt32 getNextShellPlugin(char* /*name*/) { return 0; }

  // Speaker-arrangement helpers. An arrangement made here is freed with
  // deallocateArrangement.
  virtual bool allocateArrangement(VstSpeakerArrangement** arrangement, VstInt32 nbChannels);
  virtual bool deallocateArrangement(VstSpeakerArrangement** arrangement);
  virtual bool copySpeaker(VstSpeakerProperties* to, VstSpeakerProperties* from);
  virtual bool matchArrangement(VstSpeakerArrangement** to, VstSpeakerArrangement* from);

  virtual bool offlineRead(void* offline, VstInt32 option, bool readSource = true);
  virtual bool offlineWrite(void* offline, VstInt32 option);
  virtual bool offlineStart(void* ptr, VstInt32 numAudioFiles, VstInt32 numNewAudioFiles);
  virtual VstInt32 offlineGetCurrentPass();
  virtual VstInt32 offlineGetCurrentMetaPass();
  virtual bool offlineNotify(void* /*ptr*/, VstInt32 /*numAudioFiles*/, bool /*start*/) { return false; }
  virtual bool offlinePrepare(void* /*offline*/, VstInt32 /*count*/) { return false; }
  virtual bool offlineRun(void* /*offline*/, VstInt32 /*count*/) { return false; }

  // Kept for the layout of the operation table; nothing reaches them.
  virtual VstInt32 reservedQuery1() { return 0; }
  virtual VstInt32 reservedQuery2() { return 0; }

  virtual void wantEvents(VstInt32 filter = 1);
  virtual VstInt32 tempoAt(VstInt32 pos);
  virtual VstInt32 getNumAutomatableParameters();
  virtual VstInt32 getParameterQuantization();

  virtual VstInt32 reservedQuery3() { return 1; }
  virtual bool reservedQuery4(VstInt32 /*arg*/) { return false; }

  virtual bool needIdle();
  virtual AEffect* getPreviousPlug(VstInt32 input);
  virtual AEffect* getNextPlug(VstInt32 output);

  virtual void reservedNotify1(VstInt32 /*arg1*/, VstInt32 /*arg2*/) {}
  virtual void reservedNotify2(VstInt32 /*arg1*/, VstInt32 /*arg2*/) {}

  virtual VstInt32 willProcessReplacing();
  virtual void wantAsyncOperation(bool state = true) { setFlag(effFlagsExtIsAsync, state); }
  virtual void hasExternalBuffer(bool state = true) { setFlag(effFlagsExtHasBuffer, state); }

  virtual VstInt32 reservedQuery5() { return 0; }
  virtual void* reservedQuery6() { return nullptr; }

  virtual VstInt32 setOutputSamplerate(float samplerate);
  virtual VstSpeakerArrangement* getInputSpeakerArrangement();
  virtual VstSpeakerArrangement* getOutputSpeakerArrangement();
  virtual void* openWindow(void* window);
  virtual bool closeWindow(void* window);
  virtual void setBlockSizeAndSampleRate(VstInt32 blockSize, float sampleRate) {
    this->blockSize = blockSize;
    this->sampleRate = sampleRate;
  }

  virtual bool reservedQuery7() { return false; }
  virtual void* reservedQuery8() { return nullptr; }
  virtual bool reservedQuery9() { return false; }
  virtual VstInt32 reservedQuery10() { return 0; }
  virtual bool reservedQuery11() { return false; }

  virtual bool getChunkFile(void* nativePath);

  // Not virtual: true only when the host answers exactly 1.
  bool sendVstEventsToHost(void* events);
};
