#include "GuiTestSupport.h"

#include <cstdio>
#include <thread>

#include "CDrawContext.h"

namespace VSTGUI {

void ProbeView::draw(CDrawContext* context) {
  ++draws;
  context->setFillColor(color);
  context->drawRect(size, kShapeFilled);
  setDirty(false);
}

HostWindow::HostWindow(int width, int height, bool captioned) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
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
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  UpdateWindow(window);
  pumpMessages();
}

HostWindow::~HostWindow() { destroy(); }

void HostWindow::destroy() {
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

namespace {

INPUT mouseInput(DWORD flags, LONG x = 0, LONG y = 0, DWORD data = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  return input;
}

INPUT moveTo(POINT screen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  // Rounded up, so that the platform's mapping back (rounding down) lands
  // on the very pixel.
  return mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (screen.x * 65536 + width - 1) / width,
                    (screen.y * 65536 + height - 1) / height);
}

// Input is sent from a second thread, so that the test's thread is free to
// receive it.
void sendFromThread(std::vector<INPUT> inputs) {
  std::thread sender([&inputs] {
    for (INPUT& input : inputs) {
      SendInput(1, &input, sizeof(INPUT));
      Sleep(20);
    }
  });
  sender.join();
}

}  // namespace

void sendClick(POINT screen) {
  sendFromThread({moveTo(screen), mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
}

void sendWheel(POINT screen, int notches) {
  sendFromThread({moveTo(screen), mouseInput(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA))});
}

std::string describe(CColor color) {
  char text[32];
  std::snprintf(text, sizeof(text), "(%d, %d, %d)", color.red, color.green, color.blue);
  return text;
}

}  // namespace VSTGUI
