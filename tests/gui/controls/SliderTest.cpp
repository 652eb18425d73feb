// Sliders: where the handle is drawn for a value (both orientations, both
// constructor forms, every direction, through the slider's off-screen
// surface and straight into the context), what shows through transparent
// parts, the surface's life with the slider's membership in a container,
// Control+click, a track that is not positive, and real drags (Shift
// halfway included) and wheel turns in a real editor. The arrow keys and
// the wheel's steps are tested with the knob's in ControlTest.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "CSlider.h"
#include "ControlPictures.h"
#include "DrawTestSupport.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "RecordingListener.h"
#include "TestFrame.h"
#include "WatchedControl.h"

using namespace VSTGUI;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr long kTag = 7;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kTrack = 0x404040;
constexpr uint32_t kHandle = 0xE02020;
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kUnder = 0x2060E0;

// The geometry of every slider here. Horizontal: 120 x 30 at (20, 10), the
// track from (5, 5) inside it, 110 long with a handle 10 x 20: 100 pixels
// of travel. Vertical: 30 x 130 at (150, 5), the track from (5, 5), 120 long
// with a handle 20 x 10: 110 pixels. The first form's horizontal track runs
// from 30 to 130 in the container.
const CRect kHorizontalSize(20, 10, 140, 40);
const CRect kVerticalSize(150, 5, 180, 135);

enum Form { kHorizontalTrack, kVerticalTrack, kHorizontalPositions };

// Opens the slider's surface to the tests.
class TestSlider : public CSlider {
 public:
  using CSlider::CSlider;
  COffscreenContext* surface() const { return offscreen; }
};

class SliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useImageLibrary(true, true);
    frame = new TestFrame(CRect(0, 0, 200, 150));
    context = new CDrawContext(frame, surface.dc(), nullptr);
    horizontalTrack = makeSolid(*frame, 120, 30, kTrack);
    verticalTrack = makeSolid(*frame, 30, 130, kTrack);
    horizontalHandle = makeSolid(*frame, 10, 20, kHandle);
    verticalHandle = makeSolid(*frame, 20, 10, kHandle);
  }
  void TearDown() override {
    context->forget();
    frame->forget();
    for (CBitmap* bitmap : {horizontalTrack, verticalTrack, horizontalHandle, verticalHandle}) bitmap->forget();
  }

  TestSlider* make(Form form, int32_t style, CControlListener* to = nullptr, int32_t trackLength = -1) {
    switch (form) {
      case kHorizontalTrack:
        return new TestSlider(kHorizontalSize, to, kTag, CPoint(5, 5), trackLength < 0 ? 110 : trackLength,
                              horizontalHandle, horizontalTrack, CPoint(0, 0), style | kSliderHorizontal);
      case kVerticalTrack:
        return new TestSlider(kVerticalSize, to, kTag, CPoint(5, 5), trackLength < 0 ? 120 : trackLength,
                              verticalHandle, verticalTrack, CPoint(0, 0), style | kSliderVertical);
      case kHorizontalPositions:
        return new TestSlider(kHorizontalSize, to, kTag, 30, 130, horizontalHandle, horizontalTrack, CPoint(0, 0),
                              style | kSliderHorizontal);
    }
    return nullptr;
  }

  // Where the handle's colour lies on the surface (empty when nowhere).
  CRect handleOnSurface() const { return surface.boundsOf(kHandle); }

  TestSurface surface{200, 150, kWhite};
  TestFrame* frame = nullptr;
  CDrawContext* context = nullptr;
  RecordingListener listener;
  CBitmap* horizontalTrack = nullptr;
  CBitmap* verticalTrack = nullptr;
  CBitmap* horizontalHandle = nullptr;
  CBitmap* verticalHandle = nullptr;
};

