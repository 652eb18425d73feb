// bench --editor on Windows: editors paint from their window messages, and
// the baseline is a child window that copies a bitmap to itself in
// WM_PAINT.
#include "EditorBench.h"
#include "EditorWindow_win.h"

namespace {

// The class is registered once, in runBaseline, and every baseline child window is made with it.
const char* const kBaselineClass = "PlughostBaselineChild";

// Messages until nothing is left to paint below window (at most 5 s).
bool paintOutMessages(HWND window) {
  // The DWORD subtraction below is unsigned, so the elapsed time stays right even when
  // GetTickCount wraps around.
  const DWORD start = GetTickCount();
  do {
    pumpMessages();
    if (!needsPaint(window)) return true;
    // Sleep(0) gives up the rest of the time slice, so that other threads can post or finish their
    // paints before the next check.
    Sleep(0);
  } while (GetTickCount() - start < 5000);
  return false;
}

// The baseline: a child window that copies one bitmap of its size to
// itself, made in the window's creation.
struct BaselineChild {
  HBITMAP bitmap = nullptr;

  // WM_NCCREATE is the first message that carries the CREATESTRUCTA, and lpCreateParams holds the
  // &child passed to CreateWindowExA. Storing it in GWLP_USERDATA lets later messages find it. A
  // message that arrives earlier finds no pointer and goes to DefWindowProcA.
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    BaselineChild* self = reinterpret_cast<BaselineChild*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HDC memory = CreateCompatibleDC(dc);
      // The previous object is selected back before DeleteDC, so the bitmap is not left selected
      // into a deleted DC and can still be freed by runBaseline.
      HGDIOBJ previous = SelectObject(memory, self->bitmap);
      RECT client;
      GetClientRect(window, &client);
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, previous);
      DeleteDC(memory);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
};

double milliseconds(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

// The third field is false: there is no display connection on Windows, so run.connection is always
// 0.
const BaselineLabels kBaseline = {"child window blitting one bitmap", "making the bitmap and the window", false};

// host goes unused: Windows editors paint while their messages are pumped. GdiFlush runs before
// the time is read, so batched drawing is counted.
bool paintOut(EditorWindow& window, PluginHost*, BenchClock::time_point& painted) {
  if (!paintOutMessages(static_cast<HWND>(window.handle()))) return false;
  GdiFlush();
  painted = BenchClock::now();
  return true;
}

void settle(EditorWindow& window) {
  paintOutMessages(static_cast<HWND>(window.handle()));
  pumpMessages();
}

void finishDrawing(EditorWindow&) { GdiFlush(); }

void repaintEditor(EditorWindow& window, PluginHost&) {
  // The editor is taken to be the host window's first child. RDW_UPDATENOW paints it before
  // RedrawWindow returns, and RDW_ALLCHILDREN includes its descendants.
  HWND editor = GetWindow(static_cast<HWND>(window.handle()), GW_CHILD);
  RedrawWindow(editor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

bool runBaseline(EditorWindow& window, int width, int height, BaselineRun& run) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BaselineChild::procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kBaselineClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  if (!registered) return false;
  HWND parent = static_cast<HWND>(window.handle());
  // child lives on the stack while the window's GWLP_USERDATA points at it, so the window must be
  // destroyed before this function returns.
  BaselineChild child;
  settle(window);
  // For example, t0→t1 taking 3 ms and t1→t2 taking 5 ms give a creation of 3 and a total of 8.
  // Cleanup after t2 is not timed.
  const BenchClock::time_point t0 = BenchClock::now();
  HDC screen = GetDC(nullptr);
  child.bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HWND made = CreateWindowExA(0, kBaselineClass, "baseline", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent,
                              nullptr, GetModuleHandleA(nullptr), &child);
  const BenchClock::time_point t1 = BenchClock::now();
  paintOutMessages(parent);
  GdiFlush();
  const BenchClock::time_point t2 = BenchClock::now();
  if (made) DestroyWindow(made);
  if (child.bitmap) DeleteObject(child.bitmap);
  // This lets the destroy's messages and the parent's repaint happen here, not in the next timed
  // step.
  pumpMessages();
  run.total = milliseconds(t0, t2);
  run.creation = milliseconds(t0, t1);
  run.connection = 0;
  return made && child.bitmap;
}
