// Small helpers of the drawing tests: a 32-bit DIB-section surface whose
// pixels can be read back, and the process-wide image-library references
// set the way the frame sets them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "CRect.h"

namespace VSTGUI {
class CBitmap;
}

// A top-down 32-bit DIB section selected into a memory device context.
// Colours are 0xRRGGBB; the alpha byte is ignored unless asked for.
class TestSurface {
 public:
  TestSurface(int width, int height, uint32_t rgb = 0x000000);
  ~TestSurface();
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  HDC dc() const { return memory; }
  int width() const { return w; }
  int height() const { return h; }

  void fill(uint32_t rgb);
  uint32_t pixel(int x, int y) const;
  // All four bytes, 0xAARRGGBB.
  uint32_t raw(int x, int y) const;
  // The smallest rectangle holding every pixel that is not rgb (half-open;
  // empty when there is none).
  VSTGUI::CRect boundsOfOther(uint32_t rgb) const;
  // The same for the pixels that are rgb.
  VSTGUI::CRect boundsOf(uint32_t rgb) const;
  int countOf(uint32_t rgb) const;
  // Rows of '.' for rgb and '#' for anything else, for failure messages.
  std::string picture(uint32_t rgb) const;
  bool samePixels(const TestSurface& other) const;

 private:
  // The smallest rectangle holding every pixel whose being rgb is wanted.
  VSTGUI::CRect bounds(uint32_t rgb, bool wanted) const;

  int w, h;
  HDC memory;
  HBITMAP bitmap;
  HGDIOBJ previous;
  uint32_t* bits = nullptr;
};

// Loads msimg32.dll and sets (or clears) the AlphaBlend and TransparentBlt
// references that the frame would set.
void useImageLibrary(bool alphaBlend, bool transparentBlt);

// A film strip for the tests of film-strip controls: count frames of width x
// frameHeight stacked vertically in a bitmap without alpha, frame i filled
// with filmStripColor(i). The caller holds its one reference.
VSTGUI::CBitmap* makeFilmStrip(int width, int frameHeight, int count);
// A colour of its own for each of the first 64 frames (0xRRGGBB);
// frameOfColor gives the frame back, or -1 for any other colour.
uint32_t filmStripColor(int frame);
int frameOfColor(uint32_t rgb);
