// Tarvel's editor from the built Linux module, as a Linux host shows it:
// effEditOpen with the id of a host window on the host's own connection,
// effEditIdle to let the editor handle its events, and real input from a
// user's devices (XTest on a connection of their own) in Xvfb. The pixels
// are read back from the server; the X-Resource extension counts what the
// editor leaves in the server. TARVEL_EDITOR_PNG and TARVEL_FIELD_PNG, when
// set, name PNG files that get the panel as painted and with a dB field
// open, for a person to look at.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CKnob.h"
#include "DrawTestSupport.h"
#include "PngFile.h"
#include "TestPlugin.h"
#include "X11Host_x11.h"

using namespace VSTGUI;

namespace {

constexpr int kWidth = 752, kHeight = 80;
// Where the host's window lies on the screen.
constexpr int kHostX = 40, kHostY = 30;

// The panel's places.
const CRect kMiddleKnob(64, 0, 144, 80);
const CRect kMiddleText(146, 24, 194, 48);
const CRect kSideText(354, 24, 402, 48);
const CRect kMidEnable(196, 13, 238, 55);
const CRect kSideKnob(272, 0, 352, 80);
const CRect kSideEnable(404, 13, 446, 55);
const CRect kModeButton(483, 13, 525, 55);

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// What the panel shows: the knobs' film-strip frames (0 to 60), the
// switches and the mode. The default setting (both knobs at 0 dB, both
// paths on, the encoder) unless changed.
struct PanelShows {
  int middleFrame = 30, sideFrame = 30;
  bool midOn = true, sideOn = true, decoder = false;
};

// The frame a knob shows for a gain, as the film strip is read.
int knobFrame(float value) { return value <= 0.0f ? 0 : value >= 1.0f ? 60 : static_cast<int>(value * 60.0f); }

// The panel for shows, composed from the program's copies of the module's
// pictures as the editor draws them; the dB fields are left black.
std::unique_ptr<TestSurface> composePanel(const PanelShows& shows) {
  static PluginPictures pictures;
  auto surface = std::make_unique<TestSurface>(kWidth, kHeight);
  CDrawContext context(nullptr, surface->dc(), nullptr);
  CBitmap background(128), knob(129), enable(130), mode(131), picture(132);
  background.draw(&context, CRect(0, 0, kWidth, kHeight));
  knob.drawTransparent(&context, kMiddleKnob, CPoint(0, shows.middleFrame * 80));
  knob.drawTransparent(&context, kSideKnob, CPoint(0, shows.sideFrame * 80));
  enable.drawTransparent(&context, kMidEnable, CPoint(0, shows.midOn ? 42 : 0));
  enable.drawTransparent(&context, kSideEnable, CPoint(0, shows.sideOn ? 42 : 0));
  mode.drawTransparent(&context, kModeButton, CPoint(0, shows.decoder ? 42 : 0));
  picture.drawTransparent(&context, CRect(530, 8, 664, 64), CPoint(0, shows.decoder ? 56 : 0));
  return surface;
}

// The pixels of actual that differ from expected outside the text fields
// (their text is the fonts' business).
int differencesOutsideText(const TestSurface& actual, const TestSurface& expected, std::string& first) {
  int count = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (kMiddleText.pointInside(CPoint(x, y)) || kSideText.pointInside(CPoint(x, y))) continue;
      if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
      if (count++ == 0)
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(actual.pixel(x, y)) +
                " instead of " + std::to_string(expected.pixel(x, y));
    }
  }
  return count;
}

void savePicture(const TestSurface& surface, const char* path) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) pixels.push_back(surface.pixel(x, y));
  std::string error;
  EXPECT_TRUE(writePng(path, surface.width(), surface.height(), pixels, error)) << error;
}

class LinuxEditor : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_TRUE(hostWindow.ok() && input.ok()) << "the tests need an X display (run them under xvfb-run)";
    input.moveTo(0, 0);
  }
  void TearDown() override {
    // The knob mode is the module's, and outlives the effect.
    host.dispatch(effSetEditKnobMode, 0, 0);
    host.dispatch(effEditClose);
    PluginTest::TearDown();
  }

  VstIntPtr open(void* window) { return host.dispatch(effEditOpen, 0, 0, window); }
  VstIntPtr open() { return open(hostWindow.handle()); }
  void idle() { host.dispatch(effEditIdle); }
  // Idles the editor for about the given time.
  void idleFor(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      idle();
      pause(10);
    }
  }
  // The editor's window as the server shows it, once the editor has idled
  // until it matches the default panel or about two seconds went by.
  std::unique_ptr<TestSurface> paintedPanel(int& differences, std::string& first,
                                            const PanelShows& shows = PanelShows()) {
    const std::unique_ptr<TestSurface> expected = composePanel(shows);
    std::unique_ptr<TestSurface> shown;
    for (int tries = 0; tries < 100; ++tries) {
      idle();
      shown = captureWindow(hostWindow.connection(), hostWindow.child());
      if (shown && shown->width() == kWidth && shown->height() == kHeight &&
          (differences = differencesOutsideText(*shown, *expected, first)) == 0)
        break;
      pause(20);
    }
    return shown;
  }
  // A point of the editor on the screen.
  int screenX(int x) const { return kHostX + x; }
  int screenY(int y) const { return kHostY + y; }
  int calls(VstInt32 opcode, VstInt32 index) const {
    int count = 0;
    for (const PluginHost::Call& call : host.calls()) count += call.opcode == opcode && call.index == index;
    return count;
  }
  std::string display(VstInt32 index) { return host.text(effGetParamDisplay, index); }
  // The gestures and automation the host heard, as "b0 a0 e0" (begin,
  // automate, end with the index); a run of automation of one index counts
  // once.
  std::string gestures() const {
    std::string text;
    for (const PluginHost::Call& call : host.calls()) {
      const char* kind = call.opcode == audioMasterBeginEdit  ? "b"
                         : call.opcode == audioMasterAutomate ? "a"
                         : call.opcode == audioMasterEndEdit  ? "e"
                                                              : nullptr;
      if (!kind) continue;
      const std::string one = kind + std::to_string(call.index);
      if (*kind == 'a' && text.size() >= one.size() && text.compare(text.size() - one.size(), one.size(), one) == 0)
        continue;
      text += (text.empty() ? "" : " ") + one;
    }
    return text;
  }
  // The user acts on a thread of their own with a device of their own,
  // while this thread idles the editor as a host's user-interface thread
  // does (and sits in a control's tracking loop while a button is held).
  void whileUserActs(const std::function<void(X11Input&)>& act) {
    std::atomic<bool> done{false};
    std::thread user([&] {
      X11Input hand;
      act(hand);
      done = true;
    });
    while (!done) {
      idle();
      pause(5);
    }
    user.join();
  }

  X11HostWindow hostWindow{kHostX, kHostY, kWidth, kHeight};
  X11Input input;
};

