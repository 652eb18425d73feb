// CBitmap on every platform: PNG pictures decoded into premultiplied
// surfaces with the same stored bytes, damaged pictures, and the ways of
// drawing, pixel by pixel. Each platform's own storage and fallbacks are
// tested in the _win and _x11 files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"

using namespace VSTGUI;

namespace {

// The test images (resources/make_test_images.py), built into the test
// program.
enum : int32_t {
  kRgba = 200,
  kGrey2 = 201,
  kPalette = 202,
  kRgb16 = 203,
  kGreyAlpha = 204,
  kInterlaced = 205,
  kCorrupt = 210,
  kTruncated = 211,
  kSignatureOnly = 212,
  kMissing = 299,
};

// A picture without alpha, made by size and painted: R W G / W B W, where
// white is the transparent colour.
CBitmap* makePlainPicture(DrawFrame& frame) {
  CBitmap* bitmap = new CBitmap(*frame.get(), 3, 2);
  TestSurface screen(1, 1);
  CDrawContext context(nullptr, screen.dc(), nullptr);
  COffscreenContext painter(&context, bitmap, true);
  const CColor pixels[2][3] = {{kRedCColor, kWhiteCColor, kGreenCColor}, {kWhiteCColor, kBlueCColor, kWhiteCColor}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) painter.setPixel(CPoint(x, y), pixels[y][x]);
  return bitmap;
}

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    useTestPictures();
    useImageLibrary(true, true);
  }
  // Lives through the test: on Windows the last frame to go clears the
  // image library's functions.
  DrawFrame frame;
};

TEST_F(Bitmaps, DecodedPixelsArePremultiplied) {
  struct {
    int32_t id;
    int y;
    std::vector<uint32_t> stored;
  } cases[] = {
      // red 200 at alpha 128 stores 100; a clear pixel is four zero bytes;
      // opaque 255 stores 254; red and blue are in their places.
      {kRgba, 0, {0x80640000, 0x00000000, 0xFFFEFEFE, 0xFFFE0000}},
      {kRgba, 1, {0xFF0000FE, 0xFF00FE00, 0xFF3F7FBF, 0xFF000000}},
      {kGrey2, 0, {0xFF000000, 0xFF545454, 0xFFA9A9A9, 0xFFFEFEFE}},
      {kPalette, 0, {0xFFFE0000, 0x80007F00, 0x00000000}},
      {kRgb16, 0, {0xFFFE7F00, 0xFF11AAFE}},
      {kGreyAlpha, 0, {0x80323232, 0xFFFEFEFE}},
  };
  for (const auto& c : cases) {
    CBitmap bitmap(c.id);
    ASSERT_TRUE(bitmap.isLoaded()) << c.id;
    EXPECT_FALSE(bitmap.getNoAlphaChannel());
    const std::vector<uint32_t> row = storedRow(bitmap, c.y);
    ASSERT_EQ(row.size(), c.stored.size()) << c.id;
    for (size_t x = 0; x < row.size(); ++x)
      EXPECT_EQ(row[x], c.stored[x]) << std::hex << "resource " << std::dec << c.id << " pixel " << x << "," << c.y;
  }
}

TEST_F(Bitmaps, InterlacedImagesAreAssembled) {
  CBitmap bitmap(kInterlaced);
  ASSERT_EQ(bitmap.getWidth(), 9);
  for (int y = 0; y < 9; ++y) {
    const std::vector<uint32_t> row = storedRow(bitmap, y);
    for (int x = 0; x < 9; ++x) {
      const uint32_t r = (x * 20 * 255) >> 8, g = (y * 20 * 255) >> 8, b = (100 * 255) >> 8;
      ASSERT_EQ(row[x], 0xFF000000u | r << 16 | g << 8 | b) << x << "," << y;
    }
  }
}

TEST_F(Bitmaps, LoadingAnswersWhatItFound) {
  struct {
    int32_t id;
    bool loaded;
    int32_t width, height;
  } cases[] = {
      {kRgba, true, 4, 2}, {kMissing, false, 0, 0}, {0x10000 + kRgba, true, 4, 2},  // only the low 16 bits count
  };
  for (const auto& c : cases) {
    CBitmap bitmap;
    EXPECT_EQ(bitmap.loadFromResource(c.id), c.loaded) << c.id;
    EXPECT_EQ(bitmap.isLoaded(), c.loaded);
    EXPECT_EQ(bitmap.getWidth(), c.width);
    EXPECT_EQ(bitmap.getHeight(), c.height);
    EXPECT_FALSE(bitmap.getNoAlphaChannel()) << c.id;
  }
  CBitmap wide(0x10000 + kRgba);
  EXPECT_EQ(wide.getResourceId(), 0x10000 + kRgba);
  EXPECT_EQ(wide.getWidth(), 4);
  EXPECT_EQ(wide.getTransparentColor(), kTransparentCColor);
}

