// The editor checks' host on Windows: top-level windows of a window class
// of the validator's, pumped with the thread's messages.
#include <windows.h>

#include "EditorHost.h"
#include "EditorWindow_win.h"

namespace {

const char* const kHostWindowClass = "PlughostValidatorWindow";

LRESULT CALLBACK hostWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND hwnd(uintptr_t window) { return reinterpret_cast<HWND>(window); }

}  // namespace

// Wine without a window manager takes two seconds to take a visible
// top-level window off the screen (it waits for the unmap that no manager
// confirms), so the checks keep one visible window for the group, where
// editors paint for real, and make their throw-away windows hidden.
EditorHostWindow::EditorHostWindow(int width, int height, bool visible) {
  RECT frame = {0, 0, width, height};
  const DWORD style = WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0);
  AdjustWindowRect(&frame, style, FALSE);
  window = reinterpret_cast<uintptr_t>(CreateWindowExA(0, kHostWindowClass, "plughost validate", style, 40, 40,
                                                       frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                                       nullptr, GetModuleHandleA(nullptr), nullptr));
}

void EditorHostWindow::destroy() {
  if (window && IsWindow(hwnd(window))) DestroyWindow(hwnd(window));
}

int EditorHostWindow::children() const {
  int count = 0;
  for (HWND child = GetWindow(hwnd(window), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
  return count;
}

bool EditorHostWindow::childSize(int& width, int& height) const {
  HWND child = GetWindow(hwnd(window), GW_CHILD);
  RECT client;
  if (!child || !GetClientRect(child, &client)) return false;
  width = client.right;
  height = client.bottom;
  return true;
}

bool prepareEditorHost(std::string& problem) {
  WNDCLASSA windowClass;
  ZeroMemory(&windowClass, sizeof(windowClass));
  windowClass.lpfnWndProc = hostWindowProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kHostWindowClass;
  if (RegisterClassA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
  problem = "cannot register the host's window class";
  return false;
}

void pumpHostEvents() { pumpMessages(); }

const char* const kUnshownHostWindows = "hidden ones";

// Only the first round: a shown window is slow to go under Wine.
bool destroysShownWindowInRound(int round) { return round == 0; }

// The counts of an open editor say little beyond the after-close checks on
// Windows; nothing is added to the line.
void noteWhileEditorOpen(Check&, ValidationRun&, const ObjectCounts&) {}
