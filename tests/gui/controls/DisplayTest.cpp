// The display controls without input, on a stand-alone frame: the
// animation's frames, the digits a value shows, the level meter's segments
// and fall, the splash screen's picture and the life of its view, read back
// from the pixels of off-screen surfaces with generated pictures; and the
// block copy they share, which never reads outside a bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "BitmapBlock.h"
#include "CAutoAnimation.h"
#include "CSplashScreen.h"
#include "CViewContainer.h"
#include "CVuMeter.h"
#include "DigitDisplay.h"
#include "DisplayPictures.h"
#include "GuiTestSupport.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;
using namespace display_test;

namespace {

// Boundary values fed to the conversions and measurements below; the two integer limits push
// coordinate and size arithmetic past 32 bits, where a plain sum or product would overflow.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// A 120 x 120 frame and a white surface of its size to draw on.
class DisplayTest : public ::testing::Test {
 protected:
  // Each test gets a fresh frame and a surface filled white, so white reads as "nothing drawn
  // here" and no pixel carries over from another test.
  void SetUp() override {
    frame = new TestFrame(CRect(0, 0, 120, 120));
    surface = new COffscreenContext(frame, 120, 120, kWhiteCColor);
  }
  // Released in the reverse order of creation: the surface was made against the frame.
  void TearDown() override {
    surface->forget();
    frame->forget();
  }
  // Reads one pixel of the surface. clear() repaints it all white between cases, so one case's
  // drawing cannot satisfy the next case's checks.
  CColor at(int x, int y) const { return contextPixel(surface, x, y); }
  void clear() { fill(*surface, CRect(0, 0, 120, 120), kWhiteCColor); }

  TestFrame* frame = nullptr;
  COffscreenContext* surface = nullptr;
  // Records what the controls report; the splash tests pass it as the listener and check its
  // values and its count of changes.
  RecordingListener listener;
};

// --- the shared block copy ---

TEST(BitmapBlock, ABlockIsCutToThePartInsideTheBitmap) {
  // A bitmap of 10 x 20.
  struct Case {
    // destination and source go in and, once cut, come back in the same two variables;
    // cutDestination and cutSource are checked only when drawn is true.
    const char* name;
    CRect destination;
    CPoint source;
    bool drawn;
    CRect cutDestination;
    CPoint cutSource;
  } cases[] = {
      {"inside", {0, 0, 10, 10}, {0, 10}, true, {0, 0, 10, 10}, {0, 10}},
      {"past the bottom", {5, 5, 15, 15}, {0, 15}, true, {5, 5, 15, 10}, {0, 15}},
      {"before the top and the left", {0, 0, 10, 10}, {-3, -4}, true, {3, 4, 10, 10}, {0, 0}},
      {"wider than the bitmap", {0, 0, 30, 5}, {0, 0}, true, {0, 0, 10, 5}, {0, 0}},
      {"wholly below", {0, 0, 10, 10}, {0, 20}, false, {}, {}},
      {"wholly to the left", {0, 0, 10, 10}, {-10, 0}, false, {}, {}},
      {"empty destination", {5, 5, 5, 10}, {0, 0}, false, {}, {}},
      {"inverted destination", {10, 0, 0, 10}, {0, 0}, false, {}, {}},
      {"far coordinates", {kIntMax - 5, 0, kIntMax, 10}, {kIntMin, 0}, false, {}, {}},
      {"far source", {0, 0, 10, 10}, {kIntMax - 2, 0}, false, {}, {}},
  };
  for (const Case& c : cases) {
    CRect destination = c.destination;
    CPoint source = c.source;
    // The bitmap is 10 wide and 20 high. For "past the bottom", source row 15 leaves 5 rows, so
    // the destination's bottom moves from 15 to 10. For "before the top and the left", the 3
    // columns and 4 rows before the bitmap are dropped: the destination starts at (3, 4) and the
    // source at (0, 0).
    EXPECT_EQ(clipBitmapBlock(10, 20, destination, source), c.drawn) << c.name;
    // When nothing is drawn the cut values are left unchecked, since the case table gives none.
    if (!c.drawn) continue;
    EXPECT_EQ(destination, c.cutDestination) << c.name;
    EXPECT_EQ(source, c.cutSource) << c.name;
  }
}

// Truncation goes toward zero (3.7 gives 3, -2.5 gives -2); NaN gives the low bound and infinities
// or values past the 32-bit range give the nearer bound, e.g. -1e30 gives kIntMin.
TEST(BitmapBlock, FloatsBecomeIntegersWithinTheirRange) {
  struct Case {
    double value;
    int32_t low, high, expected;
  } cases[] = {
      {3.7, 0, 10, 3},
      {-2.5, -5, 10, -2},
      {kNaN, 2, 10, 2},
      {kInf, 0, 10, 10},
      {-kInf, 0, 10, 0},
      {1e30, 0, kIntMax, kIntMax},
      {-1e30, kIntMin, 0, kIntMin},
  };
  for (const Case& c : cases) EXPECT_EQ(truncatedWithin(c.value, c.low, c.high), c.expected) << c.value;
}

// --- animation ---

class AnimationProbe : public CAutoAnimation {
 public:
  using CAutoAnimation::CAutoAnimation;
  using CAutoAnimation::frameCount;
  using CAutoAnimation::frameHeight;
  using CAutoAnimation::totalHeight;
};

// Frames are counted whole: the 45-high strip with a 10-high size gives 4 frames (40 of the 45
// rows), an empty size gives 0 instead of a division by zero, and given frames set the total alone
// (6 x 12 = 72, whatever the strip's height). 2^20 frames of 2^20 rows make 2^40, which is held at
// kIntMax.
TEST_F(DisplayTest, AnimationStripsAreMeasuredWithoutDividingByZero) {
  CBitmap* strip = makeStrip(*frame, 20, 10, 4, litColour);  // 20 x 40
  CBitmap* tall = makeStrip(*frame, 20, 15, 3, litColour);   // 20 x 45
  struct Case {
    const char* name;
    AnimationProbe* animation;
    int32_t frames, height, total;
  } cases[] = {
      {"frames of the size's height", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, strip), 4, 10, 40},
      {"only whole frames", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, tall), 4, 10, 40},
      {"no background", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, nullptr), 0, 10, 0},
      {"an empty size", new AnimationProbe(CRect(0, 0, 20, 0), nullptr, 0, strip), 0, 0, 0},
      {"given frames", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, 6, 12, strip), 6, 12, 72},
      {"negative frames", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, -3, 12, strip), 0, 12, 0},
      {"a product beyond 32 bits", new AnimationProbe(CRect(0, 0, 20, 10), nullptr, 0, 1 << 20, 1 << 20, strip),
       1 << 20, 1 << 20, kIntMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.animation->frameCount, c.frames) << c.name;
    EXPECT_EQ(c.animation->frameHeight, c.height) << c.name;
    EXPECT_EQ(c.animation->totalHeight, c.total) << c.name;
    // None of these is added to a frame, so this forget is the one that releases each animation.
    c.animation->forget();
  }
  // The strips are released only after every animation that used them is gone.
  strip->forget();
  tall->forget();
}

