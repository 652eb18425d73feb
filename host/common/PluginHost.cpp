/*
 * Hosts one effect. create calls the entry point with the static callback, then stores this host
 * in the record's user field, through which later callbacks reach answer. answer logs each call
 * under a lock, then takes its reply from onCall, versionAnswer, the answers map or fixed
 * defaults, in that order.
 */
#include "PluginHost.h"

#include <cstring>

namespace {

// The host being asked while the entry point runs: the record does not
// exist yet, so the callback cannot find its host through it.
thread_local PluginHost* hostBeingCreated = nullptr;

}  // namespace

PluginHost::~PluginHost() { close(); }

bool PluginHost::create(PluginEntryProc entry) {
  if (!entry) {
    message = "no entry point";
    return false;
  }
  // The entry point may call back before it returns the record; hostBeingCreated sends those calls
  // to this host on this thread and is cleared right after.
  hostBeingCreated = this;
  record = entry(&PluginHost::callback);
  hostBeingCreated = nullptr;
  if (!record) {
    message = "the plug-in's entry point answered no effect";
    return false;
  }
  if (record->magic != kEffectMagic) {
    message = "the plug-in's entry point answered a record without the VST magic";
    record = nullptr;
    return false;
  }
  record->user = this;
  return true;
}

VstIntPtr PluginHost::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return record ? record->dispatcher(record, opcode, index, value, ptr, opt) : 0;
}

std::string PluginHost::text(VstInt32 opcode, VstInt32 index, VstIntPtr value) {
  // Far more than any VST 2.4 text needs, so that an overlong answer shows
  // up as text rather than as a broken stack.
  char buffer[512];
  // Zeroed first so an answer that writes nothing reads as an empty string; the last byte is
  // forced to 0 so an unterminated answer still ends inside the buffer.
  std::memset(buffer, 0, sizeof(buffer));
  dispatch(opcode, index, value, buffer);
  buffer[sizeof(buffer) - 1] = 0;
  return buffer;
}

float PluginHost::getParameter(VstInt32 index) { return record ? record->getParameter(record, index) : 0.0f; }

void PluginHost::setParameter(VstInt32 index, float value) {
  if (record) record->setParameter(record, index, value);
}

VstIntPtr PluginHost::close() {
  if (!record) return 0;
  const VstIntPtr result = record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
  // Cleared after effClose so later calls on this host do nothing and the destructor does not
  // close the effect again.
  record = nullptr;
  return result;
}

std::vector<PluginHost::Call> PluginHost::calls() const {
  std::lock_guard<std::mutex> lock(callsLock);
  return recorded;
}

void PluginHost::clearCalls() {
  std::lock_guard<std::mutex> lock(callsLock);
  recorded.clear();
}

VstIntPtr VSTCALLBACK PluginHost::callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                           float opt) {
  PluginHost* host = effect && effect->user ? static_cast<PluginHost*>(effect->user) : hostBeingCreated;
  // A callback with no host to reach still gets 2400 for audioMasterVersion and 0 for everything
  // else.
  if (!host) return opcode == audioMasterVersion ? 2400 : 0;
  return host->answer(opcode, index, value, ptr, opt);
}

VstIntPtr PluginHost::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  Call call{opcode, index, value, opt, 0.0f};
  // On a new host record is still null while the entry point runs, so parameterNow stays 0 for
  // calls made then.
  if (opcode == audioMasterAutomate && record) call.parameterNow = record->getParameter(record, index);
  {
    std::lock_guard<std::mutex> lock(callsLock);
    recorded.push_back(call);
  }
  if (onCall) {
    const VstIntPtr result = onCall(call, ptr);
    // A zero from onCall falls through to the usual answers, so onCall cannot make an opcode
    // answer 0.
    if (result != 0) return result;
  }
  if (opcode == audioMasterVersion) return versionAnswer;
  const auto it = answers.find(opcode);
  if (it != answers.end()) return it->second;
  switch (opcode) {
    case audioMasterGetVendorString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "Velkano");
      return ptr ? 1 : 0;
    case audioMasterGetProductString:
      if (ptr) std::strcpy(static_cast<char*>(ptr), "plughost");
      return ptr ? 1 : 0;
    case audioMasterGetVendorVersion:
      return 1100;
    default:
      return 0;
  }
}