TEST_F(SliderTest, TheHandleIsDrawnWhereTheValueLiesOnTheTrack) {
  struct Case {
    const char* name;
    Form form;
    int32_t style;
    float value;
    CRect handle;  // on the surface; empty: nothing of it drawn
  } cases[] = {
      {"from the left, 0", kHorizontalTrack, kSliderFromLeft, 0.0f, CRect(25, 15, 35, 35)},
      {"from the left, 0.5", kHorizontalTrack, kSliderFromLeft, 0.5f, CRect(75, 15, 85, 35)},
      {"from the left, 1", kHorizontalTrack, kSliderFromLeft, 1.0f, CRect(125, 15, 135, 35)},
      {"from the right, 1 at the start", kHorizontalTrack, kSliderFromRight, 1.0f, CRect(25, 15, 35, 35)},
      {"from the right, 0.25", kHorizontalTrack, kSliderFromRight, 0.25f, CRect(100, 15, 110, 35)},
      {"horizontal without a direction: minimum at the left", kHorizontalTrack, 0, 0.25f, CRect(50, 15, 60, 35)},
      {"both bits of its axis: the start wins", kHorizontalTrack, kSliderFromLeft | kSliderFromRight, 0.25f,
       CRect(50, 15, 60, 35)},
      {"only the other axis's end bit: minimum at the right", kHorizontalTrack, kSliderFromBottom, 0.25f,
       CRect(100, 15, 110, 35)},
      {"NaN at the start", kHorizontalTrack, kSliderFromLeft, kNaN, CRect(25, 15, 35, 35)},
      {"minus infinity at the start", kHorizontalTrack, kSliderFromLeft, -kInf, CRect(25, 15, 35, 35)},
      {"infinity: nothing left before the end", kHorizontalTrack, kSliderFromLeft, kInf, CRect()},
      {"1.0625: what fits before the end", kHorizontalTrack, kSliderFromLeft, 1.0625f, CRect(131, 15, 135, 35)},
      {"3: nothing left before the end", kHorizontalTrack, kSliderFromLeft, 3.0f, CRect()},
      {"positions, 0: raised to the track's start", kHorizontalPositions, kSliderFromLeft, 0.0f, CRect(30, 10, 40, 30)},
      {"positions, 1", kHorizontalPositions, kSliderFromLeft, 1.0f, CRect(120, 10, 130, 30)},
      {"vertical without a direction: minimum at the bottom", kVerticalTrack, 0, 0.0f, CRect(155, 120, 175, 130)},
      {"vertical without a direction, 1", kVerticalTrack, 0, 1.0f, CRect(155, 10, 175, 20)},
      {"vertical from the top, 0.5", kVerticalTrack, kSliderFromTop, 0.5f, CRect(155, 65, 175, 75)},
  };
  for (const Case& c : cases) {
    for (bool attached : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (attached ? ", through the surface" : ", straight"));
      surface.fill(kWhite);
      TestSlider* slider = make(c.form, c.style);
      if (attached) frame->addView(slider);
      EXPECT_EQ(slider->surface() != nullptr, attached);
      slider->setValue(c.value);
      slider->draw(context);
      EXPECT_EQ(handleOnSurface(), c.handle) << surface.picture(kTrack);
      CRect size;
      slider->getViewSize(size);
      EXPECT_EQ(surface.pixel(size.left, size.top), kTrack);
      EXPECT_EQ(surface.pixel(size.left - 1, size.top), kWhite);
      EXPECT_EQ(slider->isDirty(), std::isnan(c.value));  // NaN never equals what was drawn
      if (attached)
        frame->removeView(slider, true);
      else
        slider->forget();
    }
  }
}

