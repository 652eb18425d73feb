/*
 * The cairo half: bits is the data of an RGB24 image surface, and dc() is a cairo context drawing
 * on that surface.
 */
#include <cairo.h>

#include "TestSurface.h"

namespace {
cairo_surface_t* cairoSurface(void* surface) { return static_cast<cairo_surface_t*>(surface); }
}  // namespace

TestSurface::TestSurface(int width, int height, uint32_t rgb) : w(width), h(height) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  surface = image;
  deviceContext = cairo_create(image);
  // Four bytes a pixel and no padding, as a DIB section's rows.
  bits = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(image));
  fill(rgb);
}

TestSurface::~TestSurface() {
  cairo_destroy(static_cast<cairo_t*>(deviceContext));
  cairo_surface_destroy(cairoSurface(surface));
}

void TestSurface::finishDrawing() const { cairo_surface_flush(cairoSurface(surface)); }

// Tells cairo that its pixel data changed outside it, so it rereads any areas it cached.
void TestSurface::pixelsWritten() { cairo_surface_mark_dirty(cairoSurface(surface)); }
