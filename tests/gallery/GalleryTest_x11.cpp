// The gallery on Linux as a person uses it: its own set-up (Gallery in a
// GalleryWindow) driven with real input through XTest, one real click or
// drag for each kind of control, and the program's screenshot. The user's
// hands run on a thread of their own (on a connection of their own), while
// this thread idles the gallery as its window's loop does: a control's
// tracking loop then runs here while the pointer moves there.
//
// One gallery window serves every test of the program; the tests leave it
// as they like.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CAutoAnimation.h"
#include "CFrame.h"
#include "CMovieBitmap.h"
#include "COptionMenu.h"
#include "CParamDisplay.h"
#include "CSlider.h"
#include "CSplashScreen.h"
#include "CTextEdit.h"
#include "CVuMeter.h"
#include "ChildProcess.h"
#include "DigitDisplay.h"
#include "Gallery.h"
#include "GalleryWindow_x11.h"
#include "PngFile.h"
#include "X11Host_x11.h"

using namespace VSTGUI;
using Clock = std::chrono::steady_clock;
using Point = GalleryWindow::ScreenPoint;

namespace {

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// On the user's thread: waits until done answers true, five seconds at most.
bool waitFor(const std::function<bool()>& done) {
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (Clock::now() > end) return false;
    pause(2);
  }
  return true;
}

// The user's hands: moves in steps, as a hand does.
void glide(X11Input& input, Point from, int dx, int dy, int steps) {
  for (int i = 1; i <= steps; ++i) {
    input.moveTo(from.x + dx * i / steps, from.y + dy * i / steps);
    pause(15);
  }
}

class GalleryX11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    printed = std::tmpfile();
    gallery = new Gallery(printed);
    window = new GalleryWindow(*gallery);
    opened = window->open(false, 20, 20) && window->waitForPaint();
  }
  static void TearDownTestSuite() {
    delete window;
    delete gallery;
    if (printed) std::fclose(printed);
  }
  void SetUp() override { ASSERT_TRUE(opened); }

  // The screen point at (fx, fy) of a view's rectangle (fractions of its
  // width and height).
  static Point on(const CView* view, float fx, float fy) {
    CRect size;
    view->getViewSize(size);
    return window->screen(size.left + static_cast<int>(fx * size.getWidth()),
                          size.top + static_cast<int>(fy * size.getHeight()));
  }
  static Point on(long tag, float fx, float fy) { return on(gallery->control(tag), fx, fy); }

  // Runs the user's script on a thread of its own while this thread idles
  // the gallery; true when the script went through (it answers whether its
  // own waits were met) and done holds, within ten seconds.
  static bool drive(
      const std::function<bool(X11Input&)>& script, const std::function<bool()>& done = [] { return true; }) {
    std::atomic<bool> finished{false}, ok{false};
    std::thread user([&] {
      X11Input input;
      ok = input.ok() && script(input);
      finished = true;
    });
    const auto end = Clock::now() + std::chrono::seconds(10);
    // done is asked at every turn: it may watch the gallery for the script.
    for (;;) {
      const bool isDone = done();
      if ((finished && isDone) || Clock::now() > end) break;
      window->idle();
      pause(2);
    }
    // The script's waits end by themselves; the gallery keeps idling for it.
    while (!finished) {
      done();
      window->idle();
      pause(2);
    }
    user.join();
    window->idle();
    return ok && done();
  }
  // Idle steps until done answers true, for about five seconds at most.
  static bool idleUntil(const std::function<bool()>& done) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < end) {
      window->idle();
      pause(5);
    }
    return done();
  }
  // Everything the gallery printed so far.
  static std::string printedText() {
    std::fflush(printed);
    std::rewind(printed);
    std::string text;
    for (int c; (c = std::fgetc(printed)) != EOF;) text += static_cast<char>(c);
    std::fseek(printed, 0, SEEK_END);
    return text;
  }

  static std::FILE* printed;
  static Gallery* gallery;
  static GalleryWindow* window;
  static bool opened;
};

