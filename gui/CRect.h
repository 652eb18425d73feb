// CRect: a half-open rectangle in window pixels. (left, top) is the first
// pixel inside; (right, bottom) is the first column and row outside, so the
// width is right - left and an outline lies on the columns left and
// right - 1 and the rows top and bottom - 1. A plain value, copied freely;
// construction keeps the four edges as given, only setNormalized reorders.
#pragma once

#include <cstdint>

#include "CPoint.h"

namespace VSTGUI {

struct CRect {
  constexpr CRect() = default;
  constexpr CRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : left(left), top(top), right(right), bottom(bottom) {}

  constexpr int32_t getWidth() const { return right - left; }
  constexpr int32_t getHeight() const { return bottom - top; }

  // Moves all four edges; returns this rectangle.
  CRect& offset(int32_t dx, int32_t dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    return *this;
  }

  // The right column and the bottom row are outside.
  constexpr bool pointInside(const CPoint& p) const { return p.h >= left && p.h < right && p.v >= top && p.v < bottom; }

  constexpr bool isEmpty() const { return right <= left || bottom <= top; }

  // Clips this rectangle to r. Never inverts it: disjoint rectangles give an
  // empty one at the larger left and the larger top, which callers detect
  // with isEmpty.
  CRect& bound(const CRect& r) {
    if (left < r.left) left = r.left;
    if (top < r.top) top = r.top;
    if (right > r.right) right = r.right;
    if (bottom > r.bottom) bottom = r.bottom;
    if (bottom < top) bottom = top;
    if (right < left) right = left;
    return *this;
  }

  // Assigns the edges so that left <= right and top <= bottom, whatever
  // order they come in.
  CRect& setNormalized(int32_t l, int32_t t, int32_t r, int32_t b) {
    if (l < r) {
      left = l;
      right = r;
    } else {
      left = r;
      right = l;
    }
    if (t < b) {
      top = t;
      bottom = b;
    } else {
      top = b;
      bottom = t;
    }
    return *this;
  }

  constexpr bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  constexpr bool operator!=(const CRect& o) const { return !(*this == o); }

  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace VSTGUI
