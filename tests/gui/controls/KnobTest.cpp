// Knobs on a stand-alone frame: construction, the angle geometry both ways,
// clicks without a held button (one turn of the tracking loop), the
// rim-point dirty rule (also for the wheel), and the pictures: film-strip
// frames for every kind of value, the line handle and the bitmap handle.
// The arrow keys and the wheel's steps are tested with the sliders' in
// ControlTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "AEffEditor.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "CKnob.h"
#include "DrawTestSupport.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = 3.14159265358979f;

// Opens the knobs' protected fields to the tests.
class OpenKnob : public CKnob {
 public:
  using CKnob::CKnob;
  float halfGap() const { return halfGapAngle; }
  float perRadian() const { return valuePerRadian; }
  float atZeroAngle() const { return valueAtZeroAngle; }
  float knobRadius() const { return radius; }
};

// A knob of tag 5 (80 x 80 unless a test makes its own) reporting to a
// recording listener inside a stand-alone frame that records gestures.
class KnobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new TestFrame(CRect(0, 0, 200, 100));
    context = new CDrawContext(frame, nullptr, nullptr);
    useImageLibrary(true, true);
    knob = new OpenKnob(CRect(0, 0, 80, 80), &listener, 5, nullptr, nullptr);
    frame->addView(knob);
  }
  void TearDown() override {
    knobMode = 0;
    context->forget();
    frame->forget();
  }
  // The knob drawn at value, the listener and the frame's record cleared.
  void startAt(CKnob* control, float value) {
    control->setValue(value);
    control->draw(context);
    listener.changes = 0;
    listener.values.clear();
    listener.contexts.clear();
    frame->edits.clear();
  }

  TestFrame* frame = nullptr;
  CDrawContext* context = nullptr;
  RecordingListener listener;
  OpenKnob* knob = nullptr;
};

TEST_F(KnobTest, ANewKnobSweepsClockwiseFromTheLowerLeft) {
  EXPECT_EQ(knob->getStartAngle(), 5 * kPi / 4);
  EXPECT_EQ(knob->getRangeAngle(), -3 * kPi / 2);
  EXPECT_FLOAT_EQ(knob->halfGap(), kPi / 4);
  EXPECT_FLOAT_EQ(knob->perRadian(), -2 / (3 * kPi));
  EXPECT_FLOAT_EQ(knob->atZeroAngle(), 5.0f / 6.0f);
  EXPECT_EQ(knob->knobRadius(), 40.0f);
  EXPECT_EQ(knob->getInset(), 3);
  EXPECT_EQ(knob->getZoomFactor(), 1.5f);
  EXPECT_EQ(knob->getHandleColor(), kWhiteCColor);
  EXPECT_EQ(knob->getHandleShadowColor(), kGreyCColor);
  EXPECT_TRUE(knob->wantsFocus());
  EXPECT_TRUE(knob->isDirty());

  // A handle bitmap sets the inset from its width and is held until
  // replaced; a null handle keeps the inset.
  CBitmap* handle = makeFilmStrip(9, 9, 1);
  OpenKnob* withHandle = new OpenKnob(CRect(0, 0, 40, 40), nullptr, 0, nullptr, handle);
  EXPECT_EQ(withHandle->getInset(), 7);  // 9 x 0.5 + 2.5
  EXPECT_EQ(handle->getReferenceCount(), 2);
  withHandle->setHandleBitmap(nullptr);
  EXPECT_EQ(handle->getReferenceCount(), 1);
  EXPECT_EQ(withHandle->getInset(), 7);
  withHandle->setHandleBitmap(handle);
  EXPECT_EQ(handle->getReferenceCount(), 2);
  withHandle->forget();
  EXPECT_EQ(handle->getReferenceCount(), 1);
  handle->forget();

  struct Name {
    const char* name;
    bool knob, animated;
  } names[] = {{"CKnob", true, true},      {"CControl", true, true},       {"CView", true, true},
               {"CAnimKnob", false, true}, {"COnOffButton", false, false}, {"cknob", false, false}};
  CAnimKnob* animated = new CAnimKnob(CRect(0, 0, 80, 80), nullptr, 0, 61, 80, nullptr);
  for (const Name& c : names) {
    EXPECT_EQ(knob->isTypeOf(c.name), c.knob) << c.name;
    EXPECT_EQ(animated->isTypeOf(c.name), c.animated) << c.name;
  }
  animated->forget();
}

