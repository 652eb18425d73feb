#include "PixelRules.h"

#include <algorithm>
#include <map>
#include <utility>

namespace VSTGUI {

namespace {

// A displacement from the ellipse's centre in half pixels (the centre of a
// box with an even number of columns or rows lies between two pixels), with
// y growing upwards so that angles run counter-clockwise on the screen.
struct Offset {
  int64_t x, y;
  bool operator==(const Offset& o) const { return x == o.x && y == o.y; }
};

// The doubled centre of the box's pixels.
CPoint doubledCentre(const CRect& box) { return CPoint(box.left + box.right - 1, box.top + box.bottom - 1); }

Offset offsetOf(const CPoint& p, const CPoint& centre2) {
  return {2 * int64_t(p.h) - centre2.h, centre2.v - 2 * int64_t(p.v)};
}

CPoint pixelOf(const Offset& o, const CPoint& centre2) {
  return CPoint(static_cast<int32_t>((centre2.h + o.x) / 2), static_cast<int32_t>((centre2.v - o.y) / 2));
}

// 0 for angles in [0, 180) degrees, 1 for [180, 360).
int halfOf(const Offset& o) { return (o.y > 0 || (o.y == 0 && o.x >= 0)) ? 0 : 1; }

// True when a's angle, counted counter-clockwise from the positive x axis,
// is smaller than b's; exact, with no trigonometry.
bool angleLess(const Offset& a, const Offset& b) {
  const int ha = halfOf(a), hb = halfOf(b);
  if (ha != hb) return ha < hb;
  return a.x * b.y - a.y * b.x > 0;
}

// One quarter of the outline, from the right end down to the bottom (on the
// screen), as offsets with y >= 0 meaning below the centre: Alois Zingl's
// integer ellipse algorithm, which gives GDI's pixels for every box size.
std::vector<Offset> lowerRightQuarter(const CRect& box) {
  std::vector<Offset> quarter;
  int64_t x0 = box.left, x1 = box.right - 1, y0 = box.top, y1 = box.bottom - 1;
  const CPoint centre2 = doubledCentre(box);
  auto add = [&](int64_t x, int64_t y) { quarter.push_back({2 * x - centre2.h, 2 * y - centre2.v}); };
  int64_t a = x1 - x0, b = y1 - y0;
  const int64_t bOdd = b & 1;
  int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (bOdd + 1) * a * a;
  int64_t error = dx + dy + bOdd * a * a;
  y0 += (b + 1) / 2;
  y1 = y0 - bOdd;
  a *= 8 * a;
  const int64_t b8 = 8 * b * b;
  do {
    add(x1, y0);
    const int64_t e2 = 2 * error;
    if (e2 <= dy) {
      ++y0;
      --y1;
      error += dy += a;
    }
    if (e2 >= dx || 2 * error > dy) {
      ++x0;
      --x1;
      error += dx += b8;
    }
  } while (x0 <= x1);
  // A very flat ellipse stops early: finish its tip.
  while (y0 - y1 < b) {
    add(x1 + 1, y0);
    ++y0;
    --y1;
  }
  return quarter;
}

}  // namespace

std::vector<CPoint> ellipseOutline(const CRect& box) {
  std::vector<CPoint> outline;
  if (box.isEmpty()) return outline;
  const std::vector<Offset> quarter = lowerRightQuarter(box);
  // The other quarters by symmetry, in counter-clockwise order: up to the
  // top, on to the left end, down to the bottom, back to the right end.
  std::vector<Offset> all;
  all.reserve(quarter.size() * 4);
  for (auto it = quarter.begin(); it != quarter.end(); ++it) all.push_back({it->x, it->y});
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) all.push_back({-it->x, it->y});
  for (auto it = quarter.begin(); it != quarter.end(); ++it) all.push_back({-it->x, -it->y});
  for (auto it = quarter.rbegin(); it != quarter.rend(); ++it) all.push_back({it->x, -it->y});
  const CPoint centre2 = doubledCentre(box);
  for (const Offset& o : all) {
    const CPoint p = pixelOf(o, centre2);
    if (outline.empty() || outline.back() != p) outline.push_back(p);
  }
  while (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
  return outline;
}

std::vector<CRect> ellipseSpans(const CRect& box) {
  std::map<int32_t, std::pair<int32_t, int32_t>> rows;
  for (const CPoint& p : ellipseOutline(box)) {
    auto found = rows.find(p.v);
    if (found == rows.end()) {
      rows[p.v] = {p.h, p.h};
    } else {
      found->second.first = std::min(found->second.first, p.h);
      found->second.second = std::max(found->second.second, p.h);
    }
  }
  std::vector<CRect> spans;
  spans.reserve(rows.size());
  for (const auto& row : rows) spans.emplace_back(row.second.first, row.first, row.second.second + 1, row.first + 1);
  return spans;
}

std::vector<CPoint> arcOfOutline(const std::vector<CPoint>& outline, const CRect& box, const CPoint& start,
                                 const CPoint& end) {
  const size_t count = outline.size();
  if (count == 0) return {};
  const CPoint centre2 = doubledCentre(box);
  // The first pixel at or past a radial, in the outline's order.
  auto firstFrom = [&](const CPoint& through) {
    const Offset radial = offsetOf(through, centre2);
    for (size_t i = 0; i < count; ++i)
      if (!angleLess(offsetOf(outline[i], centre2), radial)) return i;
    return count;
  };
  const size_t first = firstFrom(start) % count;
  const size_t last = firstFrom(end) % count;
  const size_t length = first == last ? count : (last + count - first) % count;
  std::vector<CPoint> arc;
  arc.reserve(length);
  for (size_t i = 0; i < length; ++i) arc.push_back(outline[(first + i) % count]);
  return arc;
}

}  // namespace VSTGUI
