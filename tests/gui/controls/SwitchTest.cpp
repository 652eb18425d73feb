// Switches and momentary buttons: which frame each shows for a value, what
// the constructors derive from the picture (and from no picture), which
// value a click at each position gives, the rocker's halves and wheel, the
// kick and movie buttons' quick clicks, and real presses, drags and
// releases in a real editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CDrawContext.h"
#include "CKickButton.h"
#include "CMovieButton.h"
#include "CRockerSwitch.h"
#include "CSwitch.h"
#include "ControlPictures.h"
#include "DrawTestSupport.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Every control here is built with this tag, and the frame's edit log records a begin and an end
// for it as "b5;e5;".
constexpr long kTag = 5;

// The frames of every strip here, top first, and the surface under them.
constexpr uint32_t kFrame[] = {0xC00000, 0x00C000, 0x0000C0, 0xC0C000};
// Only the transparency test paints with this colour. No frame in kFrame is white, so a
// transparent control draws those frames exactly as an opaque one does.
constexpr uint32_t kWhite = 0xFFFFFF;
// The colour the surface is filled with. A pixel that still has it after a draw was not touched by
// the control.
constexpr uint32_t kUnder = 0x2060E0;

using Make = std::function<CControl*(CBitmap* strip)>;

// Switches and buttons 20 x 30 at (10, 10), over strips 20 wide with frames
// 30 tall; rockers 20 x 20 over frames 20 tall.
const CRect kSize(10, 10, 30, 40);
// The sample pixel (15, 15) lies inside both kSize and kRockerSize. (9, 15) is the column just
// left of both, so it checks that drawing stayed inside the control's left edge.
const CRect kRockerSize(10, 10, 30, 30);

// Each test gets a fresh 100 x 100 surface filled with kUnder, a frame, and a draw context over
// that surface. Controls built with &listener report their values into listener.
class SwitchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useImageLibrary(true, true);
    // The frame is made before the context because the context is built on it.
    frame = new TestFrame(CRect(0, 0, 100, 100));
    context = new CDrawContext(frame, surface.dc(), nullptr);
  }
  void TearDown() override {
    // The context goes first, in reverse order of creation, since it was made from the frame.
    context->forget();
    frame->forget();
  }
  // A strip of the first count frames, 20 wide.
  CBitmap* strip(int32_t frameHeight, int count) {
    // Frames are stacked top first, so the strip is 20 wide and frameHeight * count tall;
    // strip(30, 3) is 20 x 90. The caller owns the returned bitmap and forgets it.
    return makeStrip(*frame, 20, frameHeight, std::vector<uint32_t>(kFrame, kFrame + count));
  }

  // Starts filled with kUnder, so untouched pixels can be told from drawn ones.
  TestSurface surface{100, 100, kUnder};
  TestFrame* frame = nullptr;
  CDrawContext* context = nullptr;
  RecordingListener listener;
};

// Each factory returns a closure, so a case table can build a fresh control per case from whatever
// strip it makes. The offset is captured by value and no listener is set.
Make verticalSwitch(CPoint offset = CPoint(0, 0)) {
  return [=](CBitmap* strip) { return new CVerticalSwitch(kSize, nullptr, kTag, strip, offset); };
}
Make horizontalSwitch() {
  return [](CBitmap* strip) { return new CHorizontalSwitch(kSize, nullptr, kTag, strip, CPoint(0, 0)); };
}
// The second form: the frame count, a frame height of 30 and the position count are all given, not
// derived from the picture.
Make horizontalSwitchOf(int32_t frames, int32_t positions) {
  return [=](CBitmap* strip) {
    return new CHorizontalSwitch(kSize, nullptr, kTag, frames, 30, positions, strip, CPoint(0, 0));
  };
}
// Style 0 for a rocker is used here as the vertical form, as opposed to kRockerHorizontal
// elsewhere.
Make rocker(CPoint offset = CPoint(0, 0)) {
  return [=](CBitmap* strip) { return new CRockerSwitch(kRockerSize, nullptr, kTag, strip, offset, 0); };
}
Make kick(CPoint offset = CPoint(0, 0)) {
  return [=](CBitmap* strip) { return new CKickButton(kSize, nullptr, kTag, strip, offset); };
}
Make movie(CPoint offset = CPoint(0, 0)) {
  return [=](CBitmap* strip) { return new CMovieButton(kSize, nullptr, kTag, strip, offset); };
}

