// The frame in real windows inside a test host window: painting and idle
// updates read back from the screen, real clicks and wheel turns, resizing
// through the chain of windows, position and size queries, cursors, the
// shared window class, and a host that destroys its window first.
#include <gtest/gtest.h>

#include <cstdio>

#include "CControl.h"
#include "CDragContainer.h"
#include "CDrawContext.h"
#include "CDropTarget_win.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "GuiTestSupport.h"
#include "InputDriver.h"
#include "ModuleInstance.h"
#include "PlatformState_win.h"
#include "TestDataObject.h"

using namespace VSTGUI;

namespace {

std::string frameClassName() {
  char name[64];
  std::snprintf(name, sizeof(name), "Plugin%p", moduleInstance);
  return name;
}

bool classRegistered() {
  WNDCLASSA info;
  return GetClassInfoA(static_cast<HINSTANCE>(moduleInstance), frameClassName().c_str(), &info) != 0;
}

HWND windowOf(CFrame* frame) { return static_cast<HWND>(frame->getWindow()); }

POINT screenPoint(CFrame* frame, int x, int y) {
  POINT point{x, y};
  ClientToScreen(windowOf(frame), &point);
  return point;
}

// A frame of 60 x 40 inside the shared host window: a red background and a
// green view at (10, 10, 30, 30).
class FrameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { open(sharedHost()); }
  void TearDown() override {
    if (frame) frame->forget();
    delete ownHost;
  }
  static HWND sharedHost() { return sharedHostWindow(); }
  void open(HWND parent) {
    frame = new CFrame(CRect(0, 0, 60, 40), parent, nullptr);
    frame->setBackgroundColor(kRedCColor);
    view = new ProbeView(CRect(10, 10, 30, 30), kGreenCColor);
    frame->addView(view);
  }
  // Replaces the frame by one inside a host window of the test's own.
  HWND reopenInOwnHost(bool captioned) {
    frame->forget();
    ownHost = new HostWindow(60, 40, captioned);
    open(ownHost->handle());
    return ownHost->handle();
  }
  bool shows(int x, int y, CColor color) {
    return pumpUntil([&] { return windowPixel(windowOf(frame), x, y) == color; });
  }

  HostWindow* ownHost = nullptr;
  CFrame* frame = nullptr;
  ProbeView* view = nullptr;
};

TEST_F(FrameWindowTest, TheWindowIsAChildOfTheHostWithTheFramesSize) {
  HWND window = windowOf(frame);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetParent(window), sharedHost());
  char name[64];
  GetClassNameA(window, name, sizeof(name));
  EXPECT_EQ(frameClassName(), name);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 60);
  EXPECT_EQ(client.bottom, 40);
  EXPECT_TRUE(frame->getOpenFlag());
  EXPECT_TRUE(frame->isDropActive());
}

// OLE's own mark on a window that has a drop target.
bool hasDropTarget(HWND window) { return GetPropA(window, "OleDropTargetInterface") != nullptr; }

TEST_F(FrameWindowTest, TheDropTargetIsRegisteredAfterTheFirstPaint) {
  HWND window = windowOf(frame);
  EXPECT_TRUE(frame->isDropActive());
  EXPECT_FALSE(hasDropTarget(window));
  ASSERT_TRUE(pumpUntil([&] { return hasDropTarget(window); }));
  EXPECT_GT(view->draws, 0);
}

