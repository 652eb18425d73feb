#include "GuiTestSupport.h"

#include <cstdio>
#include <cstring>

#include "CDrawContext.h"
#include "InputDriver.h"

namespace VSTGUI {

void ProbeView::draw(CDrawContext* context) {
  ++draws;
  context->setFillColor(color);
  context->drawRect(size, kShapeFilled);
  setDirty(false);
}

LRESULT CALLBACK HostWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEWHEEL)
    if (HostWindow* host = hostWindowOf(window)) ++host->wheels;
  return DefWindowProcA(window, message, wParam, lParam);
}

HostWindow* hostWindowOf(HWND window) {
  char name[32] = "";
  GetClassNameA(window, name, sizeof(name));
  if (std::strcmp(name, "TarvelTestHost") != 0) return nullptr;
  return reinterpret_cast<HostWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

HostWindow::HostWindow(int width, int height, bool captioned) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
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
  AdjustWindowRect(&rect, style, FALSE);
  window = CreateWindowExA(0, "TarvelTestHost", "Host", style, 40, 40, rect.right - rect.left, rect.bottom - rect.top,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  UpdateWindow(window);
  pumpMessages();
}

HostWindow::~HostWindow() { destroy(); }

void HostWindow::destroy() {
  if (window) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (window) DestroyWindow(window);
  window = nullptr;
  pumpMessages();
}

HWND sharedHostWindow() {
  static HostWindow* host = new HostWindow(60, 40);
  return host->handle();
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

CColor windowPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF pixel = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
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
  format.bmiHeader.biHeight = -info.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
  if (x < 0 || y < 0 || x >= info.bmWidth || y >= info.bmHeight) return CColor{0, 0, 0, 0};
  GetDIBits(dc, surface, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
  const DWORD pixel = pixels[static_cast<size_t>(y) * info.bmWidth + x];
  return CColor{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                static_cast<unsigned char>(pixel), 255};
}

void sendClick(POINT screen) { InputDriver().moveTo(screen).click().run(); }

void sendWheel(POINT screen, int notches) { InputDriver().moveTo(screen).wheel(notches).run(); }

std::string describe(CColor color) {
  char text[32];
  std::snprintf(text, sizeof(text), "(%d, %d, %d)", color.red, color.green, color.blue);
  return text;
}

}  // namespace VSTGUI