// The editor makes one child window at the corner of the host's, as large
// as the panel, announces XEMBED information (version 0, mapped), and
// paints the panel: every pixel outside the dB fields as the pictures give
// it and as the Windows editor shows it, the fields' green text in them.
TEST_F(LinuxEditor, OpensInTheHostWindowAndPaintsThePanel) {
  ERect* rect = nullptr;
  ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, kWidth);
  EXPECT_EQ(rect->bottom - rect->top, kHeight);
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(hostWindow.children(), 1);
  Display* server = hostWindow.connection();
  const Window editor = hostWindow.child();
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(server, editor, &attributes));
  EXPECT_EQ(attributes.x, 0);
  EXPECT_EQ(attributes.y, 0);
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);

  const Atom xembed = XInternAtom(server, "_XEMBED_INFO", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(server, editor, xembed, 0, 2, False, xembed, &type, &format, &items, &after, &data),
            Success);
  ASSERT_EQ(items, 2u);
  const unsigned long* info = reinterpret_cast<const unsigned long*>(data);
  EXPECT_EQ(info[0], 0u);  // protocol version
  EXPECT_EQ(info[1], 1u);  // XEMBED_MAPPED
  XFree(data);

  int differences = -1;
  std::string first;
  const auto shown = paintedPanel(differences, first);
  ASSERT_TRUE(shown);
  if (const char* path = std::getenv("TARVEL_EDITOR_PNG")) savePicture(*shown, path);
  EXPECT_EQ(differences, 0) << "first at " << first;
  // And as the Windows editor shows it (the README's picture, shot from the
  // Windows module), but for the text, which fonts render differently.
  int width = 0, height = 0;
  std::vector<uint32_t> windows;
  std::string error;
  ASSERT_TRUE(readPng(TARVEL_WINDOWS_EDITOR_PICTURE, width, height, windows, error)) << error;
  ASSERT_EQ(width, kWidth);
  ASSERT_EQ(height, kHeight);
  TestSurface windowsPanel(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) windowsPanel.setPixel(x, y, windows[y * kWidth + x]);
  EXPECT_EQ(differencesOutsideText(*shown, windowsPanel, first), 0) << "first at " << first;
  // The dB fields: their text in green on the dark panel; no pixel there
  // has more red or blue than green.
  for (const CRect& field : {kMiddleText, kSideText}) {
    int green = 0, other = 0;
    for (int y = field.top; y < field.bottom; ++y) {
      for (int x = field.left; x < field.right; ++x) {
        const uint32_t pixel = shown->pixel(x, y);
        const uint32_t red = pixel >> 16, g = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
        if (g > 100 && red < 60 && blue < 60) ++green;
        if (red > g || blue > g) ++other;
      }
    }
    EXPECT_GT(green, 20) << field.left;
    EXPECT_EQ(other, 0) << field.left;
  }
}

// A press and its release that both wait in the queue before the editor's
// idle runs (a quick tap, a busy host) still turn the switch: one gesture,
// one change, as with a slow click.
TEST_F(LinuxEditor, AQuickClickOnASwitchCounts) {
  ASSERT_EQ(open(), 1);
  idleFor(100);
  host.clearCalls();
  input.moveTo(screenX(kMidEnable.left + 20), screenY(kMidEnable.top + 20)).click();
  idleFor(300);
  EXPECT_EQ(host.getParameter(2), 0.0f);
  EXPECT_EQ(calls(audioMasterBeginEdit, 2), 1);
  EXPECT_EQ(calls(audioMasterAutomate, 2), 1);
  EXPECT_EQ(calls(audioMasterEndEdit, 2), 1);
  EXPECT_EQ(display(2), "off");
  // And a second one turns it back.
  input.click();
  idleFor(300);
  EXPECT_EQ(host.getParameter(2), 1.0f);
  EXPECT_EQ(calls(audioMasterEndEdit, 2), 2);
}