TEST_F(FrameWindowTest, TheWindowIsADropTargetWhileDropIsActive) {
  HWND window = windowOf(frame);
  ASSERT_TRUE(pumpUntil([&] { return hasDropTarget(window); }));
  CDropTarget* other = new CDropTarget(nullptr);
  other->AddRef();
  EXPECT_EQ(RegisterDragDrop(window, other), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_TRUE(frame->setDropActive(false));
  EXPECT_FALSE(frame->isDropActive());
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
  EXPECT_TRUE(frame->setDropActive(false));  // already off
  EXPECT_TRUE(frame->setDropActive(true));
  EXPECT_EQ(RegisterDragDrop(window, other), DRAGDROP_E_ALREADYREGISTERED);
  other->Release();
}

// Records the drag events it receives, with the point in its container's
// coordinates, and the dropped text.
class DragRecorder : public CView {
 public:
  DragRecorder(const CRect& size, const char* name, std::string& log) : CView(size), name(name), log(log) {}
  void onDragEnter(CDrawContext*, CDragContainer*, const CPoint& where) override { add("enter", where); }
  void onDragMove(CDrawContext*, CDragContainer*, const CPoint& where) override { add("move", where); }
  void onDragLeave(CDrawContext*, CDragContainer*, const CPoint&) override { log += name + " leave;"; }
  bool onDrop(CDrawContext*, CDragContainer* drag, const CPoint& where) override {
    add("drop", where);
    long size = 0;
    long type = 0;
    const char* text = static_cast<const char*>(drag->first(size, type));
    log += std::string(text ? text : "(none)") + ";";
    return true;
  }

 private:
  void add(const char* what, const CPoint& where) {
    log += name + " " + what + "@" + std::to_string(where.h) + "," + std::to_string(where.v) + ";";
  }
  std::string name;
  std::string& log;
};

// The frame's own drop target, as OLE calls it, with the cursor placed over
// the children.
class DropFrame : public CFrame {
 public:
  using CFrame::CFrame;
  IDropTarget* target() const { return dropTarget; }
};

TEST_F(FrameWindowTest, DragsReachTheChildUnderTheCursor) {
  frame->forget();
  DropFrame* dropFrame = new DropFrame(CRect(0, 0, 60, 40), sharedHost(), nullptr);
  frame = dropFrame;
  std::string log;
  CViewContainer* box = new CViewContainer(CRect(30, 0, 60, 40), frame);
  frame->addView(new DragRecorder(CRect(0, 0, 30, 40), "a", log));
  frame->addView(box);
  box->addView(new DragRecorder(CRect(0, 0, 30, 40), "b", log));
  ASSERT_TRUE(pumpUntil([&] { return dropFrame->target() != nullptr; }));

  tarvel_test::TestDataObject data;
  data.text = "dropped";
  auto cursorAt = [&](int x, int y) {
    const POINT point = screenPoint(frame, x, y);
    SetCursorPos(point.x, point.y);
  };
  DWORD effect = DROPEFFECT_COPY;
  cursorAt(10, 5);
  dropFrame->target()->DragEnter(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  cursorAt(40, 6);
  dropFrame->target()->DragOver(MK_LBUTTON, POINTL{0, 0}, &effect);
  cursorAt(41, 7);
  dropFrame->target()->DragOver(MK_LBUTTON, POINTL{0, 0}, &effect);
  dropFrame->target()->Drop(&data, 0, POINTL{0, 0}, &effect);
  EXPECT_EQ(log, "a enter@10,5;a leave;b enter@10,6;b move@11,7;b drop@11,7;dropped;b leave;");
  EXPECT_EQ(currentDragContainer, nullptr);

  log.clear();
  dropFrame->target()->DragEnter(&data, MK_LBUTTON, POINTL{0, 0}, &effect);
  dropFrame->target()->DragLeave();
  EXPECT_EQ(log, "b enter@11,7;b leave;");
  EXPECT_EQ(currentDragContainer, nullptr);
}

TEST_F(FrameWindowTest, PaintDrawsTheViewsThroughTheBackBuffer) {
  EXPECT_TRUE(shows(20, 20, kGreenCColor)) << describe(windowPixel(windowOf(frame), 20, 20));
  EXPECT_TRUE(shows(50, 5, kRedCColor)) << describe(windowPixel(windowOf(frame), 50, 5));
  EXPECT_EQ(contextPixel(frame->getBackBuffer(), 20, 20), kGreenCColor);
}

TEST_F(FrameWindowTest, APaintDrawsAndCopiesOnlyTheUpdateRectangle) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  view->color = kBlueCColor;
  view->setDirty(true);
  RECT left{0, 0, 15, 40};
  InvalidateRect(windowOf(frame), &left, FALSE);
  ASSERT_TRUE(shows(12, 20, kBlueCColor));
  EXPECT_EQ(windowPixel(windowOf(frame), 25, 20), kGreenCColor);
  EXPECT_EQ(contextPixel(frame->getBackBuffer(), 25, 20), kGreenCColor);
  // The view was drawn only in part, so it stays marked for the rest.
  EXPECT_TRUE(view->isDirty());
  frame->idle();
  EXPECT_EQ(windowPixel(windowOf(frame), 25, 20), kBlueCColor);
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
  EXPECT_EQ(windowPixel(windowOf(frame), 20, 20), kBlueCColor);
  EXPECT_FALSE(frame->isDirty());
  frame->idle();  // nothing dirty: nothing drawn
  EXPECT_EQ(view->draws, drawsAfterPaint + 1);

  // Updates can be held back.
  view->color = kGreenCColor;
  view->setDirty(true);
  EXPECT_FALSE(frame->setUpdatesDisabled(true));
  frame->idle();
  EXPECT_EQ(windowPixel(windowOf(frame), 20, 20), kBlueCColor);
  EXPECT_TRUE(frame->setUpdatesDisabled(false));
  frame->idle();
  EXPECT_EQ(windowPixel(windowOf(frame), 20, 20), kGreenCColor);
}

TEST_F(FrameWindowTest, DrawViewDrawsADirectChildAtOnce) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  view->color = kBlueCColor;
  view->redraw();
  EXPECT_EQ(windowPixel(windowOf(frame), 20, 20), kBlueCColor);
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
  sendClick(screenPoint(frame, 20, 15));
  ASSERT_TRUE(pumpUntil([&] { return view->clicks > 0; }));
  EXPECT_EQ(view->clicks, 1);
  EXPECT_EQ(view->lastWhere, CPoint(20, 15));
  EXPECT_EQ(frame->getFocusView(), nullptr);  // every click drops the focus first
  EXPECT_EQ(focused->focusLosses, 1);
  sendClick(screenPoint(frame, 45, 35));  // on the background: nobody
  sendClick(screenPoint(frame, 12, 28));
  ASSERT_TRUE(pumpUntil([&] { return view->clicks > 1; }));
  EXPECT_EQ(view->clicks, 2);
  EXPECT_EQ(view->lastWhere, CPoint(12, 28));
}