// A read past the end of the picture is an error of its own, not a silent
// copy of nothing that would let libpng go on with stale bytes.
TEST_F(Bitmaps, ReadingPastTheEndIsReportedAsSuch) {
  CBitmap bitmap;
  EXPECT_EQ(standardErrorOf([&] { EXPECT_TRUE(bitmap.loadFromResource(kRgba)); }), "");
  for (int32_t id : {kTruncated, kSignatureOnly}) {
    const std::string report = standardErrorOf([&] { EXPECT_FALSE(bitmap.loadFromResource(id)); });
    EXPECT_NE(report.find("read past the end of the PNG resource"), std::string::npos) << report;
  }
  const std::string report = standardErrorOf([&] { EXPECT_FALSE(bitmap.loadFromResource(kCorrupt)); });
  EXPECT_NE(report.find("IDAT"), std::string::npos) << report;
}

// A damaged picture is no picture: false, 0 x 0, nothing drawn, and the
// next load works as usual.
TEST_F(Bitmaps, DamagedResourcesLoadAsAClearFailure) {
  for (int32_t id : {kCorrupt, kTruncated, kSignatureOnly}) {
    CBitmap bitmap;
    standardErrorOf([&] { EXPECT_FALSE(bitmap.loadFromResource(id)) << id; });
    EXPECT_FALSE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 0);
    EXPECT_EQ(bitmap.getHeight(), 0);
    TestSurface surface(8, 8, 0x123456);
    CDrawContext context(nullptr, surface.dc(), nullptr);
    bitmap.draw(&context, CRect(0, 0, 8, 8));
    bitmap.drawTransparent(&context, CRect(0, 0, 8, 8));
    bitmap.drawAlphaBlend(&context, CRect(0, 0, 8, 8));
    EXPECT_EQ(surface.countOf(0x123456), 64) << id;
    EXPECT_TRUE(bitmap.loadFromResource(kRgba));
    EXPECT_EQ(bitmap.getWidth(), 4);
  }
  standardErrorOf([] {
    CBitmap constructed(kTruncated);
    EXPECT_FALSE(constructed.isLoaded());
    EXPECT_EQ(constructed.getResourceId(), kTruncated);
  });
}

TEST_F(Bitmaps, DisposeAndLoadFromPathLeaveNoPicture) {
  CBitmap bitmap(kRgba);
  bitmap.dispose();
  EXPECT_FALSE(bitmap.isLoaded());
  EXPECT_EQ(bitmap.getWidth(), 0);
  EXPECT_EQ(bitmap.getHeight(), 0);
  EXPECT_FALSE(bitmap.getNoAlphaChannel());

  CBitmap other(kRgba);
  EXPECT_FALSE(other.loadFromPath("rgba.png"));
  EXPECT_FALSE(other.isLoaded());
  EXPECT_EQ(other.getWidth(), 0);

  CBitmap bySize(*frame.get(), 5, 3);
  EXPECT_TRUE(bySize.isLoaded());
  EXPECT_EQ(bySize.getWidth(), 5);
  EXPECT_EQ(bySize.getHeight(), 3);
  EXPECT_TRUE(bySize.getNoAlphaChannel());
  bySize.dispose();
  EXPECT_FALSE(bySize.getNoAlphaChannel());
}

// Source-over with premultiplied colour: result = source + destination *
// (255 - alpha) / 255, within the platform's rounding.
TEST_F(Bitmaps, AlphaBlendingOverABackground) {
  const uint32_t grey = 0x808080;
  CBitmap bitmap(kRgba);
  TestSurface surface(6, 4, grey);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  context.offset = CPoint(1, 1);
  bitmap.draw(&context, CRect(0, 0, 4, 2));
  for (int y = 0; y < 2; ++y) {
    const std::vector<uint32_t> row = storedRow(bitmap, y);
    for (int x = 0; x < 4; ++x) {
      const uint32_t a = row[x] >> 24, got = surface.pixel(x + 1, y + 1);
      for (int shift : {0, 8, 16}) {
        const int expected = static_cast<int>((row[x] >> shift & 0xFF) + (0x80 * (255 - a)) / 255);
        EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), expected, 1)
            << "pixel " << x << "," << y << " shift " << shift;
      }
    }
  }
  EXPECT_EQ(surface.pixel(0, 0), grey);
  EXPECT_EQ(surface.pixel(5, 3), grey);
}

TEST_F(Bitmaps, PngDrawsTheSamePictureEveryWay) {
  CBitmap bitmap(kRgba);
  TestSurface reference(6, 4, 0x336699);
  {
    CDrawContext context(nullptr, reference.dc(), nullptr);
    bitmap.draw(&context, CRect(1, 1, 5, 3));
  }
  for (int how = 0; how < 3; ++how) {
    TestSurface surface(6, 4, 0x336699);
    CDrawContext context(nullptr, surface.dc(), nullptr);
    if (how == 0) bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
    if (how == 1) bitmap.drawAlphaBlend(&context, CRect(1, 1, 5, 3), CPoint(0, 0), 255);
    if (how == 2) {
      bitmap.setTransparencyMask(&context, CPoint(0, 0));
      bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
    }
    EXPECT_TRUE(surface.samePixels(reference)) << how;
  }
}

