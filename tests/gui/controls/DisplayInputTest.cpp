// The display controls in a real editor behind a recording host, driven by
// real clicks and read back from the window's pixels: the splash screen shown
// as the frame's modal view and closed by a click on its picture, the
// animation opened and closed by clicks, the level meter falling one segment
// per idle step; and hosts that close the editor from the splash screen's
// notification while its click is handled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAutoAnimation.h"
#include "CSplashScreen.h"
#include "CVuMeter.h"
#include "DisplayPictures.h"
#include "EditorHarness.h"
#include "InputDriver.h"

using namespace VSTGUI;
using namespace display_test;

namespace {

constexpr long kSplashTag = 2;
constexpr long kAnimationTag = 4;

// An 80 x 60 picture, its left half litColour(1), its right half
// darkColour(1).
CBitmap* makeSplashPicture(CFrame& frame) {
  return makePicture(frame, 80, 60, [](COffscreenContext& painter) {
    fill(painter, CRect(0, 0, 40, 60), litColour(1));
    fill(painter, CRect(40, 0, 80, 60), darkColour(1));
  });
}

// An editor of 200 x 120 on a white backdrop: a splash control at
// (10, 10, 40, 30) showing its picture at (60, 20, 140, 80); an animation of
// four frames at (10, 40, 30, 50); a horizontal meter of ten segments at
// (10, 100, 110, 110); and a neighbour at (150, 90, 190, 115) that counts the
// clicks reaching it.
class DisplayInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.open([this](CFrame* frame) {
      picture = makeSplashPicture(*frame);
      strip = makeStrip(*frame, 20, 10, 4, litColour);
      lit = makeBar(*frame, true, 10, 10, 10, litColour);
      dark = makeBar(*frame, true, 10, 10, 10, darkColour);
      frame->addView(new ProbeView(CRect(0, 0, 200, 120), kWhiteCColor));
      splash = new CSplashScreen(CRect(10, 10, 40, 30), harness.editor, kSplashTag, picture, CRect(60, 20, 140, 80),
                                 CPoint(0, 0));
      frame->addView(splash);
      animation = new CAutoAnimation(CRect(10, 40, 30, 50), harness.editor, kAnimationTag, strip);
      frame->addView(animation);
      meter = new CVuMeter(CRect(10, 100, 110, 110), lit, dark, 10, kMeterHorizontal);
      frame->addView(meter);
      neighbour = new ProbeView(CRect(150, 90, 190, 115), kRedCColor);
      frame->addView(neighbour);
    }));
    harness.host.clearCalls();
    harness.idle();
  }
  void TearDown() override {
    harness.closeEditor();
    for (CBitmap* bitmap : {picture, strip, lit, dark}) {
      EXPECT_EQ(bitmap->getReferenceCount(), 1);
      bitmap->forget();
    }
  }

  CColor pixel(int x, int y) const { return windowPixel(harness.frameWindow(), x, y); }
  // The meter on the window, one letter per segment: L lit, d dark, ? other.
  std::string meterBar() const {
    std::string letters;
    for (int segment = 0; segment < 10; ++segment) {
      const CColor c = pixel(15 + segment * 10, 105);
      letters += c == litColour(segment) ? 'L' : c == darkColour(segment) ? 'd' : '?';
    }
    return letters;
  }

  EditorHarness harness{CRect(0, 0, 200, 120)};
  CBitmap *picture = nullptr, *strip = nullptr, *lit = nullptr, *dark = nullptr;
  CSplashScreen* splash = nullptr;
  CAutoAnimation* animation = nullptr;
  CVuMeter* meter = nullptr;
  ProbeView* neighbour = nullptr;
};

TEST_F(DisplayInputTest, AClickShowsTheSplashScreenUntilItsPictureIsClicked) {
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(25, 20))
                  .click()
                  .waitUntil([this] { return harness.automation(kSplashTag).size() == 1; })
                  .run());
  EXPECT_EQ(harness.automation(kSplashTag), std::vector<float>{1.0f});
  CView* view = splash->getSplashView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(harness.frame()->getModalView(), view);
  EXPECT_TRUE(harness.showsAfterIdle(70, 30, litColour(1))) << describe(pixel(70, 30));
  EXPECT_EQ(pixel(139, 79), darkColour(1));

  // While the picture is up, clicks outside it reach nothing: not the
  // neighbour, not the splash control.
  ASSERT_TRUE(InputDriver().moveTo(harness.screen(170, 100)).click().moveTo(harness.screen(25, 20)).click().run());
  EXPECT_EQ(neighbour->clicks, 0);
  EXPECT_EQ(harness.frame()->getModalView(), view);
  EXPECT_EQ(splash->getValue(), 1.0f);
  EXPECT_EQ(harness.automation(kSplashTag).size(), 1u);

  // A click on the picture closes it; the editor is repainted without it.
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(100, 50))
                  .click()
                  .waitUntil([this] { return harness.automation(kSplashTag).size() == 2; })
                  .run());
  EXPECT_EQ(harness.automation(kSplashTag), (std::vector<float>{1.0f, 0.0f}));
  EXPECT_EQ(harness.frame()->getModalView(), nullptr);
  EXPECT_EQ(splash->getSplashView(), nullptr);
  EXPECT_EQ(splash->getValue(), 0.0f);
  EXPECT_TRUE(harness.showsAfterIdle(70, 30, kWhiteCColor)) << describe(pixel(70, 30));
  EXPECT_EQ(pixel(139, 79), kWhiteCColor);

  // The neighbour takes clicks again.
  ASSERT_TRUE(InputDriver().moveTo(harness.screen(170, 100)).click().run());
  EXPECT_EQ(neighbour->clicks, 1);
}

