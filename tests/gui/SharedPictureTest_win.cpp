// Bitmaps that share the module's decoded pictures: one platform picture for
// every holder, deleted with the last one, safe to take and give back on
// several threads, and never drawn in; and opaque pictures, which are copied
// rather than blended.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "DrawTestSupport.h"
#include "ModuleInstance.h"
#include "PlatformState_win.h"

using namespace VSTGUI;

namespace {

// The test images of resources/gui_test.rc.
enum : int32_t {
  kRgba = 200,  // 4 x 2, with clear and half-clear pixels
  kGrey2 = 201,
  kRgb16 = 203,  // 2 x 1, opaque
  kCorrupt = 210,
  kPlain = 220,
  kMissing = 299,
};

class SharedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    moduleInstance = GetModuleHandleA(nullptr);
    useImageLibrary(true, true);
    platformVersion = {};
  }
};

// The picture as drawn over a background, 0xRRGGBB by row.
std::vector<uint32_t> drawn(CBitmap& bitmap, uint32_t background = 0x336699) {
  TestSurface surface(bitmap.getWidth(), bitmap.getHeight(), background);
  {
    CDrawContext context(nullptr, surface.dc(), nullptr);
    bitmap.draw(&context, CRect(0, 0, bitmap.getWidth(), bitmap.getHeight()));
  }
  std::vector<uint32_t> pixels;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) pixels.push_back(surface.pixel(x, y));
  return pixels;
}

bool deleted(void* handle) { return GetObjectType(static_cast<HGDIOBJ>(handle)) == 0; }