// A picture without alpha leaves out its transparent colour, by a mask
// made from a surface that shows it or by the colour itself: the same
// picture either way, moved by the context's offset, cut to the rectangle.
TEST_F(Bitmaps, TransparentPathsGiveTheSamePicture) {
  CBitmap* bitmap = makePlainPicture(frame);
  ASSERT_TRUE(bitmap->getNoAlphaChannel());
  bitmap->setTransparentColor(kWhiteCColor);
  const uint32_t bg = 0x404040, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;
  const uint32_t expected[2][3] = {{R, bg, G}, {bg, B, bg}};
  for (const bool withMask : {false, true}) {
    if (withMask) {
      TestSurface blank(1, 1);
      CDrawContext screen(nullptr, blank.dc(), nullptr);
      COffscreenContext picture(&screen, bitmap, true);
      bitmap->setTransparencyMask(&picture, CPoint(0, 0));
    }
    TestSurface surface(7, 5, bg);
    CDrawContext context(nullptr, surface.dc(), nullptr);
    context.offset = CPoint(2, 1);
    bitmap->drawTransparent(&context, CRect(1, 1, 4, 3));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= 3 && x < 6 && y >= 2 && y < 4;
        EXPECT_EQ(surface.pixel(x, y), inside ? expected[y - 2][x - 3] : bg)
            << "mask " << withMask << " " << x << "," << y;
      }
    }
    // Part of the picture, from an offset inside it.
    surface.fill(bg);
    context.offset = CPoint();
    bitmap->drawTransparent(&context, CRect(0, 0, 2, 1), CPoint(1, 1));
    EXPECT_EQ(surface.pixel(0, 0), B);
    EXPECT_EQ(surface.pixel(1, 0), bg);
    EXPECT_EQ(surface.countOf(bg), 7 * 5 - 1);
  }
  // A picture without alpha draws as an opaque copy, white included.
  TestSurface surface(3, 2, bg);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap->draw(&context, CRect(0, 0, 3, 2));
  EXPECT_EQ(surface.pixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(surface.pixel(0, 0), R);
  bitmap->forget();
}

TEST_F(Bitmaps, ConstantAlphaOnAPictureWithoutAlpha) {
  CBitmap* bitmap = makePlainPicture(frame);
  TestSurface surface(3, 2, 0x000000);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap->drawAlphaBlend(&context, CRect(0, 0, 3, 2), CPoint(0, 0), 128);
  EXPECT_NEAR(static_cast<int>(surface.pixel(0, 0) >> 16), 128, 1);
  EXPECT_EQ(surface.pixel(0, 0) & 0xFFFF, 0u);
  bitmap->forget();
}

// --- the plug-in's own pictures ------------------------------------------------

class ModulePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    useImageLibrary(true, true);
    ASSERT_TRUE(pictures.ready());
  }
  PluginPictures pictures;
};

TEST_F(ModulePictures, TheModuleCarriesItsFivePictures) {
  struct {
    int32_t id, width, height;
  } cases[] = {{128, 752, 80}, {129, 80, 4880}, {130, 42, 84}, {131, 42, 84}, {132, 134, 112}};
  for (const auto& c : cases) {
    CBitmap bitmap(c.id);
    EXPECT_TRUE(bitmap.isLoaded()) << c.id;
    EXPECT_EQ(bitmap.getWidth(), c.width) << c.id;
    EXPECT_EQ(bitmap.getHeight(), c.height) << c.id;
    EXPECT_FALSE(bitmap.getNoAlphaChannel());
  }
  // The background has no alpha of its own: opaque everywhere, and no
  // component can exceed 254 after premultiplication.
  CBitmap background(0x10000 + 128);
  ASSERT_EQ(background.getWidth(), 752);
  for (int y = 0; y < 80; ++y) {
    for (uint32_t pixel : storedRow(background, y)) {
      ASSERT_EQ(pixel >> 24, 0xFFu);
      ASSERT_LE(pixel >> 16 & 0xFF, 254u);
    }
  }
}

// A knob frame is picked from the film strip by the source offset.
TEST_F(ModulePictures, FilmStripFramesAreDrawnByOffset) {
  CBitmap knob(129);
  TestSurface strip(80, 4880);
  {
    CDrawContext context(nullptr, strip.dc(), nullptr);
    knob.draw(&context, CRect(0, 0, 80, 4880));
  }
  TestSurface surface(100, 100);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  context.offset = CPoint(5, 3);
  knob.draw(&context, CRect(10, 10, 90, 90), CPoint(0, 800));  // frame 10
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inside = x >= 15 && x < 95 && y >= 13 && y < 93;
      ASSERT_EQ(surface.pixel(x, y), inside ? strip.pixel(x - 15, y - 13 + 800) : 0u) << x << "," << y;
    }
  }
  // Frames differ from each other (the pointer moves).
  int differences = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) differences += strip.pixel(x, y) != strip.pixel(x, y + 60 * 80);
  EXPECT_GT(differences, 50);
}

}  // namespace
