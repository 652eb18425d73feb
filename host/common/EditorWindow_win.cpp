#include "EditorWindow_win.h"

namespace {

const char* const kWindowClass = "PlughostEditorWindow";

bool registerWindowClass(WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool needsPaint(HWND window) {
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (needsPaint(child)) return true;
  }
  return false;
}

bool editorSize(PluginHost& host, int& width, int& height) {
  if (!(host.effect()->flags & effFlagsHasEditor)) return false;
  ERect* rect = nullptr;
  if (!host.dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return width > 0 && width <= 4096 && height > 0 && height <= 4096;
}

void pumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

EditorWindow::~EditorWindow() { destroy(); }

bool EditorWindow::create(Kind kind, const char* title, int width, int height, int x, int y) {
  if (!registerWindowClass(procedure)) return false;
  const DWORD style = kind == kPlain ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, width, height};
  AdjustWindowRect(&frame, style, FALSE);
  window = CreateWindowExA(0, kWindowClass, title, style | WS_CLIPCHILDREN, x, y, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  if (!window) return false;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  return true;
}

void EditorWindow::destroy() {
  if (window && IsWindow(window)) DestroyWindow(window);
  window = nullptr;
}

LRESULT CALLBACK EditorWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* created = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  EditorWindow* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CLOSE && self) {
    self->userClosed = true;
    // The editor goes while its parent window is still there, as hosts do.
    if (self->onClose) self->onClose(self->onCloseData);
    DestroyWindow(window);
    self->window = nullptr;
    return 0;
  }
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && self && self->onKey &&
      self->onKey(self->onKeyData, message, wParam))
    return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

bool EditorWindow::waitForPaint(PluginHost& host, DWORD timeoutMs) {
  return waitForPaint([&host] { host.dispatch(effEditIdle); }, timeoutMs);
}

bool EditorWindow::waitForPaint(const std::function<void()>& idle, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    pumpMessages();
    if (!window || !IsWindow(window)) return false;
    idle();
    pumpMessages();
    if (!needsPaint(window)) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(1);
  }
}

bool EditorWindow::capture(std::vector<uint32_t>& pixels, int& width, int& height) const {
  RECT client;
  if (!window || !GetClientRect(window, &client)) return false;
  width = client.right;
  height = client.bottom;
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!surface) return false;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  HGDIOBJ previous = SelectObject(memory, surface);
  // The window's own device context copies what shows in its client area,
  // its child windows (the editor) included.
  const bool copied = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
  GdiFlush();
  if (copied) {
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    pixels.assign(source, source + static_cast<size_t>(width) * height);
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
  DeleteObject(surface);
  return copied;
}