// The stored bytes of a decoded picture, 0xAARRGGBB, top row first.
std::vector<uint32_t> stored(const CBitmap& bitmap) {
  DIBSECTION dib = {};
  EXPECT_EQ(GetObjectA(static_cast<HBITMAP>(bitmap.getHandle()), sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
  const uint32_t* bits = static_cast<const uint32_t*>(dib.dsBm.bmBits);
  std::vector<uint32_t> pixels;
  for (int y = dib.dsBm.bmHeight - 1; y >= 0; --y)  // stored bottom row first
    pixels.insert(pixels.end(), bits + y * dib.dsBm.bmWidth, bits + (y + 1) * dib.dsBm.bmWidth);
  return pixels;
}

TEST_F(SharedPictures, EveryHolderShowsOneDecodedPicture) {
  struct {
    int32_t id;
    bool loaded;
    int32_t width, height;
    bool noAlphaChannel;
  } cases[] = {
      {kRgba, true, 4, 2, false},     {kGrey2, true, 4, 1, false},
      {kPlain, true, 3, 2, true},  // the plain bitmap resource, as for an own picture
      {kMissing, false, 0, 0, false}, {kCorrupt, false, 0, 0, false},  // nothing half-decoded is shared
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    CBitmap* first = new CBitmap(c.id, kSharedPicture);
    CBitmap* second = new CBitmap(0x10000 + c.id, kSharedPicture);  // only the low 16 bits count
    CBitmap own(c.id);
    for (CBitmap* bitmap : {first, second}) {
      EXPECT_EQ(bitmap->isLoaded(), c.loaded);
      EXPECT_EQ(bitmap->sharesPicture(), c.loaded);
      EXPECT_EQ(bitmap->getWidth(), c.width);
      EXPECT_EQ(bitmap->getHeight(), c.height);
      EXPECT_EQ(bitmap->getNoAlphaChannel(), c.noAlphaChannel);
      EXPECT_EQ(bitmap->getTransparentColor(), kTransparentCColor);
    }
    EXPECT_EQ(second->getResourceId(), 0x10000 + c.id);
    if (c.loaded) {
      EXPECT_EQ(first->getHandle(), second->getHandle()) << "one picture for both";
      EXPECT_NE(first->getHandle(), own.getHandle()) << "a bitmap of its own decodes its own";
      EXPECT_EQ(drawn(*first), drawn(own));
      EXPECT_EQ(drawn(*second), drawn(own));
    } else {
      TestSurface surface(4, 4, 0x123456);
      CDrawContext context(nullptr, surface.dc(), nullptr);
      first->draw(&context, CRect(0, 0, 4, 4));
      EXPECT_EQ(surface.countOf(0x123456), 16);
    }
    first->forget();
    second->forget();
  }
  CBitmap rgba(kRgba, kSharedPicture), grey(kGrey2, kSharedPicture);
  EXPECT_NE(rgba.getHandle(), grey.getHandle());
}

TEST_F(SharedPictures, TheLastHolderDeletesThePicture) {
  CBitmap* first = new CBitmap(kRgba, kSharedPicture);
  CBitmap* second = new CBitmap(kRgba, kSharedPicture);
  const std::vector<uint32_t> picture = drawn(*second);
  void* const handle = first->getHandle();
  first->forget();
  ASSERT_FALSE(deleted(handle)) << "the second holder still shows it";
  EXPECT_EQ(drawn(*second), picture);
  second->forget();
  EXPECT_TRUE(deleted(handle));

  // dispose gives the share back as well, and a reload decodes a picture
  // of the bitmap's own.
  CBitmap disposed(kRgba, kSharedPicture);
  void* const disposedHandle = disposed.getHandle();
  disposed.dispose();
  EXPECT_TRUE(deleted(disposedHandle));
  EXPECT_FALSE(disposed.sharesPicture());
  EXPECT_FALSE(disposed.isLoaded());
  CBitmap reloaded(kRgba, kSharedPicture);
  CBitmap holder(kRgba, kSharedPicture);
  EXPECT_TRUE(reloaded.loadFromResource(kRgba));
  EXPECT_FALSE(reloaded.sharesPicture());
  EXPECT_NE(reloaded.getHandle(), holder.getHandle());
  EXPECT_EQ(drawn(reloaded), picture);
  EXPECT_FALSE(deleted(holder.getHandle()));
}

// Hosts build and destroy instances on any thread, several at once, while
// the user-interface thread draws.
TEST_F(SharedPictures, HoldersOnManyThreads) {
  const int kThreads = 4;
  // All at once: one picture, decoded once, for every thread.
  std::vector<void*> handles(kThreads);
  std::atomic<int> made{0}, released{0};
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        CBitmap* bitmap = new CBitmap(kRgba, kSharedPicture);
        handles[t] = bitmap->getHandle();
        ++made;
        while (made < kThreads) std::this_thread::yield();
        bitmap->forget();
        ++released;
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  for (void* handle : handles) EXPECT_EQ(handle, handles[0]);
  EXPECT_TRUE(deleted(handles[0])) << "the last of the threads deleted it";

  // Churn on worker threads while this thread holds and draws one picture.
  CBitmap held(kGrey2, kSharedPicture);
  const std::vector<uint32_t> picture = drawn(held);
  std::atomic<bool> stop{false};
  std::atomic<long> rounds{0}, wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      const int32_t ids[] = {kRgba, kGrey2, kRgb16, kPlain};
      while (!stop) {
        CBitmap* bitmap = new CBitmap(ids[(rounds + t) % 4], kSharedPicture);
        if (!bitmap->isLoaded()) ++wrong;
        if (bitmap->getResourceId() == kGrey2 && bitmap->getHandle() != held.getHandle()) ++wrong;
        bitmap->forget();
        ++rounds;
      }
    });
  }
  const DWORD start = GetTickCount();
  int draws = 0;
  while (GetTickCount() - start < 500 || rounds < 1000) {
    EXPECT_EQ(drawn(held), picture);
    ++draws;
  }
  stop = true;
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(draws, 10);
  void* const heldHandle = held.getHandle();
  held.dispose();
  EXPECT_TRUE(deleted(heldHandle)) << "nothing is left in the cache";
}

// A platform picture can be selected into one device context at a time:
// every draw gives it back, so that the same picture draws in several
// contexts that are alive at once (editors of two instances, a back buffer
// and a window), by the same bitmap and by another that shares it.
TEST_F(SharedPictures, OnePictureDrawsInContextsAliveAtOnce) {
  CBitmap* first = new CBitmap(kRgba, kSharedPicture);
  CBitmap* second = new CBitmap(kRgba, kSharedPicture);
  const std::vector<uint32_t> picture = drawn(*first);
  TestSurface one(4, 2), two(4, 2);
  CDrawContext contextOne(nullptr, one.dc(), nullptr), contextTwo(nullptr, two.dc(), nullptr);
  const struct {
    CBitmap* bitmap;
    CDrawContext* context;
    TestSurface* surface;
  } draws[] = {{first, &contextOne, &one},
               {second, &contextTwo, &two},
               {first, &contextTwo, &two},
               {second, &contextOne, &one},
               {first, &contextOne, &one}};
  for (size_t d = 0; d < sizeof(draws) / sizeof(draws[0]); ++d) {
    draws[d].surface->fill(0x336699);
    draws[d].bitmap->draw(draws[d].context, CRect(0, 0, 4, 2));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(draws[d].surface->pixel(i % 4, i / 4), picture[i]) << "draw " << d;
  }
  first->forget();
  second->forget();
}