// A knob dragged up in linear mode: the user's device moves on while the
// editor's thread sits in the knob's tracking loop, which reads the pointer
// itself; 40 pixels up is a fifth of the range. One gesture around it.
TEST_F(LinuxEditor, AKnobFollowsADrag) {
  ASSERT_EQ(host.dispatch(effSetEditKnobMode, 0, 2), 1);
  ASSERT_EQ(open(), 1);
  idleFor(100);
  host.clearCalls();
  const int x = screenX(kMiddleKnob.left + 40), y = screenY(kMiddleKnob.top + 40);
  std::atomic<bool> done{false};
  std::thread user([&] {
    X11Input hand;
    hand.moveTo(x, y).button(1, true);
    pause(150);
    for (int step = 1; step <= 4; ++step) {
      hand.moveTo(x, y - 10 * step);
      pause(40);
    }
    pause(100);
    hand.button(1, false);
    done = true;
  });
  while (!done) {
    idle();
    pause(5);
  }
  user.join();
  idleFor(200);
  EXPECT_NEAR(host.getParameter(0), 0.7f, 0.011f);
  EXPECT_EQ(calls(audioMasterBeginEdit, 0), 1);
  EXPECT_GE(calls(audioMasterAutomate, 0), 1);
  EXPECT_EQ(calls(audioMasterEndEdit, 0), 1);
  EXPECT_EQ(input.state() & Button1Mask, 0u);
}

// A click on a dB field opens the drawn field with its text selected and
// takes the keyboard focus for the editor's window; typed keys replace the
// text, Return commits: the gain is set in one gesture, and the focus goes
// back to the window that had it.
TEST_F(LinuxEditor, TypingIntoADbFieldWithReturn) {
  ASSERT_EQ(open(), 1);
  idleFor(100);
  Display* server = hostWindow.connection();
  XSetInputFocus(server, hostWindow.id(), RevertToParent, CurrentTime);
  XSync(server, False);
  host.clearCalls();
  input.moveTo(screenX(kMiddleText.left + 20), screenY(kMiddleText.top + 10)).click();
  idleFor(100);
  EXPECT_EQ(focusWindow(server), hostWindow.child());
  EXPECT_EQ(calls(audioMasterBeginEdit, 0), 1);
  input.type("-6");
  idleFor(100);
  if (const char* path = std::getenv("TARVEL_FIELD_PNG")) {
    if (const auto shown = captureWindow(server, hostWindow.child())) savePicture(*shown, path);
  }
  EXPECT_EQ(calls(audioMasterAutomate, 0), 0);  // nothing before Return
  input.key(XK_Return, true).key(XK_Return, false);
  idleFor(200);
  EXPECT_EQ(display(0), "-6.0 dB");
  EXPECT_EQ(calls(audioMasterAutomate, 0), 1);
  EXPECT_EQ(calls(audioMasterEndEdit, 0), 1);
  EXPECT_EQ(focusWindow(server), hostWindow.id());
  // The field is closed: the panel shows the new text, and keys no longer
  // go to it.
  input.type("9");
  idleFor(100);
  EXPECT_EQ(display(0), "-6.0 dB");
}

// The open field also commits when the user clicks elsewhere in the panel
// or the keyboard focus moves to another window (the host's).
TEST_F(LinuxEditor, AClickElsewhereOrTheFocusLeavingCommits) {
  enum class Leaves { kClickElsewhere, kFocusMoves };
  for (Leaves leaves : {Leaves::kClickElsewhere, Leaves::kFocusMoves}) {
    SCOPED_TRACE(leaves == Leaves::kClickElsewhere ? "a click elsewhere" : "the focus moving away");
    host.setParameter(0, 0.5f);
    ASSERT_EQ(open(), 1);
    idleFor(100);
    host.clearCalls();
    input.moveTo(screenX(kMiddleText.left + 20), screenY(kMiddleText.top + 10)).click();
    idleFor(100);
    input.type("-3");
    idleFor(50);
    if (leaves == Leaves::kClickElsewhere) {
      input.moveTo(screenX(700), screenY(70)).click();
    } else {
      Display* server = hostWindow.connection();
      XSetInputFocus(server, hostWindow.id(), RevertToParent, CurrentTime);
      XSync(server, False);
    }
    idleFor(200);
    EXPECT_EQ(display(0), "-3.0 dB");
    EXPECT_EQ(calls(audioMasterBeginEdit, 0), 1);
    EXPECT_EQ(calls(audioMasterAutomate, 0), 1);
    EXPECT_EQ(calls(audioMasterEndEdit, 0), 1);
    host.dispatch(effEditClose);
  }
}

// The wheel over a knob (buttons 4 and 5) steps its value, up and down.
TEST_F(LinuxEditor, TheWheelTurnsAKnob) {
  ASSERT_EQ(open(), 1);
  idleFor(100);
  input.moveTo(screenX(kMiddleKnob.left + 40), screenY(kMiddleKnob.top + 40)).click(4);
  idleFor(200);
  const float up = host.getParameter(0);
  EXPECT_GT(up, 0.5f);
  input.click(5).click(5);
  idleFor(200);
  EXPECT_NEAR(host.getParameter(0), 0.5f - (up - 0.5f), 0.001f);
}

