// The module's exported entry point. VST 2.4 hosts look it up as
// "VSTPluginMain"; older ones as "main", which is the same function.
#pragma once

#include "AEffect.h"

// Windows builds export through the module definition file.
#if defined(_WIN32)
#define VST_EXPORT
#else
#define VST_EXPORT __attribute__((visibility("default")))
#endif

// [main thread] Answers a new effect's record, or null when the host does not
// answer audioMasterVersion or the effect could not be built (memory ran
// out, say); nothing is kept then, and nothing throws. Each call builds an
// independent effect, which the host ends with effClose.
extern "C" VST_EXPORT AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);
