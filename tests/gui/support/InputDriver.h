// Real mouse and keyboard input for the toolkit's tests, sent from a second
// thread while the test's own thread keeps handling its messages: with
// SendInput on Windows, through XTest on a connection of the driver's own on
// X11 (InputDriver_win.cpp, InputDriver_x11.cpp).
//
// Why a second thread that keeps sending: a control's tracking loop runs
// inside the window procedure, on the test's thread, and blocks it while it
// polls the button state and the cursor until the button is released. The
// press must therefore be handled (the loop running) before the moves and
// the release are sent, and they must keep arriving while the loop polls.
// The driver sends each step from its thread, waits when told to until the
// control shows a sign (for example the host saw beginEdit), and meanwhile
// the test's thread handles messages in run().
//
// A script is built, then run:
//
//   InputDriver()
//       .moveTo(harness.screen(50, 80))
//       .press()
//       .waitUntil([&] { return harness.calls(audioMasterBeginEdit) > 0; })
//       .moveBy(0, -50, 3)
//       .keyDown(Keys::kShift)  // halfway
//       .waitUntil([&] { return listener.sawShift.load(); })
//       .moveBy(0, -50, 3)
//       .waitUntil([&] { return harness.calls(audioMasterAutomate) > n; })
//       .keyUp(Keys::kShift)
//       .release()
//       .run();
//
// The test's thread may take an event late when the machine is busy, so a
// step that needs an earlier one to have arrived waits for the control's
// sign of it: Shift held halfway, wait until the loop saw Shift; the last
// move of a drag, wait until the host heard the value it gives before the
// release; a Control+click, wait for the gesture before letting Control go.
//
// Every wait is bounded. When a wait times out, the script stops, releases
// the button and every key it still holds (so that no tracking loop waits
// for ever), and run() answers false.
//
// Wait conditions run on the driver's thread: they may read only what is
// safe to read from there (std::atomic counters such as RecordingListener's,
// PluginHost::calls(), which locks).
//
// On Windows a modifier held through a drag needs the cursor clipped
// (ClippedCursor below) while the script runs.
//
// Screen coordinates are exact: Wine maps an absolute position aimed at a
// pixel's centre onto that very pixel, and XTest moves to the pixel. Without
// a window manager Wine draws captions itself, so use the host's client
// area (EditorHarness::screen) rather than window positions.
//
// On X11 the test's thread "handles its messages" by reading the events of
// the frames that PumpedFrame lists (GuiTestSupport.h), as a host's idle
// would; EditorHarness lists its editor's frame.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "GuiTestSupport.h"

class InputDevice;

class InputDriver {
 public:
  // Milliseconds between two events; a tracking loop polls several times in
  // between.
  static constexpr unsigned kStepMs = 25;
  // Milliseconds of quiet before each button, key and wheel event. Wine
  // keeps a thread's GetAsyncKeyState answers for up to 50 ms after the
  // thread last took an input message (a mouse move, say), so a click that
  // follows a move closely would find the button still up in its own
  // handler: there it is 60, after which the handler reads the state the
  // event made, as on Windows. The X server keeps no such memory: 10.
  static const unsigned kSettleMs;

  enum class Button { kLeft, kRight };
  // Finds a point only known while the script runs (an item of a pop-up
  // menu once the menu is up); false while it is not there yet. Made from a
  // function of a ScreenPoint&, or of a platform's own point type (POINT&)
  // for a platform's own tests.
  class Locator {
   public:
    Locator() = default;
    template <typename Locate, typename = decltype(&Locate::operator())>
    Locator(Locate locate) : find(adapt(std::move(locate))) {}
    template <typename Point>
    bool operator()(Point& at) const {
      ScreenPoint found;
      if (!find || !find(found)) return false;
      at = found;
      return true;
    }

   private:
    template <typename Member>
    struct PointOf;
    template <typename Class, typename Point>
    struct PointOf<bool (Class::*)(Point&) const> {
      using type = Point;
    };
    template <typename Class, typename Point>
    struct PointOf<bool (Class::*)(Point&)> {
      using type = Point;
    };
    template <typename Locate>
    static std::function<bool(ScreenPoint&)> adapt(Locate locate) {
      using Point = typename PointOf<decltype(&Locate::operator())>::type;
      return [locate](ScreenPoint& at) mutable {
        Point found{};
        if (!locate(found)) return false;
        at = found;
        return true;
      };
    }

    std::function<bool(ScreenPoint&)> find;
  };

