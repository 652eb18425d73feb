// The Windows half of the input driver: SendInput for the user's devices,
// xdotool for a click from outside Wine, and the cursor's clip.
#include <windows.h>

#include <cstdio>

#include "GuiTestSupport.h"
#include "InputDriver.h"

const unsigned InputDriver::kSettleMs = 60;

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

INPUT keyInput(WORD virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

INPUT buttonInput(InputDriver::Button button, bool down) {
  const bool left = button == InputDriver::Button::kLeft;
  return mouseInput(down ? (left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN)
                         : (left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP));
}

void sendOne(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

}  // namespace

InputDevice::InputDevice() = default;

InputDevice::~InputDevice() = default;

// Nothing that a first use would set up late.
void InputDevice::prepare() {}

// An absolute move aimed at the pixel's centre: ((2x + 1) * 65536) /
// (2 * width) lands exactly on x, where x * 65535 / width lands one short.
void InputDevice::move(ScreenPoint screen) {
  const LONGLONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONGLONG height = GetSystemMetrics(SM_CYSCREEN);
  const LONG x = static_cast<LONG>(((2 * screen.x + 1) * 65536LL) / (2 * width));
  const LONG y = static_cast<LONG>(((2 * screen.y + 1) * 65536LL) / (2 * height));
  sendOne(mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y));
}

void InputDevice::button(InputDriver::Button button, bool down) { sendOne(buttonInput(button, down)); }

void InputDevice::pressAndRelease(InputDriver::Button button) {
  INPUT both[2] = {buttonInput(button, true), buttonInput(button, false)};
  SendInput(2, both, sizeof(INPUT));
}

void InputDevice::wheel(int notches) {
  sendOne(mouseInput(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA)));
}

void InputDevice::key(KeyName key, bool down) { sendOne(keyInput(key, !down)); }

ScreenPoint InputDevice::cursor() {
  POINT position{0, 0};
  GetCursorPos(&position);
  return position;
}

bool InputDevice::keyOf(char c, KeyName& key, bool& shifted) {
  const SHORT mapped = VkKeyScanA(c);
  if (mapped == -1) return false;
  key = LOBYTE(mapped);
  shifted = (HIBYTE(mapped) & 1) != 0;
  return true;
}

bool sendXClick(ScreenPoint screen) {
  // Wine starts a Unix program from a Unix path like any other, but hands
  // back no process: the "handles" it fills in are not ours to close (closing
  // them once closed the pipe a running child's output was read from).
  char command[128];
  std::snprintf(command, sizeof(command), "/usr/bin/xdotool mousemove %ld %ld mousedown 1 mouseup 1", screen.x,
                screen.y);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  return CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != FALSE;
}

ClippedCursor::ClippedCursor(void* window) {
  SetForegroundWindow(static_cast<HWND>(window));
  RECT rect{};
  GetWindowRect(static_cast<HWND>(window), &rect);
  area[0] = rect.left;
  area[1] = rect.top;
  area[2] = rect.right;
  area[3] = rect.bottom;
  ClipCursor(&rect);
  VSTGUI::pumpMessages();
}

ClippedCursor::~ClippedCursor() {
  ClipCursor(nullptr);
  VSTGUI::pumpMessages();
}

bool ClippedCursor::holds() const {
  RECT now{};
  return GetClipCursor(&now) && now.left == area[0] && now.top == area[1] && now.right == area[2] &&
         now.bottom == area[3];
}
