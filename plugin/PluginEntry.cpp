#include "PluginEntry.h"

#include "AudioEffect.h"
#include "ModuleInstance.h"

void* moduleInstance = nullptr;

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster) {
  // A zero version answer means there is no real host behind the callback.
  if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  // No exception reaches the host: an effect that failed that way is none.
  try {
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
  } catch (...) {
    return nullptr;
  }
}
