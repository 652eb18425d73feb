/*
 * Wraps one effect record made by a VST 2.4 entry point and acts as the host for its calls. create
 * runs the entry point with the static callback. Each later call either goes straight through the
 * record's function pointers or, when misaligned calls are on (32-bit builds only), through
 * misalignedCall, with the arguments packed as 32-bit words and a stack offset that cycles 4, 8,
 * 12. Calls from the effect arrive at callback, which finds the host through the record's user
 * field, or through a thread-local pointer during creation; answer counts them and replies. start
 * follows a successful create, and close ends the record.
 */
#include "ValidatorHost.h"

#include <cstring>

#include "StackThunk.h"

namespace {

// The host being asked while the entry point runs, before the record exists.
thread_local ValidatorHost* hostBeingCreated = nullptr;

// A pointer or an int32 as one 32-bit argument word (32-bit targets only).
template <typename T>
uint32_t word(T value) {
  static_assert(sizeof(T) <= 4, "one word");
  uint32_t w = 0;
  // memcpy keeps a float's bits instead of converting its value, so 0.5f travels as its bit
  // pattern and not as 0.
  std::memcpy(&w, &value, sizeof(T));
  return w;
}

}  // namespace

bool ValidatorHost::create(PluginEntryProc entry, bool misalignedCalls) {
  // A host holds one record at a time, so any earlier record gets effClose first.
  close();
  if (!entry) return false;
  misaligned = misalignedCalls;
  // This is set before the entry point runs because the effect may call the host from inside it,
  // before the record whose user field would lead here exists.
  hostBeingCreated = this;
  AEffect* made;
  if (misaligned) {
#if INTPTR_MAX == INT32_MAX
    const uint32_t words[] = {word(&ValidatorHost::callback)};
    made = reinterpret_cast<AEffect*>(misalignedCall(reinterpret_cast<const void*>(entry), words, 1, nextOffset()));
#else
    // Misaligned calls exist only in 32-bit builds. Elsewhere, asking for them leaves made null
    // and create returns false.
    made = nullptr;
#endif
  } else {
    made = entry(&ValidatorHost::callback);
  }
  hostBeingCreated = nullptr;
  // Only a record with the VST magic is kept. Anything else is neither stored nor closed.
  if (!made || made->magic != kEffectMagic) return false;
  record = made;
  // From here on, callback finds this host through the record.
  record->user = this;
  return true;
}

// fetch_add counts every call, so calls 0, 1, 2 and 3 get offsets 4, 8, 12 and 4.
int ValidatorHost::nextOffset() { return 4 + 4 * static_cast<int>(calls.fetch_add(1) % 3); }

VstIntPtr ValidatorHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // Only dispatch tolerates a missing record. The process and parameter calls need a successful
  // create first.
  if (!record) return 0;
#if INTPTR_MAX == INT32_MAX
  if (misaligned) {
    const uint32_t words[] = {word(record), word(opcode), word(index), word(value), word(ptr), word(opt)};
    return misalignedCall(reinterpret_cast<const void*>(record->dispatcher), words, 6, nextOffset());
  }
#endif
  return record->dispatcher(record, opcode, index, value, ptr, opt);
}

void ValidatorHost::process(float** inputs, float** outputs, VstInt32 frames) {
#if INTPTR_MAX == INT32_MAX
  if (misaligned) {
    const uint32_t words[] = {word(record), word(inputs), word(outputs), word(frames)};
    misalignedCall(reinterpret_cast<const void*>(record->processReplacing), words, 4, nextOffset());
    return;
  }
#endif
  record->processReplacing(record, inputs, outputs, frames);
}

void ValidatorHost::process(double** inputs, double** outputs, VstInt32 frames) {
#if INTPTR_MAX == INT32_MAX
  if (misaligned) {
    const uint32_t words[] = {word(record), word(inputs), word(outputs), word(frames)};
    misalignedCall(reinterpret_cast<const void*>(record->processDoubleReplacing), words, 4, nextOffset());
    return;
  }
#endif
  record->processDoubleReplacing(record, inputs, outputs, frames);
}

void ValidatorHost::setParameter(VstInt32 index, float value) {
#if INTPTR_MAX == INT32_MAX
  if (misaligned) {
    const uint32_t words[] = {word(record), word(index), word(value)};
    misalignedCall(reinterpret_cast<const void*>(record->setParameter), words, 3, nextOffset());
    return;
  }
#endif
  record->setParameter(record, index, value);
}

float ValidatorHost::getParameter(VstInt32 index) {
#if INTPTR_MAX == INT32_MAX
  if (misaligned) {
    const uint32_t words[] = {word(record), word(index)};
    return misalignedCallFloat(reinterpret_cast<const void*>(record->getParameter), words, 2, nextOffset());
  }
#endif
  return record->getParameter(record, index);
}

void ValidatorHost::close() {
  if (!record) return;
  // effClose goes through dispatch, so it also takes the misaligned path when that is on.
  dispatch(effClose);
  record = nullptr;
}

void ValidatorHost::start(float sampleRate, VstInt32 blockSize) {
  dispatch(effOpen);
  // Each announced value is stored before its dispatch, so an effect that asks back during the
  // call gets the new value.
  announcedSampleRate = sampleRate;
  dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  announcedBlockSize = blockSize;
  dispatch(effSetBlockSize, 0, blockSize);
  dispatch(effMainsChanged, 0, 1);
}

VstIntPtr VSTCALLBACK ValidatorHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                              void* ptr, float opt) {
  ValidatorHost* host = effect && effect->user ? static_cast<ValidatorHost*>(effect->user) : hostBeingCreated;
  // With no host to find, only the version query gets an answer.
  if (!host) return opcode == audioMasterVersion ? 2400 : 0;
  return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr ValidatorHost::answer(VstInt32 opcode, VstInt32 /*index*/, VstIntPtr /*value*/, void* ptr, float /*opt*/) {
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterAutomate:
      ++automations;
      return 0;
    case audioMasterBeginEdit:
      ++beginEdits;
      return 1;
    case audioMasterEndEdit:
      ++endEdits;
      return 1;
    case audioMasterIdle:
      ++idles;
      return 0;
    case audioMasterGetSampleRate:
      // The announced rate is cut to a whole number when it is returned.
      return static_cast<VstIntPtr>(announcedSampleRate.load());
    case audioMasterGetBlockSize:
      return announcedBlockSize.load();
    case audioMasterGetVendorString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "Velkano");
      // This returns 1 only when there was a buffer to write into.
      return ptr ? 1 : 0;
    case audioMasterGetProductString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "plughost validate");
      return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
      return 1100;
    default:
      // Any opcode not listed above is counted and answered with 0.
      ++otherCalls;
      return 0;
  }
}