// Values are in pixels of the strip: with 4 frames of 10, frame starts are 0, 10, 20 and 30.
// Stepping forward from 30 wraps to 0, stepping back from 0 wraps to 30; with no frames or a
// single one the value stays 0.
TEST_F(DisplayTest, AnimationFramesStepAndWrap) {
  struct Case {
    const char* name;
    int32_t frames, height;
    float start;
    const char* steps;  // n: nextFrame, p: previousFrame
    std::vector<float> values;
  } cases[] = {
      {"forward, wrapping at the last frame's start", 4, 10, 0, "nnn", {10, 20, 0}},
      {"backward, wrapping to the last frame", 4, 10, 0, "pp", {30, 20}},
      {"a single frame", 1, 10, 0, "np", {0, 0}},
      {"no frames", 0, 10, 0, "np", {0, 0}},
      {"forward from NaN", 4, 10, kNaN, "n", {0}},
      {"backward from NaN", 4, 10, kNaN, "p", {30}},
  };
  for (const Case& c : cases) {
    // No picture and explicit frames, so only the value arithmetic of stepping is exercised.
    CAutoAnimation* animation = new CAutoAnimation(CRect(0, 0, 20, 10), nullptr, 0, c.frames, c.height, nullptr);
    animation->setValue(c.start);
    std::vector<float> values;
    for (const char* step = c.steps; *step; ++step) {
      if (*step == 'n')
        animation->nextFrame();
      else
        animation->previousFrame();
      values.push_back(animation->getValue());
    }
    EXPECT_EQ(values, c.values) << c.name;
    animation->forget();
  }
}