// The drawn field keeps the native field's guarantees: closed under it
// (the editor, the effect), it ends its gesture once and commits nothing;
// a host that closes the editor or the effect from the commit's own calls
// gets the change and the gesture's end once, and nothing of the editor is
// touched afterwards (the sanitizer tree would catch it).
TEST_F(LinuxEditor, TheOpenFieldClosedUnderIt) {
  enum class Closes { kEditor, kEffect, kEditorFromAutomation, kEditorFromEndEdit, kEffectFromAutomation };
  struct {
    const char* what;
    Closes closes;
    int automations;
  } cases[] = {
      {"the editor closed", Closes::kEditor, 0},
      {"the effect closed", Closes::kEffect, 0},
      {"the editor closed from the commit's automation", Closes::kEditorFromAutomation, 1},
      {"the editor closed from the end of the gesture", Closes::kEditorFromEndEdit, 1},
      {"the effect closed from the commit's automation", Closes::kEffectFromAutomation, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!host.effect()) PluginTest::SetUp();
    ASSERT_EQ(open(), 1);
    idleFor(100);
    host.clearCalls();
    input.moveTo(screenX(kMiddleText.left + 20), screenY(kMiddleText.top + 10)).click();
    idleFor(100);
    ASSERT_EQ(calls(audioMasterBeginEdit, 0), 1);
    input.type("3");
    idleFor(50);
    const VstInt32 closeOn =
        c.closes == Closes::kEditorFromEndEdit ? VstInt32(audioMasterEndEdit) : VstInt32(audioMasterAutomate);
    const bool closesEffect = c.closes == Closes::kEffect || c.closes == Closes::kEffectFromAutomation;
    bool closed = false;
    if (c.closes == Closes::kEditor || c.closes == Closes::kEffect) {
      if (closesEffect)
        host.close();
      else
        host.dispatch(effEditClose);
      closed = true;
    } else {
      host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
        if (closed || call.opcode != closeOn || call.index != 0) return 0;
        closed = true;
        if (closesEffect)
          host.close();
        else
          host.dispatch(effEditClose);
        return 0;
      };
      input.key(XK_Return, true).key(XK_Return, false);
      idleFor(100);
      host.onCall = nullptr;
    }
    EXPECT_TRUE(closed);
    EXPECT_EQ(hostWindow.children(), 0);
    EXPECT_EQ(calls(audioMasterAutomate, 0), c.automations);
    EXPECT_EQ(calls(audioMasterEndEdit, 0), 1);
    if (host.effect()) {
      EXPECT_EQ(display(0), c.automations ? "3.0 dB" : "0.0 dB");
    }
    // Keys and idles after the close reach nothing.
    input.type("7").key(XK_Return, true).key(XK_Return, false);
    idle();
    host.close();
  }
}

// The host destroys its window, and the editor's with it, before it closes
// the editor: the editor notices at its idle, leaves the dead window alone
// (no X error ends the process), and closes cleanly afterwards, its
// connection gone from the server.
TEST_F(LinuxEditor, TheHostWindowDestroyedBeforeClose) {
  Display* server = hostWindow.connection();
  const int clients = X11Resources::clients(server);
  ASSERT_EQ(open(), 1);
  idleFor(100);
  EXPECT_EQ(X11Resources::clients(server), clients + 1);
  hostWindow.destroy();
  idleFor(50);
  // Changes of the host still reach a frame without a window.
  host.setParameter(0, 0.25f);
  input.moveTo(screenX(100), screenY(40)).click();
  idleFor(100);
  host.dispatch(effEditClose);
  idle();
  EXPECT_EQ(X11Resources::clients(hostWindow.connection()), clients);
  // And the editor opens again in a new window.
  X11HostWindow second(kHostX, kHostY, kWidth, kHeight);
  EXPECT_EQ(open(second.handle()), 1);
  EXPECT_EQ(second.children(), 1);
  host.dispatch(effEditClose);
  EXPECT_EQ(second.children(), 0);
}

// effEditOpen while open: the editor closes first, so one window stays.
// Without a window (null, an id of a window that is gone, a number too
// large to be an id) nothing opens, nothing stays in the server, and idle
// and close do nothing harmful.
TEST_F(LinuxEditor, OpenTwiceAndOpenWithoutAWindow) {
  Display* server = hostWindow.connection();
  const int clients = X11Resources::clients(server);
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(hostWindow.children(), 1);
  EXPECT_EQ(X11Resources::clients(server), clients + 1);
  host.dispatch(effEditClose);
  EXPECT_EQ(hostWindow.children(), 0);
  EXPECT_EQ(X11Resources::clients(server), clients);

  Window gone = 0;
  {
    X11HostWindow dead(0, 0, 10, 10);
    gone = dead.id();
  }
  struct {
    const char* what;
    void* window;
  } cases[] = {
      {"null", nullptr},
      {"a window that is gone", reinterpret_cast<void*>(static_cast<uintptr_t>(gone))},
      {"not an id", reinterpret_cast<void*>(static_cast<uintptr_t>(0x7FFFFFFF))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(open(c.window), 0) << c.what;
    idle();
    host.dispatch(effEditClose);
    EXPECT_EQ(X11Resources::clients(server), clients) << c.what;
  }
  // The editor still opens afterwards.
  EXPECT_EQ(open(), 1);
  EXPECT_EQ(hostWindow.children(), 1);
}

// Open, paint and close, many times: the server's clients and all their
// resources come back to where they started, and an open editor's own
// resources stay the same while it repaints changes.
TEST_F(LinuxEditor, OpenCloseCyclesLeaveNothingInTheServer) {
  Display* server = hostWindow.connection();
  // One cycle first: what the program keeps for good (fontconfig's and the
  // test host's own) is made then.
  ASSERT_EQ(open(), 1);
  idleFor(50);
  host.dispatch(effEditClose);
  XSync(server, False);
  const int clients = X11Resources::clients(server);
  const long resources = X11Resources::all(server);

  constexpr int kCycles = 200;
  long openedWith = -1;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    ASSERT_EQ(open(), 1) << cycle;
    idle();
    if (cycle == 0 || cycle == kCycles - 1) {
      // Repaints of changes from the host.
      for (int change = 0; change <= 10; ++change) {
        host.setParameter(0, change / 10.0f);
        host.setParameter(2, change % 2);
        idleFor(30);
      }
      const long own = X11Resources::ofOwner(server, hostWindow.child());
      if (cycle == 0)
        openedWith = own;
      else
        EXPECT_EQ(own, openedWith) << X11Resources::describeOwner(server, hostWindow.child());
    }
    host.dispatch(effEditClose);
  }
  XSync(server, False);
  EXPECT_EQ(X11Resources::clients(server), clients);
  EXPECT_EQ(X11Resources::all(server), resources);
  EXPECT_EQ(hostWindow.children(), 0);
}

