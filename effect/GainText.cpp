#include "GainText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "GainLaw.h"

namespace {

// Typed values are cut to this many dB either way, inside the knob's range
// of +-24.437 dB, so that a typed value never sits on the knob's end stop.
const float kTypedRangeDb = 24.0f;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text starts with word, in any case.
bool startsWithWord(const char* text, const char* word) {
  for (; *word; ++text, ++word) {
    if (lower(*text) != *word) return false;
  }
  return true;
}

// 10^exponent for the scale of a decimal mantissa; beyond these bounds the
// result is 0 or infinite whatever the mantissa's 19 digits are.
double powerOfTen(long exponent) { return std::pow(10.0, static_cast<double>(exponent)); }

}  // namespace

void formatGainText(float value, char* text, size_t size) {
  if (!text || size == 0) return;
  const float db = 20.0f * std::log10(displayGain(value));
  // printf rounds the way the text has always been rounded, but writes the
  // locale's decimal point: "%.1f" gives a sign, digits, the point (of any
  // length) and one digit, and the point is written back as '.'.
  char number[32];
  std::snprintf(number, sizeof(number), "%.1f", db);
  const size_t length = std::strlen(number);
  std::string plain;
  size_t i = 0;
  if (number[i] == '-') plain += number[i++];
  while (i < length && isDigit(number[i])) plain += number[i++];
  plain += '.';
  plain += length > 0 && isDigit(number[length - 1]) ? number[length - 1] : '0';
  // Values just below the centre round to a negative zero; zero has no sign.
  if (plain == "-0.0") plain = "0.0";
  std::snprintf(text, size, "%s dB", plain.c_str());
}

bool parseLeadingNumber(const char* text, double& value) {
  if (!text) return false;
  const char* p = text;
  while (isSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (startsWithWord(p, "inf")) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  // Up to 19 significant digits fit in 64 bits; later digits only move the
  // decimal exponent (integer part) or are dropped (fraction), far below
  // the precision of the single-precision result.
  uint64_t mantissa = 0;
  int significant = 0;
  long exponent = 0;
  bool anyDigit = false;
  for (; isDigit(*p); ++p) {
    anyDigit = true;
    if (significant < 19) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
      if (mantissa) ++significant;
    } else {
      ++exponent;
    }
  }
  if (*p == '.') {
    for (++p; isDigit(*p); ++p) {
      anyDigit = true;
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
        if (mantissa) ++significant;
        --exponent;
      }
    }
  }
  if (!anyDigit) return false;  // "nan", "abc", ".", "-" and the empty text
  // An exponent counts only with at least one digit: "5e" is 5.
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
    if (isDigit(*q)) {
      long written = 0;
      for (; isDigit(*q); ++q) {
        if (written < 100000) written = written * 10 + (*q - '0');
      }
      exponent += negativeExponent ? -written : written;
    }
  }
  double magnitude = static_cast<double>(mantissa);
  if (mantissa == 0 || exponent < -400) {
    magnitude = 0.0;
  } else if (exponent > 400) {
    magnitude = std::numeric_limits<double>::infinity();
  } else if (exponent < 0) {
    // Dividing by an exact power of ten keeps the result within an ulp or
    // two of the correctly rounded one; 10^-n is not exact.
    magnitude = exponent >= -300 ? magnitude / powerOfTen(-exponent) : magnitude / 1e300 / powerOfTen(-exponent - 300);
  } else {
    magnitude *= powerOfTen(exponent);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

float gainTextToValue(const char* text) {
  double number = 0.0;
  if (!parseLeadingNumber(text, number)) number = 0.0;
  float db = static_cast<float>(number);
  if (db < -kTypedRangeDb) db = -kTypedRangeDb;
  if (db > kTypedRangeDb) db = kTypedRangeDb;
  double x;
  if (db >= 0.0f)
    x = 1.0 - (std::pow(10.0, -db / 20.0) - 0.06f) / 1.88f;
  else
    x = (std::pow(10.0, db / 20.0) - 0.06f) / 1.88f;
  return static_cast<float>(x);
}