// The background's white column and the handle's key column (at x 25 while
// the value is 0) are what transparency leaves out.
TEST_F(SliderTest, TransparentPartsShowWhatLiesUnder) {
  CBitmap* keyedTrack = makeSolid(*frame, 120, 30, kTrack, 0, kWhite);
  CBitmap* keyedHandle = makeSolid(*frame, 10, 20, kHandle, 0, kKey);
  struct Case {
    const char* name;
    bool transparent, transparentHandle, attached;
    uint32_t underTrack, underHandle;
  } cases[] = {
      {"opaque", false, false, true, kWhite, kKey},
      {"transparent, through the surface", true, true, true, kUnder, kTrack},
      {"transparent, straight", true, true, false, kUnder, kTrack},
      {"transparent handle only", false, true, false, kWhite, kTrack},
  };
  for (const Case& c : cases) {
    surface.fill(kUnder);
    TestSlider* slider = new TestSlider(kHorizontalSize, nullptr, kTag, CPoint(5, 5), 110, keyedHandle, keyedTrack,
                                        CPoint(0, 0), kSliderHorizontal | kSliderFromLeft);
    if (c.attached) frame->addView(slider);
    slider->setTransparency(c.transparent);
    slider->setDrawTransparentHandle(c.transparentHandle);
    slider->draw(context);
    EXPECT_EQ(surface.pixel(20, 12), c.underTrack) << c.name;
    EXPECT_EQ(surface.pixel(25, 20), c.underHandle) << c.name;
    EXPECT_EQ(surface.pixel(26, 20), kHandle) << c.name;
    if (c.attached)
      frame->removeView(slider, true);
    else
      slider->forget();
  }
  keyedTrack->forget();
  keyedHandle->forget();
}

// Pictures that do not cover what the slider asks of them: a background
// offset so that it covers only part of the slider, and a handle picture
// loaded again, smaller, after it was set (4 x 2, resource 200, drawn with
// its alpha). Each is drawn as far as it goes, and what it does not cover
// keeps what lies under the slider. For a block that leaves its bitmap the
// platform draws nothing at all, or pixels it makes up.
TEST_F(SliderTest, PicturesAreDrawnAsFarAsTheyGo) {
  for (bool attached : {false, true}) {
    SCOPED_TRACE(attached ? "through the surface" : "straight");
    surface.fill(kWhite);
    CBitmap* handle = makeSolid(*frame, 10, 20, kHandle);
    TestSlider* slider = new TestSlider(kHorizontalSize, nullptr, kTag, CPoint(5, 5), 110, handle, horizontalTrack,
                                        CPoint(20, 10), kSliderHorizontal | kSliderFromLeft);
    if (attached) frame->addView(slider);
    slider->setValue(0.5f);
    slider->draw(context);
    // The track's columns 20 to 119 and rows 10 to 29 at the slider's top
    // left, the handle at (75, 15) over it.
    EXPECT_EQ(surface.boundsOf(kTrack), CRect(20, 10, 120, 30)) << surface.picture(kWhite);
    EXPECT_EQ(handleOnSurface(), CRect(75, 15, 85, 35));
    EXPECT_EQ(surface.pixel(130, 20), kWhite);
    EXPECT_EQ(surface.pixel(30, 35), kWhite);

    ASSERT_TRUE(handle->loadFromResource(200));
    slider->setDirty(true);
    surface.fill(kWhite);
    slider->draw(context);
    // The picture's lower row: blue, green, (64, 128, 192); the track where
    // the handle once was.
    EXPECT_EQ(surface.pixel(75, 16), 0x0000FEu);
    EXPECT_EQ(surface.pixel(76, 16), 0x00FE00u);
    EXPECT_EQ(surface.pixel(77, 16), 0x3F7FBFu);
    EXPECT_EQ(surface.pixel(80, 16), kTrack);
    EXPECT_EQ(surface.pixel(77, 25), kTrack);
    if (attached)
      frame->removeView(slider, true);
    else
      slider->forget();
    handle->forget();
  }
}

