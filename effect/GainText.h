// The gains as people read and type them: "6.0 dB" in the host's display
// and the editor's fields, and typed dB texts back to normalized values.
//
// Both sides are independent of the C library's locale. A host may call
// setlocale for its own user interface (a comma as the decimal point, say);
// what the plug-in shows and reads must not change with it.
//
// Portable: no platform headers.
#pragma once

#include <cstddef>

// Writes the gain of a normalized value as "%.1f dB" into text (size bytes,
// at least 9 for any value), by the displayed gain law (GainLaw.h): any
// float gives a finite text from -24.4 dB to 24.4 dB. A value that rounds
// to zero shows "0.0 dB", never "-0.0 dB". The decimal point is always '.'.
void formatGainText(float value, char* text, size_t size);

// The leading decimal number of text, as the C library reads it in the "C"
// locale: leading white space, a sign, digits with an optional fraction
// and exponent, or "inf"/"infinity". False when the text starts with no
// number (NaN counts as no number); value is then left alone.
bool parseLeadingNumber(const char* text, double& value);

// The normalized value for a typed dB text: its leading number (0 dB when
// there is none) cut to [-24, 24] dB, through the inverse of the gain law.
// 0 dB gives 0.5, +6 dB about 0.7653, -24 dB about 0.0016467.
float gainTextToValue(const char* text);
