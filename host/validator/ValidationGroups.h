// The groups of checks of plughost validate. Each runs in a process of its
// own (see Validation.h) and reports one line per check.
#pragma once

#include <cstdint>
#include <string>

#include "AEffectX.h"
#include "Validation.h"

// What the module says of itself, read once per group from a fresh effect.
struct ModuleIdentity {
  std::string name, vendor, product;
  uint32_t uniqueId = 0;
  long long vendorVersion = 0;
  int numInputs = 0, numOutputs = 0, numParams = 0, numPrograms = 0, flags = 0;
  bool hasEditor = false;
  bool canDouble = false;
  // The module is Tarvel: the reference checks apply.
  bool tarvel = false;
};

// False when the entry point gives no effect.
bool readIdentity(ValidationRun& run, ModuleIdentity& identity);

void instanceChecks(ValidationRun& run, const ModuleIdentity& identity);
void dispatcherChecks(ValidationRun& run, const ModuleIdentity& identity);
void processingChecks(ValidationRun& run, const ModuleIdentity& identity);
void parameterChecks(ValidationRun& run, const ModuleIdentity& identity);
void editorChecks(ValidationRun& run, const ModuleIdentity& identity);

struct ValidationGroup {
  const char* name;
  void (*run)(ValidationRun& run, const ModuleIdentity& identity);
  // The time one group may take at level 5 before it counts as hung; it
  // scales with the level as the counts do.
  double secondsAtLevel5;
};

const ValidationGroup kValidationGroups[] = {
    {"instances", instanceChecks, 240},   {"dispatcher", dispatcherChecks, 240}, {"processing", processingChecks, 300},
    {"parameters", parameterChecks, 300}, {"editor", editorChecks, 300},
};

class ValidatorHost;

// A text the effect wrote for the host, asked into a buffer of room bytes
// with more memory behind it, so that a longer write shows how far it went
// instead of corrupting the validator.
struct TextAnswer {
  std::string text;         // up to the terminator (or the first room bytes)
  size_t written = 0;       // bytes the effect changed, counted from the start
  bool terminated = false;  // a terminator within room
  VstIntPtr result = 0;
};

TextAnswer askText(ValidatorHost& host, VstInt32 opcode, VstInt32 index, size_t room, VstIntPtr value = 0);

// Processes a few blocks of audio-like input at 48 kHz, float and double:
// answers what was wrong ("" when nothing): output that is not finite, a
// write outside the block, or (for Tarvel, with parameters inside their
// range) a result that differs from the reference.
std::string probeProcessing(ValidatorHost& host, const ModuleIdentity& identity, Random& random);

// Host buffer sizes for the texts an effect writes: the sizes that VST 2.4
// hosts allocate for them (the effect's own texts need at most 24 bytes).
const size_t kParameterTextRoom = 24;
const size_t kProgramNameRoom = 24;
const size_t kEffectNameRoom = 32;
const size_t kVendorTextRoom = 64;
// The published limit for parameter names, labels and displays: 8
// characters. Longer texts are noted, not failed: hosts give more room.
const size_t kPublishedParameterChars = 8;

// Sample rates and block sizes a host may set.
const float kSampleRates[] = {8000, 11025, 16000, 22050, 44100, 48000, 88200, 96000, 176400, 192000, 384000};
const int kBlockSizes[] = {1, 2, 3, 17, 64, 512, 4096, 8192};