// The surface's device context and bitmap are deleted when the slider
// leaves its container, and an attach that finds one replaces it.
TEST_F(SliderTest, TheSurfaceLivesExactlyAsLongAsTheSliderIsInAContainer) {
  TestSlider* slider = make(kHorizontalTrack, kSliderFromLeft);
  EXPECT_EQ(slider->surface(), nullptr);
  std::vector<std::pair<ReleaseWatch, ReleaseWatch>> made;  // (device context, bitmap)
  auto record = [&] {
    COffscreenContext* surface = slider->surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->getWidth(), 120);
    EXPECT_EQ(surface->getHeight(), 30);
    made.emplace_back(ReleaseWatch(surface->getDeviceContext(), ReleaseWatch::Kind::kDeviceContext),
                      ReleaseWatch(surface->getWindow(), ReleaseWatch::Kind::kBitmap));
    EXPECT_TRUE(made.back().first.alive());
    EXPECT_TRUE(made.back().second.alive());
  };
  auto released = [](const std::pair<ReleaseWatch, ReleaseWatch>& objects) {
    return !objects.first.alive() && !objects.second.alive();
  };

  frame->addView(slider);  // the container's reference beside the creator's
  record();
  slider->attached(frame);  // attached again without leaving
  record();
  EXPECT_TRUE(released(made[0]));
  frame->removeView(slider, false);
  EXPECT_EQ(slider->surface(), nullptr);
  EXPECT_TRUE(released(made[1]));
  frame->addView(slider);
  record();
  frame->removeView(slider, true);  // both references: the slider goes
  EXPECT_TRUE(released(made[2]));
}

TEST_F(SliderTest, ConstructionNamesAndTheHandlesReferences) {
  CHorizontalSlider* horizontal = new CHorizontalSlider(kHorizontalSize, nullptr, kTag, CPoint(5, 5), 110,
                                                        horizontalHandle, horizontalTrack, CPoint(0, 0));
  CVerticalSlider* vertical =
      new CVerticalSlider(kVerticalSize, nullptr, kTag, 10, 130, verticalHandle, verticalTrack, CPoint(0, 0));
  EXPECT_EQ(horizontal->getStyle(), kSliderHorizontal | kSliderFromLeft);
  EXPECT_EQ(vertical->getStyle(), kSliderVertical | kSliderFromBottom);
  EXPECT_EQ(horizontal->getRangeHandle(), 100);
  EXPECT_EQ(vertical->getRangeHandle(), 120);
  CSlider* fromRight =
      new CHorizontalSlider(kHorizontalSize, nullptr, kTag, 0, 100, nullptr, nullptr, CPoint(0, 0), kSliderFromRight);
  EXPECT_EQ(fromRight->getStyle(), kSliderHorizontal | kSliderFromRight);
  fromRight->forget();
  EXPECT_TRUE(horizontal->wantsFocus());
  EXPECT_TRUE(horizontal->getFreeClick());
  EXPECT_EQ(horizontal->getZoomFactor(), 10.0f);
  EXPECT_EQ(horizontalHandle->getReferenceCount(), 2);
  struct Case {
    const char* name;
    bool answer;
  } names[] = {{"CSlider", true},          {"CControl", true},           {"CView", true},
               {"CVerticalSlider", false}, {"CHorizontalSlider", false}, {"CKnob", false}};
  for (const Case& c : names) {
    EXPECT_EQ(horizontal->isTypeOf(c.name), c.answer) << c.name;
    EXPECT_EQ(vertical->isTypeOf(c.name), c.answer) << c.name;
  }

  horizontal->setHandle(verticalHandle);
  EXPECT_EQ(horizontal->getHandle(), verticalHandle);
  EXPECT_EQ(horizontalHandle->getReferenceCount(), 1);
  EXPECT_EQ(verticalHandle->getReferenceCount(), 3);
  horizontal->setHandle(verticalHandle);  // the same again keeps one reference
  EXPECT_EQ(verticalHandle->getReferenceCount(), 3);
  horizontal->setHandle(nullptr);
  horizontal->forget();
  vertical->forget();
  EXPECT_EQ(verticalHandle->getReferenceCount(), 1);
  EXPECT_EQ(horizontalTrack->getReferenceCount(), 1);
}