// One stretch of a drag: the pointer moves by (dx, dy), in a few steps as a
// hand moves it.
struct Move {
  int dx, dy;
  bool shift;  // Shift pressed before this stretch, held to the release
};

// Knob drags with real pointer moves, in both knob modes (the host's, set
// with effSetEditKnobMode; Alt at the click picks the other), Shift held
// from the press or pressed midway. Linear: 200 pixels up or right cross
// the range, Shift makes it 1.5 times finer without a jump (pressed midway,
// from the first move after it: that move still counts at the plain step,
// as the Windows editor's knob tests expect). Circular: the value under the
// pointer's angle, which Shift does not change. Each drag is one gesture
// of the knob's parameter.
TEST_F(LinuxEditor, KnobDragsInBothModesWithShiftForFineMoves) {
  constexpr long kLinear = kLinearKnobMode, kCircular = 0;
  // The first and the fourth are the same hand's move without and with
  // Shift.
  const struct {
    const char* what;
    long mode;
    bool alt, shift;     // held from before the press
    int startX, startY;  // in the middle knob
    std::vector<Move> moves;
    float value;
  } cases[] = {
      {"linear, 40 up", kLinear, false, false, 40, 40, {{0, -40, false}}, 0.7f},
      {"linear, 40 right", kLinear, false, false, 40, 40, {{40, 0, false}}, 0.7f},
      {"linear, 60 down", kLinear, false, false, 40, 40, {{0, 60, false}}, 0.2f},
      {"linear, 40 up with Shift", kLinear, false, true, 40, 40, {{0, -40, false}}, 0.5f + 0.2f / 1.5f},
      // Linear: 20 up, Shift, 1 up at the plain step, 30 up at the fine one.
      {"Shift halfway", kLinear, false, false, 40, 40, {{0, -20, false}, {0, -1, true}, {0, -30, false}}, 0.705f},
      {"linear, past the top", kLinear, false, false, 40, 70, {{0, -70, false}, {0, -80, false}}, 1.0f},
      {"circular, top to 3 o'clock", kCircular, false, false, 40, 8, {{36, 32, false}}, 0.8333f},
      {"circular, top to 3 o'clock with Shift", kCircular, false, true, 40, 8, {{36, 32, false}}, 0.8333f},
      {"circular, top to 9 o'clock", kCircular, false, false, 40, 8, {{-36, 32, false}}, 0.1667f},
      {"circular with Alt: linear, 40 up", kCircular, true, false, 40, 40, {{0, -40, false}}, 0.7f},
      {"linear with Alt: circular, top to 3 o'clock", kLinear, true, false, 40, 8, {{36, 32, false}}, 0.8333f},
  };
  ASSERT_EQ(open(), 1);
  idleFor(100);
  std::vector<float> values;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.setParameter(0, 0.5f);
    ASSERT_EQ(host.dispatch(effSetEditKnobMode, 0, c.mode), 1);
    idleFor(50);
    host.clearCalls();
    const int x = screenX(kMiddleKnob.left + c.startX), y = screenY(kMiddleKnob.top + c.startY);
    whileUserActs([&](X11Input& hand) {
      hand.moveTo(x, y);
      if (c.alt) hand.key(XK_Alt_L, true);
      if (c.shift) hand.key(XK_Shift_L, true);
      hand.button(1, true);
      pause(150);
      int atX = x, atY = y;
      bool shift = c.shift;
      for (const Move& move : c.moves) {
        if (move.shift) {
          hand.key(XK_Shift_L, true);
          shift = true;
          pause(50);
        }
        // In steps, as a hand moves.
        for (int step = 1; step <= 4; ++step) {
          hand.moveTo(atX + move.dx * step / 4, atY + move.dy * step / 4);
          pause(30);
        }
        atX += move.dx;
        atY += move.dy;
      }
      pause(100);
      hand.button(1, false);
      if (shift) hand.key(XK_Shift_L, false);
      if (c.alt) hand.key(XK_Alt_L, false);
    });
    idleFor(150);
    const float value = host.getParameter(0);
    EXPECT_NEAR(value, c.value, 0.003f);
    EXPECT_EQ(gestures(), "b0 a0 e0");
    EXPECT_EQ(input.state() & (Button1Mask | ShiftMask | Mod1Mask), 0u);
    values.push_back(value);
    // The knob shows where it went.
    int differences = -1;
    std::string first;
    PanelShows shows;
    shows.middleFrame = knobFrame(value);
    paintedPanel(differences, first, shows);
    EXPECT_EQ(differences, 0) << "first at " << first;
  }
  // The same hand's move, without Shift and with it.
  ASSERT_GE(values.size(), 4u);
  EXPECT_NEAR((values[0] - 0.5f) / (values[3] - 0.5f), 1.5f, 0.03f);
}

