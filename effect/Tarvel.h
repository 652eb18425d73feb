// Tarvel: a stereo mid/side matrix. As an encoder it turns left/right into
// middle/side, as a decoder middle/side back into left/right, with a gain and
// an on/off switch for each path.
//
// Five automatable parameters and sixteen programs held in memory. Every
// parameter change is written straight into the current program, so the
// current values always equal programs[curProgram].
//
// Threads: parameters are set on the user-interface thread (or whichever
// thread the host uses) and read by processing on the audio thread; they
// meet only in the five 32-bit parameter fields, which both sides access
// with relaxed atomic loads and stores (each value whole, no lock, no
// fence).
#pragma once

#include "AudioEffectX.h"

enum TarvelParameter : VstInt32 { kMiddle = 0, kSide, kMidEnable, kSideEnable, kMode, kNumParams };

const VstInt32 kNumPrograms = 16;

struct TarvelProgram {
  float middle = 0.5f;
  float side = 0.5f;
  float midEnable = 1.0f;
  float sideEnable = 1.0f;
  float mode = 0.0f;  // 0 encoder, 1 decoder
  char name[24] = "Default";
};
static_assert(sizeof(TarvelProgram) == 44, "a program record has no gaps");

class Tarvel : public AudioEffectX {
 public:
  explicit Tarvel(audioMasterCallback audioMaster);
  ~Tarvel() override;

  // [audio thread] Runs the matrix over one block.
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) override;

  // Gains are stored as sent; the switches snap at 0.5. The editor hears of
  // every call, even for an index it does not know.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void setProgram(VstInt32 program) override;
  // Names longer than 23 characters are cut to fit the program's field.
  void setProgramName(const char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;

  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override { return 1100; }
  // Carries the host's mouse wheel ('stCA', 'Whee', distance in opt) to the
  // editor.
  VstIntPtr vendorSpecific(VstInt32 lArg, VstIntPtr lArg2, void* ptrArg, float floatArg) override;
  VstInt32 getPlugCategory() override { return kPlugCategSpacializer; }

  // False when memory ran out while the effect was built (its editor could
  // not be made); such an effect is deleted, not handed to the host.
  bool isComplete() const { return complete; }

 private:
  float* currentValue(VstInt32 index);

  // Inside the object, so that building the effect allocates nothing that
  // could fail on its own and throw through the entry point.
  TarvelProgram programs[kNumPrograms];
  float middle = 0.5f;
  float side = 0.5f;
  float midEnable = 1.0f;
  float sideEnable = 1.0f;
  float mode = 0.0f;
  bool complete = true;
};
