/*
 * Implements the surface helpers on raw cairo image data. reachableArea and copyOfArea measure and
 * snapshot a region of a drawing target. imagePixel and setMaskPixel read and write image bytes
 * directly, so cairo must be told of the change with flush and mark_dirty around them.
 * paintThroughMask paints plain colour with cairo's mask, and imitates the OR and XOR modes by
 * changing a copy of the area and putting it back.
 */
#include "CairoPixels_x11.h"

#include <cairo-xlib.h>

#include <cmath>

#include "X11Scope_x11.h"

namespace VSTGUI {

CRect surfaceArea(cairo_surface_t* surface) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return CRect();
  switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_IMAGE:
      return CRect(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    case CAIRO_SURFACE_TYPE_XLIB:
      return CRect(0, 0, cairo_xlib_surface_get_width(surface), cairo_xlib_surface_get_height(surface));
    default:
      return CRect();
  }
}

CRect reachableArea(cairo_t* cr) {
  if (!cr) return CRect();
  CRect area = surfaceArea(cairo_get_target(cr));
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  // Floor and ceil widen the clip to whole pixels; extents (0.5, 0, 10.2, 4) become (0, 0, 11, 4),
  // so partly covered pixels count.
  const CRect clip(static_cast<int32_t>(std::floor(x1)), static_cast<int32_t>(std::floor(y1)),
                   static_cast<int32_t>(std::ceil(x2)), static_cast<int32_t>(std::ceil(y2)));
  return area.bound(clip);
}

cairo_surface_t* copyOfArea(cairo_surface_t* source, const CRect& area) {
  if (!source || area.isEmpty()) return nullptr;
  const cairo_format_t format =
      cairo_surface_get_content(source) == CAIRO_CONTENT_COLOR ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* copy = cairo_image_surface_create(format, area.getWidth(), area.getHeight());
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  ScopedCairo cr(cairo_create(copy));
  cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
  // The negative offset moves the area's top-left corner to the copy's origin; for area (10, 20,
  // 30, 40), source pixel (10, 20) lands at (0, 0) of the 20 x 20 copy.
  cairo_set_source_surface(cr.get(), source, -area.left, -area.top);
  cairo_paint(cr.get());
  cairo_surface_flush(copy);
  return copy;
}

uint32_t imagePixel(cairo_surface_t* image, int32_t x, int32_t y) {
  if (!surfaceArea(image).pointInside(CPoint(x, y))) return 0;
  // Flushing makes any pending cairo drawing reach the data before it is read.
  cairo_surface_flush(image);
  const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
  const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
  // RGB24 leaves the top byte undefined, so the pixel is reported as opaque.
  return cairo_image_surface_get_format(image) == CAIRO_FORMAT_RGB24 ? (pixel | 0xFF000000u) : pixel;
}

cairo_surface_t* newMask(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(mask);
    return nullptr;
  }
  return mask;
}

void setMaskPixel(cairo_surface_t* mask, int32_t x, int32_t y, uint8_t value) {
  // x and y must lie inside the mask; the index is not checked here.
  cairo_image_surface_get_data(mask)[y * cairo_image_surface_get_stride(mask) + x] = value;
}

void paintThroughMask(cairo_t* cr, const CColor& color, CDrawMode mode, cairo_surface_t* mask, int32_t x, int32_t y) {
  if (!cr || !mask) return;
  // setMaskPixel writes the bytes behind cairo's back; marking the surface dirty makes cairo use
  // them.
  cairo_surface_mark_dirty(mask);
  ScopedCairoState state(cr);
  if (mode != kModeOr && mode != kModeXor) {
    cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    cairo_mask_surface(cr, mask, x, y);
    return;
  }
  // Cairo has no bitwise operators: combine the pixels under the mask in a
  // copy of the area, then put the copy back through the same mask.
  const int32_t width = cairo_image_surface_get_width(mask), height = cairo_image_surface_get_height(mask);
  ScopedCairoSurface copy(copyOfArea(cairo_get_target(cr), CRect(x, y, x + width, y + height)));
  if (!copy.get()) return;
  cairo_surface_flush(mask);
  const unsigned char* maskData = cairo_image_surface_get_data(mask);
  const int maskStride = cairo_image_surface_get_stride(mask);
  unsigned char* data = cairo_image_surface_get_data(copy.get());
  const int stride = cairo_image_surface_get_stride(copy.get());
  // The pen is packed as 0x00RRGGBB, the same layout as the copy's pixels.
  const uint32_t pen = uint32_t(color.red) << 16 | uint32_t(color.green) << 8 | color.blue;
  for (int32_t row = 0; row < height; ++row) {
    uint32_t* pixels = reinterpret_cast<uint32_t*>(data + row * stride);
    for (int32_t column = 0; column < width; ++column) {
      if (!maskData[row * maskStride + column]) continue;
      const uint32_t rgb = pixels[column] & 0xFFFFFF;
      // OR: pixel 0x0000FF with pen 0xFF0000 gives 0xFF00FF. XOR: equal colours give 0, inverted
      // to 0xFFFFFF.
      const uint32_t combined = mode == kModeOr ? (rgb | pen) : (~(rgb ^ pen) & 0xFFFFFF);
      pixels[column] = (pixels[column] & 0xFF000000u) | combined;
    }
  }
  cairo_surface_mark_dirty(copy.get());
  // SOURCE replaces the target's pixels with the copy instead of blending; the mask keeps the
  // change to the masked pixels, and the state guard restores the operator.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, copy.get(), x, y);
  cairo_mask_surface(cr, mask, x, y);
}

}  // namespace VSTGUI