// Switches expect frame round(value * (frames - 1)): with 3 frames, 0.74 gives 1.48 and frame 1,
// 0.75 gives 1.5 and frame 2; with 4 positions, 0.34 gives 1.02 and frame 1. Rockers map -1, 0 and
// +1 to frames 0, 1 and 2, and an offset of one frame (0, 20) shifts 0 onto frame 2. A kick shows
// frame 1 for any value above 0 and honours its offset; a movie button ignores its offset.
TEST_F(SwitchTest, EachValueShowsItsFrame) {
  struct Case {
    const char* name;
    Make make;
    int32_t frameHeight;
    int frames;
    float value;
    int frame;
    // Switches and rockers keep out-of-range values such as 2 or -1, and only pick a frame on the
    // strip for them.
    float drawnValue;  // the value after drawing (the buttons clamp)
  } cases[] = {
      {"vertical switch, 0", verticalSwitch(), 30, 3, 0.0f, 0, 0.0f},
      {"vertical switch, 0.5 of 3 is frame 1", verticalSwitch(), 30, 3, 0.5f, 1, 0.5f},
      {"vertical switch, 0.74 rounds down", verticalSwitch(), 30, 3, 0.74f, 1, 0.74f},
      {"vertical switch, 0.75 rounds up", verticalSwitch(), 30, 3, 0.75f, 2, 0.75f},
      {"vertical switch, 1", verticalSwitch(), 30, 3, 1.0f, 2, 1.0f},
      {"vertical switch, 2 stays on the strip", verticalSwitch(), 30, 3, 2.0f, 2, 2.0f},
      {"vertical switch, -1 stays on the strip", verticalSwitch(), 30, 3, -1.0f, 0, -1.0f},
      {"vertical switch ignores the offset", verticalSwitch(CPoint(0, 30)), 30, 3, 0.0f, 0, 0.0f},
      {"horizontal switch, first form reads the vertical strip", horizontalSwitch(), 30, 3, 0.5f, 1, 0.5f},
      {"horizontal switch, first form, 1", horizontalSwitch(), 30, 3, 1.0f, 2, 1.0f},
      {"horizontal switch, 4 positions, 0.34", horizontalSwitchOf(4, 4), 30, 4, 0.34f, 1, 0.34f},
      {"rocker, -1", rocker(), 20, 3, -1.0f, 0, -1.0f},
      {"rocker, 0", rocker(), 20, 3, 0.0f, 1, 0.0f},
      {"rocker, 1", rocker(), 20, 3, 1.0f, 2, 1.0f},
      {"rocker, 0.5 shows the first", rocker(), 20, 3, 0.5f, 0, 0.5f},
      {"rocker from an offset, 0", rocker(CPoint(0, 20)), 20, 4, 0.0f, 2, 0.0f},
      {"kick, 0", kick(), 30, 2, 0.0f, 0, 0.0f},
      {"kick, 0.3", kick(), 30, 2, 0.3f, 1, 0.3f},
      {"kick, 5 is clamped", kick(), 30, 2, 5.0f, 1, 1.0f},
      {"kick, -1 is clamped", kick(), 30, 2, -1.0f, 0, 0.0f},
      {"kick from an offset, 0", kick(CPoint(0, 30)), 30, 3, 0.0f, 1, 0.0f},
      {"movie, 0", movie(), 30, 2, 0.0f, 0, 0.0f},
      {"movie, 0.5", movie(), 30, 2, 0.5f, 1, 0.5f},
      {"movie, 3 is clamped", movie(), 30, 2, 3.0f, 1, 1.0f},
      {"movie ignores the offset", movie(CPoint(0, 30)), 30, 2, 0.0f, 0, 0.0f},
  };
  // Each case makes its own strip and control, then releases both, so no state carries into the
  // next case.
  for (const Case& c : cases) {
    CBitmap* picture = strip(c.frameHeight, c.frames);
    CControl* control = c.make(picture);
    control->setValue(c.value);
    control->draw(context);
    EXPECT_EQ(surface.pixel(15, 15), kFrame[c.frame]) << c.name;
    EXPECT_EQ(surface.pixel(9, 15), kUnder) << c.name;
    EXPECT_FLOAT_EQ(control->getValue(), c.drawnValue) << c.name;
    // Drawing is expected to leave the control clean.
    EXPECT_FALSE(control->isDirty()) << c.name;
    // The movie button's state must match its clamped value, not the raw one.
    if (control->isTypeOf("CMovieButton")) {
      EXPECT_EQ(static_cast<CMovieButton*>(control)->getButtonState(), c.drawnValue) << c.name;
    }
    control->forget();
    picture->forget();
  }
  // NaN shows the first frame of a switch, and so does a frame height below
  // zero (which would read above the strip).
  CBitmap* picture = strip(30, 3);
  // These controls all share one strip. A frame height of -30 times value 1 (or 0.5 across 3
  // frames) would point 60 or 30 rows above the strip, yet frame 0 is expected.
  struct Odd {
    const char* name;
    CControl* control;
    float value;
  } odd[] = {
      {"NaN", verticalSwitch()(picture), kNaN},
      {"a negative frame height", new CVerticalSwitch(kSize, nullptr, kTag, 3, -30, 3, picture, CPoint(0, 0)), 1.0f},
      {"a negative frame height, horizontal",
       new CHorizontalSwitch(kSize, nullptr, kTag, 3, -30, 3, picture, CPoint(0, 0)), 0.5f},
  };
  for (const Odd& o : odd) {
    // Refilled so a pixel left by the previous case cannot satisfy the check.
    surface.fill(kUnder);
    o.control->setValue(o.value);
    o.control->draw(context);
    EXPECT_EQ(surface.pixel(15, 15), kFrame[0]) << o.name;
    o.control->forget();
  }
  picture->forget();
}