TEST_F(DisplayInputTest, ClicksOpenAndCloseTheAnimation) {
  animation->setValue(20);
  ASSERT_TRUE(InputDriver()
                  .moveTo(harness.screen(20, 45))
                  .click()
                  .waitUntil([this] { return harness.automation(kAnimationTag).size() == 1; })
                  .run());
  EXPECT_TRUE(animation->isAnimationOpen());
  EXPECT_EQ(animation->getValue(), 0.0f);  // rewound
  EXPECT_EQ(harness.automation(kAnimationTag), std::vector<float>{0.0f});
  EXPECT_TRUE(harness.showsAfterIdle(20, 45, litColour(0))) << describe(pixel(20, 45));

  // Its owner steps it; the next idle shows the frame.
  animation->nextFrame();
  animation->nextFrame();
  EXPECT_TRUE(harness.showsAfterIdle(20, 45, litColour(2))) << describe(pixel(20, 45));

  ASSERT_TRUE(InputDriver().moveTo(harness.screen(20, 45)).click().run());
  EXPECT_TRUE(pumpUntil([this] { return !animation->isAnimationOpen(); }));
  EXPECT_EQ(animation->getValue(), 0.0f);
  EXPECT_EQ(harness.automation(kAnimationTag).size(), 1u);  // closing is not reported
  // The closed animation draws nothing: what lies beneath shows through.
  EXPECT_TRUE(harness.showsAfterIdle(20, 45, kWhiteCColor)) << describe(pixel(20, 45));
}

TEST_F(DisplayInputTest, TheMeterFallsOneSegmentPerIdleStep) {
  meter->setValue(1.0f);
  harness.idle();
  EXPECT_EQ(meterBar(), "LLLLLLLLLL");
  meter->setValue(0.0f);
  for (int litCount = 9; litCount >= 0; --litCount) {
    harness.idle();
    EXPECT_EQ(meterBar(), std::string(litCount, 'L') + std::string(10 - litCount, 'd')) << "lit " << litCount;
  }
  EXPECT_FALSE(meter->isDirty());
}

// A splash control that tells when it is destroyed.
class RecordedSplash : public CSplashScreen {
 public:
  RecordedSplash(CControlListener* listener, CBitmap* picture, bool& destroyed)
      : CSplashScreen(CRect(10, 10, 40, 30), listener, kSplashTag, picture, CRect(60, 20, 140, 80), CPoint(0, 0)),
        destroyed(destroyed) {}
  ~RecordedSplash() override { destroyed = true; }

 private:
  bool& destroyed;
};

// The host hears the splash screen open or close and closes the editor from
// that very call, while the control's or the picture's click is handled.
TEST(DisplayLife, TheHostClosesTheEditorFromTheSplashScreensNotification) {
  for (float closingValue : {1.0f, 0.0f}) {
    SCOPED_TRACE(closingValue);
    EditorHarness session(CRect(0, 0, 200, 120));
    CBitmap* picture = nullptr;
    bool destroyed = false;
    ASSERT_TRUE(session.open([&](CFrame* frame) {
      picture = makeSplashPicture(*frame);
      frame->addView(new RecordedSplash(session.editor, picture, destroyed));
    }));
    session.closeFromCall([&](const PluginHost::Call& call) {
      return call.opcode == audioMasterAutomate && call.index == kSplashTag && call.opt == closingValue;
    });
    InputDriver script;
    script.moveTo(session.screen(25, 20)).click();
    if (closingValue == 0.0f) {
      script.waitUntil([&] { return session.calls(audioMasterAutomate, kSplashTag) == 1; })
          .moveTo(session.screen(100, 50))
          .click();
    }
    EXPECT_TRUE(script.waitUntil([&] { return session.closedByHost(); }).run());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(session.frame(), nullptr);
    EXPECT_FALSE(windowExists(session.frameWindow().get()));
    // Control, picture view and frame let go of the picture.
    EXPECT_EQ(picture->getReferenceCount(), 1);
    picture->forget();
  }
}

}  // namespace