// Nobody holds a button during this test: a click handed to mouse() finds
// the button already released, as a very short click would.
TEST_F(SliderTest, ATrackThatIsNotPositiveDrawsAndResetsButNeverDrags) {
  struct Case {
    const char* name;
    int32_t trackLength;  // the handle is 10 wide
    CRect handleAtZero;
    long buttons;
    const char* edits;
    float value;  // from 0.2
  } cases[] = {
      {"a track: a short click opens and closes a gesture", 110, CRect(25, 15, 35, 35), kButtonLeft, "b7;e7;", 0.2f},
      {"no track: no drag", 10, CRect(25, 15, 35, 35), kButtonLeft, "", 0.2f},
      {"a negative track: no drag", 5, CRect(25, 15, 30, 35), kButtonLeft, "", 0.2f},
      {"a negative track still resets", 5, CRect(25, 15, 30, 35), kButtonLeft | kModifierControl, "b7;e7;", 0.5f},
  };
  for (const Case& c : cases) {
    TestSlider* slider = make(kHorizontalTrack, kSliderFromLeft, &listener, c.trackLength);
    frame->addView(slider);
    for (float value : {0.5f, 1.0f, kNaN, -kInf}) {
      slider->setValue(value);
      slider->draw(context);
    }
    surface.fill(kWhite);
    slider->setValue(0.0f);
    slider->draw(context);
    EXPECT_EQ(handleOnSurface(), c.handleAtZero) << c.name;
    slider->setValue(0.2f);
    frame->edits.clear();
    CPoint where(70, 20);
    slider->mouse(context, where, c.buttons);
    EXPECT_EQ(frame->edits, c.edits) << c.name;
    EXPECT_EQ(slider->getValue(), c.value) << c.name;
    frame->removeView(slider, true);
  }
}

