#include "UnitText.h"

#include <cmath>
#include <cstring>

namespace unitText {
namespace {

// Copies at most maxLen characters of s, pads with zeros and always ends
// with a terminator at text[maxLen]: maxLen + 1 bytes, never more.
void put(const char* s, char* text, int32_t maxLen) {
  if (!text || maxLen < 0) return;
  std::strncpy(text, s, static_cast<size_t>(maxLen));
  text[maxLen] = 0;
}

}  // namespace

void floatToString(float value, char* text, int32_t maxLen) {
  constexpr int kWidth = 8;
  if (std::isnan(value)) {
    // Without this the digit loop below would never end.
    put("NaN", text, maxLen);
    return;
  }
  const bool negative = value < 0;
  // Compared in double: 99999999 has no float of its own and would round up
  // to the very value it is meant to exclude.
  if ((negative && -static_cast<double>(value) > 9999999.0) || (!negative && value > 99999999.0)) {
    put("Huge!", text, maxLen);
    return;
  }
  const double magnitude = negative ? -static_cast<double>(value) : static_cast<double>(value);
  double integer = std::floor(magnitude);

  // Integer digits, least significant first.
  char intDigits[16];
  int numInt = 0;
  do {
    intDigits[numInt++] = static_cast<char>('0' + static_cast<int>(std::fmod(integer, 10.0)));
    integer = std::floor(integer / 10.0);
  } while (integer >= 1.0 && numInt < 15);

  char out[32];
  int n = 0;
  if (negative) out[n++] = '-';
  for (int i = numInt - 1; i >= 0; --i) out[n++] = intDigits[i];
  const int used = (negative ? 1 : 0) + 1 + numInt;
  if (used > kWidth) {
    // Too many integer digits for a point and a fraction in eight
    // characters: show the whole number without a point rather than drop
    // its leading digits.
    out[n] = 0;
    put(out, text, maxLen);
    return;
  }
  out[n++] = '.';
  const int numFraction = kWidth - used;
  if (numFraction > 0) {
    double fraction = (magnitude - std::floor(magnitude)) * std::pow(10.0, numFraction);
    for (int i = numFraction - 1; i >= 0; --i) {
      out[n + i] = static_cast<char>('0' + static_cast<int>(std::fmod(fraction, 10.0)));
      fraction /= 10.0;
    }
    n += numFraction;
  }
  out[n] = 0;
  put(out, text, maxLen);
}

void intToString(int32_t value, char* text, int32_t maxLen) {
  if (value > 99999999) {
    put("Huge!", text, maxLen);
    return;
  }
  char out[16];
  int n = 0;
  // 64 bits: negating the smallest int32 must not overflow.
  int64_t rest = value;
  if (rest < 0) {
    out[n++] = '-';
    rest = -rest;
  }
  bool leading = true;
  for (int64_t power = 1000000000; power >= 1; power /= 10) {
    const int digit = static_cast<int>(rest / power);
    rest %= power;
    if (digit == 0 && leading && power > 1) continue;
    leading = false;
    out[n++] = static_cast<char>('0' + digit);
  }
  out[n] = 0;
  put(out, text, maxLen);
}

void dbToString(float value, char* text, int32_t maxLen) {
  if (value <= 0) {
    put("-oo", text, maxLen);
    return;
  }
  floatToString(static_cast<float>(20.0 * std::log10(value)), text, maxLen);
}

void hzToString(float samples, float sampleRate, char* text, int32_t maxLen) {
  floatToString(samples == 0 ? 0.0f : sampleRate / samples, text, maxLen);
}

void msToString(float samples, float sampleRate, char* text, int32_t maxLen) {
  floatToString(samples * 1000.0f / sampleRate, text, maxLen);
}

}  // namespace unitText
