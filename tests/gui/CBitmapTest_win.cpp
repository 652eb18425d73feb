// CBitmap on GDI's own terms: PNG pictures in bottom-up DIB sections, the
// plain-bitmap resource fallback, the Windows 98 blending path, and the
// drawing paths without msimg32's functions.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "DrawTestSupport.h"
#include "PlatformState_win.h"

using namespace VSTGUI;

namespace {

enum : int32_t { kRgba = 200, kPlain = 220 };

class GdiBitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    useTestPictures();
    useImageLibrary(true, true);
    platformVersion = {};
  }
  void TearDown() override {
    useImageLibrary(true, true);
    platformVersion = {};
  }
};

TEST_F(GdiBitmaps, PngPicturesAreBottomUpDibSections) {
  CBitmap bitmap(kRgba);
  DIBSECTION dib = {};
  ASSERT_EQ(GetObjectA(static_cast<HBITMAP>(bitmap.getHandle()), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_GT(dib.dsBmih.biHeight, 0) << "stored bottom-up";
  EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
  // The picture's top row is stored last.
  const uint32_t* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
  EXPECT_EQ(bits[dib.dsBm.bmWidth * (dib.dsBm.bmHeight - 1)], 0x80640000u);
}

// A plain bitmap resource of the number is the fallback: drawn opaque or
// leaving out its transparent colour.
TEST_F(GdiBitmaps, PlainBitmapResourcesAreTheFallback) {
  CBitmap bitmap;
  EXPECT_TRUE(bitmap.loadFromResource(kPlain));
  EXPECT_EQ(bitmap.getWidth(), 3);
  EXPECT_EQ(bitmap.getHeight(), 2);
  EXPECT_TRUE(bitmap.getNoAlphaChannel());
  bitmap.dispose();
  EXPECT_FALSE(bitmap.getNoAlphaChannel());
}

// Windows 98's AlphaBlend gets the block in a bitmap of its own: the same
// picture.
TEST_F(GdiBitmaps, TheWindows98PathBlendsTheSamePicture) {
  CBitmap bitmap(kRgba);
  TestSurface reference(6, 4, 0x808080), surface(6, 4, 0x808080);
  {
    CDrawContext context(nullptr, reference.dc(), nullptr);
    bitmap.draw(&context, CRect(1, 1, 5, 3));
  }
  platformVersion.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
  platformVersion.dwMajorVersion = 4;
  platformVersion.dwMinorVersion = 10;
  ASSERT_TRUE(isWindows98());
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap.draw(&context, CRect(1, 1, 5, 3));
  EXPECT_TRUE(surface.samePixels(reference));
}

TEST_F(GdiBitmaps, WithoutTheImageLibrary) {
  CBitmap bitmap(kRgba);
  TestSurface reference(6, 4, 0x336699);
  {
    CDrawContext context(nullptr, reference.dc(), nullptr);
    bitmap.draw(&context, CRect(1, 1, 5, 3));
  }
  // Without TransparentBlt a PNG still blends.
  useImageLibrary(true, false);
  TestSurface blended(6, 4, 0x336699);
  {
    CDrawContext context(nullptr, blended.dc(), nullptr);
    bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
  }
  EXPECT_TRUE(blended.samePixels(reference));
  // Without AlphaBlend a picture with alpha is not drawn at all.
  useImageLibrary(false, false);
  TestSurface surface(6, 4, 0x336699);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap.draw(&context, CRect(1, 1, 5, 3));
  EXPECT_EQ(surface.countOf(0x336699), 24);
}

// The plain bitmap is R W G / W B W; white is its transparent colour.
TEST_F(GdiBitmaps, TheThreeTransparentPathsGiveTheSamePicture) {
  CBitmap bitmap(kPlain);
  ASSERT_TRUE(bitmap.getNoAlphaChannel());
  const uint32_t bg = 0x404040, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  const uint32_t expected[2][3] = {{R, bg, G}, {bg, B, bg}};
  enum Path { kMask, kTransparentBlt, kBitwise };
  for (Path path : {kMask, kTransparentBlt, kBitwise}) {
    useImageLibrary(true, path == kTransparentBlt);
    if (path == kMask) {
      // The mask comes from a surface that shows the picture.
      TestSurface blank(1, 1);
      CDrawContext screen(nullptr, blank.dc(), nullptr);
      COffscreenContext picture(&screen, &bitmap, true);
      bitmap.setTransparencyMask(&picture, CPoint(0, 0));
    }
    TestSurface surface(7, 5, bg);
    CDrawContext context(nullptr, surface.dc(), nullptr);
    context.offset = CPoint(2, 1);
    bitmap.drawTransparent(&context, CRect(1, 1, 4, 3));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= 3 && x < 6 && y >= 2 && y < 4;
        EXPECT_EQ(surface.pixel(x, y), inside ? expected[y - 2][x - 3] : bg) << "path " << path << " " << x << "," << y;
      }
    }
    HDC dc = static_cast<HDC>(surface.dc());
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));  // the context's colours are put back
    EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
    bitmap.dispose();
    bitmap.loadFromResource(kPlain);  // drops the mask
  }
}

}  // namespace
