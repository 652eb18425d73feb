/*
 * Builds the effect instance and answers the host's parameter, program and name calls. Every
 * parameter change goes through setParameter, which snaps the switches, stores the value in both
 * the live field and the current program with relaxed atomic stores, then tells the editor.
 * setProgram replays a stored program through that same path, so a program change snaps and
 * notifies exactly like a host change. Gains are shown through formatGainText; switches show as
 * off/on and the mode as Encoder/Decoder.
 */
#include "Tarvel.h"

#include <cstring>
#include <new>

#include "AEffGUIEditor.h"
#include "GainText.h"
#include "SharedValue.h"
#include "TarvelEditorFactory.h"

namespace {

// Indexed by TarvelParameter, so the order must follow the enum; getParameterName reads it by
// index.
const char* const kParameterNames[kNumParams] = {"Middle", "Side", "MidEnable", "SideEnable", "Mode"};

bool isSwitch(VstInt32 index) { return index == kMidEnable || index == kSideEnable || index == kMode; }

// Switches are either off or on; 0.5 itself counts as on.
float snapSwitch(float value) { return value < 0.5f ? 0.0f : 1.0f; }

// size must be at least 1. strncpy leaves no terminator when from has size - 1 or more characters,
// so the last byte is always set: with size 24, at most 23 characters are kept.
void copyText(char* to, const char* from, size_t size) {
  std::strncpy(to, from, size - 1);
  to[size - 1] = 0;
}

}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
  // With nothrow new, a failed allocation yields null, which is returned to the host unchanged.
  Tarvel* effect = new (std::nothrow) Tarvel(audioMaster);
  // Out of memory while its editor was built: no effect, rather than one
  // that lacks the editor the host will ask for.
  if (effect && !effect->isComplete()) {
    delete effect;
    return nullptr;
  }
  return effect;
}

Tarvel::Tarvel(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, kNumPrograms, kNumParams) {
  // Copies program 0's defaults into the live fields through setParameter, so they start equal to
  // programs[0].
  setProgram(0);
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(static_cast<VstInt32>(0xFF231100u));
  canProcessReplacing(true);
  canDoubleReplacing(true);
  // The editor registers itself through setEditor; without a user interface
  // in this build there is none, and the effect runs without it.
  complete = createTarvelEditor(this);
}

Tarvel::~Tarvel() {}

// Null for any index outside 0 to 4; setParameter and getParameter rely on this to ignore unknown
// indices.
float* Tarvel::currentValue(VstInt32 index) {
  switch (index) {
    case kMiddle:
      return &middle;
    case kSide:
      return &side;
    case kMidEnable:
      return &midEnable;
    case kSideEnable:
      return &sideEnable;
    case kMode:
      return &mode;
    default:
      return nullptr;
  }
}

void Tarvel::setParameter(VstInt32 index, float value) {
  if (isSwitch(index)) value = snapSwitch(value);
  if (float* current = currentValue(index)) {
    storeShared(*current, value);
    TarvelProgram& program = programs[curProgram];
    // index is 0 to 4 here, because currentValue returned non-null for it.
    float* stored[kNumParams] = {&program.middle, &program.side, &program.midEnable, &program.sideEnable,
                                 &program.mode};
    storeShared(*stored[index], value);
  }
  // The editor gets the snapped value, and it is called for unknown indices too.
  if (editor) static_cast<AEffGUIEditor*>(editor)->setParameter(index, value);
}

float Tarvel::getParameter(VstInt32 index) {
  const float* current = currentValue(index);
  // Unknown indices read as 0.
  return current ? loadShared(*current) : 0.0f;
}

void Tarvel::setProgram(VstInt32 program) {
  // An out-of-range program leaves curProgram and the values as they were.
  if (program < 0 || program >= kNumPrograms) return;
  curProgram = program;
  // Copies first: each setParameter writes back into this very program.
  const TarvelProgram& values = programs[program];
  const float middle = loadShared(values.middle), side = loadShared(values.side),
              midEnable = loadShared(values.midEnable), sideEnable = loadShared(values.sideEnable),
              mode = loadShared(values.mode);
  setParameter(kMiddle, middle);
  setParameter(kSide, side);
  setParameter(kMidEnable, midEnable);
  setParameter(kSideEnable, sideEnable);
  setParameter(kMode, mode);
}

void Tarvel::setProgramName(const char* name) {
  if (name) copyText(programs[curProgram].name, name, sizeof(programs[curProgram].name));
}

void Tarvel::getProgramName(char* name) {
  if (name) std::strcpy(name, programs[curProgram].name);
}

bool Tarvel::getProgramNameIndexed(VstInt32 /*category*/, VstInt32 index, char* text) {
  if (!text || index < 0 || index >= kNumPrograms) return false;
  std::strcpy(text, programs[index].name);
  return true;
}

void Tarvel::getParameterName(VstInt32 index, char* text) {
  if (text && index >= 0 && index < kNumParams) std::strcpy(text, kParameterNames[index]);
}

void Tarvel::getParameterLabel(VstInt32 index, char* label) {
  if (!label || index < 0 || index >= kNumParams) return;
  std::strcpy(label, index == kMiddle || index == kSide ? "dB" : "");
}

void Tarvel::getParameterDisplay(VstInt32 index, char* text) {
  if (!text) return;
  switch (index) {
    case kMiddle:
    case kSide: {
      // 24 is the display buffer size assumed here; formatGainText needs at least 9 bytes.
      formatGainText(getParameter(index), text, 24);
      break;
    }
    case kMidEnable:
    case kSideEnable:
      // Switch values only ever arrive through snapSwitch, which stores exactly 0 or 1, so an
      // exact compare with 0 holds.
      std::strcpy(text, getParameter(index) == 0.0f ? "off" : "on");
      break;
    case kMode:
      std::strcpy(text, getParameter(kMode) == 0.0f ? "Encoder" : "Decoder");
      break;
    default:
      break;
  }
}

bool Tarvel::getEffectName(char* name) {
  std::strcpy(name, "Tarvel");
  return true;
}

bool Tarvel::getVendorString(char* text) {
  std::strcpy(text, "Velkano");
  return true;
}

bool Tarvel::getProductString(char* text) {
  std::strcpy(text, "Tarvel");
  return true;
}

VstIntPtr Tarvel::vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* /*ptrArg*/, float floatArg) {
  const VstInt32 kWheelIndex = 0x73744341;   // 'stCA'
  const VstIntPtr kWheelValue = 0x57686565;  // 'Whee'
  // The editor gets the wheel distance from floatArg; the result is 1 only when the editor reports
  // the wheel as handled.
  if (editor && lArg == kWheelIndex && lArg2 == kWheelValue) return editor->onWheel(floatArg) ? 1 : 0;
  return 0;
}
