/*
 * Table-driven tests of unitText's formatters for floats, ints, decibels, hertz and milliseconds.
 * Each case wraps one formatter call in a Formatter closure, so the same table runs twice: once
 * with room to spare, to check the full text, and once at small maxLen values, to check that the
 * text is cut to a prefix, terminated at text[maxLen] and never written past it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "UnitText.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Takes the target buffer and maxLen, the way every unitText formatter does.
typedef std::function<void(char*, int32_t)> Formatter;

// Formats into a buffer fenced with guard bytes; answers the text.
std::string format(const Formatter& f, int32_t maxLen = 8) {
  // The '#' fill marks bytes the formatter leaves alone, so a missing terminator shows up as
  // trailing '#' in the answered string.
  char buffer[64];
  std::memset(buffer, '#', sizeof(buffer));
  f(buffer, maxLen);
  return std::string(buffer);
}

struct Case {
  const char* name;
  Formatter f;
  const char* expected;
};

Formatter floatText(float v) {
  return [v](char* t, int32_t n) { unitText::floatToString(v, t, n); };
}
Formatter intText(int32_t v) {
  return [v](char* t, int32_t n) { unitText::intToString(v, t, n); };
}
Formatter dbText(float v) {
  return [v](char* t, int32_t n) { unitText::dbToString(v, t, n); };
}
// Takes a length in samples and a sample rate: 100 samples at 44100 give 441, the rate divided by
// the samples.
Formatter hzText(float samples, float rate) {
  return [=](char* t, int32_t n) { unitText::hzToString(samples, rate, t, n); };
}
Formatter msText(float samples, float rate) {
  return [=](char* t, int32_t n) { unitText::msToString(samples, rate, t, n); };
}

// Expected texts at width 16. Values too big for eight characters, infinities and a zero rate
// answer "Huge!", and dB of zero or a negative amplitude answers "-oo"; dB of 10 is 20, twenty
// times the base-10 log.
const Case kCases[] = {
    {"float 1.5", floatText(1.5f), "1.500000"},
    {"float -2.25", floatText(-2.25f), "-2.25000"},
    {"float 123.456", floatText(123.456f), "123.4560"},
    {"float 0.25", floatText(0.25f), "0.250000"},
    {"float 0", floatText(0.0f), "0.000000"},
    {"float 1234567 fills the width", floatText(1234567.0f), "1234567."},
    {"float 100000000", floatText(100000000.0f), "Huge!"},
    {"float -10000000", floatText(-10000000.0f), "Huge!"},
    {"float 12345678 keeps its leading digits", floatText(12345678.0f), "12345678"},
    {"float -1234567 keeps its leading digits", floatText(-1234567.0f), "-1234567"},
    {"float +inf", floatText(kInf), "Huge!"},
    {"float -inf", floatText(-kInf), "Huge!"},
    {"float NaN", floatText(kNaN), "NaN"},
    {"int 0", intText(0), "0"},
    {"int -5", intText(-5), "-5"},
    {"int 305", intText(305), "305"},
    {"int 99999999", intText(99999999), "99999999"},
    {"int 100000000", intText(100000000), "Huge!"},
    {"int smallest", intText(INT_MIN), "-2147483648"},
    {"db 0", dbText(0.0f), "-oo"},
    {"db negative", dbText(-1.0f), "-oo"},
    {"db 1", dbText(1.0f), "0.000000"},
    {"db 10", dbText(10.0f), "20.00000"},
    {"db NaN", dbText(kNaN), "NaN"},
    {"hz of 0 samples", hzText(0.0f, 44100.0f), "0.000000"},
    {"hz of 100 samples", hzText(100.0f, 44100.0f), "441.0000"},
    {"ms of 44100 samples", msText(44100.0f, 44100.0f), "1000.000"},
    {"ms at rate 0", msText(1.0f, 0.0f), "Huge!"},
};

TEST(UnitText, FormatsAsTabled) {
  for (const Case& c : kCases) {
    // A maxLen of 16 leaves every expected text room, the longest being "-2147483648" at eleven
    // characters.
    EXPECT_EQ(format(c.f, 16), c.expected) << c.name;
  }
}

// Whatever the text, nothing is written past text[maxLen], and the text is
// cut rather than left unterminated.
TEST(UnitText, NeverWritesPastMaxLen) {
  for (const Case& c : kCases) {
    // 0 expects an empty string; 1, 3, 5 and 8 cut most texts, for example "1.500000" at 3 becomes
    // "1.5".
    for (int32_t maxLen : {0, 1, 3, 5, 8}) {
      char buffer[32];
      std::memset(buffer, '#', sizeof(buffer));
      c.f(buffer, maxLen);
      EXPECT_EQ(buffer[maxLen], 0) << c.name << " maxLen " << maxLen;
      for (size_t i = static_cast<size_t>(maxLen) + 1; i < sizeof(buffer); ++i)
        ASSERT_EQ(buffer[i], '#') << c.name << " maxLen " << maxLen << " byte " << i;
      EXPECT_EQ(std::string(buffer), std::string(c.expected).substr(0, static_cast<size_t>(maxLen)))
          << c.name << " maxLen " << maxLen;
    }
  }
}

// The null calls pass just by not crashing; the guard bytes show that a length of -1 writes not
// even a terminator.
TEST(UnitText, NullTextOrNegativeLengthWritesNothing) {
  unitText::floatToString(1.0f, nullptr, 8);
  unitText::intToString(1, nullptr, 8);
  char buffer[4] = {'#', '#', '#', '#'};
  unitText::intToString(1, buffer, -1);
  EXPECT_EQ(std::string(buffer, 4), "####");
}

}  // namespace
