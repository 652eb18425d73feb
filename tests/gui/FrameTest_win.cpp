// The frame's own Windows behaviour: its window class, shared by frames and
// gone with the last, the OLE drop target, partial paints of WM_PAINT,
// wheel turns passed on to the host's window, system cursors, the image
// library, and resizing through a chain of windows.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

#include "CControl.h"
#include "CDragContainer.h"
#include "CDrawContext.h"
#include "CDropTarget_win.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "FrameWindowFixture.h"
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
  DropFrame* dropFrame = new DropFrame(CRect(0, 0, 60, 40), sharedHost().get(), nullptr);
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

// Two notches in one turn of the wheel come as one message: a distance of
// two.
TEST_F(FrameWindowTest, TwoNotchesAtOnceAreADistanceOfTwo) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  sendWheel(screenPoint(frame, 25, 12), 2);
  ASSERT_TRUE(pumpUntil([&] { return view->wheels == 1; }));
  EXPECT_EQ(view->lastDistance, 2.0f);
  EXPECT_EQ(view->lastWhere, CPoint(25, 12));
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

TEST_F(FrameWindowTest, TwoFramesShareTheWindowClassAndTheImageLibrary) {
  // A second editor's frame, beside the fixture's.
  CFrame* second = new CFrame(CRect(0, 0, 40, 30), sharedHost().get(), nullptr);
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

TEST(FrameClass, ANullParentRegistersNoWindowClass) {
  CFrame* frame = new CFrame(CRect(0, 0, 10, 10), static_cast<void*>(nullptr), nullptr);
  EXPECT_FALSE(classRegistered());
  frame->forget();
}

}  // namespace
