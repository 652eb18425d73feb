// The validator's host for one effect: creates it through the module's entry
// point, answers its callback from any thread, counts what the effect asks
// of the host, and makes every call into the module, through the
// misaligned-stack thunk when the run asks for it (32-bit Windows).
//
// Use from one thread for the dispatcher; process, setParameter and
// getParameter may be called from others at the same time, as hosts do.
#pragma once

#include <atomic>
#include <string>

#include "AEffectX.h"
#include "PluginModule.h"

class ValidatorHost {
 public:
  ValidatorHost() = default;
  ~ValidatorHost() { close(); }
  ValidatorHost(const ValidatorHost&) = delete;
  ValidatorHost& operator=(const ValidatorHost&) = delete;

  // Calls the entry with this host's callback. False when it answers null
  // or a record without the VST magic.
  bool create(PluginEntryProc entry, bool misalignedCalls);
  AEffect* effect() const { return record; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
  void process(float** inputs, float** outputs, VstInt32 frames);
  void process(double** inputs, double** outputs, VstInt32 frames);
  void setParameter(VstInt32 index, float value);
  float getParameter(VstInt32 index);
  // effClose; the record is gone afterwards.
  void close();

  // The usual set-up of a host: open, rate, block size, resume.
  void start(float sampleRate, VstInt32 blockSize);

  // What the effect asked of the host so far.
  std::atomic<long> automations{0};
  std::atomic<long> beginEdits{0};
  std::atomic<long> endEdits{0};
  std::atomic<long> idles{0};
  std::atomic<long> otherCalls{0};
  // The rate and block size the host last announced, for the effect's
  // audioMasterGetSampleRate and audioMasterGetBlockSize.
  std::atomic<VstInt32> announcedBlockSize{1024};
  std::atomic<float> announcedSampleRate{44100.0f};

 private:
  static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                        float opt);
  VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  // The stack offset for the next misaligned call: 4, 8 and 12 in turn.
  int nextOffset();

  AEffect* record = nullptr;
  bool misaligned = false;
  std::atomic<unsigned> calls{0};
};