// The drag's arithmetic, turn by turn: where a click grabs (or does not),
// and the values that the pointer and the buttons of each turn give, as the
// tracking loop clamps them.
TEST_F(SliderTest, TheDragTurnsThePointerIntoValues) {
  struct Turn {
    int32_t along;  // the pointer along the track
    long buttons;
    float value;
  };
  using Turns = std::vector<Turn>;
  struct Case {
    const char* name;
    Form form;
    int32_t style;
    bool freeClick;
    float zoom, start;
    CPoint click;
    bool starts;
    Turns turns;
  } cases[] = {
      // The horizontal track starts at 25, so a free click grabs at 29.
      {"free click: start + 54 is 0.5 (d = start + 4)", kHorizontalTrack, kSliderFromLeft, true, 10, 0, CPoint(79, 20),
       true, Turns({{79, 1, 0.5f}, {99, 1, 0.7f}, {9, 1, 0.0f}, {139, 1, 1.0f}})},
      {"from the right", kHorizontalTrack, kSliderFromRight, true, 10, 0, CPoint(79, 20), true,
       Turns({{79, 1, 0.5f}, {89, 1, 0.4f}})},
      {"both bits of its axis: the start wins, as drawn", kHorizontalTrack, kSliderFromLeft | kSliderFromRight, true,
       10, 0, CPoint(79, 20), true, Turns({{79, 1, 0.5f}, {89, 1, 0.6f}})},
      // The vertical track starts at 10: a free click grabs at 14.
      {"vertical without a direction: minimum at the bottom", kVerticalTrack, 0, true, 10, 0, CPoint(160, 14), true,
       Turns({{14, 1, 1.0f}, {69, 1, 0.5f}, {124, 1, 0.0f}})},
      {"Shift pressed halfway: ten times slower from there", kHorizontalTrack, kSliderFromLeft, true, 10, 0,
       CPoint(59, 20), true,
       Turns({{59, 1, 0.3f},
              {79, 1, 0.5f},
              {79, 9, 0.5f},
              {89, 9, 0.51f},
              {109, 9, 0.53f},
              {49, 9, 0.47f},
              {49, 1, 0.2f}})},
      {"Shift held from the click: from the value at the click", kHorizontalTrack, kSliderFromLeft, true, 10, 0.2f,
       CPoint(79, 20), true, Turns({{79, 9, 0.23f}, {99, 9, 0.25f}})},
      {"Shift pressed again: from the value at that moment", kHorizontalTrack, kSliderFromLeft, true, 10, 0,
       CPoint(79, 20), true, Turns({{79, 9, 0.05f}, {79, 1, 0.5f}, {79, 1, 0.5f}, {89, 9, 0.51f}})},
      {"a zoom factor of 0 drags at full speed", kHorizontalTrack, kSliderFromLeft, true, 0, 0, CPoint(79, 20), true,
       Turns({{79, 9, 0.5f}})},
      // At 0.2 the handle lies from 45 to 55, rows 15 to 35.
      {"a grabbed handle keeps the grab offset", kHorizontalTrack, kSliderFromLeft, false, 10, 0.2f, CPoint(53, 20),
       true, Turns({{53, 1, 0.2f}, {83, 1, 0.5f}})},
      {"the handle's right and bottom edges grab", kHorizontalTrack, kSliderFromLeft, false, 10, 0.2f, CPoint(55, 35),
       true, Turns({{55, 1, 0.2f}})},
      {"beside the handle", kHorizontalTrack, kSliderFromLeft, false, 10, 0.2f, CPoint(56, 20), false, Turns()},
      {"below the handle", kHorizontalTrack, kSliderFromLeft, false, 10, 0.2f, CPoint(50, 36), false, Turns()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSlider* slider = make(c.form, c.style);
    slider->setFreeClick(c.freeClick);
    slider->setZoomFactor(c.zoom);
    slider->setValue(c.start);
    CSlider::Drag drag;
    ASSERT_EQ(slider->startDrag(c.click, kButtonLeft, drag), c.starts);
    const bool horizontal = c.form != kVerticalTrack;
    for (const Turn& turn : c.turns) {
      const CPoint where = horizontal ? CPoint(turn.along, c.click.v) : CPoint(c.click.h, turn.along);
      slider->setValue(drag.valueAt(where, turn.buttons, slider->getValue()));
      slider->clampValue();
      EXPECT_NEAR(slider->getValue(), turn.value, 1e-5f) << "at " << turn.along << " with " << turn.buttons;
    }
    slider->forget();
  }
}

// --- real input ---

// An editor of 200 x 100 with one slider reporting to it: horizontal at
// (10, 20, 140, 50), the track from (5, 5) with 100 pixels of travel, so a
// free click at x = 19 + 100 v gives v; or vertical at (150, 0, 180, 100),
// the track from (5, 0) with 90 pixels, the free-click grab at y = 4.
class SliderInputTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (CBitmap* bitmap : pictures) bitmap->forget();
  }

  CSlider* open(bool vertical, int32_t style, bool freeClick, float value, float minimum) {
    return harness.openControl([&](CFrame* frame) {
      if (pictures.empty()) {
        pictures = {makeSolid(*frame, 130, 30, kTrack), makeSolid(*frame, 10, 20, kHandle),
                    makeSolid(*frame, 30, 100, kTrack), makeSolid(*frame, 20, 10, kHandle)};
      }
      CSlider* made;
      if (vertical)
        made = new Watched<CVerticalSlider>(record, CRect(150, 0, 180, 100), harness.editor, kTag, CPoint(5, 0), 100,
                                            pictures[3], pictures[2], CPoint(0, 0), style);
      else
        made = new Watched<CHorizontalSlider>(record, CRect(10, 20, 140, 50), harness.editor, kTag, CPoint(5, 5), 110,
                                              pictures[1], pictures[0], CPoint(0, 0), style);
      made->setFreeClick(freeClick);
      made->setValue(value);
      made->setMin(minimum);
      return made;
    });
  }
  std::vector<float> automation() const { return harness.automation(kTag); }
  bool lastAutomationNear(float value) const { return std::fabs(harness.lastAutomation(kTag) - value) < 1e-5f; }
  bool began() const { return harness.calls(audioMasterBeginEdit, kTag) > 0; }
  bool ended() const { return harness.calls(audioMasterEndEdit, kTag) > 0; }
  // The frame's picture after its next idle step, at a point of the frame.
  bool showsHandleAt(int x, int y) { return harness.showsAfterIdle(x, y, rgb(kHandle)); }

  ControlRecord record;  // outlives the harness, whose end destroys the slider
  EditorHarness harness{CRect(0, 0, 200, 100)};
  std::vector<CBitmap*> pictures;
};

