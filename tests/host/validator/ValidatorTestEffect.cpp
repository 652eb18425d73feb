/*
 * A stereo gain effect with one level parameter, stored per program, that scales both channels by
 * twice its value, so 0.5 passes the input unchanged. The constructor sets up two programs
 * ("Unity" at 0.5, "Quiet" at 0.25), declares float and double processing, and calls
 * createTestEditor, which links in whichever editor the build chose. Both process entries share
 * one templated loop that reads the current program's level once per block. createEffectInstance
 * is the module's factory; with std::nothrow it yields null instead of throwing when allocation
 * fails.
 */
#include "ValidatorTestEffect.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// levels and names are sized by this count, and setProgram and getProgramNameIndexed accept only
// indices 0 to kPrograms - 1.
const VstInt32 kPrograms = 2;

class ValidatorTestEffect : public AudioEffectX {
 public:
  explicit ValidatorTestEffect(audioMasterCallback master) : AudioEffectX(master, kPrograms, 1) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(0x56547374);  // 'VTst'
    canProcessReplacing(true);
    canDoubleReplacing(true);
    std::strcpy(names[0], "Unity");
    std::strcpy(names[1], "Quiet");
    levels[1] = 0.25f;
    // The returned pointer is not kept; any editor the build makes registers itself with the
    // effect, and the no-editor build returns null.
    createTestEditor(this);
  }

  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override { run(inputs, outputs, frames); }
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override {
    run(inputs, outputs, frames);
  }

  // Values outside 0 to 1 are held to it, and NaN means the centre.
  void setParameter(VstInt32 index, float value) override {
    if (index != 0) return;
    // Each comparison with NaN is false, so NaN falls through to the last branch: for example 1.7
    // gives 1.0, -0.2 gives 0.0 and NaN gives 0.5.
    levels[curProgram] = value >= 0.0f && value <= 1.0f ? value : value > 1.0f ? 1.0f : value < 0.0f ? 0.0f : 0.5f;
  }
  float getParameter(VstInt32 index) override { return index == 0 ? levels[curProgram] : 0.0f; }
  void setProgram(VstInt32 program) override {
    if (program >= 0 && program < kPrograms) curProgram = program;
  }
  void setProgramName(const char* name) override {
    // At most 23 characters are copied, and strncpy leaves no terminator when the source is that
    // long, so the next line always writes one.
    std::strncpy(names[curProgram], name, sizeof(names[0]) - 1);
    names[curProgram][sizeof(names[0]) - 1] = 0;
  }
  void getProgramName(char* name) override { std::strcpy(name, names[curProgram]); }
  bool getProgramNameIndexed(VstInt32, VstInt32 index, char* text) override {
    if (index < 0 || index >= kPrograms) return false;
    std::strcpy(text, names[index]);
    return true;
  }
  void getParameterName(VstInt32 index, char* text) override {
    if (index == 0) std::strcpy(text, "Level");
  }
  void getParameterLabel(VstInt32 index, char* text) override {
    if (index != 0) return;
#if TEST_FAULT == TEST_FAULT_LONG_TEXT
    // The fault: a label far longer than the host's buffer.
    std::strcpy(text, "times the input, as a linear factor");
#else
    std::strcpy(text, "x");
#endif
  }
  void getParameterDisplay(VstInt32 index, char* text) override {
    // The display shows the gain, not the stored level: 0.5 shows "1.00". The size 9 bounds the
    // text to 8 characters plus the terminator.
    if (index == 0) std::snprintf(text, 9, "%.2f", 2.0f * levels[curProgram]);
  }
  bool getEffectName(char* name) override {
    std::strcpy(name, "Validator Test");
    return true;
  }
  bool getVendorString(char* text) override {
    std::strcpy(text, "Velkano");
    return true;
  }
  bool getProductString(char* text) override {
    std::strcpy(text, "Validator Test");
    return true;
  }
  VstInt32 getVendorVersion() override { return 1000; }

 private:
  template <typename T>
  void run(T** inputs, T** outputs, VstInt32 frames) {
#if TEST_FAULT == TEST_FAULT_BIG_BLOCK
    // The fault: code that sized its scratch memory from effSetBlockSize
    // and trusts it.
    if (frames > blockSize) {
      volatile T* nowhere = nullptr;
      *nowhere = T(frames);
    }
#endif
    // The gain is computed once per block from the current program, so level 0.25 gives 0.5 for
    // every frame.
    const T gain = T(2) * static_cast<T>(levels[curProgram]);
    for (VstInt32 i = 0; i < frames; ++i) {
      // Both inputs are read before either output is written, so the result stays right when the
      // host passes the same buffers as inputs and outputs.
      const T left = inputs[0][i], right = inputs[1][i];
      outputs[0][i] = left * gain;
      outputs[1][i] = right * gain;
    }
  }

  // Both programs start at 0.5, unity gain; the constructor then lowers program 1 to 0.25.
  float levels[kPrograms] = {0.5f, 0.5f};
  char names[kPrograms][24] = {};
};

}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback master) { return new (std::nothrow) ValidatorTestEffect(master); }
