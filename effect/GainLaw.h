// The gain law of the middle and side parameters: a normalized value in
// [0, 1] maps onto a linear gain from 0.06 (-24.4 dB) through 1 at 0.5 to
// 1 / 0.06 (+24.4 dB), mirrored in decibels: g(1 - x) = 1 / g(x).
//
// Hosts may store any float in a parameter, and the values are kept as sent
// (hosts read them back). The law itself is what keeps them harmless: as
// written, 1.032 would divide by zero and larger values would flip the sign,
// so values are held to [0, 1] first, and a NaN means unity.
#pragma once

#include <cmath>

// The value the law is applied to: x held to [0, 1]; 0.5 (unity) for NaN.
template <typename T>
inline T gainLawInput(T x) {
  if (std::isnan(x)) return T(0.5);
  if (x < T(0)) return T(0);
  if (x > T(1)) return T(1);
  return x;
}

// The law with its constants 1.88 and 0.06 in the precision T.
template <typename T>
inline T normalizedToGain(T value) {
  const T x = gainLawInput(value);
  if (x < T(0.5)) return x * T(1.88) + T(0.06);
  return T(1) / ((T(1) - x) * T(1.88) + T(0.06));
}

// The gain shown to users, in the host's display and the editor's dB
// fields: single-precision constants below 0.5, double precision at and
// above it, rounded to single precision.
inline float displayGain(float value) {
  const float x = gainLawInput(value);
  if (x < 0.5f) return x * 1.88f + 0.06f;
  return static_cast<float>(normalizedToGain<double>(x));
}
