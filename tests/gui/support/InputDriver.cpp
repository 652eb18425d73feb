/*
 * Each call appends a step, a lambda that run() later executes on a sender thread against one
 * InputDevice, while run() keeps pumping the frames' messages on the calling thread. Cursor
 * tracking for moveBy happens while the script is built, whereas what is held down (leftHeld,
 * rightHeld, keysHeld) is recorded as the steps execute, so that run() can let go of it after a
 * timeout. quickClick and run() share the holdWanted and holding atomics to pause message pumping.
 * run() clears the steps at the end, so a driver can be filled and run again.
 */
#include "InputDriver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "GuiTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

void sleepFor(unsigned milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Measured on the steady clock, so wall-clock changes cannot end or stretch a wait.
bool timedOut(Clock::time_point start, unsigned milliseconds) {
  return Clock::now() - start >= std::chrono::milliseconds(milliseconds);
}

// An event, then the gap before the next one.
bool stepDone() {
  // Every input step ends here and always reports success; only the waiting steps can fail.
  sleepFor(InputDriver::kStepMs);
  return true;
}

}  // namespace

InputDriver& InputDriver::moveTo(ScreenPoint screen) {
  // Fixed at build time, so a following moveBy starts from this point, not from wherever the
  // cursor is.
  positionKnown = true;
  position = screen;
  steps.push_back([screen](InputDevice& device) {
    device.move(screen);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::moveTo(Locator locate, unsigned timeoutMs) {
  // Later relative moves start from wherever the point turns out to be.
  positionKnown = false;
  // locate is polled every 5 ms on the driver's thread until it finds its point or timeoutMs
  // passes.
  steps.push_back([locate, timeoutMs](InputDevice& device) {
    const Clock::time_point start = Clock::now();
    ScreenPoint screen;
    while (!locate(screen)) {
      if (timedOut(start, timeoutMs)) return false;
      sleepFor(5);
    }
    device.move(screen);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::moveBy(int dx, int dy, int count) {
  // A count below 1 is treated as a single step.
  if (count < 1) count = 1;
  if (!positionKnown) {
    // Read while the script is built, not when it runs.
    position = InputDevice::cursor();
    positionKnown = true;
  }
  const ScreenPoint from = position;
  for (int i = 1; i <= count; ++i) {
    // Integer division truncates toward zero: from x 100 with dx -50 and count 3, the steps go to
    // 84, 67 and 50, and the last always lands on from.x + dx.
    const ScreenPoint to(from.x + dx * i / count, from.y + dy * i / count);
    steps.push_back([to](InputDevice& device) {
      device.move(to);
      return stepDone();
    });
  }
  // Chained moveBy calls continue from this target.
  position = ScreenPoint(from.x + dx, from.y + dy);
  return *this;
}

InputDriver& InputDriver::press(Button button) {
  steps.push_back([this, button](InputDevice& device) {
    (button == Button::kLeft ? leftHeld : rightHeld) = true;
    // Quiet before the event, so that the thread handling it reads the button state the event made
    // (see kSettleMs).
    sleepFor(kSettleMs);
    device.button(button, true);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::release(Button button) {
  steps.push_back([this, button](InputDevice& device) {
    (button == Button::kLeft ? leftHeld : rightHeld) = false;
    sleepFor(kSettleMs);
    device.button(button, false);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::quickClick(Button button) {
  steps.push_back([this, button](InputDevice& device) {
    // Asks run() to stop pumping; the press and release are sent only once run() confirms by
    // setting holding.
    holdWanted = true;
    const Clock::time_point start = Clock::now();
    while (!holding) {
      if (timedOut(start, 5000)) {
        holdWanted = false;
        return false;
      }
      sleepFor(1);
    }
    sleepFor(kSettleMs);
    device.pressAndRelease(button);
    // Both are in the test thread's queue, and the button's state is up,
    // before that thread looks again.
    sleepFor(kStepMs);
    // Lifts the request and waits until run() is pumping again, so the queued press and release
    // are handled before the next step.
    holdWanted = false;
    while (holding) sleepFor(1);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::wheel(int notches) {
  steps.push_back([notches](InputDevice& device) {
    sleepFor(kSettleMs);
    device.wheel(notches);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::keyDown(KeyName key) {
  steps.push_back([this, key](InputDevice& device) {
    keysHeld.push_back(key);
    sleepFor(kSettleMs);
    device.key(key, true);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::keyUp(KeyName key) {
  steps.push_back([this, key](InputDevice& device) {
    // Only one entry is removed, matching one keyDown.
    auto held = std::find(keysHeld.begin(), keysHeld.end(), key);
    if (held != keysHeld.end()) keysHeld.erase(held);
    sleepFor(kSettleMs);
    device.key(key, false);
    return stepDone();
  });
  return *this;
}

InputDriver& InputDriver::type(const std::string& text) {
  for (char c : text) {
    if (c == '\n') {
      key(Keys::kReturn);
      continue;
    }
    KeyName name = 0;
    bool shifted = false;
    // Characters the layout cannot type are silently dropped.
    if (!InputDevice::keyOf(c, name, shifted)) continue;  // not on this keyboard layout
    if (shifted) keyDown(Keys::kShift);
    key(name);
    if (shifted) keyUp(Keys::kShift);
  }
  return *this;
}

InputDriver& InputDriver::pause(unsigned milliseconds) {
  steps.push_back([milliseconds](InputDevice&) {
    sleepFor(milliseconds);
    return true;
  });
  return *this;
}

InputDriver& InputDriver::waitUntil(std::function<bool()> condition, unsigned timeoutMs) {
  steps.push_back([condition, timeoutMs](InputDevice&) {
    const Clock::time_point start = Clock::now();
    while (!condition()) {
      if (timedOut(start, timeoutMs)) return false;
      sleepFor(5);
    }
    return true;
  });
  return *this;
}

bool InputDriver::run(unsigned timeoutMs) {
  std::atomic<bool> finished{false};
  bool completed = true;
  InputDevice::prepare();
  // completed is written here and read only after join.
  std::thread sender([&] {
    InputDevice device;
    for (Step& step : steps) {
      if (!step(device)) {
        completed = false;
        break;
      }
    }
    // Whatever the script still holds is let go, so that a tracking loop
    // on the test's thread ends.
    if (leftHeld) {
      sleepFor(kSettleMs);
      device.button(Button::kLeft, false);
    }
    if (rightHeld) {
      sleepFor(kSettleMs);
      device.button(Button::kRight, false);
    }
    // Keys are released in the reverse order of their presses.
    for (auto key = keysHeld.rbegin(); key != keysHeld.rend(); ++key) {
      sleepFor(kSettleMs);
      device.key(*key, false);
    }
    leftHeld = rightHeld = false;
    keysHeld.clear();
    finished = true;
  });
  const Clock::time_point start = Clock::now();
  // On timeout the loop stops pumping, but the sender keeps going; join below waits for it to
  // finish its steps and releases.
  while (!finished && !timedOut(start, timeoutMs)) {
    // Held by quickClick: no message is taken until it lets go.
    holding = holdWanted.load();
    if (holding) {
      sleepFor(1);
      continue;
    }
    VSTGUI::pumpMessages();
    sleepFor(5);
  }
  // Lets a quickClick step still waiting for the hold to end leave its loop.
  holding = false;
  const bool inTime = finished;
  sender.join();
  // The last events may still wait in the queue.
  for (int i = 0; i < 4; ++i) {
    VSTGUI::pumpMessages();
    sleepFor(kStepMs);
  }
  steps.clear();
  return completed && inTime;
}
