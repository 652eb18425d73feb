// The movie bitmap: the frame nearest to the value for every kind of value,
// the store-back of values above 1, both constructors whatever they are
// given, and clicks that change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CMovieBitmap.h"
#include "DrawTestSupport.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The frame of the strip shown at the middle of a 4 x height picture.
int shownFrame(CMovieBitmap* movie, int height) {
  TestSurface surface(4, height);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  movie->draw(&target);
  return frameOfColor(surface.pixel(1, height / 2));
}

TEST(MovieBitmap, ShowsTheNearestFrameAndStoresValuesAboveOneBackAsOne) {
  struct Case {
    int32_t frameCount;
    float value;
    int frame;
    float stored;  // the value after drawing
  } cases[] = {
      {2, 0.0f, 0, 0.0f}, {2, 0.49f, 0, 0.49f}, {2, 0.5f, 1, 0.5f}, {2, 1.0f, 1, 1.0f},   {5, 0.3f, 1, 0.3f},
      {5, 0.9f, 4, 0.9f}, {5, 3.0f, 4, 1.0f},   {5, kInf, 4, 1.0f}, {5, -0.5f, 0, -0.5f}, {5, -kInf, 0, -kInf},
      {5, kNaN, 0, kNaN}, {5, 1e30f, 4, 1.0f},  {1, 0.7f, 0, 0.7f}, {0, 0.7f, 0, 0.7f},   {-3, 1.0f, 0, 1.0f},
  };
  // Frame 0 of the movie starts one strip frame in (the bitmap offset), so
  // strip frame f + 1 shows movie frame f.
  CBitmap* strip = makeFilmStrip(4, 56, 6);
  for (const Case& c : cases) {
    CMovieBitmap* movie = new CMovieBitmap(CRect(0, 0, 4, 56), nullptr, 0, c.frameCount, 56, strip, CPoint(0, 56));
    movie->setValue(c.value);
    EXPECT_EQ(shownFrame(movie, 56), c.frame + 1) << c.value << " of " << c.frameCount;
    if (std::isnan(c.stored))
      EXPECT_TRUE(std::isnan(movie->getValue()));
    else
      EXPECT_EQ(movie->getValue(), c.stored) << c.value << " of " << c.frameCount;
    movie->forget();
  }
  strip->forget();
}

// Owners' numbers that the picture does not hold: a frame past the strip's
// end, or before its start, gives way to the nearest frame the picture holds
// whole; a picture that holds none, or is narrower than the movie, is drawn
// as far as it goes. For a block that leaves its bitmap the platform draws
// nothing at all, or pixels it makes up. A strip of 3 frames of 4 x 8; the
// movie is 6 x 8.
TEST(MovieBitmap, KeepsToItsPicture) {
  struct Case {
    const char* name;
    int32_t frameCount;
    CPoint offset;
    float value;
    const char* columns;  // the strip frame shown in each column; '.': nothing
  } cases[] = {
      {"5 frames over 3, frame 1", 5, {0, 0}, 0.25f, "1111.."},
      {"5 frames over 3, frame 3: the last", 5, {0, 0}, 0.75f, "2222.."},
      {"5 frames over 3, frame 4: the last", 5, {0, 0}, 1.0f, "2222.."},
      {"from the second frame, its frame 2 is past the end", 3, {0, 8}, 1.0f, "2222.."},
      {"from above the strip, frame 0 is its first", 3, {0, -8}, 0.0f, "0000.."},
      {"from above the strip, frame 2", 3, {0, -8}, 1.0f, "1111.."},
      {"from the strip's end: nothing", 3, {0, 24}, 0.0f, "......"},
      {"from half a frame before the end: what is left", 3, {0, 20}, 0.0f, "2222.."},
      {"from the right", 2, {3, 0}, 1.0f, "1....."},
  };
  CBitmap* strip = makeFilmStrip(4, 8, 3);
  for (const Case& c : cases) {
    CMovieBitmap* movie = new CMovieBitmap(CRect(0, 0, 6, 8), nullptr, 0, c.frameCount, 8, strip, c.offset);
    movie->setValue(c.value);
    constexpr uint32_t kUnder = 0x123456;
    TestSurface surface(6, 8, kUnder);
    CDrawContext target(nullptr, surface.dc(), nullptr);
    movie->draw(&target);
    std::string columns;
    for (int x = 0; x < 6; ++x) {
      const uint32_t pixel = surface.pixel(x, 2);
      columns += pixel == kUnder ? '.' : frameOfColor(pixel) < 0 ? '?' : static_cast<char>('0' + frameOfColor(pixel));
    }
    EXPECT_EQ(columns, c.columns) << c.name;
    movie->forget();
  }
  strip->forget();
}

TEST(MovieBitmap, TheFirstConstructorCountsWholeFramesAndSurvivesWithoutAny) {
  struct Case {
    const char* name;
    int stripFrames, stripFrameHeight;  // 0 frames: no bitmap
    CRect size;
    int32_t frameCount, frameHeight;
    int shown;  // strip frame shown at 1.0; -1 where nothing is drawn
  } cases[] = {
      {"two frames of 56", 2, 56, CRect(0, 0, 4, 56), 2, 56, 1},
      {"a part frame left out: 150 / 56", 3, 50, CRect(0, 0, 4, 56), 2, 56, 1},
      {"no bitmap", 0, 0, CRect(0, 0, 4, 56), 0, 56, -1},
      {"a size of no height", 2, 56, CRect(0, 0, 4, 0), 0, 0, -1},
  };
  for (const Case& c : cases) {
    CBitmap* strip = c.stripFrames ? makeFilmStrip(4, c.stripFrameHeight, c.stripFrames) : nullptr;
    CMovieBitmap* movie = new CMovieBitmap(c.size, nullptr, 0, strip);
    EXPECT_EQ(movie->getFrameCount(), c.frameCount) << c.name;
    EXPECT_EQ(movie->getFrameHeight(), c.frameHeight) << c.name;
    movie->setValue(1.0f);
    EXPECT_EQ(shownFrame(movie, 56), c.shown) << c.name;
    movie->forget();
    if (strip) strip->forget();
  }
}

TEST(MovieBitmap, AClickChangesNothing) {
  TestFrame* frame = new TestFrame(CRect(0, 0, 100, 100));
  CDrawContext* context = new CDrawContext(frame, nullptr, nullptr);
  RecordingListener listener;
  CMovieBitmap* movie = new CMovieBitmap(CRect(0, 0, 56, 56), &listener, 3, 2, 56, nullptr);
  frame->addView(movie);
  movie->setValue(0.3f);
  movie->draw(context);
  CPoint where(10, 10);
  movie->mouse(context, where, kButtonLeft);
  EXPECT_EQ(movie->getValue(), 0.3f);
  EXPECT_FALSE(movie->isDirty());
  EXPECT_EQ(listener.changes, 0);
  EXPECT_EQ(frame->edits, "");
  EXPECT_TRUE(movie->isTypeOf("CMovieBitmap") && movie->isTypeOf("CControl") && movie->isTypeOf("CView"));
  EXPECT_FALSE(movie->isTypeOf("COnOffButton"));
  context->forget();
  frame->forget();
}

}  // namespace