TEST_F(KnobTest, TheHandleSitsOnTheArcInsetFromTheRim) {
  // Default knob of 80 x 80, inset 3: the handle runs on a circle of 37
  // around (40, 40); 225 degrees is (40 - 26.16, 40 + 26.16).
  struct Case {
    const char* name;
    float min, max, value;
    CPoint point;
  } cases[] = {
      {"the middle, straight up", 0, 1, 0.5f, CPoint(40, 3)},
      {"the minimum, lower left", 0, 1, 0.0f, CPoint(14, 66)},
      {"the maximum, lower right", 0, 1, 1.0f, CPoint(66, 66)},
      {"a sixth, straight left", 0, 1, 1.0f / 6.0f, CPoint(3, 40)},
      {"other bounds", -10, 10, 0.0f, CPoint(40, 3)},
      {"NaN rests at the start", 0, 1, kNaN, CPoint(14, 66)},
      {"+infinity rests at the end", 0, 1, kInf, CPoint(66, 66)},
      {"-infinity rests at the start", 0, 1, -kInf, CPoint(14, 66)},
      {"equal bounds rest at the start", 0.5f, 0.5f, 0.5f, CPoint(14, 66)},
      {"equal bounds, +infinity", 0.5f, 0.5f, kInf, CPoint(14, 66)},
  };
  for (const Case& c : cases) {
    knob->setMin(c.min);
    knob->setMax(c.max);
    knob->setStartAngle(knob->getStartAngle());  // recomputes for the bounds
    knob->setValue(c.value);
    CPoint point(-99, -99);
    knob->valueToPoint(point);
    EXPECT_EQ(point, c.point) << c.name << ": (" << point.h << ", " << point.v << ")";
  }
}

TEST_F(KnobTest, APointGivesTheValueAtItsAngleAndTheGapSnapsToTheNearerEnd) {
  // The same points on the default knob (clockwise from the lower left) and
  // on its mirror image (counter-clockwise from the lower right).
  struct Case {
    CPoint point;
    float clockwise, counterClockwise;
  } cases[] = {
      {CPoint(40, 0), 0.5f, 0.5f},
      {CPoint(30, 79), 0.0f, 1.0f},  // the gap, left of the bottom
      {CPoint(50, 79), 1.0f, 0.0f},  // the gap, right of the bottom
      {CPoint(0, 40), 1.0f / 6.0f, 5.0f / 6.0f},
      {CPoint(80, 40), 5.0f / 6.0f, 1.0f / 6.0f},
  };
  OpenKnob* mirrored = new OpenKnob(CRect(0, 0, 80, 80), nullptr, 0, nullptr, nullptr);
  mirrored->setStartAngle(-kPi / 4);
  mirrored->setRangeAngle(3 * kPi / 2);
  for (const Case& c : cases) {
    CPoint point = c.point;
    EXPECT_NEAR(knob->valueFromPoint(point), c.clockwise, 1e-6) << point.h << ", " << point.v;
    EXPECT_NEAR(mirrored->valueFromPoint(point), c.counterClockwise, 1e-6) << point.h << ", " << point.v;
    EXPECT_EQ(point, c.point);
  }
  // Every value comes back from its own handle position within a pixel's
  // worth, both ways round and with other bounds.
  knob->setMin(-10);
  knob->setMax(30);
  knob->setRangeAngle(knob->getRangeAngle());
  for (float step = 0; step <= 1.0f; step += 0.05f) {
    CPoint point;
    mirrored->setValue(step);
    mirrored->valueToPoint(point);
    EXPECT_NEAR(mirrored->valueFromPoint(point), step, 0.01) << step;
    knob->setValue(-10 + 40 * step);
    knob->valueToPoint(point);
    EXPECT_NEAR(knob->valueFromPoint(point), -10 + 40 * step, 0.4) << step;
  }
  mirrored->forget();
}

