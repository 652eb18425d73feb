// CBitmap: PNG resources decoded into premultiplied bottom-up surfaces, the
// plain-bitmap fallback, damaged resources, and the ways of drawing.
#include <gtest/gtest.h>

#include <windows.h>

#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "DrawTestSupport.h"
#include "ModuleInstance.h"
#include "PlatformState_win.h"
#include "TestFrame.h"
#include "TestPlugin.h"

using namespace VSTGUI;

namespace {

// The test images of resources/gui_test.rc.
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
  kPlain = 220,
  kMissing = 299,
};

class Bitmaps : public ::testing::Test {
 protected:
  void SetUp() override {
    moduleInstance = GetModuleHandleA(nullptr);
    useImageLibrary(true, true);
    platformVersion = {};
  }
  void TearDown() override { platformVersion = {}; }
};

// Stored bytes of row y of the picture (top row 0), as 0xAARRGGBB words.
std::vector<uint32_t> storedRow(const CBitmap& bitmap, int y) {
  DIBSECTION dib = {};
  EXPECT_EQ(GetObjectA(static_cast<HBITMAP>(bitmap.getHandle()), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  EXPECT_GT(dib.dsBmih.biHeight, 0) << "stored bottom-up";
  const uint32_t* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
  const int storedIndex = dib.dsBm.bmHeight - 1 - y;
  return std::vector<uint32_t>(bits + storedIndex * dib.dsBm.bmWidth, bits + (storedIndex + 1) * dib.dsBm.bmWidth);
}

TEST_F(Bitmaps, DecodedPixelsArePremultipliedAndStoredBottomUp) {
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
    bool noAlphaChannel;
  } cases[] = {
      {kRgba, true, 4, 2, false},
      {kPlain, true, 3, 2, true},  // a plain bitmap resource is the fallback
      {kMissing, false, 0, 0, false},
      {0x10000 + kRgba, true, 4, 2, false},  // only the low 16 bits count
  };
  for (const auto& c : cases) {
    CBitmap bitmap;
    EXPECT_EQ(bitmap.loadFromResource(c.id), c.loaded) << c.id;
    EXPECT_EQ(bitmap.isLoaded(), c.loaded);
    EXPECT_EQ(bitmap.getWidth(), c.width);
    EXPECT_EQ(bitmap.getHeight(), c.height);
    EXPECT_EQ(bitmap.getNoAlphaChannel(), c.noAlphaChannel) << c.id;
  }
  CBitmap wide(0x10000 + kRgba);
  EXPECT_EQ(wide.getResourceId(), 0x10000 + kRgba);
  EXPECT_EQ(wide.getWidth(), 4);
  EXPECT_EQ(wide.getTransparentColor(), kTransparentCColor);
}

// What an action writes on the standard error stream, where libpng's
// default handler reports a damaged image.
std::string standardErrorOf(const std::function<void()>& action) {
  char directory[MAX_PATH], path[MAX_PATH];
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "png", 0, path);
  FILE* file = std::fopen(path, "w+");
  std::fflush(stderr);
  const int saved = _dup(_fileno(stderr));
  _dup2(_fileno(file), _fileno(stderr));
  action();
  std::fflush(stderr);
  _dup2(saved, _fileno(stderr));
  _close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  DeleteFileA(path);
  return text;
}

// A read past the end of the resource is an error of its own, not a silent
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

// A damaged resource is no picture: false, 0 x 0, nothing drawn, and the
// next load works as usual.
TEST_F(Bitmaps, DamagedResourcesLoadAsAClearFailure) {
  for (int32_t id : {kCorrupt, kTruncated, kSignatureOnly}) {
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.loadFromResource(id)) << id;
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
  CBitmap constructed(kTruncated);
  EXPECT_FALSE(constructed.isLoaded());
  EXPECT_EQ(constructed.getResourceId(), kTruncated);
}

TEST_F(Bitmaps, DisposeAndLoadFromPathLeaveNoPicture) {
  CBitmap bitmap(kPlain);
  EXPECT_TRUE(bitmap.getNoAlphaChannel());
  bitmap.dispose();
  EXPECT_FALSE(bitmap.isLoaded());
  EXPECT_EQ(bitmap.getWidth(), 0);
  EXPECT_EQ(bitmap.getHeight(), 0);
  EXPECT_FALSE(bitmap.getNoAlphaChannel());

  CBitmap other(kRgba);
  EXPECT_FALSE(other.loadFromPath("C:\\rgba.png"));
  EXPECT_FALSE(other.isLoaded());
  EXPECT_EQ(other.getWidth(), 0);

  TestFrame frame;
  CBitmap bySize(frame, 5, 3);
  EXPECT_TRUE(bySize.isLoaded());
  EXPECT_EQ(bySize.getWidth(), 5);
  EXPECT_EQ(bySize.getHeight(), 3);
  EXPECT_TRUE(bySize.getNoAlphaChannel());
}

