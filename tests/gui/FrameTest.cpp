// The frame in real windows inside a test host window: painting and idle
// updates read back from the screen, real clicks and wheel turns, position
// and size queries, and a host that destroys its window first; the same on
// both platforms (each platform's own: FrameTest_win.cpp, FrameTest_x11.cpp).
#include <gtest/gtest.h>

#include "CControl.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "FrameWindowFixture.h"
#include "GuiTestSupport.h"
#include "InputDriver.h"

using namespace VSTGUI;

namespace {

TEST_F(FrameWindowTest, PaintDrawsTheViewsThroughTheBackBuffer) {
  EXPECT_TRUE(shows(20, 20, kGreenCColor)) << describe(windowPixel(window(), 20, 20));
  EXPECT_TRUE(shows(50, 5, kRedCColor)) << describe(windowPixel(window(), 50, 5));
  EXPECT_EQ(contextPixel(frame->getBackBuffer(), 20, 20), kGreenCColor);
}

TEST_F(FrameWindowTest, IdleRepaintsDirtyViewsOnlyAfterTheFirstPaint) {
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->draws, 0);
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  const int drawsAfterPaint = view->draws;

  view->color = kBlueCColor;
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->draws, drawsAfterPaint + 1);
  EXPECT_EQ(windowPixel(window(), 20, 20), kBlueCColor);
  EXPECT_FALSE(frame->isDirty());
  frame->idle();  // nothing dirty: nothing drawn
  EXPECT_EQ(view->draws, drawsAfterPaint + 1);

  // Updates can be held back.
  view->color = kGreenCColor;
  view->setDirty(true);
  EXPECT_FALSE(frame->setUpdatesDisabled(true));
  frame->idle();
  EXPECT_EQ(windowPixel(window(), 20, 20), kBlueCColor);
  EXPECT_TRUE(frame->setUpdatesDisabled(false));
  frame->idle();
  EXPECT_EQ(windowPixel(window(), 20, 20), kGreenCColor);
}

TEST_F(FrameWindowTest, DrawViewDrawsADirectChildAtOnce) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  view->color = kBlueCColor;
  view->redraw();
  EXPECT_EQ(windowPixel(window(), 20, 20), kBlueCColor);
}

TEST_F(FrameWindowTest, InvalidateMarksTheDirectChildrenItTouches) {
  ProbeView* distant = new ProbeView(CRect(40, 0, 50, 10));
  frame->addView(distant);
  view->setDirty(false);
  distant->setDirty(false);
  frame->invalidate(CRect(0, 0, 10, 10));  // touches view's corner
  EXPECT_TRUE(view->isDirty());
  EXPECT_FALSE(distant->isDirty());
}

TEST_F(FrameWindowTest, RealClicksReachTheViewUnderTheCursor) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  ProbeView* focused = new ProbeView(CRect(40, 0, 50, 10));
  focused->setWantsFocus(true);
  frame->addView(focused);
  frame->setFocusView(focused);
  sendClick(screen(20, 15));
  ASSERT_TRUE(pumpUntil([&] { return view->clicks > 0; }));
  EXPECT_EQ(view->clicks, 1);
  EXPECT_EQ(view->lastWhere, CPoint(20, 15));
  EXPECT_EQ(frame->getFocusView(), nullptr);  // every click drops the focus first
  EXPECT_EQ(focused->focusLosses, 1);
  sendClick(screen(45, 35));  // on the background: nobody
  sendClick(screen(12, 28));
  ASSERT_TRUE(pumpUntil([&] { return view->clicks > 1; }));
  EXPECT_EQ(view->clicks, 2);
  EXPECT_EQ(view->lastWhere, CPoint(12, 28));
}

// The view gets the buttons and modifiers of the press as the press
// event tells them, also when the button is up again by the time the
// frame handles it (a quick click, sent while this thread took no
// messages).
TEST_F(FrameWindowTest, RealPressesCarryTheirButtonsAndModifiers) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  using Button = InputDriver::Button;
  const struct {
    const char* name;
    bool quick;
    Button button;
    KeyName held;  // a key held through the click, or 0
    long buttons;
  } cases[] = {
      {"held left click", false, Button::kLeft, 0, kButtonLeft},
      {"quick left click", true, Button::kLeft, 0, kButtonLeft},
      {"quick right click", true, Button::kRight, 0, kButtonRight},
      {"quick left click with Shift", true, Button::kLeft, Keys::kShift, kButtonLeft | kModifierShift},
      {"quick left click with Control", true, Button::kLeft, Keys::kControl, kButtonLeft | kModifierControl},
      {"quick left click with Alt", true, Button::kLeft, Keys::kAlt, kButtonLeft | kModifierAlt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int clicks = view->clicks;
    InputDriver input;
    input.moveTo(screen(20, 15));
    if (c.held) input.keyDown(c.held);
    if (c.quick)
      input.quickClick(c.button);
    else
      input.click(c.button);
    if (c.held) input.keyUp(c.held);
    ASSERT_TRUE(input.run());
    EXPECT_EQ(view->clicks, clicks + 1);
    EXPECT_EQ(view->lastButtons, c.buttons);
  }
}

TEST_F(FrameWindowTest, OneWheelNotchIsADistanceOfOne) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  struct Case {
    int notches;
    float distance;
  } cases[] = {{1, 1.0f}, {-1, -1.0f}};
  int expected = 0;
  for (const Case& c : cases) {
    sendWheel(screen(25, 12), c.notches);
    ++expected;
    ASSERT_TRUE(pumpUntil([&] { return view->wheels == expected; })) << c.notches;
    EXPECT_EQ(view->lastDistance, c.distance);
    EXPECT_EQ(view->lastWhere, CPoint(25, 12));
  }
}

