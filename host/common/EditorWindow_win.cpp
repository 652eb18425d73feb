/*
 * The Win32 half of EditorWindow uses one window class, whose procedure finds its EditorWindow
 * through GWLP_USERDATA, which is set from the create parameter at WM_NCCREATE. WM_CLOSE goes to
 * closeByUser, and key messages go to onKey. waitForPaint pumps messages and calls idle until no
 * window in the tree has an update region left. capture copies the client area from the window's
 * device context into a top-down 32-bit DIB.
 */
#include "EditorWindow_win.h"

namespace {

const char* const kWindowClass = "PlughostEditorWindow";

bool registerWindowClass(WNDPROC procedure) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // The black background shows until the editor paints over it.
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  // Since create registers the class each time, an existing class counts as success.
  return RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool needsPaint(HWND window) {
  // Passing a null rectangle only tests whether the update region is not empty. The search then
  // goes down through every child window.
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (needsPaint(child)) return true;
  }
  return false;
}

void pumpMessages() {
  MSG message;
  // A null window pumps messages for every window of the calling thread.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

EditorWindow::EditorWindow() : state(std::make_unique<Platform>()) {}

EditorWindow::~EditorWindow() { destroy(); }

bool EditorWindow::create(Kind kind, const char* title, int width, int height, int x, int y) {
  if (!registerWindowClass(Platform::procedure)) return false;
  // The captioned style has no sizing border or maximize box, so the inside keeps the size the
  // editor asked for.
  const DWORD style = kind == kPlain ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, width, height};
  // This grows the outer rectangle so the inside is exactly width x height; a popup has no frame,
  // so nothing changes for it.
  AdjustWindowRect(&frame, style, FALSE);
  // WS_CLIPCHILDREN keeps the window's own painting off the editor's child window. this travels as
  // the create parameter for WM_NCCREATE.
  HWND made = CreateWindowExA(0, kWindowClass, title, style | WS_CLIPCHILDREN, x, y, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  if (!made) return false;
  window = made;
  ShowWindow(made, SW_SHOW);
  SetForegroundWindow(made);
  return true;
}

void EditorWindow::destroy() {
  HWND own = static_cast<HWND>(window);
  // IsWindow allows for a window that is already gone, and setting window to null lets destroy be
  // called again.
  if (own && IsWindow(own)) DestroyWindow(own);
  window = nullptr;
}

LRESULT CALLBACK EditorWindow::Platform::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* created = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // Messages sent before WM_NCCREATE find no pointer here and go to DefWindowProcA.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  EditorWindow* self = reinterpret_cast<EditorWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CLOSE && self) {
    self->closeByUser();
    // Returning without DefWindowProcA matters: closeByUser has already destroyed the window.
    return 0;
  }
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && self && self->onKey &&
      self->onKey(self->onKeyData, message, wParam))
    return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

void EditorWindow::handleEvents(int timeoutMs) {
  // With no handles, this only waits until input arrives or the timeout passes.
  if (timeoutMs > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(timeoutMs), QS_ALLINPUT);
  pumpMessages();
}

bool EditorWindow::waitForPaint(const std::function<void()>& idle, int timeoutMs) {
  // GetTickCount values are subtracted as unsigned numbers, so the elapsed time stays right across
  // a wrap.
  const DWORD start = GetTickCount();
  for (;;) {
    pumpMessages();
    HWND own = static_cast<HWND>(window);
    // A close handled while pumping destroys the window, which ends the wait with false.
    if (!own || !IsWindow(own)) return false;
    idle();
    // The second pump handles the paint messages that idle caused before the update regions are
    // tested.
    pumpMessages();
    if (!needsPaint(own)) return true;
    // With timeoutMs 0, a window that is not yet painted gives false after one round.
    if (GetTickCount() - start >= static_cast<DWORD>(timeoutMs)) return false;
    Sleep(1);
  }
}

bool EditorWindow::capture(std::vector<uint32_t>& pixels, int& width, int& height) const {
  HWND own = static_cast<HWND>(window);
  RECT client;
  if (!own || !GetClientRect(own, &client)) return false;
  // A client rectangle starts at (0, 0), so right and bottom are the width and height.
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
  // bits belongs to the DIB and is freed by DeleteObject, which is why the pixels are copied out
  // first.
  HBITMAP surface = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!surface) return false;
  HDC windowDc = GetDC(own);
  HDC memory = CreateCompatibleDC(windowDc);
  HGDIOBJ previous = SelectObject(memory, surface);
  // The window's own device context copies what shows in its client area,
  // its child windows (the editor) included.
  const bool copied = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
  // GdiFlush makes sure any batched drawing has finished before the bits are read.
  GdiFlush();
  if (copied) {
    const uint32_t* source = static_cast<const uint32_t*>(bits);
    pixels.assign(source, source + static_cast<size_t>(width) * height);
    // A 32-bit BI_RGB pixel read as a uint32 is 0xXXRRGGBB; the mask clears the unused top byte.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  }
  // The previous bitmap is selected back before the device context and the DIB are deleted.
  SelectObject(memory, previous);
  DeleteDC(memory);
  ReleaseDC(own, windowDc);
  DeleteObject(surface);
  return copied;
}