// A white picture: transparent controls leave it out and show what lies
// under them; opaque ones draw it.
TEST_F(SwitchTest, TransparentControlsShowWhatLiesUnderTheirWhite) {
  // Three white frames, 20 x 30 each, so every control type finds a whole frame whatever its
  // value.
  CBitmap* white = makeStrip(*frame, 20, 30, {kWhite, kWhite, kWhite});
  for (const Make& make : {verticalSwitch(), horizontalSwitch(), rocker(), kick(), movie()}) {
    // Each control is built twice, opaque and then transparent, over a freshly filled surface.
    for (bool transparent : {false, true}) {
      surface.fill(kUnder);
      CControl* control = make(white);
      control->setTransparency(transparent);
      control->draw(context);
      EXPECT_EQ(surface.pixel(15, 15), transparent ? kUnder : kWhite) << transparent;
      control->forget();
    }
  }
  white->forget();
}

// Numbers that the picture does not hold. A frame past the strip's end (or
// before its start) gives way to the nearest frame the picture holds whole;
// what still lies outside the picture (a picture narrower than the control,
// or without one whole frame) is not drawn, and the surface keeps its own
// colour there. For a block that leaves its bitmap the platform draws
// nothing at all, or pixels it makes up. Strips of frames 30 tall
// (rockers: 20), 20 wide unless the case says otherwise.
TEST_F(SwitchTest, EveryControlKeepsToItsPicture) {
  // Second-form vertical switch: frames and positions are set separately, and the frame height is
  // 30.
  auto verticalOf = [](int32_t frames, int32_t positions) {
    return Make([=](CBitmap* strip) {
      return new CVerticalSwitch(kSize, nullptr, kTag, frames, 30, positions, strip, CPoint(0, 0));
    });
  };
  // Kick with an explicit frame height, which may differ from both the control's height and the
  // strip's.
  auto kickOf = [](int32_t frameHeight, CPoint offset) {
    return Make([=](CBitmap* strip) { return new CKickButton(kSize, nullptr, kTag, frameHeight, strip, offset); });
  };
  struct Case {
    const char* name;
    Make make;
    int32_t width, frameHeight;
    int frames;
    float value;
    int frame;    // the strip's frame shown; -1: nothing drawn
    CRect drawn;  // where it shows on the surface
  } cases[] = {
      {"vertical switch, 5 positions over 3 frames, position 1", verticalOf(3, 5), 20, 30, 3, 0.25f, 1,
       CRect(10, 10, 30, 40)},
      {"vertical switch, position 3 of 5: the last frame", verticalOf(3, 5), 20, 30, 3, 0.75f, 2,
       CRect(10, 10, 30, 40)},
      {"vertical switch, position 4 of 5: the last frame", verticalOf(3, 5), 20, 30, 3, 1.0f, 2, CRect(10, 10, 30, 40)},
      {"horizontal switch, position 4 of 5: the last frame", horizontalSwitchOf(3, 5), 20, 30, 3, 1.0f, 2,
       CRect(10, 10, 30, 40)},
      {"vertical switch, a picture narrower than the switch", verticalSwitch(), 12, 30, 3, 0.5f, 1,
       CRect(10, 10, 22, 40)},
      {"rocker, +1 with its third frame past the strip", rocker(CPoint(0, 20)), 20, 20, 3, 1.0f, 2,
       CRect(10, 10, 30, 30)},
      {"rocker, -1 with its first frame above the strip", rocker(CPoint(0, -20)), 20, 20, 3, -1.0f, 0,
       CRect(10, 10, 30, 30)},
      {"kick, pressed, with its second frame past the strip", kick(CPoint(0, 30)), 20, 30, 2, 1.0f, 1,
       CRect(10, 10, 30, 40)},
      {"kick, frames taller than the strip: the first, as far as it goes", kickOf(45, CPoint(0, 0)), 20, 30, 1, 1.0f, 0,
       CRect(10, 10, 30, 40)},
      {"kick, half its first frame in the strip", kick(CPoint(0, 45)), 20, 30, 2, 0.0f, 1, CRect(10, 10, 30, 25)},
      {"kick, an offset past the strip", kick(CPoint(0, 60)), 20, 30, 2, 0.0f, -1, CRect()},
      {"kick, an offset to the right", kick(CPoint(8, 0)), 20, 30, 2, 0.0f, 0, CRect(10, 10, 22, 40)},
      {"movie button, on, with one frame", movie(), 20, 30, 1, 1.0f, 0, CRect(10, 10, 30, 40)},
      {"movie button, a picture shorter than the button", movie(), 20, 20, 1, 1.0f, 0, CRect(10, 10, 30, 30)},
  };
  for (const Case& c : cases) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (transparent ? ", transparent" : ""));
      surface.fill(kUnder);
      CBitmap* picture = makeStrip(*frame, c.width, c.frameHeight, std::vector<uint32_t>(kFrame, kFrame + c.frames));
      CControl* control = c.make(picture);
      control->setTransparency(transparent);
      control->setValue(c.value);
      control->draw(context);
      // An empty CRect gives an area of 0, so "nothing drawn" means the whole surface keeps
      // kUnder.
      const int area = c.drawn.getWidth() * c.drawn.getHeight();
      if (c.frame >= 0) {
        // The pixels of the expected frame's colour must span exactly the drawn rectangle; on
        // failure the surface is printed as a picture.
        EXPECT_EQ(surface.boundsOf(kFrame[c.frame]), c.drawn) << surface.picture(kUnder);
      }
      // Counting kUnder checks both sides: nothing outside the rectangle is drawn, and every pixel
      // inside it is covered.
      EXPECT_EQ(surface.countOf(kUnder), 100 * 100 - area) << surface.picture(kUnder);
      EXPECT_FALSE(control->isDirty());
      control->forget();
      picture->forget();
    }
  }
}

