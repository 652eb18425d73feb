// Unit-to-text formatting behind AudioEffect's dbToString, hzToString,
// msToString, floatToString and intToString.
//
// Every function writes at most maxLen characters and then a terminator at
// text[maxLen], so text must hold maxLen + 1 bytes. Longer results are cut.
// A null text or a negative maxLen writes nothing.
#pragma once

#include <cstdint>

namespace unitText {

// "-oo" at or below 0, else floatToString of 20 log10(value).
void dbToString(float value, char* text, int32_t maxLen);
// floatToString of sampleRate / samples (0 when samples is 0).
void hzToString(float samples, float sampleRate, char* text, int32_t maxLen);
// floatToString of samples * 1000 / sampleRate.
void msToString(float samples, float sampleRate, char* text, int32_t maxLen);
// Eight characters: sign, integer digits, point and as many fraction digits
// as fit ("1.500000", "-2.25000", "123.4560"); "Huge!" beyond the range.
void floatToString(float value, char* text, int32_t maxLen);
// Decimal digits with a leading "-" for negative values; "Huge!" above
// 99999999.
void intToString(int32_t value, char* text, int32_t maxLen);

}  // namespace unitText