// The view gets the buttons and modifiers of the press as the press
// message tells them, also when the button is up again by the time the
// frame handles it (a quick click, sent while this thread took no
// messages).
TEST_F(FrameWindowTest, RealPressesCarryTheirButtonsAndModifiers) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  using Button = InputDriver::Button;
  const struct {
    const char* name;
    bool quick;
    Button button;
    WORD held;  // a key held through the click, or 0
    long buttons;
  } cases[] = {
      {"held left click", false, Button::kLeft, 0, kButtonLeft},
      {"quick left click", true, Button::kLeft, 0, kButtonLeft},
      {"quick right click", true, Button::kRight, 0, kButtonRight},
      {"quick left click with Shift", true, Button::kLeft, VK_SHIFT, kButtonLeft | kModifierShift},
      {"quick left click with Control", true, Button::kLeft, VK_CONTROL, kButtonLeft | kModifierControl},
      {"quick left click with Alt", true, Button::kLeft, VK_MENU, kButtonLeft | kModifierAlt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int clicks = view->clicks;
    InputDriver input;
    input.moveTo(screenPoint(frame, 20, 15));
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
  } cases[] = {{1, 1.0f}, {-1, -1.0f}, {2, 2.0f}};
  int expected = 0;
  for (const Case& c : cases) {
    sendWheel(screenPoint(frame, 25, 12), c.notches);
    ++expected;
    ASSERT_TRUE(pumpUntil([&] { return view->wheels == expected; })) << c.notches;
    EXPECT_EQ(view->lastDistance, c.distance);
    EXPECT_EQ(view->lastWhere, CPoint(25, 12));
  }
}

// A turn that a view used stops at the frame; any other goes on to the
// host's window, as the default window procedure passes it to the parent.
TEST_F(FrameWindowTest, AWheelTurnAViewUsedDoesNotReachTheHost) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  HostWindow* host = hostWindowOf(sharedHost());
  ASSERT_NE(host, nullptr);
  struct Case {
    const char* name;
    int x, y;
    bool viewUsesIt;
    int reachesHost;
  } cases[] = {
      {"used by the view", 20, 20, true, 0},
      {"declined by the view", 20, 20, false, 1},
      {"over no view", 45, 35, true, 1},
  };
  for (const Case& c : cases) {
    view->wheelAnswer = c.viewUsesIt;
    const int before = host->wheelMessages();
    const int wheels = view->wheels;
    sendWheel(screenPoint(frame, c.x, c.y), 1);
    ASSERT_TRUE(pumpUntil([&] { return view->wheels > wheels || host->wheelMessages() > before; })) << c.name;
    EXPECT_EQ(host->wheelMessages() - before, c.reachesHost) << c.name;
  }
}