// No button is held while these clicks are handled, as for a quick click
// whose release came in before the press was handled: the knob never held,
// so in either mode it opens and closes its gesture and keeps its value.
// Control+click still resets; the right button and a modifier click the
// listener takes do nothing.
TEST_F(KnobTest, AClickWhoseButtonIsUpAgainMovesNothing) {
  struct Case {
    const char* name;
    long mode;
    long buttons;
    CPoint where;  // in the frame; the knob sits at (100, 10)
    float value;   // from 0.2, default 0.8
    std::string edits;
    int changes;  // heard by the listener
  } cases[] = {
      {"circular, at the top", 0, kButtonLeft, CPoint(140, 10), 0.2f, "b5;e5;", 0},
      {"circular, in the gap", 1, kButtonLeft, CPoint(130, 89), 0.2f, "b5;e5;", 0},
      {"linear", kLinearKnobMode, kButtonLeft, CPoint(140, 10), 0.2f, "b5;e5;", 0},
      {"linear, Alt for circular", kLinearKnobMode, kButtonLeft | kModifierAlt, CPoint(140, 10), 0.2f, "b5;e5;", 0},
      {"circular, Alt for linear", 0, kButtonLeft | kModifierAlt, CPoint(140, 10), 0.2f, "b5;e5;", 0},
      {"Control+click resets", 0, kButtonLeft | kModifierControl, CPoint(140, 10), 0.8f, "b5;e5;", 1},
      {"the right button", 0, kButtonRight, CPoint(140, 10), 0.2f, "", 0},
      // The listener answers modifier clicks with Shift as taken.
      {"Shift, taken by the listener", 0, kButtonLeft | kModifierShift, CPoint(140, 10), 0.2f, "", 0},
  };
  knob->setViewSize(CRect(100, 10, 180, 90));
  knob->setMouseableArea(CRect(100, 10, 180, 90));
  knob->setDefaultValue(0.8f);
  for (const Case& c : cases) {
    knobMode = c.mode;
    listener.modifierAnswer = c.buttons & kModifierShift ? 1 : 0;
    startAt(knob, 0.2f);
    CPoint where = c.where;
    knob->mouse(context, where, c.buttons);
    EXPECT_NEAR(knob->getValue(), c.value, 1e-6) << c.name;
    EXPECT_EQ(frame->edits, c.edits) << c.name;
    EXPECT_EQ(listener.changes, c.changes) << c.name;
  }
}

TEST_F(KnobTest, AnAnimatedKnobIsCleanWhileItsRimPointStaysPut) {
  CAnimKnob* animated = new CAnimKnob(CRect(0, 0, 80, 80), &listener, 5, 61, 80, nullptr);
  frame->addView(animated);
  EXPECT_EQ(animated->getInset(), 0);
  EXPECT_TRUE(animated->isDirty());
  // On a rim of radius 40 a pixel is about 0.0056 of the range.
  struct Case {
    const char* name;
    float increment;
    bool dirty;
  } cases[] = {{"a thousandth", 0.001f, false}, {"a hundredth", 0.01f, true}, {"a tenth", 0.1f, true}};
  for (const Case& c : cases) {
    startAt(animated, 0.5f);
    EXPECT_FALSE(animated->isDirty()) << c.name;
    animated->setValue(0.5f + c.increment);
    EXPECT_EQ(animated->isDirty(), c.dirty) << c.name;
    // The wheel by the same amount tells the listener only of a visible
    // change, and opens no gesture for an invisible one.
    startAt(animated, 0.5f);
    animated->setWheelIncrement(c.increment);
    EXPECT_TRUE(animated->onWheel(context, CPoint(40, 40), 1.0f)) << c.name;
    EXPECT_EQ(listener.changes, c.dirty ? 1 : 0) << c.name;
    EXPECT_EQ(frame->edits, c.dirty ? "b5;e5;" : "") << c.name;
  }
  // setDirty still forces a redraw.
  startAt(animated, 0.5f);
  animated->setDirty(true);
  EXPECT_TRUE(animated->isDirty());
}

TEST_F(KnobTest, TheFirstAnimatedKnobConstructorCountsWholeFramesIn16Bits) {
  struct Case {
    const char* name;
    int stripHeight;  // 0: no background
    CRect size;
    int32_t frameCount, frameHeight;
  } cases[] = {
      {"61 frames of 80", 4880, CRect(0, 0, 80, 80), 61, 80},
      {"a part frame left out", 4900, CRect(0, 0, 80, 80), 61, 80},
      {"40000 frames of 1, cut to 16 bits", 40000, CRect(0, 0, 1, 1), 40000 - 65536, 1},
      {"no background", 0, CRect(0, 0, 80, 80), 0, 80},
      {"a size of no height", 4880, CRect(0, 10, 80, 10), 0, 0},
  };
  for (const Case& c : cases) {
    CBitmap* strip = c.stripHeight ? makeFilmStrip(1, c.stripHeight, 1) : nullptr;
    CAnimKnob* animated = new CAnimKnob(c.size, nullptr, 0, strip);
    EXPECT_EQ(animated->getFrameCount(), c.frameCount) << c.name;
    EXPECT_EQ(animated->getFrameHeight(), c.frameHeight) << c.name;
    // Whatever the count, drawing stays inside the strip.
    TestSurface surface(80, 80);
    CDrawContext target(nullptr, surface.dc(), nullptr);
    for (float value : {0.0f, 1.0f, kInf}) {
      animated->setValue(value);
      animated->draw(&target);
    }
    animated->forget();
    if (strip) strip->forget();
  }
}

