// What the validator knows of Tarvel, written here from the effect's
// documented behaviour and not taken from its code: its identity, the gain
// law, the switches that snap at 0.5, and the matrix. A module is compared
// with this only when it names itself Tarvel by Velkano with Tarvel's unique
// id; for any other module the reference checks are skipped. The tests of
// processing and rendering check the effect against the same reference.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace tarvel {

const uint32_t kUniqueId = 0xFF231100u;
const char* const kEffectName = "Tarvel";
const char* const kVendor = "Velkano";
const char* const kProduct = "Tarvel";
const long long kVendorVersion = 1100;
const long long kCategory = 5;
const int kParams = 5;
const int kPrograms = 16;
const char* const kParamNames[kParams] = {"Middle", "Side", "MidEnable", "SideEnable", "Mode"};
// The editor, once the effect has one.
const int kEditorWidth = 752;
const int kEditorHeight = 80;

inline bool isTarvel(uint32_t uniqueId, const std::string& name, const std::string& vendor) {
  return uniqueId == kUniqueId && name == kEffectName && vendor == kVendor;
}

inline bool isSwitch(int index) { return index >= 2 && index <= 4; }

// What a host reads back after setting value: switches snap at 0.5 (0.5
// itself is on), gains keep what was sent.
inline float storedValue(int index, float value) {
  if (isSwitch(index)) return value < 0.5f ? 0.0f : 1.0f;
  return value;
}

// The gain law for a value within 0 to 1: 0.06 to 1/0.06 through 1 at the
// centre, with its constants in the precision T.
template <typename T>
T gain(float value) {
  const T x = value;
  return x < T(0.5) ? x * T(1.88) + T(0.06) : T(1) / ((T(1) - x) * T(1.88) + T(0.06));
}

// Parameter values as the effect holds them (switches already snapped).
struct Setting {
  float middle = 0.5f, side = 0.5f, midEnable = 1.0f, sideEnable = 1.0f, mode = 0.0f;
};

// One frame of the matrix, the products in the order documented, in T.
template <typename T>
void frame(const Setting& s, T in0, T in1, T& out0, T& out1) {
  const T gm = gain<T>(s.middle), gs = gain<T>(s.side);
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

// Whether an output sample matches the reference: within a few units of
// rounding of the sample's precision (the effect may round intermediates
// differently), and outputs that would be subnormal may come out as zero.
template <typename T>
bool close(T actual, T expected) {
  const T epsilon = sizeof(T) == 4 ? T(1.2e-7) : T(2.3e-16);
  const T tiny = sizeof(T) == 4 ? T(1.2e-38) : T(2.3e-308);
  const T difference = std::fabs(actual - expected);
  return difference <= T(4) * epsilon * std::fabs(expected) || difference <= tiny;
}

}  // namespace tarvel

namespace tarvel {

// Compares a processed block with the reference for setting: answers the
// number of samples that differ and the largest difference.
template <typename T>
size_t mismatches(const Setting& s, const T* in0, const T* in1, const T* out0, const T* out1, size_t frames,
                  double& largest) {
  size_t count = 0;
  for (size_t i = 0; i < frames; ++i) {
    T r0, r1;
    frame<T>(s, in0[i], in1[i], r0, r1);
    const double d0 = std::fabs(static_cast<double>(out0[i]) - static_cast<double>(r0));
    const double d1 = std::fabs(static_cast<double>(out1[i]) - static_cast<double>(r1));
    if (!(d0 <= largest)) largest = d0;
    if (!(d1 <= largest)) largest = d1;
    count += !close(out0[i], r0) + !close(out1[i], r1);
  }
  return count;
}

// The effect's current setting as a host reads it back; false when a value
// lies outside what the reference covers (gains outside 0 to 1, switches
// other than 0 and 1).
template <typename Read>
bool readSetting(Read getParameter, Setting& s) {
  s.middle = getParameter(0);
  s.side = getParameter(1);
  s.midEnable = getParameter(2);
  s.sideEnable = getParameter(3);
  s.mode = getParameter(4);
  const auto inUnit = [](float v) { return v >= 0.0f && v <= 1.0f; };
  const auto isSwitchValue = [](float v) { return v == 0.0f || v == 1.0f; };
  return inUnit(s.middle) && inUnit(s.side) && isSwitchValue(s.midEnable) && isSwitchValue(s.sideEnable) &&
         isSwitchValue(s.mode);
}

}  // namespace tarvel