  InputDriver& moveTo(ScreenPoint screen);
  // Waits until locate finds its point, for at most timeoutMs, then moves
  // there; a timeout ends the script.
  InputDriver& moveTo(Locator locate, unsigned timeoutMs = 5000);
  // From the last position of the script (or the cursor's position when
  // the script has none yet) in steps equal parts; the last step lands
  // exactly on the target.
  InputDriver& moveBy(int dx, int dy, int steps = 4);
  InputDriver& press(Button button = Button::kLeft);
  InputDriver& release(Button button = Button::kLeft);
  InputDriver& click(Button button = Button::kLeft) { return press(button).release(button); }
  // A click whose release is already in the queue when the press is
  // handled, as a quick tap, a pen or a host whose thread is busy for a
  // moment gives it: the test's thread stops taking messages, the press and
  // the release are sent back to back, and only then does the test's
  // thread handle them, so that the button reads as up from the press's
  // handler on. The test's thread must be free to stop (no tracking loop
  // running); otherwise the step times out.
  InputDriver& quickClick(Button button = Button::kLeft);
  InputDriver& wheel(int notches);
  // A key by name (Keys::kShift, Keys::kControl, Keys::kAlt, Keys::kReturn
  // ..., a letter or a digit; Windows' own tests may pass VK_ codes).
  InputDriver& keyDown(KeyName key);
  InputDriver& keyUp(KeyName key);
  InputDriver& key(KeyName name) { return keyDown(name).keyUp(name); }
  // Types printable characters as the keyboard would (Shift where the
  // layout needs it); '\n' is the Enter key.
  InputDriver& type(const std::string& text);
  InputDriver& pause(unsigned milliseconds);
  // Waits until condition answers true, for at most timeoutMs; a timeout
  // ends the script (see above).
  InputDriver& waitUntil(std::function<bool()> condition, unsigned timeoutMs = 5000);

  // Sends the script from a second thread while this thread handles its
  // messages, until the script has ended and the messages it caused are
  // handled. False when a wait timed out or the script did not end within
  // timeoutMs.
  bool run(unsigned timeoutMs = 20000);

 private:
  // One step, run on the driver's thread with the platform's device; false
  // ends the script.
  using Step = std::function<bool(InputDevice&)>;

  std::vector<Step> steps;
  // The script's idea of the cursor, for moveBy: known once a moveTo ran.
  bool positionKnown = false;
  ScreenPoint position{0, 0};
  // What the script holds down, to let go of it when it ends early.
  bool leftHeld = false;
  bool rightHeld = false;
  std::vector<KeyName> keysHeld;
  // quickClick's hold on the test's thread: asked for by the driver's
  // thread, granted by run() between two rounds of messages.
  std::atomic<bool> holdWanted{false};
  std::atomic<bool> holding{false};
};

// A left click from outside Wine, as LMMS or a Wine-based bridge passes on a
// user's click: X input (xdotool, through the X server Wine draws on) that
// moves the pointer to screen and presses and releases the button back to
// back. The receiving thread takes both together, so its handler of the
// press finds the button up. False when xdotool could not be started. It
// does not wait for the click to be handled: wait for its effect. On X11,
// the same through XTest.
bool sendXClick(ScreenPoint screen);

// Keeps the cursor inside a window while a script holds a modifier through a
// drag. Under Wine's X11 driver each move of an unclipped cursor grabs and
// releases the X pointer, after which Wine takes the state of Shift, Control
// and Alt from the X server's keymap, which never saw keys sent with
// SendInput: a held Shift would read as up from the first move on. A
// clipped cursor moves without that grab. Clipping takes the pointer grab
// once, so make the clip before the script's first key. On X11, where XTest's
// keys are the server's own, there is nothing to clip and it always holds.
class ClippedCursor {
 public:
  // Brings window to the foreground and clips the cursor to its rectangle.
  explicit ClippedCursor(void* window);
  ~ClippedCursor();
  ClippedCursor(const ClippedCursor&) = delete;
  ClippedCursor& operator=(const ClippedCursor&) = delete;

  // Whether the clip took. Wine clips only with XInput2: the 32-bit driver
  // needs the i386 library (libxi6:i386), without which the clip falls back
  // to the whole screen.
  bool holds() const;

 private:
  // Left, top, right, bottom (Windows: X11 clips nothing).
  [[maybe_unused]] long area[4] = {0, 0, 0, 0};
};

// The platform's half of the driver: the user's devices, used on the
// driver's thread only (X11: XTest on the device's own connection).
class InputDevice {
 public:
  InputDevice();
  ~InputDevice();
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  void move(ScreenPoint screen);
  void button(InputDriver::Button button, bool down);
  // A press and its release in one go, so that both wait together.
  void pressAndRelease(InputDriver::Button button);
  void wheel(int notches);
  void key(KeyName key, bool down);

  // Sets up, on the calling thread, what the platform's libraries would
  // otherwise set up on the device's first use from the driver's thread.
  static void prepare();
  // Where the cursor is now (from any thread).
  static ScreenPoint cursor();
  // The key that types c on the keyboard's layout and whether Shift goes
  // with it; false when the layout has none.
  static bool keyOf(char c, KeyName& key, bool& shifted);

 private:
  void* platform = nullptr;
};