// The picture is 20 x 90. The first forms take the frame height from the control's height (30) and
// the counts from 90 / 30 = 3. With no picture they report counts of 0. A control of no height
// reports 0 for all three. The rocker with kRockerHorizontal, 40 x 20, reports a frame height of
// 40, its width.
TEST_F(SwitchTest, ConstructorsDeriveFramesAndPositionsFromThePicture) {
  CBitmap* picture = strip(30, 3);  // 20 x 90
  const CRect flat(10, 10, 30, 10);
  struct Case {
    const char* name;
    CControl* control;
    int32_t frameHeight, frameCount, positionCount;
  } cases[] = {
      {"vertical switch", new CVerticalSwitch(kSize, nullptr, kTag, picture, CPoint(0, 0)), 30, 3, 3},
      {"vertical switch without a picture", new CVerticalSwitch(kSize, nullptr, kTag, nullptr, CPoint(0, 0)), 30, 0, 0},
      {"vertical switch of no height", new CVerticalSwitch(flat, nullptr, kTag, picture, CPoint(0, 0)), 0, 0, 0},
      {"vertical switch, second form", new CVerticalSwitch(kSize, nullptr, kTag, 4, 25, 2, picture, CPoint(0, 0)), 25,
       4, 2},
      {"horizontal switch", new CHorizontalSwitch(kSize, nullptr, kTag, picture, CPoint(0, 0)), 30, 3, 3},
      {"horizontal switch without a picture", new CHorizontalSwitch(kSize, nullptr, kTag, nullptr, CPoint(0, 0)), 30, 0,
       0},
      {"horizontal switch of no height", new CHorizontalSwitch(flat, nullptr, kTag, picture, CPoint(0, 0)), 0, 0, 0},
      {"rocker: frames as tall as it is wide",
       new CRockerSwitch(CRect(0, 0, 40, 20), nullptr, kTag, picture, CPoint(0, 0), kRockerHorizontal), 40, -1, -1},
      {"rocker, second form", new CRockerSwitch(kSize, nullptr, kTag, 12, picture, CPoint(0, 0), 0), 12, -1, -1},
      {"kick", new CKickButton(kSize, nullptr, kTag, picture, CPoint(0, 0)), 30, -1, -1},
      {"kick, second form", new CKickButton(kSize, nullptr, kTag, 7, picture, CPoint(0, 0)), 7, -1, -1},
      {"movie", new CMovieButton(kSize, nullptr, kTag, picture, CPoint(0, 0)), 30, -1, -1},
      {"movie, second form", new CMovieButton(kSize, nullptr, kTag, 9, picture, CPoint(0, 0)), 9, -1, -1},
  };
  for (const Case& c : cases) {
    // -1 marks getters the class does not have; rockers and buttons expect -1 for both counts.
    int32_t frameHeight = -1, frameCount = -1, positionCount = -1;
    if (auto* vertical = dynamic_cast<CVerticalSwitch*>(c.control)) {
      frameHeight = vertical->getFrameHeight();
      frameCount = vertical->getFrameCount();
      positionCount = vertical->getPositionCount();
    } else if (auto* horizontal = dynamic_cast<CHorizontalSwitch*>(c.control)) {
      frameHeight = horizontal->getFrameHeight();
      frameCount = horizontal->getFrameCount();
      positionCount = horizontal->getPositionCount();
    } else if (auto* rockerSwitch = dynamic_cast<CRockerSwitch*>(c.control)) {
      frameHeight = rockerSwitch->getFrameHeight();
    } else if (auto* kickButton = dynamic_cast<CKickButton*>(c.control)) {
      frameHeight = kickButton->getFrameHeight();
    } else if (auto* movieButton = dynamic_cast<CMovieButton*>(c.control)) {
      frameHeight = movieButton->getFrameHeight();
      EXPECT_EQ(movieButton->getButtonState(), 0.0f) << c.name;
    }
    EXPECT_EQ(frameHeight, c.frameHeight) << c.name;
    EXPECT_EQ(frameCount, c.frameCount) << c.name;
    EXPECT_EQ(positionCount, c.positionCount) << c.name;
    const bool isSwitch = c.control->isTypeOf("CVerticalSwitch") || c.control->isTypeOf("CHorizontalSwitch");
    // Switches default to 0, while rockers and both buttons default to 0.5.
    EXPECT_EQ(c.control->getDefaultValue(), isSwitch ? 0.0f : 0.5f) << c.name;
    // Drawing a picture of no frames or no frame height stays inside it.
    c.control->draw(context);
    c.control->forget();
  }
  // Once every control is forgotten, the strip's count is back to the test's own single reference:
  // each control gave back what it took.
  EXPECT_EQ(picture->getReferenceCount(), 1);
  picture->forget();
}

