// The X11 half of the input driver: the user's devices through XTest on the
// device's own connection (opened on the driver's thread, which alone uses
// it), each event flushed and waited for, so that the server has queued it
// before the next step. Buttons 4 and 5 are the wheel's notches up and down.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cctype>

#include "GuiTestSupport.h"
#include "InputDriver.h"
#include "KeyNames_x11.h"

const unsigned InputDriver::kSettleMs = 10;

namespace {

Display* connection(void* platform) { return static_cast<Display*>(platform); }

unsigned buttonNumber(InputDriver::Button button) { return button == InputDriver::Button::kLeft ? 1 : 3; }

// Windows' numbers of the keys that type punctuation (VK_OEM_...), which
// keyOf gives as on Windows.
struct Punctuation {
  char character;
  KeyName key;
  bool shifted;
  KeySym symbol;
} const kPunctuation[] = {
    {';', 0xBA, false, XK_semicolon}, {'=', 0xBB, false, XK_equal}, {'+', 0xBB, true, XK_equal},
    {',', 0xBC, false, XK_comma},     {'-', 0xBD, false, XK_minus}, {'_', 0xBD, true, XK_minus},
    {'.', 0xBE, false, XK_period},    {'/', 0xBF, false, XK_slash}, {'\'', 0xDE, false, XK_apostrophe},
};

}  // namespace

KeySym keysymOf(KeyName key) {
  if (key >= 'A' && key <= 'Z') return XK_a + (key - 'A');
  if (key >= '0' && key <= '9') return XK_0 + (key - '0');
  if (key >= 0x70 && key <= 0x7B) return XK_F1 + (key - 0x70);  // F1 to F12
  switch (key) {
    case Keys::kBackspace:
      return XK_BackSpace;
    case Keys::kTab:
      return XK_Tab;
    case Keys::kReturn:
      return XK_Return;
    case Keys::kShift:
      return XK_Shift_L;
    case Keys::kControl:
      return XK_Control_L;
    case Keys::kAlt:
      return XK_Alt_L;
    case Keys::kEscape:
      return XK_Escape;
    case Keys::kSpace:
      return XK_space;
    case Keys::kPageUp:
      return XK_Page_Up;
    case Keys::kPageDown:
      return XK_Page_Down;
    case Keys::kEnd:
      return XK_End;
    case Keys::kHome:
      return XK_Home;
    case Keys::kLeft:
      return XK_Left;
    case Keys::kUp:
      return XK_Up;
    case Keys::kRight:
      return XK_Right;
    case Keys::kDown:
      return XK_Down;
    case Keys::kDelete:
      return XK_Delete;
    default:
      break;
  }
  for (const Punctuation& p : kPunctuation)
    if (p.key == key) return p.symbol;
  return NoSymbol;
}

InputDevice::InputDevice() : platform(XOpenDisplay(nullptr)) {}

InputDevice::~InputDevice() {
  if (platform) XCloseDisplay(connection(platform));
}

// libXext and libXtst make their lists of connections on first use, without
// a lock: the driver's thread and the test's thread (cairo asking for its
// extensions) could each make one at once, and one would be lost, which
// LeakSanitizer reports. Asking for XTest here makes both lists, once, on
// the test's thread, before any driver's thread runs.
void InputDevice::prepare() {
  static const bool prepared = [] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event = 0, error = 0, major = 0, minor = 0;
    XTestQueryExtension(display, &event, &error, &major, &minor);
    XCloseDisplay(display);
    return true;
  }();
  (void)prepared;
}

void InputDevice::move(ScreenPoint screen) {
  Display* display = connection(platform);
  if (!display) return;
  XTestFakeMotionEvent(display, DefaultScreen(display), static_cast<int>(screen.x), static_cast<int>(screen.y),
                       CurrentTime);
  XSync(display, False);
}

void InputDevice::button(InputDriver::Button button, bool down) {
  Display* display = connection(platform);
  if (!display) return;
  XTestFakeButtonEvent(display, buttonNumber(button), down, CurrentTime);
  XSync(display, False);
}

void InputDevice::pressAndRelease(InputDriver::Button button) {
  Display* display = connection(platform);
  if (!display) return;
  XTestFakeButtonEvent(display, buttonNumber(button), True, CurrentTime);
  XTestFakeButtonEvent(display, buttonNumber(button), False, CurrentTime);
  XSync(display, False);
}

void InputDevice::wheel(int notches) {
  Display* display = connection(platform);
  if (!display) return;
  const unsigned number = notches > 0 ? 4 : 5;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) {
    XTestFakeButtonEvent(display, number, True, CurrentTime);
    XTestFakeButtonEvent(display, number, False, CurrentTime);
  }
  XSync(display, False);
}

void InputDevice::key(KeyName key, bool down) {
  Display* display = connection(platform);
  const KeySym symbol = keysymOf(key);
  if (!display || symbol == NoSymbol) return;
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
  XSync(display, False);
}

ScreenPoint InputDevice::cursor() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return ScreenPoint();
  Window root = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
  XCloseDisplay(display);
  return ScreenPoint(x, y);
}

bool InputDevice::keyOf(char c, KeyName& key, bool& shifted) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) {
    key = static_cast<KeyName>(std::toupper(u));
    shifted = std::isupper(u) != 0;
    return true;
  }
  if (std::isdigit(u) || c == ' ') {
    key = static_cast<KeyName>(u);
    shifted = false;
    return true;
  }
  for (const Punctuation& p : kPunctuation)
    if (p.character == c) {
      key = p.key;
      shifted = p.shifted;
      return true;
    }
  return false;
}

bool sendXClick(ScreenPoint screen) {
  InputDevice device;
  device.move(screen);
  device.pressAndRelease(InputDriver::Button::kLeft);
  return true;
}

// XTest's keys are the server's own: nothing slips while the cursor moves.
ClippedCursor::ClippedCursor(void*) {}

ClippedCursor::~ClippedCursor() = default;

bool ClippedCursor::holds() const { return true; }