std::FILE* GalleryX11Test::printed = nullptr;
Gallery* GalleryX11Test::gallery = nullptr;
GalleryWindow* GalleryX11Test::window = nullptr;
bool GalleryX11Test::opened = false;

// The buttons and switches, each clicked (press and release back to back)
// or pressed, held until the gallery heard the press, and released.
TEST_F(GalleryX11Test, ClicksReachEverySwitchAndButton) {
  struct Case {
    const char* name;
    long tag;
    float fx, fy;
    bool held;      // pressed until heard, then released
    int heard;      // changes the gallery hears at least
    float settles;  // the value it hears last
  };
  const Case cases[] = {
      {"on/off button", Gallery::kTagOnOffButton, 0.5f, 0.5f, false, 1, 1.0f},
      {"vertical switch, lowest position", Gallery::kTagVerticalSwitch, 0.5f, 0.9f, false, 1, 1.0f},
      {"horizontal switch, middle position", Gallery::kTagHorizontalSwitch, 0.5f, 0.5f, false, 1, 0.5f},
      {"rocker switch, right half", Gallery::kTagRockerSwitch, 0.75f, 0.5f, true, 2, 0.0f},
      {"kick button", Gallery::kTagKickButton, 0.5f, 0.5f, true, 2, 0.0f},
      {"movie button", Gallery::kTagMovieButton, 0.5f, 0.5f, false, 1, 1.0f},
      {"Tarvel's path switch (starts on)", Gallery::kTagTarvelEnable, 0.5f, 0.5f, false, 1, 0.0f},
      {"Tarvel's mode button", Gallery::kTagTarvelMode, 0.5f, 0.5f, false, 1, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = gallery->changes(c.tag);
    const Point at = on(c.tag, c.fx, c.fy);
    ASSERT_TRUE(drive([&](X11Input& input) {
      input.moveTo(at.x, at.y);
      if (!c.held) {
        input.click();
      } else {
        // The momentary controls report the press while it lasts.
        input.button(1, true);
        if (!waitFor([&] { return gallery->changes(c.tag) > before && gallery->lastValue(c.tag) == 1.0f; }))
          return false;
        input.button(1, false);
      }
      return waitFor([&] { return gallery->changes(c.tag) >= before + c.heard; });
    }));
    EXPECT_EQ(gallery->lastValue(c.tag), c.settles);
    EXPECT_EQ(gallery->control(c.tag)->getValue(), c.settles);
  }
  // Tarvel's mode picture follows its mode button; the printed lines name
  // tag, class and value.
  EXPECT_EQ(gallery->tarvelModePicture->getValue(), 1.0f);
  const std::string text = printedText();
  EXPECT_NE(text.find("tag 4 COnOffButton: 1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("tag 11 CHorizontalSwitch: 0.5\n"), std::string::npos) << text;
}

// Knobs and sliders dragged through the window; the displays that follow
// them show the new values.
TEST_F(GalleryX11Test, DragsTurnKnobsAndMoveSliders) {
  CSlider* vertical = static_cast<CSlider*>(gallery->control(Gallery::kTagVerticalSlider));
  CSlider* horizontal = static_cast<CSlider*>(gallery->control(Gallery::kTagHorizontalSlider));
  auto handle = [](CSlider* slider) {
    CRect size, knob = slider->handleRect();
    slider->getViewSize(size);
    return window->screen(size.left + (knob.left + knob.right) / 2, size.top + (knob.top + knob.bottom) / 2);
  };
  struct Case {
    const char* name;
    long tag;
    Point from;
    int dx, dy;
    std::function<bool(float)> reached;
  };
  // A circular knob turns to the pointer's angle: from its top (the middle
  // of the sweep) to its right, the value rises to about 0.83.
  auto rightOfMiddle = [](float value) { return value > 0.7f && value < 0.95f; };
  const Case cases[] = {
      {"knob with a line handle", Gallery::kTagLineKnob, on(Gallery::kTagLineKnob, 0.5f, 0.1f), 26, 24, rightOfMiddle},
      {"knob with a bitmap handle", Gallery::kTagBitmapKnob, on(Gallery::kTagBitmapKnob, 0.5f, 0.1f), 26, 24,
       rightOfMiddle},
      {"animated knob", Gallery::kTagAnimKnob, on(Gallery::kTagAnimKnob, 0.5f, 0.1f), 30, 28, rightOfMiddle},
      {"Tarvel's gain knob", Gallery::kTagTarvelKnob, on(Gallery::kTagTarvelKnob, 0.5f, 0.1f), 33, 32, rightOfMiddle},
      {"vertical slider to the top", Gallery::kTagVerticalSlider, handle(vertical), 0, -100,
       [](float value) { return value == 1.0f; }},
      {"horizontal slider to the left", Gallery::kTagHorizontalSlider, handle(horizontal), -200, 0,
       [](float value) { return value == 0.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = gallery->changes(c.tag);
    ASSERT_TRUE(drive([&](X11Input& input) {
      input.moveTo(c.from.x, c.from.y).button(1, true);
      glide(input, c.from, c.dx / 2, c.dy / 2, 2);
      if (!waitFor([&] { return gallery->changes(c.tag) > before; })) return false;
      glide(input, c.from, c.dx, c.dy, 4);
      const bool reached = waitFor([&] { return c.reached(gallery->lastValue(c.tag)); });
      input.button(1, false);
      return reached;
    }));
    EXPECT_TRUE(c.reached(gallery->control(c.tag)->getValue())) << gallery->control(c.tag)->getValue();
  }
  const float level = gallery->control(Gallery::kTagLineKnob)->getValue();
  EXPECT_EQ(gallery->paramDisplay->getValue(), level);
  EXPECT_EQ(gallery->digits->getValue(), 999.0f);
  EXPECT_EQ(gallery->movieBitmap->getValue(), 0.0f);
  // The meter takes the knob's level at the idle steps and shows it.
  ASSERT_TRUE(idleUntil([&] { return !gallery->meter->isDirty(); }));
  EXPECT_EQ(gallery->meter->litSegments(), static_cast<int>(level * 14 + 0.5f));
}

// The text edit's field opens on a click and takes the keyboard; typed
// text and Return reach the gallery.
TEST_F(GalleryX11Test, TypingIntoTheTextEdit) {
  CTextEdit* edit = static_cast<CTextEdit*>(gallery->control(Gallery::kTagTextEdit));
  const Point at = on(edit, 0.5f, 0.5f);
  std::atomic<bool> open{false};
  ASSERT_TRUE(drive(
      [&](X11Input& input) {
        input.moveTo(at.x, at.y).click();
        if (!waitFor([&] { return open.load(); })) return false;
        input.type("hello").key(XK_Return, true).key(XK_Return, false);
        return waitFor([&] { return gallery->changes(Gallery::kTagTextEdit) == 1; });
      },
      [&] {
        // The field is the control's, read on the gallery's thread.
        if (edit->getEditWindow()) open = true;
        return gallery->changes(Gallery::kTagTextEdit) == 1;
      }));
  char text[kTextBufferSize];
  edit->getText(text);
  EXPECT_TRUE(open.load());
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(edit->getEditWindow(), nullptr);
  EXPECT_NE(printedText().find("tag 5 CTextEdit: \"hello\"\n"), std::string::npos);
}

// The option menu's pop-up opens on a real click and an entry is chosen
// with a second one, which the gallery prints. Entries: title, Sine,
// Square, separator, sub-menu, greyed; the pop-up's rows are 20 pixels
// high (a separator 7) inside a frame of 3, so Square's row is the third.
TEST_F(GalleryX11Test, ChoosingFromTheOptionMenu) {
  COptionMenu* menu = static_cast<COptionMenu*>(gallery->control(Gallery::kTagOptionMenu));
  const int before = gallery->changes(Gallery::kTagOptionMenu);
  const Point at = on(menu, 0.5f, 0.5f);
  ASSERT_TRUE(drive(
      [&](X11Input& input) {
        Display* own = XOpenDisplay(nullptr);
        if (!own) return false;
        // The top-level windows before the click (the gallery's own is one).
        std::vector<Window> before;
        const auto topLevels = [own] {
          std::vector<Window> windows;
          Window root = 0, parent = 0, *children = nullptr;
          unsigned int count = 0;
          if (XQueryTree(own, DefaultRootWindow(own), &root, &parent, &children, &count))
            windows.assign(children, children + count);
          if (children) XFree(children);
          return windows;
        };
        before = topLevels();
        input.moveTo(at.x, at.y).click();
        // The pop-up: a new override-redirect window that holds the pointer
        // (a grab of the user's own fails then).
        XWindowAttributes popup{};
        const bool shown = waitFor([&] {
          bool found = false;
          for (Window each : topLevels()) {
            XWindowAttributes attributes;
            if (std::find(before.begin(), before.end(), each) != before.end()) continue;
            found = XGetWindowAttributes(own, each, &attributes) && attributes.override_redirect &&
                    attributes.map_state == IsViewable;
            if (found) {
              popup = attributes;
              break;
            }
          }
          if (!found) return false;
          const int grab = XGrabPointer(own, DefaultRootWindow(own), False, ButtonPressMask, GrabModeAsync,
                                        GrabModeAsync, None, None, CurrentTime);
          if (grab == GrabSuccess) XUngrabPointer(own, CurrentTime);
          XSync(own, False);
          return grab != GrabSuccess;
        });
        XCloseDisplay(own);
        if (!shown) return false;
        input.moveTo(popup.x + popup.width / 2, popup.y + 3 + 2 * 20 + 10).click();
        return true;
      },
      [&] { return gallery->changes(Gallery::kTagOptionMenu) > before; }));
  EXPECT_EQ(gallery->lastValue(Gallery::kTagOptionMenu), 2.0f);
  char text[kTextBufferSize];
  EXPECT_EQ(menu->getCurrent(text), 2);
  EXPECT_STREQ(text, "Square");
  EXPECT_NE(printedText().find("tag 6 COptionMenu: entry 2 \"Square\"\n"), std::string::npos);
}

// The splash screen: a click shows it as the frame's modal view, a click
// elsewhere does nothing, a click on the panel closes it.
TEST_F(GalleryX11Test, TheSplashScreenShowsUntilItsPanelIsClicked) {
  const long tag = Gallery::kTagSplashScreen;
  const int before = gallery->changes(tag);
  const Point button = on(tag, 0.5f, 0.5f);
  ASSERT_TRUE(drive([&](X11Input& input) {
    input.moveTo(button.x, button.y).click();
    return waitFor([&] { return gallery->changes(tag) == before + 1; });
  }));
  EXPECT_EQ(gallery->lastValue(tag), 1.0f);
  CSplashScreen* splash = static_cast<CSplashScreen*>(gallery->control(tag));
  ASSERT_NE(splash->getSplashView(), nullptr);
  EXPECT_EQ(window->getFrame()->getModalView(), splash->getSplashView());

  const int buttonChanges = gallery->changes(Gallery::kTagOnOffButton);
  const Point elsewhere = on(Gallery::kTagOnOffButton, 0.5f, 0.5f);
  ASSERT_TRUE(drive([&](X11Input& input) {
    input.moveTo(elsewhere.x, elsewhere.y).click();
    pause(100);
    return true;
  }));
  EXPECT_EQ(gallery->changes(Gallery::kTagOnOffButton), buttonChanges);

  const CRect& panel = gallery->splashRect;
  const Point centre = window->screen((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2);
  ASSERT_TRUE(drive([&](X11Input& input) {
    input.moveTo(centre.x, centre.y).click();
    return waitFor([&] { return gallery->changes(tag) == before + 2; });
  }));
  EXPECT_EQ(gallery->lastValue(tag), 0.0f);
  EXPECT_EQ(window->getFrame()->getModalView(), nullptr);
}

// The animation opens on a click, moves on at the idle steps, and closes on
// the next click.
TEST_F(GalleryX11Test, TheAnimationRunsBetweenTwoClicks) {
  CAutoAnimation* animation = static_cast<CAutoAnimation*>(gallery->control(Gallery::kTagAnimation));
  const Point at = on(animation, 0.5f, 0.5f);
  const int before = gallery->changes(Gallery::kTagAnimation);
  ASSERT_TRUE(drive([&](X11Input& input) {
    input.moveTo(at.x, at.y).click();
    return waitFor([&] { return gallery->changes(Gallery::kTagAnimation) == before + 1; });
  }));
  EXPECT_TRUE(animation->isAnimationOpen());
  // Frames are 60 pixels tall: two steps on.
  EXPECT_TRUE(idleUntil([&] { return animation->getValue() >= 120.0f; }));
  ASSERT_TRUE(drive(
      [&](X11Input& input) {
        input.moveTo(at.x, at.y).click();
        return true;
      },
      [&] { return !animation->isAnimationOpen(); }));
  EXPECT_FALSE(animation->isAnimationOpen());
}

// Keys that reach the frame's window go to the frame: Tab gives the first
// control that takes the focus (the line knob) the focus, an arrow steps it.
TEST_F(GalleryX11Test, TabFocusesTheFirstKnobAndAnArrowStepsIt) {
  CControl* knob = gallery->control(Gallery::kTagLineKnob);
  knob->setValue(0.5f);
  window->getFrame()->setFocusView(nullptr);
  // No window manager gives the window the keyboard: the test does, as a
  // person's click on the window would.
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XSetInputFocus(display, static_cast<Window>(reinterpret_cast<uintptr_t>(window->getFrame()->getWindow())),
                 RevertToParent, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);
  const int before = gallery->changes(Gallery::kTagLineKnob);
  ASSERT_TRUE(drive([&](X11Input& input) {
    input.key(XK_Tab, true).key(XK_Tab, false).key(XK_Down, true).key(XK_Down, false);
    return waitFor([&] { return gallery->changes(Gallery::kTagLineKnob) > before; });
  }));
  EXPECT_EQ(window->getFrame()->getFocusView(), knob);
  EXPECT_NEAR(knob->getValue(), 0.4f, 1e-6f);
  EXPECT_EQ(gallery->paramDisplay->getValue(), knob->getValue());
}

// The program writes its screenshot: a PNG of the window's inside, 766 x
// 798, whose title rows (which no control changes) are the test window's.
TEST_F(GalleryX11Test, ShotWritesTheWindowAsAPng) {
  const std::string path = "/tmp/gallery_test_shot_" + std::to_string(::getpid()) + ".png";
  std::remove(path.c_str());
  const ChildOutcome outcome = runChild(TARVEL_GALLERY_PROGRAM, {"--shot", path}, 60);
  EXPECT_EQ(outcome.description, "exit 0") << outcome.output;
  int width = 0, height = 0;
  std::vector<uint32_t> shot;
  std::string error;
  ASSERT_TRUE(readPng(path, width, height, shot, error)) << error;
  std::remove(path.c_str());
  ASSERT_EQ(width, Gallery::kWidth);
  ASSERT_EQ(height, Gallery::kHeight);
  int shownWidth = 0, shownHeight = 0;
  std::vector<uint32_t> shown;
  // The shot's window lay over the test's, which paints again first.
  ASSERT_TRUE(window->waitForPaint());
  ASSERT_TRUE(window->capture(shown, shownWidth, shownHeight));
  ASSERT_EQ(shownWidth, width);
  const size_t titleRows = 30;
  const auto differs = std::mismatch(shot.begin(), shot.begin() + titleRows * width, shown.begin());
  EXPECT_TRUE(differs.first == shot.begin() + titleRows * width)
      << "first difference at pixel " << (differs.first - shot.begin()) << ": " << std::hex << *differs.first
      << " in the shot, " << *differs.second << " in the window";
}

}  // namespace
