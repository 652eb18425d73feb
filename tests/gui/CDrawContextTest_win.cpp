// CDrawContext on GDI's own terms: the pen, brush and font it selects into
// an HDC and gives back, the background mode and raster operation it sets,
// and the mouse queries driven with real input (SendInput) and the message
// queue. The pixels are the portable tables' (CDrawContextTest.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <thread>
#include <vector>

#include "CDrawContext.h"
#include "COffscreenContext.h"
#include "DrawTestSupport.h"
#include "PlatformState_win.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

class GdiDrawContext : public ::testing::Test {
 protected:
  TestSurface surface{40, 30};
  CDrawContext context{nullptr, surface.dc(), nullptr};
  HDC dc() const { return static_cast<HDC>(surface.dc()); }
};

LOGPEN currentPen(HDC dc) {
  LOGPEN pen = {};
  GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof(pen), &pen);
  return pen;
}

LOGFONTA currentFont(HDC dc) {
  LOGFONTA font = {};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
  return font;
}

TEST_F(GdiDrawContext, StartsWithItsObjectsSelected) {
  HDC dc = this->dc();
  const LOGPEN pen = currentPen(dc);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
  LOGBRUSH brush = {};
  GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof(brush), &brush);
  EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
  const LOGFONTA font = currentFont(dc);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));
}

TEST(DrawContextLife, GivesABorrowedDeviceContextItsObjectsBack) {
  TestSurface surface(4, 4);
  HDC dc = static_cast<HDC>(surface.dc());
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH),
                font = GetCurrentObject(dc, OBJ_FONT);
  {
    CDrawContext context(nullptr, dc, nullptr);
    context.setLineColor(kRedCColor);
    context.setFillColor(kGreenCColor);
    context.setFont(kFontBig);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), pen);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // The device context itself is still there to draw on.
  EXPECT_NE(SetPixel(dc, 1, 1, RGB(1, 2, 3)), static_cast<COLORREF>(-1));
}

TEST_F(GdiDrawContext, SettersMakePlatformObjectsOnlyForNewValues) {
  HDC dc = this->dc();
  context.setFillColor(kRedCColor);
  const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  context.setFillColor(kRedCColor);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  context.setFillColor(CColor(255, 0, 0, 0));  // alpha alone makes it a new colour
  EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), brush);

  context.setLineColor(kRedCColor);
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
  context.setLineColor(kRedCColor);
  context.setLineWidth(1);
  context.setLineStyle(kLineSolid);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);

  context.setFont(kFontNormal, 0, 0);
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  context.setFont(kFontNormal, 12, 0);  // 12 is kFontNormal's own height
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);

  // The font colour is applied every time, even when it is unchanged.
  context.setFontColor(kRedCColor);
  SetTextColor(dc, RGB(0, 0, 255));
  context.setFontColor(kRedCColor);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
}

TEST_F(GdiDrawContext, FontSelection) {
  struct {
    uint32_t id;
    int32_t size, style;
    const char* face;
    LONG height, weight;
    BYTE italic, underline, pitchAndFamily;
  } cases[] = {
      {12, 0, 0, "Arial", -12, 700, 0, 0, 0x22},
      {9, 0, 0, "Arial", -12, 700, 0, 0, 0x22},
      {kFontNormal, 0, kTextBold, "Arial", -12, 700, 0, 0, 0x22},
      {kFontNormal, 0, 0, "Arial", -12, 400, 0, 0, 0x22},
      {kFontSymbol, 0, 0, "Symbol", -13, 400, 0, 0, 0x50},
      {kFontNormal, 20, kTextItalic | kTextUnderline, "Arial", -20, 400, 1, 1, 0x22},
      {kFontVeryBig, 0, 8, "Arial", -18, 400, 0, 0, 0x22},
      {kFontSystem, 0, kTextItalic, "Arial", -12, 700, 1, 0, 0x22},
  };
  for (const auto& c : cases) {
    context.setFont(kFontVerySmall, 99, 0);  // something else first, so each case selects anew
    context.setFont(static_cast<CFontId>(c.id), c.size, c.style);
    const LOGFONTA font = currentFont(dc());
    SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size << " style " << c.style);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfUnderline, c.underline);
    EXPECT_EQ(font.lfPitchAndFamily, c.pitchAndFamily);
    EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(font.lfOutPrecision, OUT_STRING_PRECIS);
    EXPECT_EQ(context.getFont(), c.id < kFontCount ? c.id : kFontSystem);
    EXPECT_EQ(context.getFontSize(), -c.height);
  }
}

// The fills and outlines of rectangles, and where each leaves its pixels.
TEST_F(GdiDrawContext, DrawModeSelectsTheRasterOperation) {
  struct {
    int32_t mode;
    int rop;
  } cases[] = {{kModeOr, R2_MERGEPEN}, {kModeXor, R2_NOTXORPEN}, {kModeCopy, R2_COPYPEN}, {7, R2_COPYPEN}};
  for (const auto& c : cases) {
    context.setDrawMode(static_cast<CDrawMode>(c.mode));
    EXPECT_EQ(GetROP2(dc()), c.rop) << c.mode;
  }
}

TEST_F(GdiDrawContext, TextLeavesTheBackgroundModeTransparent) {
  context.drawString("Hi", CRect(0, 0, 40, 30), 1, kAlignCenter);
  EXPECT_EQ(GetBkMode(dc()), TRANSPARENT);
  // No text: the background mode is not even touched.
  SetBkMode(dc(), OPAQUE);
  context.drawString(nullptr, CRect(0, 0, 40, 30), 0, kAlignLeft);
  EXPECT_EQ(GetBkMode(dc()), OPAQUE);
}