TEST_F(FrameWindowTest, MouseLocationPassesThroughNestedContainers) {
  CViewContainer* outer = new CViewContainer(CRect(10, 20, 60, 40), frame);
  CViewContainer* inner = new CViewContainer(CRect(5, 5, 40, 15), frame);
  CView* leaf = new CView(CRect(0, 0, 5, 5));
  frame->addView(outer);
  outer->addView(inner);
  inner->addView(leaf);
  ASSERT_TRUE(InputDriver().moveTo(screen(30, 33)).run());
  CDrawContext* context = frame->createDrawContext();
  CPoint where;
  leaf->getMouseLocation(context, where);
  EXPECT_EQ(where, CPoint(30 - 15, 33 - 25));
  EXPECT_EQ(context->offset, CPoint(0, 0));
  frame->getMouseLocation(context, where);
  EXPECT_EQ(where, CPoint(30, 33));
  CPoint current;
  EXPECT_TRUE(frame->getCurrentLocation(current));
  EXPECT_EQ(current, CPoint(30, 33));
  EXPECT_EQ(frame->getCurrentView(), outer);
  EXPECT_EQ(outer->getCurrentView(), inner);
  EXPECT_EQ(inner->getCurrentView(), nullptr);  // leaf is at (0, 0, 5, 5) of inner
  context->forget();
}

TEST_F(FrameWindowTest, PositionAndSizeAreThoseOfTheHostWindows) {
  // The shared host: a top-level window of 60 x 40 without a frame, at
  // (40, 40) of the desktop.
  const ScreenPoint host = screenPointOf(sharedHost(), 0, 0);
  EXPECT_EQ(host.x, 40);
  EXPECT_EQ(host.y, 40);
  long x = -1;
  long y = -1;
  ASSERT_TRUE(frame->getPosition(x, y));
  EXPECT_EQ(x, host.x);  // the top-level host window, on the desktop
  EXPECT_EQ(y, host.y);
  EXPECT_EQ(frame->getOuterWindow(), sharedHost());
  CRect size;
  ASSERT_TRUE(frame->getSize(size));
  EXPECT_EQ(size.getWidth(), 60);
  EXPECT_EQ(size.getHeight(), 40);
  EXPECT_FALSE(frame->setPosition(1, 1));
}

TEST_F(FrameWindowTest, AHostThatDestroysItsWindowFirstIsLeftAlone) {
  reopenInOwnHost(false);
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  ownHost->destroy();
  // X11 tells the frame through its connection: the next events read.
  pumpUntil([&] { return !frame->getOpenFlag(); });
  EXPECT_FALSE(frame->getOpenFlag());
  EXPECT_EQ(frame->getWindow(), nullptr);
  EXPECT_FALSE(frame->isDropActive());
  const int draws = view->draws;
  view->setDirty(true);
  frame->idle();
  EXPECT_EQ(view->draws, draws);
  EXPECT_FALSE(frame->setSize(80, 50));
  CRect size;
  EXPECT_FALSE(frame->getSize(size));
  long x, y;
  EXPECT_FALSE(frame->getPosition(x, y));
  CPoint where(20, 20);
  CDrawContext* context = frame->createDrawContext();
  frame->mouse(context, where, 1);  // still routed, without a window
  context->forget();
  EXPECT_EQ(view->clicks, 1);
  frame->forget();
  frame = nullptr;
}

TEST(FrameClass, ANullParentCreatesNoWindow) {
  CFrame* frame = new CFrame(CRect(0, 0, 10, 10), static_cast<void*>(nullptr), nullptr);
  EXPECT_EQ(frame->getWindow(), nullptr);
  EXPECT_FALSE(frame->initFrame(nullptr));
  frame->idle();
  frame->forget();
}

TEST(FrameClass, StandAloneFramesStayClosed) {
  CFrame* frame = new CFrame(CRect(0, 0, 10, 10), "title", nullptr, 0);
  EXPECT_FALSE(frame->isOpen());
  EXPECT_FALSE(frame->open());
  EXPECT_FALSE(frame->close());
  frame->forget();
}

// A control that times double clicks with its frame's clock, interval 250 ms.
class ClickTimer : public CControl {
 public:
  ClickTimer() : CControl(CRect(0, 0, 10, 10)) { doubleClickInterval = 250; }
  void draw(CDrawContext*) override {}
};

// Frames without an editor (stand-alone, or a window whose host gave no
// editor) keep time as well: two clicks far apart are two clicks, and only
// a second one soon after the first makes a double click.
TEST(FrameTicks, FramesWithoutAnEditorTimeDoubleClicks) {
  struct Case {
    const char* name;
    CFrame* frame;
  } cases[] = {
      {"stand-alone", new CFrame(CRect(0, 0, 10, 10), "title", nullptr, 0)},
      {"in a window, no editor", new CFrame(CRect(0, 0, 10, 10), sharedHostWindow().get(), nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickTimer* control = new ClickTimer;
    c.frame->addView(control);
    const long start = c.frame->getTicks();
    EXPECT_FALSE(control->isDoubleClick());
    pause(300);
    EXPECT_GE(c.frame->getTicks() - start, 250);
    EXPECT_FALSE(control->isDoubleClick()) << "a click 300 ms after the last";
    EXPECT_TRUE(control->isDoubleClick()) << "a click right after the last";
    c.frame->forget();
  }
}

}  // namespace