// Control+click restores the knob's default (0 dB), in one gesture, from a
// quick tap as from a held click whose pointer then moves; it works in
// either knob mode and on either knob. The other knob stays as it was.
TEST_F(LinuxEditor, ControlClickRestoresTheDefault) {
  const struct {
    const char* what;
    VstInt32 index;
    long mode;
    bool quick;
  } cases[] = {
      {"middle knob, circular, quick", 0, 0, true},
      {"middle knob, circular, held and moved", 0, 0, false},
      {"side knob, linear, quick", 1, kLinearKnobMode, true},
      {"side knob, linear, held and moved", 1, kLinearKnobMode, false},
  };
  ASSERT_EQ(open(), 1);
  idleFor(100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host.setParameter(0, 0.25f);
    host.setParameter(1, 0.875f);
    ASSERT_EQ(host.dispatch(effSetEditKnobMode, 0, c.mode), 1);
    idleFor(50);
    host.clearCalls();
    const CRect& knob = c.index == 0 ? kMiddleKnob : kSideKnob;
    // At 3 o'clock: a plain circular click there would give 0.8333.
    const int x = screenX(knob.left + 76), y = screenY(knob.top + 40);
    if (c.quick) {
      input.moveTo(x, y).key(XK_Control_L, true).click().key(XK_Control_L, false);
    } else {
      whileUserActs([&](X11Input& hand) {
        hand.moveTo(x, y).key(XK_Control_L, true).button(1, true);
        pause(150);
        hand.moveTo(x - 20, y - 30);
        pause(150);
        hand.button(1, false).key(XK_Control_L, false);
      });
    }
    idleFor(200);
    const std::string index = std::to_string(c.index);
    EXPECT_EQ(gestures(), "b" + index + " a" + index + " e" + index);
    EXPECT_EQ(host.getParameter(c.index), 0.5f);
    EXPECT_EQ(host.getParameter(1 - c.index), c.index == 0 ? 0.875f : 0.25f);
    EXPECT_EQ(display(c.index), "0.0 dB");
  }
}

// The arrow keys that reach the editor's window (the host's window has the
// keyboard focus, the pointer is over the editor) step the knob that the
// user last clicked by a tenth of the range, up and right up, down and left
// down, a hundredth with Shift, clamped at the ends: one gesture per key,
// the knob's own key handling, as in the Windows editor once a key reaches
// its frame. Other keys, and arrows when no knob holds the focus (a click
// on the panel's background dropped it), change nothing.
TEST_F(LinuxEditor, ArrowKeysStepTheClickedKnob) {
  const struct {
    const char* what;
    VstInt32 index;  // the knob clicked, -1 for the background
    float from;
    KeySym key;
    bool shift;
    float value;
  } cases[] = {
      {"up", 0, 0.5f, XK_Up, false, 0.6f},
      {"right", 0, 0.5f, XK_Right, false, 0.6f},
      {"down", 0, 0.5f, XK_Down, false, 0.4f},
      {"left", 0, 0.5f, XK_Left, false, 0.4f},
      {"Shift+up", 0, 0.5f, XK_Up, true, 0.51f},
      {"Shift+down", 0, 0.5f, XK_Down, true, 0.49f},
      {"up on the side knob", 1, 0.5f, XK_Up, false, 0.6f},
      {"up at the top, clamped", 0, 0.95f, XK_Up, false, 1.0f},
      {"down at the bottom, clamped", 1, 0.05f, XK_Down, false, 0.0f},
      {"not an arrow", 0, 0.5f, XK_Page_Up, false, 0.5f},
      {"up with no knob focused", -1, 0.5f, XK_Up, false, 0.5f},
  };
  ASSERT_EQ(open(), 1);
  idleFor(100);
  Display* server = hostWindow.connection();
  XSetInputFocus(server, hostWindow.id(), RevertToParent, CurrentTime);
  XSync(server, False);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const VstInt32 stepped = c.index < 0 ? 0 : c.index;
    host.setParameter(0, 0.5f);
    host.setParameter(1, 0.5f);
    host.setParameter(stepped, c.from);
    idleFor(50);
    // A quick click on the knob's centre gives it the focus and moves
    // nothing; one on the background takes the focus from any knob.
    const CRect& knob = c.index == 1 ? kSideKnob : kMiddleKnob;
    if (c.index < 0)
      input.moveTo(screenX(5), screenY(5)).click();
    else
      input.moveTo(screenX(knob.left + 40), screenY(knob.top + 40)).click();
    idleFor(100);
    ASSERT_EQ(host.getParameter(stepped), c.from);
    host.clearCalls();
    if (c.shift) input.key(XK_Shift_L, true);
    input.key(c.key, true).key(c.key, false);
    if (c.shift) input.key(XK_Shift_L, false);
    idleFor(150);
    EXPECT_NEAR(host.getParameter(stepped), c.value, 1e-5f);
    const std::string index = std::to_string(stepped);
    EXPECT_EQ(gestures(), c.value != c.from ? "b" + index + " a" + index + " e" + index : "");
    int differences = -1;
    std::string first;
    PanelShows shows;
    (stepped == 0 ? shows.middleFrame : shows.sideFrame) = knobFrame(host.getParameter(stepped));
    paintedPanel(differences, first, shows);
    EXPECT_EQ(differences, 0) << "first at " << first;
  }
}