// The frame shown at the knob's centre: a strip of 61 frames of 80, each in
// a colour of its own.
TEST_F(KnobTest, EveryValueShowsAFrameOfTheStripAndKeepsItsValue) {
  struct Case {
    float value;
    int frame, inverted;
  } cases[] = {
      {0.0f, 0, 60}, {0.5f, 30, 30}, {0.999f, 59, 0}, {1.0f, 60, 0},  {0.25f, 15, 45}, {-0.1f, 0, 60},
      {1.5f, 60, 0}, {kNaN, 0, 0},   {kInf, 60, 0},   {-kInf, 0, 60}, {1e30f, 60, 0},  {-1e30f, 0, 60},
  };
  CBitmap* strip = makeFilmStrip(4, 80, 61);
  CAnimKnob* animated = new CAnimKnob(CRect(2, 0, 6, 80), nullptr, 0, 61, 80, strip);
  for (const Case& c : cases) {
    for (bool invert : {false, true}) {
      animated->setInvertFrames(invert);
      animated->setValue(c.value);
      TestSurface surface(8, 80, 0x000000);
      CDrawContext target(nullptr, surface.dc(), nullptr);
      animated->draw(&target);
      const int expected = invert ? c.inverted : c.frame;
      EXPECT_EQ(frameOfColor(surface.pixel(3, 40)), expected) << c.value << (invert ? " inverted" : "");
      EXPECT_EQ(surface.pixel(1, 40), 0u) << "only the knob's own size";
      if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(animated->getValue()));
      else
        EXPECT_EQ(animated->getValue(), c.value);
    }
  }
  animated->forget();
  // Strips with no frame, or frames of no height, show the strip's top.
  struct Broken {
    int32_t frameCount, frameHeight;
  } broken[] = {{0, 80}, {-4, 80}, {61, 0}, {61, -80}, {1, 80}};
  for (const Broken& b : broken) {
    CAnimKnob* odd = new CAnimKnob(CRect(0, 0, 4, 80), nullptr, 0, b.frameCount, b.frameHeight, strip);
    for (float value : {0.5f, 1.0f, kInf}) {
      odd->setValue(value);
      TestSurface surface(4, 80);
      CDrawContext target(nullptr, surface.dc(), nullptr);
      odd->draw(&target);
      EXPECT_EQ(frameOfColor(surface.pixel(1, 40)), 0) << b.frameCount << " of " << b.frameHeight << " at " << value;
    }
    odd->forget();
  }
  strip->forget();
}

// The frames shown across the middle row of a knob's picture, one letter per
// column: the strip's frame number, or '.' where nothing was drawn.
std::string shownColumns(CKnob* control, int width, int height) {
  constexpr uint32_t kUnder = 0x123456;
  TestSurface surface(width, height, kUnder);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  control->draw(&target);
  std::string columns;
  for (int x = 0; x < width; ++x) {
    const uint32_t pixel = surface.pixel(x, height / 2);
    columns += pixel == kUnder ? '.' : frameOfColor(pixel) < 0 ? '?' : static_cast<char>('0' + frameOfColor(pixel));
  }
  return columns;
}

// Owners' numbers that the picture does not hold: a frame past the strip's
// end shows the strip's last frame, and a picture narrower or shorter than
// the knob is drawn as far as it goes. For a block that leaves its bitmap
// the platform draws nothing at all, or pixels it makes up. A strip of 5
// frames of 8 x 8.
TEST_F(KnobTest, AKnobKeepsToItsPicture) {
  CBitmap* strip = makeFilmStrip(8, 8, 5);
  struct Case {
    const char* name;
    CKnob* control;
    float value;
    const char* columns;  // of a 12 x 8 surface
  } cases[] = {
      {"9 frames over 5, frame 2", new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 9, 8, strip), 0.25f, "..22222222.."},
      {"9 frames over 5, frame 4", new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 9, 8, strip), 0.5f, "..44444444.."},
      {"9 frames over 5, frame 6: the last", new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 9, 8, strip), 0.75f,
       "..44444444.."},
      {"9 frames over 5, frame 8: the last", new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 9, 8, strip), 1.0f,
       "..44444444.."},
      {"frames taller than the strip: its top", new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 3, 50, strip), 1.0f,
       "..00000000.."},
      {"a knob wider than the strip", new CAnimKnob(CRect(0, 0, 12, 8), nullptr, 0, 5, 8, strip), 0.5f, "22222222...."},
  };
  for (const Case& c : cases) {
    c.control->setValue(c.value);
    EXPECT_EQ(shownColumns(c.control, 12, 8), c.columns) << c.name;
    c.control->forget();
  }
  // Inverted, 1 - 0 chooses frame 8 of 9 as well.
  CAnimKnob* inverted = new CAnimKnob(CRect(2, 0, 10, 8), nullptr, 0, 9, 8, strip);
  inverted->setInvertFrames(true);
  EXPECT_EQ(shownColumns(inverted, 12, 8), "..44444444..");
  inverted->forget();
  // A plain knob's picture from an offset: its rows 36 to 39 exist, the
  // rest do not (the line handle lies in the lower left, away from here).
  CKnob* plain = new CKnob(CRect(0, 0, 12, 12), nullptr, 0, strip, nullptr, CPoint(4, 36));
  TestSurface surface(12, 12, 0x123456);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  plain->draw(&target);
  EXPECT_EQ(surface.boundsOf(filmStripColor(4)), CRect(0, 0, 4, 4)) << surface.picture(0x123456);
  EXPECT_EQ(surface.pixel(10, 2), 0x123456u);
  EXPECT_EQ(surface.pixel(2, 6), 0x123456u);
  plain->forget();
  strip->forget();
}

