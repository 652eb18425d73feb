// A drawing surface whose pixels the tests read back: 32 bits a pixel, rows
// top down. dc() is what a draw context takes as its device context: on
// Windows the HDC of a memory device context holding a top-down 32-bit DIB
// section, on X11 the cairo_t* of a cairo RGB24 image surface. Colours are
// 0xRRGGBB; the fourth byte is ignored unless asked for.
#pragma once

#include <cstdint>
#include <string>

#include "CRect.h"

class TestSurface {
 public:
  TestSurface(int width, int height, uint32_t rgb = 0x000000);
  ~TestSurface();
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  // The HDC or the cairo_t*.
  void* dc() const { return deviceContext; }
  int width() const { return w; }
  int height() const { return h; }

  void fill(uint32_t rgb);
  // Writes one pixel directly, not through a draw context.
  void setPixel(int x, int y, uint32_t rgb);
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
  // The number of pixels that differ from other's (same size assumed).
  int differences(const TestSurface& other) const;

 private:
  // The smallest rectangle holding every pixel whose being rgb is wanted.
  VSTGUI::CRect bounds(uint32_t rgb, bool wanted) const;
  // The platform half: finishes drawing before the pixels are read, and
  // tells the platform after they were written directly.
  void finishDrawing() const;
  void pixelsWritten();

  int w, h;
  uint32_t* bits = nullptr;
  void* deviceContext = nullptr;
  // The platform's surface objects (the DIB section and the memory device
  // context's previous bitmap, or the cairo surface).
  void* surface = nullptr;
  void* previous = nullptr;
};
