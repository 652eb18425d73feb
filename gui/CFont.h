// The standard font table, its identifiers and the font style bits.
#pragma once

#include <cstdint>

namespace VSTGUI {

// A row of the standard font table. Ids above kFontSymbol select
// kFontSystem; kFontCount itself means "no font selected yet" in a new draw
// context.
enum CFontId : uint32_t {
  kFontSystem = 0,
  kFontVeryBig,
  kFontBig,
  kFontNormal,
  kFontSmall,
  kFontSmaller,
  kFontVerySmall,
  kFontSymbol,
  kFontCount
};

// Font style bits; other bits are ignored.
constexpr int32_t kTextBold = 1;  // weight 700 instead of 400
constexpr int32_t kTextItalic = 2;
constexpr int32_t kTextUnderline = 4;

struct CFontDescription {
  const char* faceName;
  int32_t height;  // default character height in pixels, used for size 0
};

// kFontSystem is always bold; kFontSymbol uses the decorative family
// instead of the proportional sans-serif one.
inline constexpr CFontDescription kFontTable[kFontCount] = {
    {"Arial", 12}, {"Arial", 18}, {"Arial", 14}, {"Arial", 12},
    {"Arial", 11}, {"Arial", 10}, {"Arial", 9},  {"Symbol", 13},
};

// The id that a selection of id really uses: ids above kFontSymbol become
// kFontSystem.
constexpr CFontId effectiveFontId(CFontId id) { return id < kFontCount ? id : kFontSystem; }

}  // namespace VSTGUI
