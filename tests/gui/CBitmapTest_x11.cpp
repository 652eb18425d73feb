// CBitmap on cairo's own terms: how the pictures are stored.
#include <gtest/gtest.h>

#include <cairo.h>

#include "CBitmap.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"

using namespace VSTGUI;

namespace {

// PNG pictures are premultiplied ARGB32 image surfaces with the rows top
// down (the bytes of each pixel as in the Windows half's DIB section); a
// bitmap made by size has no alpha.
TEST(CairoBitmaps, PicturesAreImageSurfaces) {
  CBitmap bitmap(200);
  cairo_surface_t* surface = static_cast<cairo_surface_t*>(bitmap.getHandle());
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(cairo_surface_get_type(surface), CAIRO_SURFACE_TYPE_IMAGE);
  EXPECT_EQ(cairo_image_surface_get_format(surface), CAIRO_FORMAT_ARGB32);
  cairo_surface_flush(surface);
  const unsigned char* top = cairo_image_surface_get_data(surface);
  const unsigned char firstPixel[] = {0x00, 0x00, 0x64, 0x80};  // blue, green, red, alpha
  for (int i = 0; i < 4; ++i) EXPECT_EQ(top[i], firstPixel[i]) << i;

  DrawFrame frame;
  CBitmap bySize(*frame.get(), 5, 3);
  cairo_surface_t* plain = static_cast<cairo_surface_t*>(bySize.getHandle());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(plain), CAIRO_FORMAT_RGB24);
  EXPECT_EQ(cairo_image_surface_get_width(plain), 5);
}

}  // namespace
