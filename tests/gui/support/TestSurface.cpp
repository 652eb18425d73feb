/*
 * The platform-independent half of the surface. Every read goes through raw, which first has the
 * platform finish its drawing. Every direct write is followed by telling the platform, so pixels
 * written here and pixels drawn through dc() stay in step. The scans compare only the low 24 bits.
 */
#include "TestSurface.h"

void TestSurface::fill(uint32_t rgb) {
  finishDrawing();
  for (int i = 0; i < w * h; ++i) bits[i] = rgb;
  pixelsWritten();
}

void TestSurface::setPixel(int x, int y, uint32_t rgb) {
  finishDrawing();
  bits[y * w + x] = rgb;
  pixelsWritten();
}

uint32_t TestSurface::raw(int x, int y) const {
  finishDrawing();
  return bits[y * w + x];
}

uint32_t TestSurface::pixel(int x, int y) const { return raw(x, y) & 0xFFFFFF; }

VSTGUI::CRect TestSurface::boundsOfOther(uint32_t rgb) const { return bounds(rgb, false); }

VSTGUI::CRect TestSurface::boundsOf(uint32_t rgb) const { return bounds(rgb, true); }

VSTGUI::CRect TestSurface::bounds(uint32_t rgb, bool wanted) const {
  // Starts inverted, with left at w and right at 0, so the first match sets all four edges; with
  // no match it stays empty and the default rectangle is returned. For example, one pixel at (3,
  // 2) gives left 3, top 2, right 4, bottom 3.
  VSTGUI::CRect r(w, h, 0, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((pixel(x, y) == rgb) != wanted) continue;
      if (x < r.left) r.left = x;
      if (y < r.top) r.top = y;
      if (x + 1 > r.right) r.right = x + 1;
      if (y + 1 > r.bottom) r.bottom = y + 1;
    }
  }
  return r.isEmpty() ? VSTGUI::CRect() : r;
}

int TestSurface::countOf(uint32_t rgb) const {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += pixel(x, y) == rgb;
  return n;
}

std::string TestSurface::picture(uint32_t rgb) const {
  std::string s = "\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += pixel(x, y) == rgb ? '.' : '#';
    s += '\n';
  }
  return s;
}

bool TestSurface::samePixels(const TestSurface& other) const {
  return w == other.w && h == other.h && differences(other) == 0;
}

int TestSurface::differences(const TestSurface& other) const {
  int n = 0;
  // Only the overlapping area is compared, so a size mismatch alone counts nothing; samePixels
  // checks the sizes first.
  for (int y = 0; y < h && y < other.h; ++y)
    for (int x = 0; x < w && x < other.w; ++x) n += pixel(x, y) != other.pixel(x, y);
  return n;
}