TEST_F(FrameWindowTest, MouseLocationPassesThroughNestedContainers) {
  CViewContainer* outer = new CViewContainer(CRect(10, 20, 60, 40), frame);
  CViewContainer* inner = new CViewContainer(CRect(5, 5, 40, 15), frame);
  CView* leaf = new CView(CRect(0, 0, 5, 5));
  frame->addView(outer);
  outer->addView(inner);
  inner->addView(leaf);
  const POINT cursor = screenPoint(frame, 30, 33);
  SetCursorPos(cursor.x, cursor.y);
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

TEST_F(FrameWindowTest, CursorsComeFromTheSystemOrTheFirstCursorSeen) {
  const HCURSOR first = GetCursor();
  struct Case {
    long kind;
    LPCSTR id;  // null: the cursor current at the first call
  } cases[] = {
      {kCursorHand, IDC_HAND},
      {kCursorWait, IDC_WAIT},
      {kCursorResizeHorizontal, IDC_SIZEWE},
      {kCursorMove, IDC_SIZEALL},
      {kCursorNotAllowed, IDC_NO},
      {kCursorCopy, nullptr},
      {42, nullptr},
      {kCursorDefault, nullptr},
  };
  for (const Case& c : cases) {
    frame->setCursor(static_cast<CCursorKind>(c.kind));
    EXPECT_EQ(GetCursor(), c.id ? LoadCursorA(nullptr, c.id) : first) << c.kind;
  }
}

TEST_F(FrameWindowTest, ResizingClimbsTheChainOfWindows) {
  // A captioned host with a borderless window between it and the frame.
  HWND host = reopenInOwnHost(true);
  HWND middle = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 60, 40, host, nullptr, nullptr, nullptr);
  frame->forget();
  open(middle);
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  COffscreenContext* buffer = frame->getBackBuffer();
  EXPECT_FALSE(frame->setSize(60, 40));  // unchanged: refused
  EXPECT_EQ(frame->getBackBuffer(), buffer);

  // The host window keeps wrapping the frame: it grows by as much.
  RECT before;
  GetClientRect(host, &before);
  ASSERT_TRUE(frame->setSize(100, 70));
  RECT client;
  GetClientRect(windowOf(frame), &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 70);
  GetClientRect(middle, &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 70);
  GetClientRect(host, &client);
  EXPECT_EQ(client.right - before.right, 40);
  EXPECT_EQ(client.bottom - before.bottom, 30);
  CRect size;
  EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, 100, 70));
  EXPECT_TRUE(frame->isDirty());
  frame->idle();
  EXPECT_EQ(windowPixel(windowOf(frame), 90, 60), kRedCColor);
}

TEST_F(FrameWindowTest, PositionAndSizeAreThoseOfTheHostWindows) {
  RECT hostRect;
  GetWindowRect(sharedHost(), &hostRect);
  long x = -1;
  long y = -1;
  ASSERT_TRUE(frame->getPosition(x, y));
  EXPECT_EQ(x, hostRect.left);  // the top-level host window, on the desktop
  EXPECT_EQ(y, hostRect.top);
  EXPECT_EQ(frame->getOuterWindow(), sharedHost());
  CRect size;
  ASSERT_TRUE(frame->getSize(size));
  EXPECT_EQ(size.getWidth(), hostRect.right - hostRect.left);
  EXPECT_EQ(size.getHeight(), hostRect.bottom - hostRect.top);
  EXPECT_FALSE(frame->setPosition(1, 1));
}

TEST_F(FrameWindowTest, AHostThatDestroysItsWindowFirstIsLeftAlone) {
  reopenInOwnHost(false);
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  ownHost->destroy();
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

TEST_F(FrameWindowTest, TwoFramesShareTheWindowClassAndTheImageLibrary) {
  // A second editor's frame, beside the fixture's.
  CFrame* second = new CFrame(CRect(0, 0, 40, 30), sharedHost(), nullptr);
  ProbeView* other = new ProbeView(CRect(0, 0, 20, 20), kGreenCColor);
  second->addView(other);
  EXPECT_TRUE(classRegistered());
  EXPECT_NE(alphaBlendFunction, nullptr);
  frame->forget();
  frame = nullptr;
  EXPECT_TRUE(classRegistered());
  EXPECT_NE(alphaBlendFunction, nullptr);
  // The second frame still paints and updates.
  ASSERT_TRUE(pumpUntil([&] { return windowPixel(windowOf(second), 5, 5) == kGreenCColor; }));
  other->color = kBlueCColor;
  other->setDirty(true);
  second->idle();
  EXPECT_EQ(windowPixel(windowOf(second), 5, 5), kBlueCColor);
  second->forget();
  EXPECT_FALSE(classRegistered());
  // Nothing may call into the image library once the last frame let it go.
  EXPECT_EQ(alphaBlendFunction, nullptr);
  EXPECT_EQ(transparentBltFunction, nullptr);
}

TEST(FrameClass, ANullParentCreatesNoWindow) {
  CFrame* frame = new CFrame(CRect(0, 0, 10, 10), static_cast<void*>(nullptr), nullptr);
  EXPECT_EQ(frame->getWindow(), nullptr);
  EXPECT_FALSE(frame->initFrame(nullptr));
  EXPECT_FALSE(classRegistered());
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
      {"in a window, no editor", new CFrame(CRect(0, 0, 10, 10), sharedHostWindow(), nullptr)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClickTimer* control = new ClickTimer;
    c.frame->addView(control);
    const long start = c.frame->getTicks();
    EXPECT_FALSE(control->isDoubleClick());
    Sleep(300);
    EXPECT_GE(c.frame->getTicks() - start, 250);
    EXPECT_FALSE(control->isDoubleClick()) << "a click 300 ms after the last";
    EXPECT_TRUE(control->isDoubleClick()) << "a click right after the last";
    c.frame->forget();
  }
}

}  // namespace
