// Helpers for the view-tree tests: a view that records what reaches it and
// paints itself in one colour, a host window for real frames, pixel reads and
// real input sent from a second thread. Neutral over the platform: windows
// are void* handles (an HWND, or an X11 Window id cast to a pointer, as
// effEditOpen takes it) and screen points are ScreenPoint; the halves are
// GuiTestSupport_win.cpp and GuiTestSupport_x11.cpp.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "CColor.h"
#include "CFrame.h"
#include "CView.h"

// A point on the screen, in pixels. It converts to and from a platform's
// own point type (any type with members x and y, such as POINT), so that a
// platform's own tests keep their type.
struct ScreenPoint {
  long x = 0;
  long y = 0;
  constexpr ScreenPoint() = default;
  constexpr ScreenPoint(long x, long y) : x(x), y(y) {}
  template <typename Point, typename = decltype(std::declval<Point>().x + std::declval<Point>().y)>
  ScreenPoint(const Point& point) : x(point.x), y(point.y) {}
  template <typename Point, typename = decltype(std::declval<Point>().x + std::declval<Point>().y)>
  operator Point() const {
    Point point{};
    point.x = x;
    point.y = y;
    return point;
  }
};

// A window as the platform names it: an HWND, or an X11 Window id cast to a
// pointer. It converts to any pointer type, so that a platform's own tests
// pass it to the platform's functions as its own handle type.
class WindowHandle {
 public:
  WindowHandle(void* handle = nullptr) : value(handle) {}
  template <typename T>
  operator T*() const {
    return static_cast<T*>(value);
  }
  void* get() const { return value; }
  explicit operator bool() const { return value != nullptr; }

 private:
  void* value;
};

// Key names for real input and key-state reads. They are numbered as
// Windows numbers its virtual keys, so that Windows' own tests may pass its
// VK_ constants; a letter or a digit is its upper-case character.
using KeyName = unsigned short;
namespace Keys {
constexpr KeyName kBackspace = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kAlt = 0x12,
                  kEscape = 0x1B, kSpace = 0x20, kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24,
                  kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kDelete = 0x2E;
}  // namespace Keys

namespace VSTGUI {

class CDrawContext;
class CTextEdit;

// Paints its whole rectangle in one colour and records the events it gets.
class ProbeView : public CView {
 public:
  explicit ProbeView(const CRect& size, CColor color = kBlackCColor) : CView(size), color(color) {}
  ~ProbeView() override {
    if (destroyed) *destroyed = true;
  }

  void draw(CDrawContext* context) override;
  void mouse(CDrawContext*, CPoint& where, long buttons) override {
    ++clicks;
    lastWhere = where;
    lastButtons = buttons;
  }
  long onKeyDown(VstKeyCode&) override {
    ++keysDown;
    return keyAnswer;
  }
  long onKeyUp(VstKeyCode&) override {
    ++keysUp;
    return keyAnswer;
  }
  bool onWheel(CDrawContext*, const CPoint& where, float distance) override {
    ++wheels;
    lastWhere = where;
    lastDistance = distance;
    return wheelAnswer;
  }
  void looseFocus(CDrawContext*) override { ++focusLosses; }

  CColor color;
  long keyAnswer = -1;
  bool wheelAnswer = true;
  int clicks = 0;
  int draws = 0;
  int keysDown = 0;
  int keysUp = 0;
  int wheels = 0;
  int focusLosses = 0;
  CPoint lastWhere{-1, -1};
  long lastButtons = 0;
  float lastDistance = 0;
  bool* destroyed = nullptr;
};

// A top-level window standing in for the host's editor window, with the
// given client size, a pop-up or a captioned window (Windows; X11 has no
// window manager here, so no caption), at (40, 40) of the screen; destroyed
// with the object unless the test destroyed it first. On Windows it counts
// the wheel messages that reach it (a child window's default procedure
// passes them on).
class HostWindow {
 public:
  HostWindow(int width, int height, bool captioned = false);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  WindowHandle handle() const { return window; }
  void destroy();
  int wheelMessages() const { return wheels; }
  // A point of the window's client area on the screen.
  ScreenPoint screen(int x, int y) const;