// Drawing in a bitmap changes that bitmap only: a shared picture is copied
// before an off-screen context draws in it.
TEST_F(SharedPictures, DrawingInASharedPictureCopiesItFirst) {
  CBitmap* drawnIn = new CBitmap(kRgba, kSharedPicture);
  CBitmap* other = new CBitmap(kRgba, kSharedPicture);
  const std::vector<uint32_t> picture = drawn(*other);
  {
    TestSurface blank(1, 1);
    CDrawContext screen(nullptr, blank.dc(), nullptr);
    COffscreenContext inBitmap(&screen, drawnIn, true);
    EXPECT_EQ(inBitmap.getWindow(), drawnIn->getHandle());
    inBitmap.setFillColor(kBlueCColor);
    inBitmap.fillRect(CRect(0, 0, 4, 2));
  }
  EXPECT_FALSE(drawnIn->sharesPicture());
  EXPECT_NE(drawnIn->getHandle(), other->getHandle());
  EXPECT_EQ(drawn(*other), picture) << "the shared picture is unchanged";
  const CBitmap own(kRgba);
  EXPECT_EQ(stored(*other), stored(own));
  const std::vector<uint32_t> changed = stored(*drawnIn);
  EXPECT_EQ(changed[0], stored(own)[0]) << "the copy starts as the picture";
  EXPECT_EQ(changed[4 + 2] & 0xFFFFFF, 0x0000FFu) << "and takes what is drawn in it";
  void* const sharedHandle = other->getHandle();
  other->forget();
  EXPECT_TRUE(deleted(sharedHandle));
  EXPECT_EQ(stored(*drawnIn), changed);
  drawnIn->forget();
}

// An opaque picture blended at full strength is copied: the same pixels as
// the picture itself, whatever lies below; at less than full strength it is
// still blended; and a block that reaches outside the picture draws
// nothing, as blending does.
TEST_F(SharedPictures, OpaquePicturesAreCopiedAtFullStrength) {
  for (int32_t id : {kRgb16, kGrey2}) {
    SCOPED_TRACE(id);
    CBitmap bitmap(id);
    ASSERT_FALSE(bitmap.getNoAlphaChannel());
    const int width = bitmap.getWidth();
    const std::vector<uint32_t> overBlack = drawn(bitmap, 0x000000);
    EXPECT_EQ(drawn(bitmap, 0xFFFFFF), overBlack);
    for (int x = 0; x < width; ++x) EXPECT_EQ(overBlack[x], stored(bitmap)[x] & 0xFFFFFF) << x;

    TestSurface half(width, 1, 0xFFFFFF);
    CDrawContext halfContext(nullptr, half.dc(), nullptr);
    bitmap.drawAlphaBlend(&halfContext, CRect(0, 0, width, 1), CPoint(0, 0), 128);
    for (int x = 0; x < width; ++x) {
      const int expected = static_cast<int>((overBlack[x] & 0xFF) * 128 / 255 + 255 * 127 / 255);
      EXPECT_NEAR(static_cast<int>(half.pixel(x, 0) & 0xFF), expected, 2) << x;
    }

    const CPoint outside[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const CPoint& offset : outside) {
      TestSurface surface(width, 1, 0x123456);
      CDrawContext context(nullptr, surface.dc(), nullptr);
      bitmap.draw(&context, CRect(0, 0, width, 1), offset);
      EXPECT_EQ(surface.countOf(0x123456), width) << offset.h << "," << offset.v;
    }

    // Drawn in, a picture may have clear pixels (GDI writes alpha 0): it is
    // blended again, and the background shows through them.
    {
      TestSurface blank(1, 1);
      CDrawContext screen(nullptr, blank.dc(), nullptr);
      COffscreenContext inBitmap(&screen, &bitmap, true);
      inBitmap.setPixel(CPoint(0, 0), kBlueCColor);
    }
    ASSERT_EQ(stored(bitmap)[0] >> 24, 0u) << "GDI wrote a clear pixel";
    EXPECT_NE(drawn(bitmap, 0x000000)[0], drawn(bitmap, 0xFFFFFF)[0]);
  }
}

}  // namespace
