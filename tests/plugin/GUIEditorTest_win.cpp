// The editor base's own Windows behaviour: the idle step's pump of a
// pending paint.
#include <gtest/gtest.h>

#include <windows.h>

#include "GUIEditorFixture.h"

namespace {

// A window of this thread with a pending paint: the idle step dispatches it,
// as a control's tracking loop needs while the host's loop is blocked.
int paints = 0;
LRESULT CALLBACK countingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    ++paints;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(GUIEditorTest, IdleStepDispatchesOnePendingPaint) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = countingWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TarvelPaintProbe";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "TarvelPaintProbe", "probe", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  UpdateWindow(window);
  paints = 0;
  InvalidateRect(window, nullptr, FALSE);
  editor->ticks() = 0;
  editor->doIdleStuff();
  EXPECT_EQ(paints, 1);
  DestroyWindow(window);
  UnregisterClassA("TarvelPaintProbe", windowClass.hInstance);
}

}  // namespace