// Clicks on the two path switches and the mode button, quick (press and
// release queued together before the editor's idle) and slow (the button
// held over several idles): each toggles its parameter in one gesture, and
// the panel shows the switch, and for the mode the button and the picture
// of the signal flow, as they now are.
TEST_F(LinuxEditor, ClicksOnTheSwitchesAndTheModeButton) {
  const struct {
    const char* what;
    const CRect& place;
    VstInt32 index;
    bool quick;
    float value;
  } clicks[] = {
      {"middle switch, quick", kMidEnable, 2, true, 0.0f},      {"side switch, slow", kSideEnable, 3, false, 0.0f},
      {"mode button, quick", kModeButton, 4, true, 1.0f},       {"mode button, slow", kModeButton, 4, false, 0.0f},
      {"middle switch, slow", kMidEnable, 2, false, 1.0f},      {"side switch, quick", kSideEnable, 3, true, 1.0f},
      {"mode button, slow again", kModeButton, 4, false, 1.0f},
  };
  ASSERT_EQ(open(), 1);
  idleFor(100);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.what);
    host.clearCalls();
    const int x = screenX(c.place.left + 21), y = screenY(c.place.top + 21);
    if (c.quick) {
      input.moveTo(x, y).click();
    } else {
      whileUserActs([&](X11Input& hand) {
        hand.moveTo(x, y).button(1, true);
        pause(300);
        hand.button(1, false);
      });
    }
    idleFor(200);
    const std::string index = std::to_string(c.index);
    EXPECT_EQ(gestures(), "b" + index + " a" + index + " e" + index);
    EXPECT_EQ(host.getParameter(c.index), c.value);
    int differences = -1;
    std::string first;
    PanelShows shows;
    shows.midOn = host.getParameter(2) > 0.5f;
    shows.sideOn = host.getParameter(3) > 0.5f;
    shows.decoder = host.getParameter(4) > 0.5f;
    paintedPanel(differences, first, shows);
    EXPECT_EQ(differences, 0) << "first at " << first;
  }
}

// While the user holds a knob, the editor's thread sits in the knob's
// tracking loop; its idle steps still repaint: the knob shows the value it
// was dragged to before the button is let go, and a part of the panel that
// another window covered and uncovered meanwhile is painted again. Outside
// a loop and without the host's idle, nothing repaints the uncovered part
// (which shows that the loop did).
TEST_F(LinuxEditor, AHeldDragRepaintsAndHandlesExposures) {
  ASSERT_EQ(host.dispatch(effSetEditKnobMode, 0, kLinearKnobMode), 1);
  ASSERT_EQ(open(), 1);
  int differences = -1;
  std::string first;
  ASSERT_TRUE(paintedPanel(differences, first));
  ASSERT_EQ(differences, 0) << "first at " << first;
  const Window editor = hostWindow.child();
  // Over the switches, the side knob and its field; red, which the panel
  // has nowhere.
  const int coverX = screenX(180), coverY = screenY(5), coverWidth = 300, coverHeight = 60;
  const auto coverAndUncover = [&](Display* display) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFF0000;
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), coverX, coverY, coverWidth, coverHeight, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    pause(100);
    XUnmapWindow(display, cover);
    XDestroyWindow(display, cover);
    XSync(display, False);
  };
  const auto redPixels = [](const TestSurface& shown) {
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) red += shown.pixel(x, y) == 0xFF0000;
    return red;
  };
  const int x = screenX(kMiddleKnob.left + 40), y = screenY(kMiddleKnob.top + 40);
  std::unique_ptr<TestSurface> held;
  unsigned heldState = 0;
  whileUserActs([&](X11Input& hand) {
    Display* own = XOpenDisplay(nullptr);
    hand.moveTo(x, y).button(1, true);
    pause(150);
    for (int step = 1; step <= 4; ++step) {
      hand.moveTo(x, y - 11 * step);  // 44 pixels up: 0.72
      pause(30);
    }
    coverAndUncover(own);
    // Three idle steps of the loop.
    pause(350);
    held = captureWindow(own, editor);
    heldState = hand.state();
    XCloseDisplay(own);
    hand.button(1, false);
  });
  EXPECT_NE(heldState & Button1Mask, 0u) << "the button was let go before the picture was taken";
  ASSERT_TRUE(held);
  EXPECT_NEAR(host.getParameter(0), 0.72f, 0.003f);
  PanelShows shows;
  shows.middleFrame = knobFrame(0.72f);
  EXPECT_EQ(differencesOutsideText(*held, *composePanel(shows), first), 0) << "first at " << first;
  EXPECT_EQ(redPixels(*held), 0);

  // No loop, no idle: the uncovered part stays as the cover left it.
  Display* server = hostWindow.connection();
  coverAndUncover(server);
  const auto idleless = captureWindow(server, editor);
  ASSERT_TRUE(idleless);
  EXPECT_GT(redPixels(*idleless), 0);
  // The host's next idle paints it.
  paintedPanel(differences, first, shows);
  EXPECT_EQ(differences, 0) << "first at " << first;
}

