// The host side of one effect: answers the effect's callback, records what
// the effect asked, and wraps the record's entries.
//
// Use: load a PluginModule, then PluginHost::create with its entry point. The
// effect lives until close() or the host's destruction (effClose).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AEffectX.h"
#include "PluginModule.h"

class PluginHost {
 public:
  // One callback from the effect, as received.
  struct Call {
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
    // The parameter value at the time of the call, for audioMasterAutomate.
    float parameterNow;
  };

  PluginHost() = default;
  ~PluginHost();
  PluginHost(const PluginHost&) = delete;
  PluginHost& operator=(const PluginHost&) = delete;

  // Calls the entry with this host's callback. False, with a message in
  // error(), when the entry answers null.
  bool create(PluginEntryProc entry);
  AEffect* effect() const { return record; }
  const std::string& error() const { return message; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f);
  // Text queries into a generous buffer.
  std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0);
  float getParameter(VstInt32 index);
  void setParameter(VstInt32 index, float value);
  // effClose; the record is gone afterwards. Answers what effClose answered.
  VstIntPtr close();

  // What the host answers. audioMasterVersion answers versionAnswer;
  // opcodes in answers get their value; everything else 0, unless onCall
  // is set and answers first.
  VstIntPtr versionAnswer = 2400;
  std::map<VstInt32, VstIntPtr> answers;
  std::function<VstIntPtr(const Call&, void* ptr)> onCall;

  std::vector<Call> calls() const;
  void clearCalls();

  static VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                        float opt);

 private:
  VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

  AEffect* record = nullptr;
  std::string message;
  mutable std::mutex callsLock;
  std::vector<Call> recorded;
};
