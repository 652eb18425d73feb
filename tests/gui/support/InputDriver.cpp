#include "InputDriver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "GuiTestSupport.h"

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

// An absolute move aimed at the pixel's centre: ((2x + 1) * 65536) /
// (2 * width) lands exactly on x, where x * 65535 / width lands one short.
INPUT absoluteMove(POINT screen) {
  const LONGLONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONGLONG height = GetSystemMetrics(SM_CYSCREEN);
  const LONG x = static_cast<LONG>(((2 * screen.x + 1) * 65536LL) / (2 * width));
  const LONG y = static_cast<LONG>(((2 * screen.y + 1) * 65536LL) / (2 * height));
  return mouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y);
}

bool sendOne(INPUT input) {
  SendInput(1, &input, sizeof(INPUT));
  Sleep(InputDriver::kStepMs);
  return true;
}

// A button, key or wheel event, after the quiet that lets the receiving
// thread's view of the key state catch up (kSettleMs).
bool sendSettled(INPUT input) {
  Sleep(InputDriver::kSettleMs);
  return sendOne(input);
}

}  // namespace

InputDriver& InputDriver::send(const INPUT& input) {
  steps.push_back([input] { return sendOne(input); });
  return *this;
}

InputDriver& InputDriver::moveTo(POINT screen) {
  positionKnown = true;
  position = screen;
  return send(absoluteMove(screen));
}

InputDriver& InputDriver::moveTo(Locator locate, DWORD timeoutMs) {
  // Later relative moves start from wherever the point turns out to be.
  positionKnown = false;
  steps.push_back([locate, timeoutMs] {
    const DWORD start = GetTickCount();
    POINT screen{0, 0};
    while (!locate(screen)) {
      if (GetTickCount() - start >= timeoutMs) return false;
      Sleep(5);
    }
    return sendOne(absoluteMove(screen));
  });
  return *this;
}

InputDriver& InputDriver::moveBy(int dx, int dy, int count) {
  if (count < 1) count = 1;
  if (!positionKnown) {
    GetCursorPos(&position);
    positionKnown = true;
  }
  const POINT from = position;
  for (int i = 1; i <= count; ++i) send(absoluteMove(POINT{from.x + dx * i / count, from.y + dy * i / count}));
  position = POINT{from.x + dx, from.y + dy};
  return *this;
}

InputDriver& InputDriver::press(Button button) {
  steps.push_back([this, button] {
    const bool left = button == Button::kLeft;
    (left ? leftHeld : rightHeld) = true;
    return sendSettled(mouseInput(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN));
  });
  return *this;
}

InputDriver& InputDriver::release(Button button) {
  steps.push_back([this, button] {
    const bool left = button == Button::kLeft;
    (left ? leftHeld : rightHeld) = false;
    return sendSettled(mouseInput(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP));
  });
  return *this;
}

InputDriver& InputDriver::quickClick(Button button) {
  steps.push_back([this, button] {
    holdWanted = true;
    const DWORD start = GetTickCount();
    while (!holding) {
      if (GetTickCount() - start >= 5000) {
        holdWanted = false;
        return false;
      }
      Sleep(1);
    }
    const bool left = button == Button::kLeft;
    INPUT both[2] = {mouseInput(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN),
                     mouseInput(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP)};
    Sleep(kSettleMs);
    SendInput(2, both, sizeof(INPUT));
    // Both are in the test thread's queue, and the button's state is up,
    // before that thread looks again.
    Sleep(kStepMs);
    holdWanted = false;
    while (holding) Sleep(1);
    Sleep(kStepMs);
    return true;
  });
  return *this;
}

InputDriver& InputDriver::wheel(int notches) {
  const INPUT input = mouseInput(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(notches * WHEEL_DELTA));
  steps.push_back([input] { return sendSettled(input); });
  return *this;
}