 private:
  void* window = nullptr;
  // The platform's own state (X11: the host's connection).
  void* platform = nullptr;
  int wheels = 0;
  friend struct HostWindowAccess;
};

// The host window a HostWindow object made, or null for another window.
HostWindow* hostWindowOf(void* window);

// A pop-up host window of 60 x 40 shared by the tests of a program; it lives
// as long as the program, since Wine takes about two seconds to hide a
// top-level window. A test that changes or destroys its host makes its own.
WindowHandle sharedHostWindow();

// A point of a window's client area on the screen.
ScreenPoint screenPointOf(void* window, int x, int y);

// The size of a window's client area; false when the window is gone.
bool windowSize(void* window, int& width, int& height);

// How many child windows the window has (the editor's frames).
int childWindows(void* window);

// The platform's millisecond clock, which the editor base counts its idle
// steps in (GetTickCount, or CLOCK_MONOTONIC cut to 32 bits).
uint32_t tickCount();

// Whether the window still exists.
bool windowExists(void* window);

// Handles the thread's pending window events: on Windows the thread's
// messages; on X11 the events waiting on the connection of each frame that
// a PumpedFrame lists (every frame reads its own connection, where a host's
// idle would have it handled).
void pumpMessages();
// Handles them until done() answers true or about five seconds have
// passed; answers done().
template <typename Done>
bool pumpUntil(Done done);
// Waits, without handling anything.
void pause(int milliseconds);

// While it lives, pumpMessages handles the events of the frame that
// current() gives (null for none at the moment). Needed on X11, where
// nothing else reads a frame's connection; nothing to do on Windows.
class PumpedFrame {
 public:
  explicit PumpedFrame(std::function<CFrame*()> current);
  ~PumpedFrame();
  PumpedFrame(const PumpedFrame&) = delete;
  PumpedFrame& operator=(const PumpedFrame&) = delete;

  std::function<CFrame*()> current;
};
// The frames PumpedFrame objects list now, for the platform halves.
void forEachPumpedFrame(const std::function<void(CFrame*)>& action);

// The colour on screen at a point of a window's client area.
CColor windowPixel(void* window, int x, int y);
// The colour at a point of a draw context's surface (device coordinates).
CColor contextPixel(CDrawContext* context, int x, int y);

// Brings a top-level window to the front and lets it take the keyboard
// (Windows' foreground window; nothing to do on X11 without a window
// manager).
void bringToFront(void* window);

// Gives the keyboard focus to the window, as a user moving to another
// window does.
void moveKeyboardFocus(void* window);

// The interval within which a second click makes a double click, in
// milliseconds (Windows' setting; 400 on X11, which has none).
unsigned doubleClickTime();

// Whether the keyboard's input goes to the text edit's open field: on
// Windows the native field has the focus, on X11 the frame's window that
// the field is drawn in.
bool fieldHasKeyboardFocus(CTextEdit* edit);

// Whether the user holds the key down now, as the thread that handles the
// editor's events reads it (InputDriver.h names the keys).
bool keyHeld(KeyName key);

// Watches one platform object of an off-screen surface and tells whether it
// is still alive: its device context (getDeviceContext: an HDC, or a
// cairo_t) or its bitmap (getWindow: an HBITMAP, or a cairo_surface_t). On
// Windows GDI answers for the handle (a memory device context, a bitmap);
// on X11 cairo tells the watch when it destroys the object. Make the watch
// while the object lives; copies watch the same object.
class ReleaseWatch {
 public:
  enum class Kind { kDeviceContext, kBitmap };
  ReleaseWatch(void* object, Kind kind);
  bool alive() const;

 private:
  // Windows asks GDI about the object and its kind; X11 keeps the flag
  // that cairo sets when it destroys the object.
  [[maybe_unused]] void* object;
  [[maybe_unused]] Kind kind;
  std::shared_ptr<bool> released;
};

// How many wheel events a turn of the wheel by notches makes: one on
// Windows (a message of notches x 120), one a notch on X11 (a press of
// button 4 or 5 each).
int wheelEventsOf(int notches);

// Real input as a user would give it (InputDriver.h): moves the cursor to
// the screen point and clicks, or turns the wheel; the input is handled
// when the call returns.
void sendClick(ScreenPoint screen);
void sendWheel(ScreenPoint screen, int notches);

std::string describe(CColor color);

}  // namespace VSTGUI

template <typename Done>
bool VSTGUI::pumpUntil(Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done() && std::chrono::steady_clock::now() < end) {
    pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}