TEST_F(DisplayTest, AnAnimationDrawsTheFrameAtItsValueAndNeverLeavesTheStrip) {
  // A 20 x 40 strip: frame i covers rows 10i to 10i + 9 in litColour(i).
  CBitmap* strip = makeStrip(*frame, 20, 10, 4, litColour);  // frames 0 to 3
  // The surface's own white, left wherever the animation draws nothing.
  const CColor kNothing = kWhiteCColor;
  struct Case {
    const char* name;
    int32_t frames;  // 0: measured from the strip
    CPoint offset;
    bool open;
    float value;
    CColor shown;
  } cases[] = {
      {"frame 2", 0, {}, true, 20, litColour(2)},
      {"closed", 0, {}, false, 20, kNothing},
      {"beyond the strip: the last frame", 0, {}, true, 1000, litColour(3)},
      {"below the strip: the first frame", 0, {}, true, -5, litColour(0)},
      {"NaN: the first frame", 0, {}, true, kNaN, litColour(0)},
      {"infinity: the last frame", 0, {}, true, kInf, litColour(3)},
      {"from an offset", 3, {0, 10}, true, 0, litColour(1)},
      // Frames the picture does not hold give way to those it holds.
      {"a strip longer than its bitmap: the bitmap's last frame", 6, {}, true, 50, litColour(3)},
      {"a strip longer than its bitmap, between frames past its end", 6, {}, true, 35, litColour(3)},
      {"from an offset above the bitmap: its first frame", 4, {0, -10}, true, 0, litColour(0)},
      {"from an offset past the bitmap's end: nothing", 4, {0, 40}, true, 0, kNothing},
  };
  for (const Case& c : cases) {
    clear();
    // Every case draws into this 20 x 10 rectangle, the height of one frame.
    const CRect size(50, 50, 70, 60);
    // A zero frame count picks the constructor that measures the frames from the strip. In "from
    // an offset", reading starts at strip row 10, so value 0 shows frame 1; with 6 frames the
    // value 50 asks for rows the 40-high bitmap lacks, and the test expects its last frame, 3.
    CAutoAnimation* animation = c.frames ? new CAutoAnimation(size, nullptr, 0, c.frames, 10, strip, c.offset)
                                         : new CAutoAnimation(size, nullptr, 0, strip, c.offset);
    frame->addView(animation);
    // Only an opened animation draws; the value is set after opening because the input test shows
    // opening rewinds the value to 0.
    if (c.open) animation->openAnimation();
    animation->setValue(c.value);
    animation->draw(surface);
    // Clean, unless the value is NaN, which never equals the one drawn.
    EXPECT_EQ(animation->isDirty(), std::isnan(c.value)) << c.name;
    // The two opposite corners of the rectangle, so the whole frame, not just part of it, is
    // expected in one colour.
    for (const CPoint& p : {CPoint(50, 50), CPoint(69, 59)})
      EXPECT_EQ(at(p.h, p.v), c.shown) << c.name << " at " << p.h << "," << p.v << ": " << describe(at(p.h, p.v));
    // One pixel left of the rectangle and one below it must stay white: the animation never draws
    // past its size.
    EXPECT_EQ(at(49, 50), kNothing) << c.name;
    EXPECT_EQ(at(50, 60), kNothing) << c.name;
    // Removing with release frees the animation; the strip's count of 1 at the end proves each
    // animation dropped its reference.
    frame->removeView(animation, true);
  }
  EXPECT_EQ(strip->getReferenceCount(), 1);
  strip->forget();
}

// --- digits ---

TEST_F(DisplayTest, DigitsOfValues) {
  // -1 is never one of the bounds the cases set, so it can mark "leave it".
  constexpr float kAsBuilt = -1.0f;  // keep the bound the constructor set
  struct Case {
    const char* name;
    int32_t places;
    float value, min, max;
    const char* digits;
  } cases[] = {
      {"padded with zeros", 3, 42, kAsBuilt, kAsBuilt, "042"},
      {"above the maximum", 3, 1234, kAsBuilt, kAsBuilt, "999"},
      {"negative", 3, -5, kAsBuilt, kAsBuilt, "000"},
      {"truncated", 3, 41.9f, kAsBuilt, kAsBuilt, "041"},
      {"NaN", 3, kNaN, kAsBuilt, kAsBuilt, "000"},
      {"infinity", 3, kInf, kAsBuilt, kAsBuilt, "999"},
      {"minus infinity", 3, -kInf, kAsBuilt, kAsBuilt, "000"},
      {"nine places are seven", 9, 1234567, kAsBuilt, kAsBuilt, "1234567"},
      {"no places", 0, 5, kAsBuilt, kAsBuilt, ""},
      {"negative places", -2, 5, kAsBuilt, kAsBuilt, ""},
      {"a lower maximum limits the number", 3, 750, kAsBuilt, 500, "500"},
      {"a lower maximum keeps decimal places", 3, 42, kAsBuilt, 500, "042"},
      {"a higher maximum cannot widen the places", 3, 1234, kAsBuilt, 5000, "999"},
      {"a higher minimum", 3, 42, 100, kAsBuilt, "100"},
      {"crossed bounds: the maximum", 3, 42, 600, 500, "500"},
  };
  // With 3 places the largest shown number is 999, so 1234 and infinity give "999"; negatives, NaN
  // and minus infinity give "000"; 41.9 truncates to "041". A maximum of 5000 still gives "999",
  // and crossed bounds (600 over 500) give the maximum.
  for (const Case& c : cases) {
    CSpecialDigit* display =
        new CSpecialDigit(CRect(0, 0, 10, 10), nullptr, 0, 0, c.places, nullptr, nullptr, 10, 10, nullptr);
    // Bounds are changed only where a case asks, so the others keep the maximum the place count
    // gives.
    if (c.min != kAsBuilt) display->setMin(c.min);
    if (c.max != kAsBuilt) display->setMax(c.max);
    display->setValue(c.value);
    // shownDigits fills this buffer from the first shown place and returns how many digits it
    // wrote; zero or negative places write none.
    int32_t digits[CSpecialDigit::kMaxDigits];
    std::string shown;
    for (int32_t i = 0, n = display->shownDigits(digits); i < n; ++i) shown += static_cast<char>('0' + digits[i]);
    EXPECT_EQ(shown, c.digits) << c.name;
    display->forget();
  }
}

