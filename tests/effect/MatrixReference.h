// The mid/side matrix as documented, computed independently of the effect's
// code: the gain law for values within 0 to 1 and the products in the order
// written, in the precision T. Used to check processing and rendering.
#pragma once

// Parameter values as a host stores them.
struct MatrixSetting {
  float middle, side, midEnable, sideEnable, mode;
};

template <typename T>
T documentedGain(float x) {
  const T v = x;
  return v < T(0.5) ? v * T(1.88) + T(0.06) : T(1) / ((T(1) - v) * T(1.88) + T(0.06));
}

template <typename T>
void referenceFrame(const MatrixSetting& s, T in0, T in1, T& out0, T& out1) {
  const T gm = documentedGain<T>(s.middle), gs = documentedGain<T>(s.side);
  const T me = s.midEnable, se = s.sideEnable;
  if (s.mode > 0.5f) {
    const T a = (in0 * gm) * me, b = (in1 * gs) * se;
    out0 = a + b;
    out1 = a - b;
  } else {
    out0 = ((in0 + in1) * T(0.5)) * gm * me;
    out1 = ((in0 - in1) * T(0.5)) * gs * se;
  }
}
