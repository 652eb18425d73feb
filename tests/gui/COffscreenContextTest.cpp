// COffscreenContext: surfaces made for a frame or from a bitmap, and the two
// block copies.
#include <gtest/gtest.h>

#include <windows.h>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "DrawTestSupport.h"
#include "ModuleInstance.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

class Offscreen : public ::testing::Test {
 protected:
  void SetUp() override {
    moduleInstance = GetModuleHandleA(nullptr);
    useImageLibrary(true, true);
  }
  int countOf(COffscreenContext& surface, const CColor& color) {
    int n = 0;
    for (int y = 0; y < surface.getHeight(); ++y)
      for (int x = 0; x < surface.getWidth(); ++x) n += surface.getPixel(CPoint(x, y)) == color;
    return n;
  }
  TestFrame frame;
};

// The outline paints what fillRect leaves, so every pixel takes the colour,
// also for white, the new context's own line colour.
TEST_F(Offscreen, FrameSurfaceIsWhollyCleared) {
  for (const CColor& background : {kRedCColor, kWhiteCColor, kBlackCColor, CColor(1, 2, 3, 0)}) {
    COffscreenContext surface(&frame, 10, 5, background);
    EXPECT_EQ(surface.getWidth(), 10);
    EXPECT_EQ(surface.getHeight(), 5);
    EXPECT_EQ(countOf(surface, CColor(background.red, background.green, background.blue, 255)), 50);
    CRect clip;
    EXPECT_EQ(surface.getClipRect(clip), CRect(0, 0, 10, 5));
    EXPECT_EQ(surface.getFrame(), &frame);
  }
}

// The context's font and text colour are selected into the new surface, so
// text comes out white in bold Arial as on a window context, not in the
// memory device context's own black default.
TEST_F(Offscreen, SurfaceWritesWithTheContextsFont) {
  COffscreenContext surface(nullptr, 30, 20, kGreyCColor);
  surface.drawString("Hi", CRect(0, 0, 30, 20), 0, kAlignCenter);
  EXPECT_GT(countOf(surface, kWhiteCColor), 10);
  EXPECT_EQ(countOf(surface, kBlackCColor), 0);
  LOGFONTA font = {};
  GetObjectA(GetCurrentObject(static_cast<HDC>(surface.getDeviceContext()), OBJ_FONT), sizeof(font), &font);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfWeight, 700);
}

TEST_F(Offscreen, SurfaceFromAContextWithoutBitmapIsBlackInsideItsFirstRowAndColumn) {
  TestSurface window(4, 4);
  CDrawContext context(&frame, window.dc(), nullptr);
  COffscreenContext surface(&context, nullptr);
  EXPECT_EQ(surface.getWidth(), 20);
  EXPECT_EQ(surface.getHeight(), 20);
  EXPECT_EQ(surface.getFrame(), &frame);
  EXPECT_NE(surface.getWindow(), nullptr);  // the surface bitmap
  for (int y = 1; y < 20; ++y)
    for (int x = 1; x < 20; ++x) ASSERT_EQ(surface.getPixel(CPoint(x, y)), kBlackCColor) << x << "," << y;
}

// A copy of the bitmap, or the bitmap itself.
TEST_F(Offscreen, SurfacesFromABitmap) {
  CBitmap bitmap(220);  // R W G / W B W, a plain bitmap
  TestSurface window(4, 4);
  CDrawContext context(nullptr, window.dc(), nullptr);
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
    EXPECT_EQ(inBitmap.getWindow(), bitmap.getHandle());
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
  window.fill(0);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) SetPixel(window.dc(), x, y, RGB(x, y, 200));
  context.offset = CPoint(40, 0);
  surface.copyFromContext(&context, CRect(0, 0, 8, 8), CPoint(2, 2));
  surface.offset = CPoint();
  EXPECT_EQ(surface.getPixel(CPoint(2, 2)), CColor(40, 0, 200, 255));
  EXPECT_EQ(surface.getPixel(CPoint(9, 9)), CColor(47, 7, 200, 255));
  EXPECT_EQ(surface.getPixel(CPoint(10, 10)), CColor(40, 40, 77, 255));
  EXPECT_EQ(surface.getPixel(CPoint(1, 1)), CColor(4, 4, 77, 255));
}

}  // namespace
