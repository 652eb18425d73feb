// The text edit's drawn X11 field: it takes the keyboard focus for the
// frame's window and gives it back when it closes, and it is drawn over the
// control in the control's colours.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "CTextEdit.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "TextEditFixture.h"
#include "X11Host_x11.h"

namespace VSTGUI {

namespace {

Window xid(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// The window that has the keyboard focus now, read on a connection of the
// test's own.
Window currentFocus() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return None;
  const Window focus = focusWindow(display);
  XCloseDisplay(display);
  return focus;
}

}  // namespace

// The frame's window, which the open field took the keyboard focus for.
FieldHandles::FieldHandles(const FieldEdit* edit)
    : handles{edit->getFrame() ? edit->getFrame()->getWindow() : nullptr, nullptr, nullptr} {}

void FieldHandles::expectGone() const {
  EXPECT_NE(handles[0], nullptr);
  EXPECT_NE(currentFocus(), xid(handles[0])) << "the focus was not given back";
}

// Drawn at once when it opens.
bool fieldShown(const FieldEdit* edit) { return edit->field() != nullptr; }

namespace {

// The field is drawn in the frame's window over the control, at (30, 30,
// 130, 54): green text (the font colour) on black (the back colour), no
// white, while the user types.
TEST_F(TextEditTest, TheDrawnFieldShowsTheControlsColours) {
  openByClick();
  ASSERT_TRUE(typeKeys("888"));
  EXPECT_TRUE(fieldHasKeyboardFocus(edit));
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const std::unique_ptr<TestSurface> shown = captureWindow(display, xid(harness.frameWindow().get()));
  XCloseDisplay(display);
  ASSERT_NE(shown, nullptr);
  int black = 0, green = 0, white = 0, all = 0;
  for (int y = 30; y < 54; ++y) {
    for (int x = 30; x < 130; ++x) {
      const uint32_t pixel = shown->pixel(x, y);
      const int red = pixel >> 16 & 0xFF, greenPart = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
      ++all;
      black += pixel == 0x000000;
      white += pixel == 0xFFFFFF;
      green += greenPart > 128 && red < 64 && blue < 64;
    }
  }
  EXPECT_GT(black, all / 2);
  EXPECT_GT(green, 10);
  EXPECT_EQ(white, 0);
  ASSERT_TRUE(typeKeys("\n"));
  EXPECT_EQ(text(), "888");
}

}  // namespace
}  // namespace VSTGUI