TEST_F(SliderInputTest, DragsMapThePointerOntoTheTrack) {
  struct Case {
    const char* name;
    bool vertical;
    int32_t style;
    bool freeClick;
    float start, minimum;
    int press;         // along the track, in the frame
    int move;          // then along the track
    float pressValue;  // heard at the press; -1: nothing changes there
    float end;
    bool pointerOnHandle;  // the handle drawn under the pointer at the end
  } cases[] = {
      {"free click from the left: the handle's middle jumps to the pointer", false, kSliderFromLeft, true, 0.0f, 0.0f,
       69, 20, 0.5f, 0.7f, true},
      {"free click from the right", false, kSliderFromRight, true, 0.0f, 0.0f, 69, 20, 0.5f, 0.3f, true},
      {"vertical without a direction: minimum at the bottom", true, 0, true, 0.0f, 0.0f, 49, -18, 0.5f, 0.7f, true},
      {"vertical from the top", true, kSliderFromTop, true, 0.0f, 0.0f, 49, -18, 0.5f, 0.3f, true},
      {"a grabbed handle keeps the grab offset", false, kSliderFromLeft, false, 0.2f, 0.0f, 43, 30, -1.0f, 0.5f, true},
      {"a minimum of 0.2 holds at the start end", false, kSliderFromLeft, true, 0.0f, 0.2f, 69, -80, 0.5f, 0.2f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSlider* slider = open(c.vertical, c.style, c.freeClick, c.start, c.minimum);
    ASSERT_NE(slider, nullptr);
    auto at = [&](int along) { return c.vertical ? harness.screen(165, along) : harness.screen(along, 35); };
    const int dx = c.vertical ? 0 : c.move, dy = c.vertical ? c.move : 0;
    InputDriver script;
    script.moveTo(at(c.press)).press().waitUntil([&] { return began(); });
    if (c.pressValue >= 0) script.waitUntil([&] { return lastAutomationNear(c.pressValue); });
    script.moveBy(dx, dy, 3).waitUntil([&] { return lastAutomationNear(c.end); });
    ASSERT_TRUE(script.release().waitUntil([&] { return ended(); }).run());

    // A value is heard again on every turn until the frame draws it.
    const std::vector<float> heard = automation();
    ASSERT_FALSE(heard.empty());
    if (c.pressValue >= 0) {
      EXPECT_NEAR(heard.front(), c.pressValue, 1e-5f);
    } else {
      // No jump at the press: the first step of the move comes first.
      EXPECT_LE(heard.front(), c.start + 0.1f + 1e-5f);
    }
    EXPECT_NEAR(heard.back(), c.end, 1e-5f);
    EXPECT_NEAR(slider->getValue(), c.end, 1e-5f);
    for (float value : heard) EXPECT_GE(value, std::min(c.start, c.end) - 1e-5f);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
    if (c.pointerOnHandle) {
      const int end = c.press + c.move;
      EXPECT_TRUE(c.vertical ? showsHandleAt(165, end) : showsHandleAt(end, 35));
    }
    harness.closeEditor();
  }
}

// Shift pressed halfway through a drag makes the rest zoomFactor (10) times
// finer from the value at that moment; once it is let go, the handle is back
// under the pointer. The cursor is clipped to the host window, so that Wine
// keeps the key held through the moves.
TEST_F(SliderInputTest, ShiftPressedHalfwayDragsFinerFromTheValueThen) {
  CSlider* slider = open(false, kSliderFromLeft, true, 0.0f, 0.0f);
  ASSERT_NE(slider, nullptr);
  const ClippedCursor clip(harness.hostWindow());
  ASSERT_TRUE(clip.holds());
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(39, 35))
                  .press()
                  .waitUntil([&] { return lastAutomationNear(0.2f); })
                  .moveBy(30, 0, 3)
                  .waitUntil([&] { return lastAutomationNear(0.5f); })
                  .keyDown(Keys::kShift)
                  .waitUntil([&] { return record.shiftTurns > 0; })
                  .moveBy(20, 0, 2)  // 0.7 at full speed
                  .waitUntil([&] { return lastAutomationNear(0.52f); })
                  .moveBy(-40, 0, 4)  // 0.3 at full speed
                  .waitUntil([&] { return lastAutomationNear(0.48f); })
                  .keyUp(Keys::kShift)
                  .waitUntil([&] { return lastAutomationNear(0.3f); })
                  .release()
                  .waitUntil([&] { return ended(); })
                  .run())
      << "heard " << harness.lastAutomation(kTag);
  // Nothing beyond the fine range was heard on the way.
  for (float value : automation()) {
    EXPECT_GE(value, 0.2f - 1e-5f);
    EXPECT_LE(value, 0.52f + 1e-5f);
  }
  EXPECT_NEAR(slider->getValue(), 0.3f, 1e-5f);
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
  EXPECT_EQ(harness.calls(audioMasterEndEdit, kTag), 1);
  EXPECT_TRUE(showsHandleAt(49, 35));
}