InputDriver& InputDriver::keyDown(WORD virtualKey) {
  steps.push_back([this, virtualKey] {
    keysHeld.push_back(virtualKey);
    return sendSettled(keyInput(virtualKey, false));
  });
  return *this;
}

InputDriver& InputDriver::keyUp(WORD virtualKey) {
  steps.push_back([this, virtualKey] {
    auto held = std::find(keysHeld.begin(), keysHeld.end(), virtualKey);
    if (held != keysHeld.end()) keysHeld.erase(held);
    return sendSettled(keyInput(virtualKey, true));
  });
  return *this;
}

InputDriver& InputDriver::type(const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      key(VK_RETURN);
      continue;
    }
    const SHORT mapped = VkKeyScanA(c);
    if (mapped == -1) continue;  // not on this keyboard layout
    const WORD virtualKey = LOBYTE(mapped);
    const bool shifted = (HIBYTE(mapped) & 1) != 0;
    if (shifted) keyDown(VK_SHIFT);
    key(virtualKey);
    if (shifted) keyUp(VK_SHIFT);
  }
  return *this;
}

InputDriver& InputDriver::pause(DWORD milliseconds) {
  steps.push_back([milliseconds] {
    Sleep(milliseconds);
    return true;
  });
  return *this;
}

InputDriver& InputDriver::waitUntil(std::function<bool()> condition, DWORD timeoutMs) {
  steps.push_back([condition, timeoutMs] {
    const DWORD start = GetTickCount();
    while (!condition()) {
      if (GetTickCount() - start >= timeoutMs) return false;
      Sleep(5);
    }
    return true;
  });
  return *this;
}

bool InputDriver::run(DWORD timeoutMs) {
  std::atomic<bool> finished{false};
  bool completed = true;
  std::thread sender([&] {
    for (Step& step : steps) {
      if (!step()) {
        completed = false;
        break;
      }
    }
    // Whatever the script still holds is let go, so that a tracking loop
    // on the test's thread ends.
    if (leftHeld) sendSettled(mouseInput(MOUSEEVENTF_LEFTUP));
    if (rightHeld) sendSettled(mouseInput(MOUSEEVENTF_RIGHTUP));
    for (auto key = keysHeld.rbegin(); key != keysHeld.rend(); ++key) sendSettled(keyInput(*key, true));
    leftHeld = rightHeld = false;
    keysHeld.clear();
    finished = true;
  });
  const DWORD start = GetTickCount();
  while (!finished && GetTickCount() - start < timeoutMs) {
    // Held by quickClick: no message is taken until it lets go.
    holding = holdWanted.load();
    if (holding) {
      Sleep(1);
      continue;
    }
    VSTGUI::pumpMessages();
    Sleep(5);
  }
  holding = false;
  const bool inTime = finished;
  sender.join();
  // The last events may still wait in the queue.
  for (int i = 0; i < 4; ++i) {
    VSTGUI::pumpMessages();
    Sleep(InputDriver::kStepMs);
  }
  steps.clear();
  return completed && inTime;
}

bool sendXClick(POINT screen) {
  // Wine starts a Unix program from a Unix path like any other, but hands
  // back no process: the "handles" it fills in are not ours to close (closing
  // them once closed the pipe a running child's output was read from).
  char command[128];
  std::snprintf(command, sizeof(command), "/usr/bin/xdotool mousemove %ld %ld mousedown 1 mouseup 1",
                static_cast<long>(screen.x), static_cast<long>(screen.y));
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  return CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) != FALSE;
}

ClippedCursor::ClippedCursor(HWND window) {
  SetForegroundWindow(window);
  GetWindowRect(window, &area);
  ClipCursor(&area);
  VSTGUI::pumpMessages();
}

ClippedCursor::~ClippedCursor() {
  ClipCursor(nullptr);
  VSTGUI::pumpMessages();
}

bool ClippedCursor::holds() const {
  RECT now{};
  return GetClipCursor(&now) && EqualRect(&now, &area);
}
