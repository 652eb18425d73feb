/*
 * Implements the test effect and the factory that builds it through a host's create call. The
 * entry point is a plain function, so createTestEffect hands its attach callback across through a
 * thread-local pointer, set just before create and cleared right after; testEffectEntry runs it on
 * the new effect before answering the effect's record.
 */
#include "TestEffect.h"

namespace {

// What createTestEffect's entry point builds: the entry point's type has no
// room for a capture.
thread_local const std::function<void(TestEffect*)>* pendingAttach = nullptr;

AEffect* VSTCALLBACK testEffectEntry(audioMasterCallback host) {
  TestEffect* effect = new TestEffect(host);
  if (pendingAttach && *pendingAttach) (*pendingAttach)(effect);
  return effect->getAeffect();
}

}  // namespace

TestEffect::TestEffect(audioMasterCallback host, VstInt32 numParams)
    : AudioEffectX(host, 1, numParams), values(numParams > 0 ? numParams : 0, 0.0f) {}

// Indexes outside values are ignored here and read back as 0.
void TestEffect::setParameter(VstInt32 index, float value) {
  if (index >= 0 && index < static_cast<VstInt32>(values.size())) values[index] = value;
}

float TestEffect::getParameter(VstInt32 index) {
  return index >= 0 && index < static_cast<VstInt32>(values.size()) ? values[index] : 0.0f;
}

TestEffect* createTestEffect(PluginHost& host, const std::function<void(TestEffect*)>& attach) {
  pendingAttach = &attach;
  const bool created = host.create(testEffectEntry);
  pendingAttach = nullptr;
  return created ? static_cast<TestEffect*>(host.effect()->object) : nullptr;
}