TEST_F(SliderInputTest, AClickBesideTheHandleDoesNothingWithoutFreeClick) {
  CSlider* slider = open(false, kSliderFromLeft, false, 0.2f, 0.0f);  // the handle at 35 to 45
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(InputDriver().moveTo(harness.screen(80, 35)).press().pause(150).moveBy(20, 0, 2).release().run());
  EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 0);
  EXPECT_TRUE(automation().empty());
  EXPECT_EQ(slider->getValue(), 0.2f);
  EXPECT_TRUE(showsHandleAt(40, 35));
}

TEST_F(SliderInputTest, AWheelNotchStepsByTheIncrementAndATenthWithShift) {
  struct Case {
    const char* name;
    bool shift;
    int notches;
    float end;
  } cases[] = {{"one notch up", false, 1, 0.6f}, {"one notch down with Shift", true, -1, 0.49f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSlider* slider = open(false, kSliderFromLeft, true, 0.5f, 0.0f);
    ASSERT_NE(slider, nullptr);
    InputDriver script;
    script.moveTo(harness.screen(60, 35));
    if (c.shift) script.keyDown(Keys::kShift).pause(100);
    script.wheel(c.notches).waitUntil([&] { return ended(); });
    if (c.shift) script.keyUp(Keys::kShift);
    ASSERT_TRUE(script.run());
    EXPECT_FLOAT_EQ(slider->getValue(), c.end);
    ASSERT_EQ(automation().size(), 1u);
    EXPECT_FLOAT_EQ(automation().back(), c.end);
    EXPECT_EQ(harness.calls(audioMasterBeginEdit, kTag), 1);
    harness.closeEditor();
  }
}

// The host closes the editor from the idle step that the drag's loop runs:
// the slider outlives its own handler, its surface goes with the frame,
// and the host hears one end of the one gesture.
TEST(SliderLifeTest, TheHostClosesTheEditorDuringADrag) {
  ControlRecord life;
  EditorHarness session(CRect(0, 0, 200, 100));
  ASSERT_NE(session.openControl([&](CFrame*) {
    return new Watched<CHorizontalSlider>(life, CRect(10, 20, 140, 50), session.editor, kTag, CPoint(5, 5), 110,
                                          nullptr, nullptr, CPoint(0, 0));
  }),
            nullptr);
  session.closeFromCall([&](const PluginHost::Call& call) {
    return call.opcode == audioMasterIdle && session.calls(audioMasterAutomate, kTag) > 0;
  });
  EXPECT_TRUE(session.dragUntilClosedByHost(40, 35, 30, 0, kTag));
  expectGoneAfterOneGesture(session, life, kTag);
}

}  // namespace