// Source-over with premultiplied colour: result = source + destination *
// (255 - alpha) / 255, within the platform's rounding.
TEST_F(Bitmaps, AlphaBlendingOverABackground) {
  const uint32_t grey = 0x808080;
  CBitmap bitmap(kRgba);
  for (int path = 0; path < 2; ++path) {
    if (path == 1) {  // Windows 98 copies the block out first
      platformVersion.dwPlatformId = VER_PLATFORM_WIN32_WINDOWS;
      platformVersion.dwMajorVersion = 4;
      platformVersion.dwMinorVersion = 10;
    }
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
              << "path " << path << " pixel " << x << "," << y << " shift " << shift;
        }
      }
    }
    EXPECT_EQ(surface.pixel(0, 0), grey);
    EXPECT_EQ(surface.pixel(5, 3), grey);
  }
}

TEST_F(Bitmaps, PngDrawsTheSamePictureEveryWay) {
  CBitmap bitmap(kRgba);
  TestSurface reference(6, 4, 0x336699);
  {
    CDrawContext context(nullptr, reference.dc(), nullptr);
    bitmap.draw(&context, CRect(1, 1, 5, 3));
  }
  for (int how = 0; how < 4; ++how) {
    TestSurface surface(6, 4, 0x336699);
    CDrawContext context(nullptr, surface.dc(), nullptr);
    if (how == 0) bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
    if (how == 1) bitmap.drawAlphaBlend(&context, CRect(1, 1, 5, 3), CPoint(0, 0), 255);
    if (how == 2) {
      useImageLibrary(true, false);
      bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
    }
    if (how == 3) {
      bitmap.setTransparencyMask(&context, CPoint(0, 0));
      bitmap.drawTransparent(&context, CRect(1, 1, 5, 3));
    }
    EXPECT_TRUE(surface.samePixels(reference)) << how;
  }
  // Without AlphaBlend a picture with alpha is not drawn at all.
  useImageLibrary(false, false);
  TestSurface surface(6, 4, 0x336699);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap.draw(&context, CRect(1, 1, 5, 3));
  EXPECT_EQ(surface.countOf(0x336699), 24);
}

// The plain bitmap is R W G / W B W; white is its transparent colour.
TEST_F(Bitmaps, TheThreeTransparentPathsGiveTheSamePicture) {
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
    EXPECT_EQ(GetBkColor(surface.dc()), RGB(0, 0, 0));  // the context's colours are put back
    EXPECT_EQ(GetTextColor(surface.dc()), RGB(255, 255, 255));
    bitmap.dispose();
    bitmap.loadFromResource(kPlain);  // drops the mask
  }
  // A plain bitmap's draw is an opaque copy, white included.
  TestSurface surface(3, 2, bg);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap.draw(&context, CRect(0, 0, 3, 2));
  EXPECT_EQ(surface.pixel(1, 0), 0xFFFFFFu);
  EXPECT_EQ(surface.pixel(0, 0), R);
}

TEST_F(Bitmaps, ConstantAlphaOnAPlainBitmap) {
  CBitmap bitmap(kPlain);
  TestSurface surface(3, 2, 0x000000);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  bitmap.drawAlphaBlend(&context, CRect(0, 0, 3, 2), CPoint(0, 0), 128);
  EXPECT_NEAR(static_cast<int>(surface.pixel(0, 0) >> 16), 128, 1);
  EXPECT_EQ(surface.pixel(0, 0) & 0xFFFF, 0u);
}

// --- the module's own pictures --------------------------------------------------

class ModulePictures : public Bitmaps {
 protected:
  void SetUp() override {
    Bitmaps::SetUp();
    module = LoadLibraryA(pluginPath().c_str());
    ASSERT_NE(module, nullptr);
    moduleInstance = module;
  }
  void TearDown() override {
    moduleInstance = GetModuleHandleA(nullptr);
    if (module) FreeLibrary(module);
    Bitmaps::TearDown();
  }
  HMODULE module = nullptr;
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