// The host closes the editor, or the whole effect, from one of its own
// callbacks while the user drags a knob, holds a switch or commits a dB
// field: from its idle (which the knob's tracking loop, the switch's
// repaint and the field's commit call), from the gesture's begin or end,
// or from the automation. Nothing crashes and nothing of the editor is
// touched afterwards (the sanitizer tree would catch it), the host hears
// the gesture end exactly once, the editor's window and connection leave
// the server, and input and idles that follow reach nothing. An effect
// that stays opens its editor again.
TEST_F(LinuxEditor, TheHostClosesFromItsCallbacksMidDragAndMidCommit) {
  enum class Gesture { kDrag, kCommit, kClick };
  const struct {
    const char* what;
    Gesture gesture;
    VstInt32 closeOn;
    bool wholeEffect;
    const char* gestures;  // what the host heard
  } cases[] = {
      {"drag, editor closed from the idle", Gesture::kDrag, audioMasterIdle, false, "b0 a0 e0"},
      {"drag, effect closed from the idle", Gesture::kDrag, audioMasterIdle, true, "b0 a0 e0"},
      {"drag, editor closed from the begin", Gesture::kDrag, audioMasterBeginEdit, false, "b0 e0"},
      {"drag, effect closed from the begin", Gesture::kDrag, audioMasterBeginEdit, true, "b0 e0"},
      {"drag, editor closed from the automation", Gesture::kDrag, audioMasterAutomate, false, "b0 a0 e0"},
      {"drag, effect closed from the automation", Gesture::kDrag, audioMasterAutomate, true, "b0 a0 e0"},
      {"drag, editor closed from the end", Gesture::kDrag, audioMasterEndEdit, false, "b0 a0 e0"},
      {"drag, effect closed from the end", Gesture::kDrag, audioMasterEndEdit, true, "b0 a0 e0"},
      {"commit, editor closed from the idle", Gesture::kCommit, audioMasterIdle, false, "b0 a0 e0"},
      {"commit, effect closed from the idle", Gesture::kCommit, audioMasterIdle, true, "b0 a0 e0"},
      {"field opening, editor closed from the begin", Gesture::kCommit, audioMasterBeginEdit, false, "b0 e0"},
      {"field opening, effect closed from the begin", Gesture::kCommit, audioMasterBeginEdit, true, "b0 e0"},
      {"commit, editor closed from the automation", Gesture::kCommit, audioMasterAutomate, false, "b0 a0 e0"},
      {"commit, effect closed from the automation", Gesture::kCommit, audioMasterAutomate, true, "b0 a0 e0"},
      {"commit, editor closed from the end", Gesture::kCommit, audioMasterEndEdit, false, "b0 a0 e0"},
      {"commit, effect closed from the end", Gesture::kCommit, audioMasterEndEdit, true, "b0 a0 e0"},
      // A held click on the middle switch, which repaints through an idle
      // step before it tells of its change.
      {"switch click, editor closed from the idle", Gesture::kClick, audioMasterIdle, false, "b2 e2"},
      {"switch click, effect closed from the idle", Gesture::kClick, audioMasterIdle, true, "b2 e2"},
      {"switch click, editor closed from the automation", Gesture::kClick, audioMasterAutomate, false, "b2 a2 e2"},
  };
  Display* server = hostWindow.connection();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!host.effect()) PluginTest::SetUp();
    ASSERT_EQ(host.dispatch(effSetEditKnobMode, 0, kLinearKnobMode), 1);
    const int clients = X11Resources::clients(server);
    ASSERT_EQ(open(), 1);
    idleFor(100);
    host.clearCalls();
    const VstInt32 index = c.gesture == Gesture::kClick ? 2 : 0;
    std::atomic<bool> armed{true}, closed{false}, heldAtClose{false};
    host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
      if (call.opcode == c.closeOn && armed.exchange(false)) {
        heldAtClose = (input.state() & Button1Mask) != 0;
        if (c.wholeEffect)
          host.close();
        else
          host.dispatch(effEditClose);
        closed = true;
      }
      return 0;
    };
    if (c.gesture != Gesture::kCommit) {
      const bool drag = c.gesture == Gesture::kDrag;
      const CRect& place = drag ? kMiddleKnob : kMidEnable;
      const int x = screenX(place.left + 20), y = screenY(place.top + 20);
      whileUserActs([&](X11Input& hand) {
        hand.moveTo(x, y).button(1, true);
        pause(150);
        for (int step = 1; drag && step <= 4; ++step) {
          hand.moveTo(x, y - 10 * step);
          pause(30);
        }
        // Held until the host closed (the end comes with the release).
        for (int waited = 0; !closed && waited < 500; waited += 10) pause(10);
        hand.button(1, false);
      });
    } else {
      input.moveTo(screenX(kMiddleText.left + 20), screenY(kMiddleText.top + 10)).click();
      idleFor(100);
      input.type("6").key(XK_Return, true).key(XK_Return, false);
    }
    idleFor(200);
    host.onCall = nullptr;
    EXPECT_TRUE(closed);
    EXPECT_EQ(calls(audioMasterBeginEdit, index), 1);
    EXPECT_EQ(calls(audioMasterEndEdit, index), 1);
    EXPECT_EQ(gestures(), c.gestures);
    // A drag or click closed from anything but its end was closed under the
    // held button.
    if (c.gesture != Gesture::kCommit) {
      EXPECT_EQ(heldAtClose, c.closeOn != audioMasterEndEdit);
    }
    EXPECT_EQ(hostWindow.children(), 0);
    EXPECT_EQ(X11Resources::clients(server), clients);
    // Input and idles after the close reach nothing.
    input.moveTo(screenX(kMiddleKnob.left + 40), screenY(kMiddleKnob.top + 40)).click().type("7");
    input.key(XK_Return, true).key(XK_Return, false);
    idleFor(50);
    EXPECT_EQ(calls(audioMasterBeginEdit, index), 1);
    EXPECT_EQ(gestures(), c.gestures);
    if (host.effect()) {
      if (c.gesture == Gesture::kCommit) {
        EXPECT_EQ(display(0), c.closeOn == audioMasterBeginEdit ? "0.0 dB" : "6.0 dB");
      }
      EXPECT_EQ(open(), 1);
      EXPECT_EQ(hostWindow.children(), 1);
      host.dispatch(effEditClose);
      host.setParameter(0, 0.5f);
      host.setParameter(2, 1.0f);
    }
  }
}

}  // namespace
