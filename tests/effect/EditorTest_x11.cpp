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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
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

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The panel for the default setting (both knobs at 0 dB, both paths on,
// the encoder), composed from the program's copies of the module's
// pictures as the editor draws them; the dB fields are left black.
std::unique_ptr<TestSurface> composeDefaultPanel() {
  static PluginPictures pictures;
  auto surface = std::make_unique<TestSurface>(kWidth, kHeight);
  CDrawContext context(nullptr, surface->dc(), nullptr);
  CBitmap background(128), knob(129), enable(130), mode(131), picture(132);
  background.draw(&context, CRect(0, 0, kWidth, kHeight));
  knob.drawTransparent(&context, kMiddleKnob, CPoint(0, 30 * 80));
  knob.drawTransparent(&context, CRect(272, 0, 352, 80), CPoint(0, 30 * 80));
  enable.drawTransparent(&context, kMidEnable, CPoint(0, 42));
  enable.drawTransparent(&context, CRect(404, 13, 446, 55), CPoint(0, 42));
  mode.drawTransparent(&context, CRect(483, 13, 525, 55), CPoint(0, 0));
  picture.drawTransparent(&context, CRect(530, 8, 664, 64), CPoint(0, 0));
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
  std::unique_ptr<TestSurface> paintedPanel(int& differences, std::string& first) {
    static const std::unique_ptr<TestSurface> expected = composeDefaultPanel();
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

}  // namespace