// The maximum follows the place count: 999 for 3 places, 9999999 for 7 and also for 9, and 0 for
// no places. The normalised value is value / maximum held within 0 and 1, so 2000 gives 1, -5 and
// NaN give 0, and a maximum of 0 gives 0.
TEST_F(DisplayTest, DigitDisplaysNormaliseAgainstTheirMaximum) {
  struct Case {
    int32_t places;
    float value, max, normalized;
  } cases[] = {
      {3, 500, 999, 500.0f / 999.0f},     {3, 2000, 999, 1},  {3, -5, 999, 0}, {3, kNaN, 999, 0},
      {7, 1, 9999999, 1.0f / 9999999.0f}, {9, 0, 9999999, 0}, {0, 5, 0, 0},  // no places: the maximum is 0
  };
  for (const Case& c : cases) {
    CSpecialDigit display(CRect(0, 0, 10, 10), nullptr, 0, 0, c.places, nullptr, nullptr, 10, 10, nullptr);
    display.setValue(c.value);
    EXPECT_EQ(display.getMax(), c.max) << c.places;
    EXPECT_EQ(display.getMin(), 0.0f);
    EXPECT_FLOAT_EQ(display.getNormalizedValue(), c.normalized) << c.places << " places, " << c.value;
  }
}

TEST_F(DisplayTest, DigitsAreDrawnFromTheDigitStrip) {
  // Ten 12 x 16 blocks, digit i in digitColour(i) with its number written in white on the block.
  CBitmap* strip = makeStrip(*frame, 12, 16, 10, digitColour, true);  // 12 x 160
  // Positions for the three places, given in the frame's coordinates; the second case passes them
  // to the constructor.
  const int32_t left[] = {80, 50, 20}, top[] = {5, 30, 55};
  struct Case {
    const char* name;
    const int32_t *left, *top;
    float value;
    std::vector<CPoint> places;
    const char* digits;
  } cases[] = {
      {"side by side", nullptr, nullptr, 407, {{10, 20}, {22, 20}, {34, 20}}, "407"},
      {"where the creator puts them", left, top, 93, {{80, 5}, {50, 30}, {20, 55}}, "093"},
  };
  for (const Case& c : cases) {
    clear();
    // 36 wide is three 12-wide places; without positions the places sit side by side from the
    // rectangle's top-left corner, at x = 10, 22 and 34.
    CSpecialDigit* display = new CSpecialDigit(CRect(10, 20, 46, 36), nullptr, 0, 0, 3, c.left, c.top, 12, 16, strip);
    frame->addView(display);
    display->setValue(c.value);
    display->draw(surface);
    // A single draw leaves the display clean.
    EXPECT_FALSE(display->isDirty());
    for (size_t i = 0; i < c.places.size(); ++i) {
      const CPoint p = c.places[i];
      const CColor expected = digitColour(c.digits[i] - '0');
      // The corners of each place, where no figure is written.
      EXPECT_EQ(at(p.h, p.v), expected) << c.name << ", place " << i << ": " << describe(at(p.h, p.v));
      // The opposite corner of the 12 x 16 block, also clear of the written figure.
      EXPECT_EQ(at(p.h + 11, p.v + 15), expected) << c.name << ", place " << i;
      // One pixel past each block's bottom-right corner lies below the display's rectangle, so it
      // must stay white.
      EXPECT_EQ(at(p.h + 12, p.v + 16), kWhiteCColor) << c.name << ", place " << i;
    }
    frame->removeView(display, true);
  }
  strip->forget();
}

// --- level meter ---

class MeterProbe : public CVuMeter {
 public:
  using CVuMeter::CVuMeter;
  // The off-screen surface's bitmap, or null.
  void* surfaceBitmap() const { return offscreen ? offscreen->getWindow() : nullptr; }
};

// Meters of 10 segments of 10 pixels at (10, 10): 100 x 10 horizontal,
// 10 x 100 vertical.
class MeterTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    for (bool horizontal : {true, false}) {
      // Indexed by the bool: slot 1 holds the 100 x 10 horizontal bars, slot 0 the 10 x 100
      // vertical ones.
      lit[horizontal] = makeBar(*frame, horizontal, 10, 10, 10, litColour);
      dark[horizontal] = makeBar(*frame, horizontal, 10, 10, 10, darkColour);
    }
  }
  // Each bar back at one reference shows every meter let go of it.
  void TearDown() override {
    for (CBitmap* bitmap : {lit[0], lit[1], dark[0], dark[1]}) {
      EXPECT_EQ(bitmap->getReferenceCount(), 1);
      bitmap->forget();
    }
    DisplayTest::TearDown();
  }
  MeterProbe* addMeter(bool horizontal, int32_t leds = 10) {
    // Both shapes start at (10, 10) and span ten 10-pixel segments.
    const CRect size = horizontal ? CRect(10, 10, 110, 20) : CRect(10, 10, 20, 110);
    MeterProbe* meter =
        new MeterProbe(size, lit[horizontal], dark[horizontal], leds, horizontal ? kMeterHorizontal : kMeterVertical);
    frame->addView(meter);
    return meter;
  }
  // The bar as drawn, one letter per segment along the centre line, from the
  // left or the top: L lit, d dark, . not drawn, ? anything else (a segment
  // cut inside, or one taken from the wrong place of its picture).
  std::string bar(bool horizontal) const {
    std::string letters;
    for (int segment = 0; segment < 10; ++segment) {
      char letter = 0;
      // Every pixel of the segment along the centre line is read, so a segment drawn only in part,
      // or drawn from the wrong place of its picture, comes out as '?'.
      for (int i = segment * 10; i < segment * 10 + 10; ++i) {
        const CColor c = horizontal ? at(10 + i, 15) : at(15, 10 + i);
        const char here = c == litColour(segment)    ? 'L'
                          : c == darkColour(segment) ? 'd'
                          : c == kWhiteCColor        ? '.'
                                                     : '?';
        // The first pixel sets the letter; any later pixel that disagrees turns it into '?'.
        letter = letter == 0 || letter == here ? here : '?';
      }
      letters += letter;
    }
    return letters;
  }
  // The bar of a meter with lit segments lit: from the left, or from the
  // bottom.
  static std::string expectedBar(bool horizontal, int litCount) {
    // A vertical meter lights from the bottom, so its dark letters come first when read from the
    // top.
    return horizontal ? std::string(litCount, 'L') + std::string(10 - litCount, 'd')
                      : std::string(10 - litCount, 'd') + std::string(litCount, 'L');
  }

  // Indexed by the bool horizontal, as in SetUp.
  CBitmap* lit[2] = {};
  CBitmap* dark[2] = {};
};

