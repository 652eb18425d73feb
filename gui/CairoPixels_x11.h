// Pixel-level work on cairo surfaces that cairo has no call for: the size of
// a surface of any kind, reading pixels back, painting through one-bit
// masks, and GDI's bitwise draw modes. Shared by the X11 halves of the draw
// context, the off-screen context and the bitmap. GUI thread only.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "CColor.h"
#include "CRect.h"
#include "DrawStyles.h"

namespace VSTGUI {

// The pixel area of an image or Xlib surface, from (0, 0); empty for other
// kinds and for surfaces in an error state.
CRect surfaceArea(cairo_surface_t* surface);

// The area that drawing on cr can reach: its target's area within its clip,
// in device pixels (the draw context keeps cr's matrix at the identity).
CRect reachableArea(cairo_t* cr);

// A new image surface (ARGB32, premultiplied, or RGB24 for a target
// without alpha) holding a copy of area of source; parts of area outside
// source are transparent black. The caller destroys it. Null on failure.
cairo_surface_t* copyOfArea(cairo_surface_t* source, const CRect& area);

// The pixel of an image surface at (x, y) as 0xAARRGGBB, or 0 outside it.
uint32_t imagePixel(cairo_surface_t* image, int32_t x, int32_t y);

// A new A8 surface of width x height, all transparent. Null on failure.
cairo_surface_t* newMask(int32_t width, int32_t height);

// Sets the mask's value at (x, y) (255: paint there).
void setMaskPixel(cairo_surface_t* mask, int32_t x, int32_t y, uint8_t value);

// Paints colour on cr through mask placed at (x, y): where the mask is 255
// the pixel becomes colour (kModeCopy), colour OR the pixel (kModeOr), or
// NOT (colour XOR the pixel) (kModeXor), as GDI's R2_COPYPEN, R2_MERGEPEN and
// R2_NOTXORPEN combine a pen with the screen. The clip of cr applies.
void paintThroughMask(cairo_t* cr, const CColor& color, CDrawMode mode, cairo_surface_t* mask, int32_t x, int32_t y);

}  // namespace VSTGUI
