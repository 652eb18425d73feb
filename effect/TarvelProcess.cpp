// The matrix itself. Gains and mode are read once per block; no state is kept
// between blocks, nothing is allocated and the host is never called.
#include "GainLaw.h"
#include "Tarvel.h"

void Tarvel::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  const float gm = normalizedToGain(middle);
  const float gs = normalizedToGain(side);
  const bool decoder = mode > 0.5f;
  if (sampleFrames <= 0 || !inputs || !outputs) return;
  const float* in0 = inputs[0];
  const float* in1 = inputs[1];
  float* out0 = outputs[0];
  float* out1 = outputs[1];
  if (decoder) {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
      const float m = in0[i];
      const float s = in1[i];
      const float a = (m * gm) * midEnable;
      const float b = (s * gs) * sideEnable;
      out0[i] = a + b;
      out1[i] = a - b;
    }
  } else {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
      const float l = in0[i];
      const float r = in1[i];
      out0[i] = ((l + r) * 0.5f) * gm * midEnable;
      out1[i] = ((l - r) * 0.5f) * gs * sideEnable;
    }
  }
}

void Tarvel::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  const double gm = normalizedToGain<double>(middle);
  const double gs = normalizedToGain<double>(side);
  const double me = midEnable;
  const double se = sideEnable;
  const bool decoder = mode > 0.5f;
  if (sampleFrames <= 0 || !inputs || !outputs) return;
  const double* in0 = inputs[0];
  const double* in1 = inputs[1];
  double* out0 = outputs[0];
  double* out1 = outputs[1];
  if (decoder) {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
      const double m = in0[i];
      const double s = in1[i];
      const double a = (m * gm) * me;
      const double b = (s * gs) * se;
      out0[i] = a + b;
      out1[i] = a - b;
    }
  } else {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
      const double l = in0[i];
      const double r = in1[i];
      out0[i] = ((l + r) * 0.5) * gm * me;
      out1[i] = ((l - r) * 0.5) * gs * se;
    }
  }
}
