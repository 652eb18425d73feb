// CPoint: a position or a displacement in window pixels; h grows to the
// right and v downwards. A plain value, copied freely.
#pragma once

#include <cstdint>

namespace VSTGUI {

struct CPoint {
  constexpr CPoint() = default;
  constexpr CPoint(int32_t h, int32_t v) : h(h), v(v) {}

  // Adds (dx, dy) and returns this point.
  CPoint& offset(int32_t dx, int32_t dy) {
    h += dx;
    v += dy;
    return *this;
  }

  constexpr bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
  constexpr bool operator!=(const CPoint& other) const { return !(*this == other); }

  int32_t h = 0;
  int32_t v = 0;
};

}  // namespace VSTGUI
