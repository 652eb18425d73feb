// Real mouse and keyboard input for the toolkit's tests, sent with SendInput
// from a second thread while the test's own thread keeps handling its
// messages.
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
//       .keyDown(VK_SHIFT)  // halfway
//       .waitUntil([&] { return listener.sawShift.load(); })
//       .moveBy(0, -50, 3)
//       .waitUntil([&] { return harness.calls(audioMasterAutomate) > n; })
//       .keyUp(VK_SHIFT)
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
// A modifier held through a drag needs the cursor clipped (ClippedCursor
// below) while the script runs.
//
// Screen coordinates are exact: Wine maps an absolute position aimed at a
// pixel's centre onto that very pixel. Without a window manager Wine draws
// captions itself, so use ClientToScreen (EditorHarness::screen) rather
// than window positions.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class InputDriver {
 public:
  // Milliseconds between two events; a tracking loop polls several times in
  // between.
  static constexpr DWORD kStepMs = 25;
  // Milliseconds of quiet before each button, key and wheel event. Wine
  // keeps a thread's GetAsyncKeyState answers for up to 50 ms after the
  // thread last took an input message (a mouse move, say), so a click that
  // follows a move closely would find the button still up in its own
  // handler. After this pause the handler reads the state the event made,
  // as on Windows.
  static constexpr DWORD kSettleMs = 60;

  enum class Button { kLeft, kRight };
  // Finds a point only known while the script runs (an item of a pop-up
  // menu once the menu is up); false while it is not there yet.
  using Locator = std::function<bool(POINT& screen)>;

  InputDriver& moveTo(POINT screen);
  // Waits until locate finds its point, for at most timeoutMs, then moves
  // there; a timeout ends the script.
  InputDriver& moveTo(Locator locate, DWORD timeoutMs = 5000);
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
  // A key by virtual-key code (VK_SHIFT, VK_CONTROL, VK_MENU, VK_RETURN ...).
  InputDriver& keyDown(WORD virtualKey);
  InputDriver& keyUp(WORD virtualKey);
  InputDriver& key(WORD virtualKey) { return keyDown(virtualKey).keyUp(virtualKey); }
  // Types printable characters as the keyboard would (Shift where the
  // layout needs it); '\n' is the Enter key.
  InputDriver& type(const std::string& text);
  InputDriver& pause(DWORD milliseconds);
  // Waits until condition answers true, for at most timeoutMs; a timeout
  // ends the script (see above).
  InputDriver& waitUntil(std::function<bool()> condition, DWORD timeoutMs = 5000);

  // Sends the script from a second thread while this thread handles its
  // messages, until the script has ended and the messages it caused are
  // handled. False when a wait timed out or the script did not end within
  // timeoutMs.
  bool run(DWORD timeoutMs = 20000);

 private:
  // One step, run on the driver's thread; false ends the script.
  using Step = std::function<bool()>;
  InputDriver& send(const INPUT& input);

  std::vector<Step> steps;
  // The script's idea of the cursor, for moveBy: known once a moveTo ran.
  bool positionKnown = false;
  POINT position{0, 0};
  // What the script holds down, to let go of it when it ends early.
  bool leftHeld = false;
  bool rightHeld = false;
  std::vector<WORD> keysHeld;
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
// does not wait for the click to be handled: wait for its effect.
bool sendXClick(POINT screen);

// Keeps the cursor inside a window while a script holds a modifier through a
// drag. Under Wine's X11 driver each move of an unclipped cursor grabs and
// releases the X pointer, after which Wine takes the state of Shift, Control
// and Alt from the X server's keymap, which never saw keys sent with
// SendInput: a held Shift would read as up from the first move on. A
// clipped cursor moves without that grab. Clipping takes the pointer grab
// once, so make the clip before the script's first key.
class ClippedCursor {
 public:
  // Brings window to the foreground and clips the cursor to its rectangle.
  explicit ClippedCursor(HWND window);
  ~ClippedCursor();
  ClippedCursor(const ClippedCursor&) = delete;
  ClippedCursor& operator=(const ClippedCursor&) = delete;

  // Whether the clip took. Wine clips only with XInput2: the 32-bit driver
  // needs the i386 library (libxi6:i386), without which the clip falls back
  // to the whole screen.
  bool holds() const;

 private:
  RECT area{};
};