// The lit count is value / max times the segment count, rounded to the nearest: 0.04 gives 0.4,
// none; 0.05 gives 0.5, one; 0.96 gives 9.6, ten. Values past the maximum, NaN and minus infinity
// stay within 0 and the segment count; zero or negative segment counts light nothing.
TEST_F(MeterTest, LevelsLightWholeSegments) {
  struct Case {
    const char* name;
    bool horizontal;
    int32_t leds;
    float max, value;
    int lit;
  } cases[] = {
      {"half", true, 10, 1, 0.5f, 5},
      {"0.04 lights nothing", true, 10, 1, 0.04f, 0},
      {"0.05 lights the first", true, 10, 1, 0.05f, 1},
      {"vertical half", false, 10, 1, 0.5f, 5},
      {"vertical 0.04 lights nothing", false, 10, 1, 0.04f, 0},
      {"vertical 0.96", false, 10, 1, 0.96f, 10},
      {"clamped to the maximum", true, 10, 1, 1.5f, 10},
      {"a higher maximum never leaves the bar", true, 10, 2, 2, 10},
      {"NaN lights nothing", true, 10, 1, kNaN, 0},
      {"vertical NaN lights nothing", false, 10, 1, kNaN, 0},
      {"minus infinity", false, 10, 1, -kInf, 0},
      {"no segments", true, 0, 1, 0.5f, 0},
      {"vertical, no segments", false, 0, 1, 0.5f, 0},
      {"negative segments", true, -4, 1, 0.5f, 0},
  };
  for (const Case& c : cases) {
    clear();
    MeterProbe* meter = addMeter(c.horizontal, c.leds);
    meter->setMax(c.max);
    meter->setValue(c.value);
    meter->draw(surface);
    EXPECT_EQ(meter->litSegments(), c.lit) << c.name;
    EXPECT_EQ(bar(c.horizontal), expectedBar(c.horizontal, c.lit)) << c.name;
    // The pixels just before the first segment and just past the last must stay white.
    EXPECT_EQ(at(9, 15), kWhiteCColor) << c.name;  // nothing outside the meter
    EXPECT_EQ(at(c.horizontal ? 110 : 15, c.horizontal ? 15 : 110), kWhiteCColor) << c.name;
    frame->removeView(meter, true);
  }
}

TEST_F(MeterTest, TheShownLevelRisesAtOnceAndFallsByTheStepPerRedraw) {
  struct Case {
    const char* name;
    bool horizontal;
    float from, to, step;
    std::vector<int> litPerRedraw;  // until the meter is clean
  } cases[] = {
      {"1 to 0", true, 1, 0, 0.1f, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"vertical, 1 to 0", false, 1, 0, 0.1f, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"0.8 to 0.2, ending on the value", true, 0.8f, 0.2f, 0.1f, {7, 6, 5, 4, 3, 2}},
      {"a larger step", true, 1, 0, 0.25f, {8, 5, 3, 0}},
      {"a rise", true, 0.2f, 0.9f, 0.1f, {9}},
  };
  for (const Case& c : cases) {
    MeterProbe* meter = addMeter(c.horizontal);
    meter->setDecreaseStep(c.step);
    meter->setValue(c.from);
    // The first draw sets the shown level to the starting value before the new value arrives.
    meter->draw(surface);
    meter->setValue(c.to);
    std::vector<int> litPerRedraw;
    // Redraws last only while the meter stays dirty; the cap of 20 keeps a meter that never
    // becomes clean from looping forever.
    while (meter->isDirty() && litPerRedraw.size() < 20) {
      meter->draw(surface);
      litPerRedraw.push_back(meter->litSegments());
      EXPECT_EQ(bar(c.horizontal), expectedBar(c.horizontal, litPerRedraw.back()))
          << c.name << ", redraw " << litPerRedraw.size();
    }
    EXPECT_EQ(litPerRedraw, c.litPerRedraw) << c.name;
    // After the fall the shown level sits exactly on the new value.
    EXPECT_EQ(meter->getOldValue(), c.to) << c.name;
    // Marking it dirty leaves the shown level alone.
    meter->setDirty(true);
    EXPECT_TRUE(meter->isDirty()) << c.name;
    EXPECT_EQ(meter->getOldValue(), c.to) << c.name;
    frame->removeView(meter, true);
  }
}