// The context's font and text colour are selected into a new off-screen
// surface, so text comes out white in bold Arial as on a window context, not
// in the memory device context's own black default.
TEST(OffscreenGdi, SurfaceSelectsTheContextsFont) {
  COffscreenContext surface(nullptr, 30, 20, kGreyCColor);
  LOGFONTA font = {};
  GetObjectA(GetCurrentObject(static_cast<HDC>(surface.getDeviceContext()), OBJ_FONT), sizeof(font), &font);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfWeight, 700);
}

// --- mouse -------------------------------------------------------------------

void sendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void sendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

TEST(DrawContextMouse, LocationIsRelativeToTheWindow) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 50, 60, 40, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr) << "windows need a display";
  {
    CDrawContext context(nullptr, nullptr, window);
    EXPECT_EQ(context.screenOrigin, CPoint(100, 50));
    EXPECT_NE(context.getDeviceContext(), nullptr);
    ASSERT_TRUE(SetCursorPos(130, 70));
    CPoint where;
    context.getMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 20));
    context.offset = CPoint(7, 7);  // not applied
    context.getMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 20));
  }
  DestroyWindow(window);
}

TEST(DrawContextMouse, ButtonsAndModifiers) {
  CDrawContext context(nullptr, nullptr, nullptr);
  struct {
    DWORD down, up;  // a mouse button, or 0
    WORD key;        // a modifier key, or 0
    bool swapped;
    CButtonState expected;
  } cases[] = {
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, false, kButtonLeft},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, false, kButtonRight},
      {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, false, kButtonMiddle},
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, true, kButtonRight},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, true, kButtonLeft},
      {0, 0, VK_SHIFT, false, kModifierShift},
      {0, 0, VK_CONTROL, false, kModifierControl},
      {0, 0, VK_MENU, false, kModifierAlt},
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_SHIFT, false, kButtonLeft | kModifierShift},
  };
  EXPECT_EQ(context.getMouseButtons(), 0);
  for (const auto& c : cases) {
    swappedMouseButtons = c.swapped;
    if (c.key) sendKey(c.key, false);
    if (c.down) sendMouse(c.down);
    EXPECT_EQ(context.getMouseButtons(), c.expected) << c.down << " " << c.key << " " << c.swapped;
    if (c.down) sendMouse(c.up);
    if (c.key) sendKey(c.key, true);
    EXPECT_EQ(context.getMouseButtons(), 0);
  }
  swappedMouseButtons = false;
}

// Double clicks wait against the time of the last message taken from the
// queue; the tests make that message themselves.
class DoubleClick : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTime = GetDoubleClickTime();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(SetCursorPos(200, 200));
  }
  void TearDown() override {
    SetDoubleClickTime(savedTime);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A message taken now makes "now" the time of the first press.
  void pressNow() {
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE);
  }
  static bool pressPending() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) != 0;
  }

  UINT savedTime = 0;
  CDrawContext context{nullptr, nullptr, nullptr};
};

TEST_F(DoubleClick, TooLateAnswersFalseAtOnce) {
  SetDoubleClickTime(50);
  pressNow();
  Sleep(120);
  PostThreadMessageA(GetCurrentThreadId(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(context.waitDoubleClick());
  EXPECT_TRUE(pressPending());  // it did not even look
}

TEST_F(DoubleClick, SecondPressInTimeIsTaken) {
  SetDoubleClickTime(10000);
  pressNow();
  PostThreadMessageA(GetCurrentThreadId(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(context.waitDoubleClick());
  EXPECT_FALSE(pressPending());
}

TEST_F(DoubleClick, PointerMayMoveTwoPixelsLeftButOnlyOneRight) {
  SetDoubleClickTime(10000);
  struct {
    int dx, dy;
    bool expected;
  } cases[] = {{2, 0, false}, {0, 2, false}, {-2, 0, true}, {1, 1, true}, {-3, 0, false}};
  const DWORD mainThread = GetCurrentThreadId();
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCursorPos(200, 200));
    pressNow();
    // Another thread moves the pointer while the wait runs, then presses.
    std::thread mover([&] {
      Sleep(30);
      SetCursorPos(200 + c.dx, 200 + c.dy);
      Sleep(150);
      PostThreadMessageA(mainThread, WM_LBUTTONDOWN, 0, 0);
    });
    EXPECT_EQ(context.waitDoubleClick(), c.expected) << c.dx << "," << c.dy;
    mover.join();
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 200 + c.dx);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

// waitDrag runs the frame's idle step between its looks at the pointer; the
// test's idle step moves the pointer or lets the button go.
struct DragScript {
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  void run() {
    if (next < steps.size()) steps[next++]();
  }
};

TEST(DrawContextMouse, WaitDragFollowsThePointerWhileTheButtonIsHeld) {
  auto moveBy = [](int dx, int dy) { return [=] { SetCursorPos(300 + dx, 300 + dy); }; };
  auto release = [] { sendMouse(MOUSEEVENTF_LEFTUP); };
  struct {
    std::vector<std::function<void()>> steps;
    bool expected;
  } cases[] = {
      {{moveBy(1, 0), moveBy(2, 0)}, true},
      {{moveBy(-2, -2), release}, false},
      {{moveBy(0, -3)}, true},
      {{release}, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCursorPos(300, 300));
    DragScript script{c.steps};
    TestFrame frame;
    frame.idleHook = [&script] { script.run(); };
    CDrawContext context(&frame, nullptr, nullptr);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(context.waitDrag(), c.expected);
    sendMouse(MOUSEEVENTF_LEFTUP);
  }
  // Without a frame there is no drag, button or not.
  CDrawContext context(nullptr, nullptr, nullptr);
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  EXPECT_FALSE(context.waitDrag());
  sendMouse(MOUSEEVENTF_LEFTUP);
}

}  // namespace