TEST_F(KnobTest, TheLineHandleIsALineWithAShadowFromTheRimToTheCentre) {
  // A knob of 40 x 40 at (10, 5): radius 20, inset 3. The shadow runs from
  // the rim point moved one pixel left to (29, 25) (the centre moved one
  // pixel left); the handle lies one pixel right of and above it; lineTo
  // leaves out the end pixel.
  struct Case {
    const char* name;
    float value;
    CColor handle, shadow;
    // Whether (x, y) is on the handle or on its shadow.
    bool (*onHandle)(int x, int y);
    bool (*onShadow)(int x, int y);
  } cases[] = {
      {"the middle: straight up from (29, 8)", 0.5f, kWhiteCColor, kGreyCColor,
       [](int x, int y) { return x == 30 && y >= 7 && y < 24; },
       [](int x, int y) { return x == 29 && y >= 8 && y < 25; }},
      {"a sixth: right from (12, 25)", 1.0f / 6.0f, kRedCColor, kBlueCColor,
       [](int x, int y) { return y == 24 && x >= 13 && x < 30; },
       [](int x, int y) { return y == 25 && x >= 12 && x < 29; }},
  };
  OpenKnob* lineKnob = new OpenKnob(CRect(10, 5, 50, 45), nullptr, 0, nullptr, nullptr);
  for (const Case& c : cases) {
    lineKnob->setHandleColor(c.handle);
    lineKnob->setHandleShadowColor(c.shadow);
    lineKnob->setValue(c.value);
    EXPECT_TRUE(lineKnob->isDirty());
    TestSurface surface(60, 50, 0x000000);
    CDrawContext target(nullptr, surface.dc(), nullptr);
    lineKnob->draw(&target);
    EXPECT_FALSE(lineKnob->isDirty());
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 60; ++x) {
        const CColor expected = c.onHandle(x, y) ? c.handle : c.onShadow(x, y) ? c.shadow : kBlackCColor;
        ASSERT_EQ(surface.pixel(x, y), expected.red << 16 | expected.green << 8 | expected.blue)
            << c.name << " at " << x << ", " << y << surface.picture(0x000000);
      }
    }
  }
  lineKnob->forget();
}

TEST_F(KnobTest, AHandleBitmapIsCentredOnItsRimPoint) {
  // A 6 x 4 handle on a 40 x 40 knob at (10, 5): inset 5, so at 0.5 the
  // rim point is (20, 5) and the handle's corner (10 - 3 + 20, 5 - 2 + 5).
  CBitmap* handle = makeFilmStrip(6, 4, 1);
  CBitmap* background = makeFilmStrip(40, 40, 3);
  OpenKnob* bitmapKnob = new OpenKnob(CRect(10, 5, 50, 45), nullptr, 0, background, handle, CPoint(0, 40));
  EXPECT_EQ(bitmapKnob->getInset(), 5);
  bitmapKnob->setValue(0.5f);
  TestSurface surface(60, 50, 0x000000);
  CDrawContext target(nullptr, surface.dc(), nullptr);
  bitmapKnob->draw(&target);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 60; ++x) {
      uint32_t expected = 0x000000;
      if (x >= 10 && x < 50 && y >= 5 && y < 45) expected = filmStripColor(1);  // from the bitmap offset
      if (x >= 27 && x < 33 && y >= 8 && y < 12) expected = filmStripColor(0);
      ASSERT_EQ(surface.pixel(x, y), expected) << x << ", " << y;
    }
  }
  bitmapKnob->forget();
  handle->forget();
  background->forget();
}

}  // namespace