// Among the five names each class answers true only for its own, so none reports another as a
// base. All five answer true for CControl and CView.
TEST_F(SwitchTest, EachClassAnswersItsOwnNameAndItsBases) {
  const char* const names[] = {"CVerticalSwitch", "CHorizontalSwitch", "CRockerSwitch", "CKickButton", "CMovieButton"};
  const Make makers[] = {verticalSwitch(), horizontalSwitch(), rocker(), kick(), movie()};
  for (int i = 0; i < 5; ++i) {
    // Built without a picture, which is all the type query needs.
    CControl* control = makers[i](nullptr);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(control->isTypeOf(names[j]), i == j) << names[i] << " as " << names[j];
    EXPECT_TRUE(control->isTypeOf("CControl")) << names[i];
    EXPECT_TRUE(control->isTypeOf("CView")) << names[i];
    EXPECT_FALSE(control->isTypeOf("CSlider")) << names[i];
    control->forget();
  }
}

// Nobody holds a button during these tests: a click handed to mouse() finds
// the button already released, as a very short click would, so each click
// is one turn of the switch's loop at the point given.
TEST_F(SwitchTest, AClickChoosesThePositionUnderThePointer) {
  // tall is one 90-row frame, so the vertical switch's 90-pixel height is split by the position
  // count. wide is three 90 x 20 frames, and its 90-pixel width sets the horizontal switch's span.
  CBitmap* tall = makeStrip(*frame, 20, 90, {kFrame[0]});                        // 20 x 90
  CBitmap* wide = makeStrip(*frame, 90, 20, {kFrame[0], kFrame[1], kFrame[2]});  // 90 x 60
  auto vertical = [&](int32_t positions) {
    return new CVerticalSwitch(CRect(10, 5, 30, 95), &listener, kTag, 1, 90, positions, tall, CPoint(0, 0));
  };
  auto horizontal = [&](int32_t positions, CBitmap* picture) {
    return new CHorizontalSwitch(CRect(10, 10, 100, 30), &listener, kTag, 3, 20, positions, picture, CPoint(0, 0));
  };
  // The position is floor(offset * positions / 90), clamped to the ends, with value position /
  // (positions - 1). Offset 29 with 3 positions gives 0.97, position 0 and value 0. Offset 30
  // gives 1 and 0.5. Offset 40 with 5 positions gives 2.2, position 2 and value 2 / 4 = 0.5.
  // Offsets -7 and 100000 clamp to the first and last.
  struct Case {
    const char* name;
    CControl* control;
    int offset;  // from the switch's top or left edge
    long buttons;
    float value;  // from 0.25
    // Whether exactly one begin/end pair for tag 5 is logged. The right button, one or no
    // positions, and a horizontal switch without a picture log none and leave 0.25 alone.
    bool gesture;
  } cases[] = {
      {"vertical, 0 of 90 pixels", vertical(3), 0, kButtonLeft, 0.0f, true},
      {"vertical, 29", vertical(3), 29, kButtonLeft, 0.0f, true},
      {"vertical, 30", vertical(3), 30, kButtonLeft, 0.5f, true},
      {"vertical, 59", vertical(3), 59, kButtonLeft, 0.5f, true},
      {"vertical, 60", vertical(3), 60, kButtonLeft, 1.0f, true},
      {"vertical, 89", vertical(3), 89, kButtonLeft, 1.0f, true},
      {"vertical, above the top", vertical(3), -7, kButtonLeft, 0.0f, true},
      {"vertical, far below the bottom", vertical(3), 100000, kButtonLeft, 1.0f, true},
      {"vertical, 5 positions, 40", vertical(5), 40, kButtonLeft, 0.5f, true},
      {"horizontal, 29 of the picture's 90", horizontal(3, wide), 29, kButtonLeft, 0.0f, true},
      {"horizontal, 30", horizontal(3, wide), 30, kButtonLeft, 0.5f, true},
      {"horizontal, 89", horizontal(3, wide), 89, kButtonLeft, 1.0f, true},
      {"Control+click: the default 0", vertical(3), 89, kButtonLeft | kModifierControl, 0.0f, true},
      {"the right button", vertical(3), 89, kButtonRight, 0.25f, false},
      {"a single position", vertical(1), 89, kButtonLeft, 0.25f, false},
      {"no positions", vertical(0), 89, kButtonLeft, 0.25f, false},
      {"horizontal without a picture", horizontal(3, nullptr), 89, kButtonLeft, 0.25f, false},
      {"horizontal, a single position", horizontal(1, wide), 89, kButtonLeft, 0.25f, false},
  };
  for (const Case& c : cases) {
    // Added to the frame so the click's begin and end edits reach frame->edits.
    frame->addView(c.control);
    // 0.25 is none of 0, 0.5 or 1, so a click that chooses any position shows as a change.
    c.control->setValue(0.25f);
    frame->edits.clear();
    CRect size;
    c.control->getViewSize(size);
    const bool isVertical = c.control->isTypeOf("CVerticalSwitch");
    // The click lands 5 pixels in across the switch's other axis, and at the case's offset along
    // its own.
    CPoint where = isVertical ? CPoint(size.left + 5, size.top + c.offset) : CPoint(size.left + c.offset, size.top + 5);
    c.control->mouse(context, where, c.buttons);
    EXPECT_FLOAT_EQ(c.control->getValue(), c.value) << c.name;
    EXPECT_EQ(frame->edits, c.gesture ? "b5;e5;" : "") << c.name;
    frame->removeView(c.control, true);
  }
  tall->forget();
  wide->forget();
}

