// COffscreenContext: surfaces made for a frame or from a bitmap, and the two
// block copies, on every platform.
#include <gtest/gtest.h>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"

using namespace VSTGUI;

namespace {

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    useTestPictures();
    useImageLibrary(true, true);
  }
  int countOf(COffscreenContext& surface, const CColor& color) {
    int n = 0;
    for (int y = 0; y < surface.getHeight(); ++y)
      for (int x = 0; x < surface.getWidth(); ++x) n += surface.getPixel(CPoint(x, y)) == color;
    return n;
  }
  DrawFrame frame;
};

// The outline paints what fillRect leaves, so every pixel takes the colour,
// also for white, the new context's own line colour.
TEST_F(Offscreen, FrameSurfaceIsWhollyCleared) {
  for (const CColor& background : {kRedCColor, kWhiteCColor, kBlackCColor, CColor(1, 2, 3, 0)}) {
    COffscreenContext surface(frame.get(), 10, 5, background);
    EXPECT_EQ(surface.getWidth(), 10);
    EXPECT_EQ(surface.getHeight(), 5);
    EXPECT_EQ(countOf(surface, CColor(background.red, background.green, background.blue, 255)), 50);
    CRect clip;
    EXPECT_EQ(surface.getClipRect(clip), CRect(0, 0, 10, 5));
    EXPECT_EQ(surface.getFrame(), frame.get());
  }
}

// A new surface writes as a new window context does: white bold Arial, not
// in the platform's own black default.
TEST_F(Offscreen, SurfaceWritesWithTheContextsFont) {
  COffscreenContext surface(nullptr, 30, 20, kGreyCColor);
  surface.drawString("Hi", CRect(0, 0, 30, 20), 0, kAlignCenter);
  EXPECT_GT(countOf(surface, kWhiteCColor), 10);
  EXPECT_EQ(countOf(surface, kBlackCColor), 0);
}

TEST_F(Offscreen, SurfaceFromAContextWithoutBitmapIsBlackInsideItsFirstRowAndColumn) {
  TestSurface window(4, 4);
  CDrawContext context(frame.get(), window.dc(), nullptr);
  COffscreenContext surface(&context, nullptr);
  EXPECT_EQ(surface.getWidth(), 20);
  EXPECT_EQ(surface.getHeight(), 20);
  EXPECT_EQ(surface.getFrame(), frame.get());
  EXPECT_NE(surface.getWindow(), nullptr);  // the surface
  for (int y = 1; y < 20; ++y)
    for (int x = 1; x < 20; ++x) ASSERT_EQ(surface.getPixel(CPoint(x, y)), kBlackCColor) << x << "," << y;
}

// A copy of the bitmap, or the bitmap itself.
TEST_F(Offscreen, SurfacesFromABitmap) {
  CBitmap bitmap(*frame.get(), 3, 2);
  TestSurface window(4, 4);
  CDrawContext context(nullptr, window.dc(), nullptr);
  {
    COffscreenContext inBitmap(&context, &bitmap, true);
    EXPECT_EQ(inBitmap.getWindow(), bitmap.getHandle());
    inBitmap.setPixel(CPoint(0, 0), kRedCColor);
    inBitmap.setPixel(CPoint(1, 1), kBlueCColor);
  }
  {
    COffscreenContext copy(&context, &bitmap, false);
    EXPECT_EQ(copy.getWidth(), 3);
    EXPECT_EQ(copy.getHeight(), 2);
    EXPECT_EQ(copy.getBackgroundBitmap(), &bitmap);
    EXPECT_NE(copy.getWindow(), bitmap.getHandle());
    EXPECT_EQ(copy.getPixel(CPoint(0, 0)), kRedCColor);
    copy.setPixel(CPoint(0, 0), kGreenCColor);
  }
  {
    COffscreenContext inBitmap(&context, &bitmap, true);
    EXPECT_EQ(inBitmap.getPixel(CPoint(0, 0)), kRedCColor);  // the copy's change did not reach it
    inBitmap.setPixel(CPoint(0, 0), kGreenCColor);
  }
  // The drawing went into the bitmap, which outlived the context.
  ASSERT_TRUE(bitmap.isLoaded());
  TestSurface surface(3, 2);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  bitmap.draw(&target, CRect(0, 0, 3, 2));
  EXPECT_EQ(surface.pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(surface.pixel(1, 1), 0x0000FFu);
}

// A copy of a picture with alpha holds it blended over black.
TEST_F(Offscreen, SurfaceFromAPictureWithAlpha) {
  CBitmap bitmap(200);  // its first row: red 200 at alpha 128, clear, white, blue
  TestSurface window(4, 4);
  CDrawContext context(nullptr, window.dc(), nullptr);
  COffscreenContext copy(&context, &bitmap, false);
  EXPECT_EQ(copy.getPixel(CPoint(0, 0)), CColor(100, 0, 0, 255));
  EXPECT_EQ(copy.getPixel(CPoint(1, 0)), kBlackCColor);
  EXPECT_EQ(copy.getPixel(CPoint(2, 0)), CColor(254, 254, 254, 255));
  TestSurface surface(4, 2, 0x123456);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  copy.copyToContext(&target, CRect(0, 0, 4, 2), CPoint(0, 0));
  EXPECT_EQ(surface.pixel(0, 0), 0x640000u);
  EXPECT_EQ(surface.pixel(1, 0), 0x000000u);
}

TEST_F(Offscreen, CopiesWithOffsets) {
  // A surface with a distinct colour in every pixel.
  COffscreenContext surface(nullptr, 60, 60, kBlackCColor);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) surface.setPixel(CPoint(x, y), CColor(x * 4, y * 4, 77, 255));
  surface.offset = CPoint(11, 13);  // the surface's own offset never applies to its copies

  TestSurface window(80, 80, 0x123456);
  CDrawContext context(nullptr, window.dc(), nullptr);
  context.offset = CPoint(3, 2);
  surface.copyToContext(&context, CRect(30, 40, 50, 50), CPoint(5, 6));
  const CRect target(33, 42, 53, 52);
  EXPECT_EQ(window.boundsOfOther(0x123456), target);
  for (int y = target.top; y < target.bottom; ++y)
    for (int x = target.left; x < target.right; ++x) {
      const int sx = x - target.left + 5, sy = y - target.top + 6;
      ASSERT_EQ(window.pixel(x, y), static_cast<uint32_t>(sx * 4 << 16 | sy * 4 << 8 | 77)) << x << "," << y;
    }

  // And back: the source's offset applies, the surface's does not.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) window.setPixel(x, y, static_cast<uint32_t>(x << 16 | y << 8 | 200));
  context.offset = CPoint(40, 0);
  surface.copyFromContext(&context, CRect(0, 0, 8, 8), CPoint(2, 2));
  surface.offset = CPoint();
  EXPECT_EQ(surface.getPixel(CPoint(2, 2)), CColor(40, 0, 200, 255));
  EXPECT_EQ(surface.getPixel(CPoint(9, 9)), CColor(47, 7, 200, 255));
  EXPECT_EQ(surface.getPixel(CPoint(10, 10)), CColor(40, 40, 77, 255));
  EXPECT_EQ(surface.getPixel(CPoint(1, 1)), CColor(4, 4, 77, 255));

  // A block that reaches past the source copies only what lies on it: the
  // rest of the destination keeps its pixels.
  window.fill(0x123456);
  context.offset = CPoint();
  surface.copyToContext(&context, CRect(0, 0, 20, 20), CPoint(50, 50));
  EXPECT_EQ(window.boundsOfOther(0x123456), CRect(0, 0, 10, 10));
}

}  // namespace