TEST_F(MeterTest, WithoutADarkPictureOnlyTheLitPartIsDrawnAndWithoutALitOneNothing) {
  // 0.3 of 10 segments lights three.
  MeterProbe* litOnly = new MeterProbe(CRect(10, 10, 110, 20), lit[1], nullptr, 10, kMeterHorizontal);
  frame->addView(litOnly);
  litOnly->setValue(0.3f);
  litOnly->draw(surface);
  // The surface starts black where the dark picture is left out.
  EXPECT_EQ(bar(true).substr(0, 3), "LLL");
  // Segment 4, a dark one, left black where the dark picture is missing.
  EXPECT_EQ(at(50, 15), kBlackCColor);
  frame->removeView(litOnly, true);

  clear();
  MeterProbe* none = new MeterProbe(CRect(10, 10, 110, 20), nullptr, dark[1], 10, kMeterHorizontal);
  frame->addView(none);
  none->setValue(0.3f);
  none->draw(surface);
  EXPECT_EQ(bar(true), "..........");
  // With no lit picture nothing is drawn, and the meter stays dirty.
  EXPECT_TRUE(none->isDirty());
  frame->removeView(none, true);
}

TEST_F(MeterTest, TheSurfaceComesWithAttachingAndGoesWithRemovalOrDestruction) {
  MeterProbe* meter = new MeterProbe(CRect(10, 10, 110, 20), lit[1], dark[1], 10, kMeterHorizontal);
  // Before it is attached, the meter has no off-screen surface.
  EXPECT_EQ(meter->surfaceBitmap(), nullptr);
  frame->addView(meter);
  // Watches the surface's bitmap so the test can tell when it has been freed.
  const ReleaseWatch attached(meter->surfaceBitmap(), ReleaseWatch::Kind::kBitmap);
  EXPECT_TRUE(attached.alive());
  // Removing without release keeps the meter alive but frees its surface.
  frame->removeView(meter, false);
  EXPECT_EQ(meter->surfaceBitmap(), nullptr);
  EXPECT_FALSE(attached.alive());
  // Drawn outside any container it makes one for itself; destroyed without
  // being removed, it still releases it.
  meter->draw(surface);
  const ReleaseWatch drawn(meter->surfaceBitmap(), ReleaseWatch::Kind::kBitmap);
  EXPECT_TRUE(drawn.alive());
  // The value was never set, so all ten segments show dark.
  EXPECT_EQ(bar(true), expectedBar(true, 0));
  // The meter is no longer in a frame, so this forget destroys it, and its surface with it.
  meter->forget();
  EXPECT_FALSE(drawn.alive());
}

// --- splash screen ---

// A 60 x 30 picture, its left half litColour(1), its right half
// darkColour(1), shown at (40, 40, 100, 70) by a control at (0, 0, 20, 20).
class SplashTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // 60 x 30, the size of the splash rectangle, so the picture fills it exactly.
    picture = makePicture(*frame, 60, 30, [](COffscreenContext& painter) {
      fill(painter, CRect(0, 0, 30, 30), litColour(1));
      fill(painter, CRect(30, 0, 60, 30), darkColour(1));
    });
    // A context of the frame with no system surface, used only to hand to mouse().
    context = new CDrawContext(frame, nullptr, nullptr);
  }
  // The frame and its children go before the check, so a count of 1 shows no control or view still
  // holds the picture.
  void TearDown() override {
    context->forget();
    DisplayTest::TearDown();
    EXPECT_EQ(picture->getReferenceCount(), 1);
    picture->forget();
  }
  CSplashScreen* addSplash(bool attach = true) {
    CSplashScreen* splash =
        new CSplashScreen(CRect(0, 0, 20, 20), &listener, 2, picture, CRect(40, 40, 100, 70), CPoint(0, 0));
    // An unattached control has no frame to show its view in.
    if (attach) frame->addView(splash);
    return splash;
  }
  // Calls the view's mouse directly, without the frame choosing which view is hit.
  void click(CView* view, CPoint where, long buttons = kButtonLeft) { view->mouse(context, where, buttons); }

  CBitmap* picture = nullptr;
  CDrawContext* context = nullptr;
};