// Quick clicks (the button already up when the handler looks) and wheel
// turns: the values the listener hears, in order.
TEST_F(SwitchTest, RockerKickAndMovieReportTheirWholeSequence) {
  // Rockers without a picture: horizontal 40 x 20 split at x = 30 (the middle column goes left);
  // vertical 20 x 40 split at y = 30.
  auto horizontalRocker = [&] {
    return new CRockerSwitch(CRect(10, 10, 50, 30), &listener, kTag, nullptr, CPoint(0, 0), kRockerHorizontal);
  };
  auto verticalRocker = [&] {
    return new CRockerSwitch(CRect(10, 10, 30, 50), &listener, kTag, nullptr, CPoint(0, 0), 0);
  };
  auto kickButton = [&] { return new CKickButton(kSize, &listener, kTag, nullptr, CPoint(0, 0)); };
  auto movieButton = [&] { return new CMovieButton(kSize, &listener, kTag, nullptr, CPoint(0, 0)); };
  enum Action { kClick, kWheel };
  struct Case {
    const char* name;
    CControl* control;
    float start;
    Action action;
    CPoint where;
    float distance;
    std::vector<float> heard;
    float end;
  } cases[] = {
      {"rocker, left half", horizontalRocker(), 0, kClick, CPoint(15, 20), 0, {-1, 0}, 0},
      {"rocker, its middle column is the left half", horizontalRocker(), 0, kClick, CPoint(30, 20), 0, {-1, 0}, 0},
      {"rocker, right half", horizontalRocker(), 0, kClick, CPoint(31, 20), 0, {1, 0}, 0},
      {"rocker, right edge included", horizontalRocker(), 0, kClick, CPoint(50, 30), 0, {1, 0}, 0},
      {"rocker, outside: its value at the click", horizontalRocker(), 0, kClick, CPoint(51, 20), 0, {0}, 0},
      {"vertical rocker, upper half", verticalRocker(), 0, kClick, CPoint(20, 30), 0, {-1, 0}, 0},
      {"vertical rocker, lower half", verticalRocker(), 0, kClick, CPoint(20, 31), 0, {1, 0}, 0},
      {"rocker, a notch up", horizontalRocker(), 0, kWheel, CPoint(15, 20), 1, {-1, 0}, 0},
      {"rocker, a notch down", horizontalRocker(), 0, kWheel, CPoint(15, 20), -1, {1, 0}, 0},
      {"kick at 0: 1, then 0", kickButton(), 0, kClick, CPoint(15, 15), 0, {1, 0}, 0},
      {"kick at 0.5: 0.5, then 0", kickButton(), 0.5f, kClick, CPoint(15, 15), 0, {0.5f, 0}, 0},
      {"movie at 0: on", movieButton(), 0, kClick, CPoint(15, 15), 0, {1}, 1},
      {"movie at 1: stays on", movieButton(), 1, kClick, CPoint(15, 15), 0, {1}, 1},
  };
  for (const Case& c : cases) {
    frame->addView(c.control);
    c.control->setValue(c.start);
    // Cleared so that every case starts from the same dirty state whatever setValue did.
    c.control->setDirty(false);
    frame->edits.clear();
    listener.values.clear();
    CPoint where = c.where;
    if (c.action == kClick)
      c.control->mouse(context, where, kButtonLeft);
    else
      EXPECT_TRUE(c.control->onWheel(context, where, c.distance)) << c.name;
    EXPECT_EQ(listener.values, c.heard) << c.name;
    EXPECT_EQ(c.control->getValue(), c.end) << c.name;
    // Even a click outside the rocker logs exactly one begin/end pair.
    EXPECT_EQ(frame->edits, "b5;e5;") << c.name;
    if (auto* button = dynamic_cast<CMovieButton*>(c.control)) {
      EXPECT_EQ(button->getButtonState(), c.end) << c.name;
    }
    frame->removeView(c.control, true);
  }
}

// With no listener a wheel turn is still handled and the rocker returns to 0. Once the mouse is
// disabled, onWheel returns false, the value stays at 0.5 and the edit log gains nothing.
TEST_F(SwitchTest, ARockerWithoutAListenerOrMouseStillComesToRest) {
  CRockerSwitch* rockerSwitch = new CRockerSwitch(kRockerSize, nullptr, kTag, nullptr, CPoint(0, 0), 0);
  frame->addView(rockerSwitch);
  EXPECT_TRUE(rockerSwitch->onWheel(context, CPoint(15, 15), 1.0f));
  EXPECT_EQ(rockerSwitch->getValue(), 0.0f);
  EXPECT_EQ(frame->edits, "b5;e5;");
  rockerSwitch->setMouseEnabled(false);
  rockerSwitch->setValue(0.5f);
  EXPECT_FALSE(rockerSwitch->onWheel(context, CPoint(15, 15), 1.0f));
  EXPECT_EQ(rockerSwitch->getValue(), 0.5f);
  EXPECT_EQ(frame->edits, "b5;e5;");
}

// --- real input ---

