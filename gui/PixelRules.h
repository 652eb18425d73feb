// Where GDI puts the pixels of a one-pixel line and of an ellipse's outline,
// for the platform halves that have no GDI and must draw the same pixels
// (the panel is drawn to the pixel, and the toolkit's tests compare the
// platforms pixel by pixel). Portable integer arithmetic only.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "CPoint.h"
#include "CRect.h"

namespace VSTGUI {

// Calls visit(x, y) for each pixel of a one-pixel line from `from` up to,
// not including, `to`, in drawing order. This is Bresenham's algorithm with
// GDI's bias: in four of the eight octants (3, 5, 6 and 8 below) a tie takes
// the minor step, so a line and its reverse may cover different pixels, as
// on GDI.
template <typename Visit>
void forEachLinePixel(const CPoint& from, const CPoint& to, Visit&& visit) {
  const int32_t dx = to.h - from.h, dy = to.v - from.v;
  const int32_t adx = std::abs(dx), ady = std::abs(dy);
  int octant;
  if (dy > 0)
    octant = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
  else
    octant = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
  const bool xMajor = octant == 1 || octant == 4 || octant == 5 || octant == 8;
  const int32_t bias = (octant == 3 || octant == 5 || octant == 6 || octant == 8) ? 1 : 0;
  const int32_t xStep = dx < 0 ? -1 : 1, yStep = dy < 0 ? -1 : 1;
  const int32_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  int64_t error = 2 * int64_t(minor) - major;
  int32_t x = from.h, y = from.v;
  for (int32_t i = 0; i < major; ++i) {
    visit(x, y);
    if (error + bias > 0) {
      if (xMajor)
        y += yStep;
      else
        x += xStep;
      error += 2 * int64_t(minor) - 2 * int64_t(major);
    } else {
      error += 2 * int64_t(minor);
    }
    if (xMajor)
      x += xStep;
    else
      y += yStep;
  }
}

// The outline of the ellipse that fills the pixel columns box.left to
// box.right - 1 and rows box.top to box.bottom - 1, as GDI draws it with a
// one-pixel pen (Ellipse and Arc): each pixel once, counter-clockwise on
// the screen, starting at the right end. An empty box has no outline.
std::vector<CPoint> ellipseOutline(const CRect& box);

// The pixels of the interior of that ellipse, as GDI fills it without an
// outline: on every row, everything between the outline's leftmost and
// rightmost pixel, as rectangles one row high (top to bottom).
std::vector<CRect> ellipseSpans(const CRect& box);

// The part of an outline from the radial through start to the radial
// through end, counter-clockwise (both are points in the outline's own
// coordinates; the centre is that of box). The pixel where the arc ends is
// left out, as lineTo leaves out its end pixel; equal radials give the
// whole outline.
std::vector<CPoint> arcOfOutline(const std::vector<CPoint>& outline, const CRect& box, const CPoint& start,
                                 const CPoint& end);

}  // namespace VSTGUI
