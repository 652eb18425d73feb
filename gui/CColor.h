// CColor: four 8-bit components, red, green, blue and alpha (255 opaque,
// 0 fully transparent). Only bitmaps and the transparent colour use alpha;
// line, fill and text drawing ignore it. Two colours are equal when all four
// bytes are, alpha included.
#pragma once

#include <cstdint>

namespace VSTGUI {

struct CColor {
  constexpr CColor() = default;
  constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
      : red(red), green(green), blue(blue), alpha(alpha) {}

  // The packed little-endian word red | green << 8 | blue << 16 | alpha << 24.
  constexpr uint32_t packed() const {
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(alpha) << 24;
  }
  // The packed word without alpha: the platform's colour reference
  // (a Windows COLORREF, 0x00BBGGRR).
  constexpr uint32_t colorReference() const { return packed() & 0x00FFFFFFu; }

  constexpr bool operator==(const CColor& o) const {
    return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
  }
  constexpr bool operator!=(const CColor& o) const { return !(*this == o); }

  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
};

// The standard colours. Grey is 127; the transparent colour is white with
// alpha 0, so whatever ignores alpha sees it as white.
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};
inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kCyanCColor{0, 255, 255, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};

}  // namespace VSTGUI
