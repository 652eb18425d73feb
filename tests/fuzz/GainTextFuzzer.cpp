// A libFuzzer target for the dB texts: whatever a keyboard, a paste or an
// input method puts into a gain field is read as a value, and that value's
// text, typed back, must give the value again to the display's precision.
//
// Each input is the typed text, its bytes as they come (no encoding, any
// byte, NUL included: the field's text ends at its first NUL). It is copied
// into a heap block of exactly its length and the terminator, so that any
// read past the text is caught. The first four bytes double as a float for
// the formatter, and the length picks the size of the text buffer it writes
// into (again exactly that size).
//
// Invariants: a typed text gives a finite value inside the typed range, cut
// to +-24 dB; the value's text is an ordinary "%.1f dB" text inside the
// knob's range; the text typed back shows the same text again; any float at
// all formats into any buffer size without writing beyond it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "GainText.h"

namespace {

// The text buffers of the toolkit's fields.
const size_t kFieldTextBytes = 256;

[[noreturn]] void broken(const char* what, const std::string& text) {
  std::fprintf(stderr, "gain text fuzzer: %s (text \"%s\")\n", what, text.c_str());
  std::abort();
}

// The value's text, in a buffer the size of a field's.
std::string textOf(float value) {
  std::unique_ptr<char[]> text(new char[kFieldTextBytes]);
  formatGainText(value, text.get(), kFieldTextBytes);
  return text.get();
}

// The value a typed text gives, read from a block of exactly its length.
float valueOf(const std::string& typed) {
  std::unique_ptr<char[]> text(new char[typed.size() + 1]);
  std::memcpy(text.get(), typed.c_str(), typed.size() + 1);
  return gainTextToValue(text.get());
}

// The dB number of a formatted text, checking its form: an optional '-',
// digits, '.', one digit, " dB", nothing else.
double numberOf(const std::string& text) {
  size_t i = text[0] == '-' ? 1 : 0;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits || text.size() != i + 5 || text[i] != '.' || text[i + 1] < '0' || text[i + 1] > '9' ||
      text.compare(i + 2, 3, " dB") != 0)
    broken("a formatted text not of the form -0.0 dB", text);
  return std::atof(text.c_str());
}

// The displayed range: the knob's ends are +-24.437 dB.
const double kKnobRangeDb = 24.4;
// Typed values are cut to +-24 dB.
const float kTypedRangeDb = 24.0f;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // What the field holds ends at the first NUL, as a C string does.
  const std::string typed(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  {
    // The parser must stop at the terminator wherever it comes: the whole
    // input, NULs and all, in a block of exactly its size plus one.
    std::unique_ptr<char[]> raw(new char[size + 1]);
    if (size) std::memcpy(raw.get(), data, size);
    raw[size] = '\0';
    const float direct = gainTextToValue(raw.get());
    if (!(direct == valueOf(typed))) broken("the text after a NUL changed the value", typed);
  }

  const float value = valueOf(typed);
  if (!std::isfinite(value)) broken("a typed text gave a value that is not finite", typed);
  if (value < valueOf("-24") || value > valueOf("24") || value < 0.0f || value > 1.0f)
    broken("a typed text gave a value outside the typed range", typed);

  // The value's text, typed back, shows the same text.
  const std::string shown = textOf(value);
  const double db = numberOf(shown);
  if (std::fabs(db) > kTypedRangeDb) broken("a typed value shows beyond +-24 dB", shown);
  const float again = valueOf(shown);
  if (textOf(again) != shown) broken("the shown text, typed back, shows another text", shown);
  if (std::fabs(again - value) > 0.01f) broken("the shown text, typed back, moved the value", shown);

  // Any float formats into any buffer, within the knob's range.
  if (size >= sizeof(float)) {
    float any;
    std::memcpy(&any, data, sizeof(any));
    const std::string anyText = textOf(any);
    if (std::fabs(numberOf(anyText)) > kKnobRangeDb) broken("a value shows beyond the knob's range", anyText);
    if (textOf(valueOf(anyText)) != textOf(valueOf(textOf(valueOf(anyText)))))
      broken("a shown text does not settle when typed back", anyText);
    // A small buffer gets the start of the text and its terminator.
    const size_t bytes = 1 + size % 12;
    std::unique_ptr<char[]> small(new char[bytes]);
    formatGainText(any, small.get(), bytes);
    if (anyText.compare(0, bytes - 1, small.get()) != 0 ||
        std::strlen(small.get()) != std::min(bytes - 1, anyText.size()))
      broken("a short buffer does not hold the start of the text", anyText);
  }
  return 0;
}