TEST_F(SplashTest, ThePictureIsDrawnPlainlyBlendedOrWithoutItsTransparentColour) {
  constexpr int kUnset = -1;
  // Blended at 128 of 255 over white.
  auto half = [](CColor c) {
    auto mix = [](int channel) { return static_cast<uint8_t>((channel * 128 + 255 * 127) / 255); };
    return CColor{mix(c.red), mix(c.green), mix(c.blue), 255};
  };
  // A tolerance of 3 summed over the channels absorbs rounding in the drawn blend.
  auto similar = [](CColor a, CColor b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) <= 3;
  };
  struct Case {
    const char* name;
    int alpha;
    bool transparency;
    CColor left, right;
  } cases[] = {
      {"plain", kUnset, false, litColour(1), darkColour(1)},
      {"alpha 255 turns transparency off", 255, false, litColour(1), darkColour(1)},
      {"blended at half", 128, true, half(litColour(1)), half(darkColour(1))},
      {"alpha 0: the transparent colour left out", 0, true, litColour(1), kWhiteCColor},
  };
  // Set once for all cases; the plain case shows the dark half anyway, so the colour counts only
  // while transparency is on, and at alpha 0 only that colour is left out while the rest is drawn
  // in full.
  picture->setTransparentColor(darkColour(1));
  for (const Case& c : cases) {
    CSplashScreen* splash = addSplash();
    if (c.alpha != kUnset) splash->setBitmapAlpha(static_cast<uint8_t>(c.alpha));
    EXPECT_EQ(splash->getTransparency(), c.transparency) << c.name;
    clear();
    // Before the click the control shows nothing.
    splash->draw(surface);  // closed: nothing
    EXPECT_EQ(at(50, 50), kWhiteCColor) << c.name;
    click(splash, CPoint(5, 5));
    ASSERT_NE(splash->getSplashView(), nullptr) << c.name;
    // The control and its view draw the same picture.
    for (CView* drawer : {static_cast<CView*>(splash), static_cast<CView*>(splash->getSplashView())}) {
      clear();
      drawer->draw(surface);
      const CColor left = at(40, 40), right = at(99, 69);
      EXPECT_TRUE(similar(left, c.left)) << c.name << ": " << describe(left);
      EXPECT_TRUE(similar(right, c.right)) << c.name << ": " << describe(right);
      EXPECT_EQ(at(39, 40), kWhiteCColor) << c.name;
      EXPECT_EQ(at(100, 69), kWhiteCColor) << c.name;
    }
    // Removing with release frees the control and, with it, its open view.
    frame->removeView(splash, true);
  }
}

// splashRect is in the frame's coordinates, wherever the control sits. The
// control draws only inside its own rectangle; the view, a child of the
// frame, shows the whole picture.
TEST_F(SplashTest, ANestedControlDrawsThePictureWhereTheFrameSays) {
  // The container sits at (20, 20), so the control's (0, 0, 60, 60) covers (20, 20, 80, 80) of the
  // frame: the picture starts at 40, as splashRect says, but stops at 80.
  CViewContainer* container = new CViewContainer(CRect(20, 20, 120, 120), frame);
  container->setBackgroundColor(kWhiteCColor);
  frame->addView(container);
  CSplashScreen* splash =
      new CSplashScreen(CRect(0, 0, 60, 60), &listener, 2, picture, CRect(40, 40, 100, 70), CPoint(0, 0));
  container->addView(splash);
  // Setting the value shows the picture through the control's own drawing, without a click and
  // without a modal view.
  splash->setValue(1.0f);
  container->draw(surface);
  EXPECT_EQ(at(40, 40), litColour(1)) << describe(at(40, 40));
  // x = 79 lies in the picture's right half (70 to 100), just inside the control.
  EXPECT_EQ(at(79, 69), darkColour(1)) << describe(at(79, 69));
  EXPECT_EQ(at(39, 40), kWhiteCColor);
  EXPECT_EQ(at(80, 69), kWhiteCColor);  // beyond the control
  frame->removeView(container, true);
}