// An editor of 200 x 100 holding one control that reports to the editor,
// so that its values reach the host as automation.
class SwitchInputTest : public ::testing::Test {
 protected:
  // The values the host heard for the control, each run of repeats once: a
  // tracking loop reports a value again on every turn until the frame has
  // drawn it.
  std::vector<float> automation() const {
    std::vector<float> values = harness.automation(kTag);
    // std::unique only merges neighbours: 1, 1, 0, 0, 1 becomes 1, 0, 1, so a value that returns
    // after another is kept.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
  }
  // True once at least count distinct runs have reached the host; the scripts below wait on this.
  bool heard(size_t count) const { return automation().size() >= count; }
  // Counts end-edit calls for kTag only.
  int ends() const { return harness.calls(audioMasterEndEdit, kTag); }
  // The frame's picture after its next idle step, at a point of the frame.
  bool shows(int x, int y, uint32_t colour) { return harness.showsAfterIdle(x, y, rgb(colour)); }
  // The same, read from the input driver's thread while a loop runs; the
  // loop's own idle steps repaint.
  bool showsNow(int x, int y, uint32_t colour) const { return windowPixel(harness.frameWindow(), x, y) == rgb(colour); }

  // Each test's editor, 200 x 100. Tests with cases close it after each case.
  EditorHarness harness{CRect(0, 0, 200, 100)};
};

TEST_F(SwitchInputTest, ClicksAtEachPositionChooseItAndShowItsFrame) {
  CControl* vertical = nullptr;
  CControl* horizontal = nullptr;
  // openControl is given the editor's frame and returns the control the lambda returns, or
  // nullptr. The lambda adds the horizontal switch itself, and releases both strips after the
  // switches have taken them.
  ASSERT_NE(harness.openControl([&](CFrame* frame) {
    // Vertical: 30 x 90 at (10, 5), three positions of 30 pixels. Horizontal:
    // 90 x 20 at (60, 40), three positions across its picture's 90 pixels.
    CBitmap* tall = makeStrip(*frame, 30, 90, {kFrame[0], kFrame[1], kFrame[2]});
    CBitmap* wide = makeStrip(*frame, 90, 20, {kFrame[0], kFrame[1], kFrame[2]});
    vertical = new CVerticalSwitch(CRect(10, 5, 40, 95), harness.editor, kTag, tall, CPoint(0, 0));
    horizontal = new CHorizontalSwitch(CRect(60, 40, 150, 60), harness.editor, kTag + 1, wide, CPoint(0, 0));
    frame->addView(horizontal);
    tall->forget();
    wide->forget();
    return vertical;
  }),
            nullptr);
  struct Case {
    bool vertical;
    int offset;
    float value;
    int frame;
  } cases[] = {
      {true, 0, 0.0f, 0},   {true, 29, 0.0f, 0},  {true, 30, 0.5f, 1},  {true, 59, 0.5f, 1},
      {true, 60, 1.0f, 2},  {true, 89, 1.0f, 2},  {true, 45, 0.5f, 1},  {false, 89, 1.0f, 2},
      {false, 30, 0.5f, 1}, {false, 29, 0.0f, 0}, {false, 60, 1.0f, 2},
  };
  int clicks = 0;
  for (const Case& c : cases) {
    // The vertical switch is clicked at x = 25, its middle column, and the horizontal one at y =
    // 50, its middle row; the offset runs along each switch's own axis.
    const ScreenPoint at = c.vertical ? harness.screen(25, 5 + c.offset) : harness.screen(60 + c.offset, 50);
    ASSERT_TRUE(InputDriver().moveTo(at).click().run());
    ++clicks;
    CControl* control = c.vertical ? vertical : horizontal;
    const std::string where = (c.vertical ? "vertical at " : "horizontal at ") + std::to_string(c.offset);
    EXPECT_EQ(control->getValue(), c.value) << where;
    // Counted across both tags, so each click, on either switch, must add exactly one begin and
    // one end.
    EXPECT_EQ(harness.calls(audioMasterBeginEdit), clicks) << where;
    EXPECT_EQ(harness.calls(audioMasterEndEdit), clicks) << where;
    // (25, 50) lies inside the vertical switch and (105, 50) inside the horizontal one.
    EXPECT_TRUE(c.vertical ? shows(25, 50, kFrame[c.frame]) : shows(105, 50, kFrame[c.frame])) << where;
  }
}

TEST_F(SwitchInputTest, PressingShiftEndsASwitchDrag) {
  CControl* vertical = harness.openControl([&](CFrame* frame) {
    CBitmap* tall = makeStrip(*frame, 30, 90, {kFrame[0], kFrame[1], kFrame[2]});
    CControl* made = new CVerticalSwitch(CRect(10, 5, 40, 95), harness.editor, kTag, tall, CPoint(0, 0));
    tall->forget();
    return made;
  });
  ASSERT_NE(vertical, nullptr);
  // The press at y = 15 is offset 10, position 0. The first 35-pixel move reaches offset 45,
  // position 1, value 0.5. Shift then ends the edit with the button still down, so the second
  // move, to offset 80 and position 2, must change nothing.
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(25, 15))
                  .press()
                  .waitUntil([&] { return harness.calls(audioMasterBeginEdit, kTag) > 0; })
                  .moveBy(0, 35, 2)
                  .waitUntil([&] { return heard(1); })
                  .keyDown(Keys::kShift)
                  .waitUntil([&] { return ends() > 0; })  // with the button still down
                  .moveBy(0, 35, 2)
                  .pause(100)
                  .release()
                  .keyUp(Keys::kShift)
                  .run());
  // The value at the press matches the value the switch already had, so only 0.5 reaches the host.
  EXPECT_EQ(automation(), std::vector<float>{0.5f});
  EXPECT_EQ(vertical->getValue(), 0.5f);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(ends(), 1);
}

