// The Windows half of the view-tree tests' helpers: host windows of a
// class of their own, the thread's message loop, pixels through GDI and the
// key state as GetAsyncKeyState reads it.
#include <windows.h>

#include <cstring>
#include <vector>

#include "CDrawContext.h"
#include "CTextEdit.h"
#include "GuiTestSupport.h"

namespace VSTGUI {

namespace {

HWND hwnd(void* window) { return static_cast<HWND>(window); }

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

struct HostWindowAccess {
  // Lets the window procedure raise the private wheel count.
  static void countWheel(HostWindow& host) { ++host.wheels; }
};

namespace {

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only windows of the harness's own class carry a HostWindow in their user data; the wheel
  // message still goes on to the default procedure.
  if (message == WM_MOUSEWHEEL)
    if (HostWindow* host = hostWindowOf(window)) HostWindowAccess::countWheel(*host);
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HostWindow* hostWindowOf(void* window) {
  char name[32] = "";
  GetClassNameA(hwnd(window), name, sizeof(name));
  // Another class's user data is not a HostWindow, so such windows answer null.
  if (std::strcmp(name, "TarvelTestHost") != 0) return nullptr;
  return reinterpret_cast<HostWindow*>(GetWindowLongPtrA(hwnd(window), GWLP_USERDATA));
}

HostWindow::HostWindow(int width, int height, bool captioned) {
  // Registered once per program, the first time a HostWindow is made.
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = hostProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "TarvelTestHost";
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
  // Wine waits about two seconds for a window manager when it hides a
  // captioned window; a plain pop-up window goes at once.
  const DWORD style = (captioned ? WS_OVERLAPPEDWINDOW : WS_POPUP) | WS_CLIPCHILDREN;
  RECT rect{0, 0, width, height};
  // Grows the rectangle by frame and caption so that the client area is width x height; a pop-up
  // has no frame, so 60 x 40 stays 60 x 40.
  AdjustWindowRect(&rect, style, FALSE);
  HWND made = CreateWindowExA(0, "TarvelTestHost", "Host", style, 40, 40, rect.right - rect.left,
                              rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  window = made;
  // Stored before the window is shown, so hostWindowOf finds the object for every message that
  // showing sends.
  SetWindowLongPtrA(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(made, SW_SHOW);
  SetForegroundWindow(made);
  UpdateWindow(made);
  // Handles the messages that showing caused, so the window has painted before a test reads it.
  pumpMessages();
}

HostWindow::~HostWindow() { destroy(); }

void HostWindow::destroy() {
  // Clearing the user data first keeps messages sent during destruction from reaching this object.
  if (window) SetWindowLongPtrA(hwnd(window), GWLP_USERDATA, 0);
  if (window) DestroyWindow(hwnd(window));
  // With window null, a second destroy, such as the destructor's after an explicit one, does
  // nothing but pump.
  window = nullptr;
  pumpMessages();
}

ScreenPoint HostWindow::screen(int x, int y) const { return screenPointOf(window, x, y); }

ScreenPoint screenPointOf(void* window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(hwnd(window), &point);
  return point;
}

WindowHandle sharedHostWindow() {
  // Made once and never freed, so the window lives as long as the program.
  static HostWindow* host = new HostWindow(60, 40);
  return host->handle();
}

bool windowSize(void* window, int& width, int& height) {
  RECT client{};
  if (!windowExists(window) || !GetClientRect(hwnd(window), &client)) return false;
  // The client rectangle starts at (0, 0), so right and bottom are the width and the height.
  width = client.right;
  height = client.bottom;
  return true;
}

int childWindows(void* window) {
  int count = 0;
  // Counts only direct children, walking them in z order.
  for (HWND child = GetWindow(hwnd(window), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
  return count;
}

uint32_t tickCount() { return GetTickCount(); }

bool windowExists(void* window) { return window && IsWindow(hwnd(window)); }

// Frames read their messages through the thread's loop: PumpedFrame lists
// nothing that needs doing here.
void pumpMessages() {
  MSG message;
  // Drains every queued message of the thread, for all of its windows, without waiting for new
  // ones.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

CColor windowPixel(void* window, int x, int y) {
  HDC dc = GetDC(hwnd(window));
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(hwnd(window), dc);
  // The screen has no alpha, so the colour is always opaque.
  return CColor{GetRValue(pixel), GetGValue(pixel), GetBValue(pixel), 255};
}

CColor contextPixel(CDrawContext* context, int x, int y) {
  // Read from the surface bitmap itself: GetPixel would answer "invalid"
  // outside the clip region the drawing left selected.
  HDC dc = static_cast<HDC>(context->getDeviceContext());
  HBITMAP surface = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  BITMAP info{};
  GetObjectA(surface, sizeof(info), &info);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = info.bmWidth;
  // A negative height asks GetDIBits for rows top down, so row y starts at y * width.
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  // At 32 bits with BI_RGB each DWORD holds 0x00RRGGBB, so shifts of 16, 8 and 0 give red, green
  // and blue.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  // A point outside the surface answers transparent black.
  if (x < 0 || y < 0 || x >= info.bmWidth || y >= info.bmHeight) return CColor{0, 0, 0, 0};
  GetDIBits(dc, surface, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  const DWORD pixel = pixels[static_cast<size_t>(y) * info.bmWidth + x];
  return CColor{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                static_cast<unsigned char>(pixel), 255};
}

void bringToFront(void* window) { SetForegroundWindow(hwnd(window)); }

void moveKeyboardFocus(void* window) { SetFocus(hwnd(window)); }

unsigned doubleClickTime() { return GetDoubleClickTime(); }

bool fieldHasKeyboardFocus(CTextEdit* edit) {
  // A text edit with no open field has no edit window and answers false.
  return edit->getEditWindow() && GetFocus() == static_cast<HWND>(edit->getEditWindow());
}

ReleaseWatch::ReleaseWatch(void* object, Kind kind) : object(object), kind(kind) {}

bool ReleaseWatch::alive() const {
  const DWORD type = GetObjectType(static_cast<HGDIOBJ>(object));
  // GetObjectType answers 0 for a handle GDI has deleted, so a released object no longer matches
  // its kind.
  return type == static_cast<DWORD>(kind == Kind::kDeviceContext ? OBJ_MEMDC : OBJ_BITMAP);
}

// One WM_MOUSEWHEEL message carries all the notches.
int wheelEventsOf(int) { return 1; }

// The high bit of GetAsyncKeyState's answer is set while the key is down.
bool keyHeld(KeyName key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

}  // namespace VSTGUI