// The control's rectangle counts its bottom-right corner as inside; a left button is needed, and a
// modifier with it does not matter.
TEST_F(SplashTest, OnlyALeftClickOnTheControlHitsIt) {
  CSplashScreen* splash = addSplash();
  struct Case {
    CPoint where;
    long buttons;
    bool hit;
  } cases[] = {
      {{20, 20}, kButtonLeft, true},  // the bottom-right corner counts
      {{20, 20}, 0, false},           // no button
      {{20, 20}, kButtonRight, false},
      {{0, 0}, kButtonLeft | kModifierShift, true},
      {{21, 20}, kButtonLeft, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(splash->hitTest(c.where, c.buttons), c.hit) << c.where.h << "," << c.where.v << " " << c.buttons;
}

TEST_F(SplashTest, AClickOpensThePictureAsTheModalViewAndAClickOnItClosesIt) {
  CSplashScreen* splash = addSplash();
  click(splash, CPoint(5, 5));
  CView* view = splash->getSplashView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(frame->getModalView(), view);
  EXPECT_EQ(splash->getValue(), 1.0f);
  // Opening is reported once, with the value 1.
  EXPECT_EQ(listener.values, std::vector<float>{1.0f});
  CRect viewSize;
  EXPECT_EQ(view->getViewSize(viewSize), CRect(40, 40, 100, 70));
  // A click that misses the picture is dropped by the frame.
  CPoint outside(5, 5);
  // (5, 5) lies on the control but outside the picture; with a modal view up, the frame drops it.
  frame->mouse(context, outside, kButtonLeft);
  EXPECT_EQ(frame->getModalView(), view);
  // Cleared so the check below shows that closing the picture marks the frame for repaint.
  frame->setDirty(false);
  CPoint inside(70, 50);
  frame->mouse(context, inside, kButtonLeft);
  EXPECT_EQ(listener.values, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(frame->getModalView(), nullptr);
  EXPECT_EQ(splash->getSplashView(), nullptr);
  EXPECT_TRUE(frame->isDirty());
  // The view has let go of the picture, leaving two references.
  EXPECT_EQ(picture->getReferenceCount(), 2);  // the test's and the control's
}

// Left to the toolkit, a view that no frame shows, or one still up when its
// control or frame goes, would never be released.
TEST_F(SplashTest, ARefusedPictureIsReleasedAtOnce) {
  // Two ways the picture's view is refused: the frame already has another modal view, or the
  // control is in no frame at all.
  for (bool hasFrame : {true, false}) {
    ProbeView* other = new ProbeView(CRect(0, 0, 10, 10));
    if (hasFrame) {
      // A view is shown as modal only when the frame accepts it.
      ASSERT_TRUE(frame->setModalView(other));
    }
    CSplashScreen* splash = addSplash(hasFrame);
    click(splash, CPoint(5, 5));
    // The value still becomes 1, but no view is kept or holds the picture, and the listener hears
    // nothing.
    EXPECT_EQ(splash->getValue(), 1.0f) << hasFrame;
    EXPECT_EQ(splash->getSplashView(), nullptr) << hasFrame;
    EXPECT_EQ(picture->getReferenceCount(), 2) << hasFrame;
    EXPECT_EQ(frame->getModalView(), hasFrame ? other : nullptr);
    EXPECT_EQ(listener.changes, 0) << hasFrame;
    // The control shows the picture itself; a second click sets it back.
    clear();
    splash->draw(surface);
    EXPECT_EQ(at(45, 45), litColour(1)) << hasFrame;
    click(splash, CPoint(5, 5));
    EXPECT_EQ(splash->getValue(), 0.0f) << hasFrame;
    EXPECT_EQ(listener.changes, 0) << hasFrame;
    if (hasFrame) {
      // The other modal view is cleared before the control is removed.
      frame->setModalView(nullptr);
      frame->removeView(splash, true);
    } else {
      // The unattached control holds only the test's reference, so forget destroys it.
      splash->forget();
    }
    other->forget();
  }
}

// Emptying the frame while the picture is up takes the view out as the
// frame's child only: it stays its control's (it holds a reference to the
// picture) until the control lets it go, and no click reaches it.
TEST_F(SplashTest, EmptyingTheFrameLeavesThePictureToItsControl) {
  CSplashScreen* splash = addSplash();
  // Without this, emptying the frame with release would destroy the control.
  splash->remember();  // the test's, past the emptying
  click(splash, CPoint(5, 5));
  ASSERT_NE(frame->getModalView(), nullptr);
  // The view's reference shows it is up.
  EXPECT_EQ(picture->getReferenceCount(), 3);  // the test's, the control's, the view's
  frame->removeAll(true);
  // A view released by the emptying would be written by the control's
  // release below; then the control is left alone.
  ASSERT_EQ(picture->getReferenceCount(), 3) << "the picture's view went with the frame's children";
  EXPECT_EQ(frame->getModalView(), nullptr);
  EXPECT_EQ(frame->getNbViews(), 0);
  CPoint inside(70, 50);
  // A click where the picture was reaches no one, so no closing value is reported.
  frame->mouse(context, inside, kButtonLeft);
  EXPECT_EQ(listener.values, std::vector<float>{1.0f});
  // The test's reference was the last: destroying the control releases its view, and both let go
  // of the picture.
  splash->forget();
  EXPECT_EQ(picture->getReferenceCount(), 1);
}

TEST_F(SplashTest, APictureStillUpGoesWithItsControlOrItsFrame) {
  CSplashScreen* splash = addSplash();
  click(splash, CPoint(5, 5));
  EXPECT_EQ(picture->getReferenceCount(), 3);
  // Cleared so that the dirty check shows removal repaints the place of the picture.
  frame->setDirty(false);
  frame->removeView(splash, true);
  EXPECT_EQ(frame->getModalView(), nullptr);
  EXPECT_TRUE(frame->isDirty());
  // Count 1 shows both the control and its view were freed with the removal.
  EXPECT_EQ(picture->getReferenceCount(), 1);

  // A frame of its own, destroyed with the picture up.
  TestFrame* own = new TestFrame(CRect(0, 0, 120, 120));
  CSplashScreen* shown =
      new CSplashScreen(CRect(0, 0, 20, 20), &listener, 2, picture, CRect(40, 40, 100, 70), CPoint(0, 0));
  own->addView(shown);
  CDrawContext* ownContext = new CDrawContext(own, nullptr, nullptr);
  CPoint where(5, 5);
  // Clicked through the frame's own context, which opens the picture as that frame's modal view.
  shown->mouse(ownContext, where, kButtonLeft);
  EXPECT_NE(own->getModalView(), nullptr);
  EXPECT_EQ(picture->getReferenceCount(), 3);
  ownContext->forget();
  // Destroying the frame with the picture up frees the control and its view, bringing the picture
  // back to the test's single reference.
  own->forget();
  EXPECT_EQ(picture->getReferenceCount(), 1);
}

}  // namespace