// Rocker 40 x 20 at (10, 10): frames 0, 1 and 2 show -1, 0 and +1.
TEST_F(SwitchInputTest, TheRockerHoldsAHalfAndSpringsBack) {
  struct Case {
    const char* name;
    int pressX;
    bool leaveBeforeRelease;
    std::vector<float> heard;
    int heldFrame;
  } cases[] = {
      {"right half", 45, false, {1, 0}, 2},
      {"left half", 15, false, {-1, 0}, 0},
      {"pressed, then left outside", 45, true, {1, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(harness.openControl([&](CFrame* frame) {
      CBitmap* picture = makeStrip(*frame, 40, 20, {kFrame[0], kFrame[1], kFrame[2]});
      CControl* made =
          new CRockerSwitch(CRect(10, 10, 50, 30), harness.editor, kTag, 20, picture, CPoint(0, 0), kRockerHorizontal);
      picture->forget();
      return made;
    }),
              nullptr);
    EXPECT_TRUE(shows(30, 20, kFrame[1]));
    InputDriver script;
    script.moveTo(harness.screen(c.pressX, 20)).press().waitUntil([&] { return heard(1); });
    // Read while the button is still down, so this checks the held frame, not the resting one.
    script.waitUntil([&] { return showsNow(30, 20, kFrame[c.heldFrame]); });
    if (c.leaveBeforeRelease) script.moveTo(harness.screen(120, 80)).waitUntil([&] { return heard(2); });
    ASSERT_TRUE(script.release().waitUntil([&] { return ends() > 0; }).run());
    // Each case expects its own counts from the start, which is why each opens an editor and
    // closes it at the end.
    EXPECT_EQ(automation(), c.heard);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    // After the release the rocker is back on its middle frame.
    EXPECT_TRUE(shows(30, 20, kFrame[1]));
    harness.closeEditor();
  }
}

// Kick and movie buttons 20 x 30 at (60, 10), over two frames.
TEST_F(SwitchInputTest, TheKickAndMovieButtonsFollowThePressUntilTheRelease) {
  // The press is at (70, 25), the middle of the button at (60, 10, 80, 40), and the 3-pixel move
  // stays inside it. A kick reports 1 and then 0 either way. A movie button released inside flips
  // 0 to 1 or 1 to 0; dragged outside from 0 it reports 1 and then 0, and stays off.
  struct Case {
    const char* name;
    bool isMovie;
    float start;
    bool leaveBeforeRelease;
    std::vector<float> heard;
    float end;
  } cases[] = {
      {"kick pressed and released inside", false, 0, false, {1, 0}, 0},
      {"kick dragged outside before the release", false, 0, true, {1, 0}, 0},
      {"movie at 0 released inside: on", true, 0, false, {1}, 1},
      {"movie at 1 released inside: off", true, 1, false, {0}, 0},
      {"movie at 0 dragged outside: stays off", true, 0, true, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CControl* button = harness.openControl([&](CFrame* frame) {
      CBitmap* picture = makeStrip(*frame, 20, 30, {kFrame[0], kFrame[1]});
      CControl* made = c.isMovie ? static_cast<CControl*>(new CMovieButton(CRect(60, 10, 80, 40), harness.editor, kTag,
                                                                           picture, CPoint(0, 0)))
                                 : new CKickButton(CRect(60, 10, 80, 40), harness.editor, kTag, picture, CPoint(0, 0));
      // The start value is set before the editor opens, so the first frame drawn already shows it.
      made->setValue(c.start);
      picture->forget();
      return made;
    });
    ASSERT_NE(button, nullptr);
    InputDriver script;
    script.moveTo(harness.screen(70, 25)).press().waitUntil([&] { return heard(1); });
    // While held inside, the other frame shows.
    script.waitUntil([&] { return showsNow(70, 25, kFrame[c.start == 0 ? 1 : 0]); });
    script.moveBy(3, 3, 1);
    if (c.leaveBeforeRelease) script.moveTo(harness.screen(150, 80)).waitUntil([&] { return heard(2); });
    ASSERT_TRUE(script.release().waitUntil([&] { return ends() > 0; }).run());
    EXPECT_EQ(automation(), c.heard);
    EXPECT_EQ(button->getValue(), c.end);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    // The frame after the release follows the final value: frame 0 for 0 and frame 1 for 1.
    EXPECT_TRUE(shows(70, 25, kFrame[c.end == 0 ? 0 : 1]));
    if (c.isMovie) {
      EXPECT_EQ(static_cast<CMovieButton*>(button)->getButtonState(), c.end);
    }
    harness.closeEditor();
  }
}

}  // namespace
