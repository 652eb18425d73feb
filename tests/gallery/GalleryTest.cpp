// The gallery as a person uses it: its own set-up (Gallery in a
// GalleryWindow) driven with real mouse and keyboard input through the
// window, one real click or drag for each kind of control, and the program's
// screenshot. The controls' detailed rules are their own tests'; here each
// class shows that it takes real input in a real window, and that the
// gallery hears it and lets its displays follow.
//
// One gallery window serves every test of the program (Wine takes about two
// seconds to let a top-level window go); the tests leave it as they like.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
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
#include "GalleryWindow_win.h"
#include "GuiTestSupport.h"
#include "InputDriver.h"
#include "PngFile.h"
#include "PopupMenus.h"

using namespace VSTGUI;

namespace {

// The program's own folder, with a trailing separator.
std::string programFolder() {
  const std::string self = thisProgramPath();
  return self.substr(0, self.find_last_of("\\/") + 1);
}

// The top pop-up menu's item at position, once the menu shows.
bool popupItem(int position, POINT& at) {
  const HWND window = shownMenuWindow(nullptr);
  return window && menuItemCentre(menuOf(window), position, at);
}

class GalleryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    printed = std::tmpfile();
    gallery = new Gallery(printed);
    window = new GalleryWindow(*gallery);
    opened = window->open(false) && window->waitForPaint();
  }
  static void TearDownTestSuite() {
    delete window;
    delete gallery;
    if (printed) std::fclose(printed);
  }
  void SetUp() override {
    ASSERT_TRUE(opened);
    ASSERT_TRUE(window->hasTarvel()) << "Tarvel.dll beside the test";
  }

  // The screen point at (fx, fy) of a view's rectangle (fractions of its
  // width and height).
  static POINT on(const CView* view, float fx, float fy) {
    CRect size;
    view->getViewSize(size);
    return window->screen(size.left + static_cast<int>(fx * size.getWidth()),
                          size.top + static_cast<int>(fy * size.getHeight()));
  }
  static POINT on(long tag, float fx, float fy) { return on(gallery->control(tag), fx, fy); }
  // Idle steps until done answers true, for about five seconds at most.
  static bool idleUntil(const std::function<bool()>& done) {
    const DWORD start = GetTickCount();
    while (!done() && GetTickCount() - start < 5000) {
      window->idle();
      Sleep(5);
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

std::FILE* GalleryTest::printed = nullptr;
Gallery* GalleryTest::gallery = nullptr;
GalleryWindow* GalleryTest::window = nullptr;
bool GalleryTest::opened = false;

// The buttons and switches, each clicked (or pressed, held until the
// gallery heard the press, and released) through the window.
TEST_F(GalleryTest, ClicksReachEverySwitchAndButton) {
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
    InputDriver script;
    script.moveTo(on(c.tag, c.fx, c.fy)).press();
    if (c.held) {
      // The momentary controls report the press while it lasts.
      script.waitUntil([&] { return gallery->changes(c.tag) > before; });
      script.waitUntil([&] { return gallery->lastValue(c.tag) == 1.0f; });
    }
    script.release().waitUntil([&] { return gallery->changes(c.tag) >= before + c.heard; });
    ASSERT_TRUE(script.run());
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
TEST_F(GalleryTest, DragsTurnKnobsAndMoveSliders) {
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
    POINT from;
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
    ASSERT_TRUE(InputDriver()
                    .moveTo(c.from)
                    .press()
                    .moveBy(c.dx / 2, c.dy / 2, 2)
                    .waitUntil([&] { return gallery->changes(c.tag) > before; })
                    .moveBy(c.dx - c.dx / 2, c.dy - c.dy / 2, 2)
                    .waitUntil([&] { return c.reached(gallery->lastValue(c.tag)); })
                    .release()
                    .run());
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

// The text edit's field opens on a click; typed text and Enter reach the
// gallery.
TEST_F(GalleryTest, TypingIntoTheTextEdit) {
  CTextEdit* edit = static_cast<CTextEdit*>(gallery->control(Gallery::kTagTextEdit));
  ASSERT_TRUE(InputDriver()
                  .moveTo(on(edit, 0.5f, 0.5f))
                  .click()
                  // The field as a window, since the control's own fields
                  // belong to the test's thread.
                  .waitUntil([&] {
                    return FindWindowExA(static_cast<HWND>(window->getFrame()->getWindow()), nullptr, "EDIT",
                                         nullptr) != nullptr;
                  })
                  .type("Hello\n")
                  .waitUntil([&] { return gallery->changes(Gallery::kTagTextEdit) == 1; })
                  .run());
  char text[kTextBufferSize];
  edit->getText(text);
  EXPECT_STREQ(text, "Hello");
  EXPECT_EQ(edit->getEditWindow(), nullptr);
  EXPECT_NE(printedText().find("tag 5 CTextEdit: \"Hello\"\n"), std::string::npos);
}

// The option menu's pop-up opens on a click and an entry is chosen with a
// click while the menu loop runs. Entries: title, Sine, Square, separator,
// sub-menu, greyed.
TEST_F(GalleryTest, ChoosingFromTheOptionMenu) {
  COptionMenu* menu = static_cast<COptionMenu*>(gallery->control(Gallery::kTagOptionMenu));
  const int before = gallery->changes(Gallery::kTagOptionMenu);
  ASSERT_TRUE(InputDriver()
                  .moveTo(on(menu, 0.5f, 0.5f))
                  .click()
                  .moveTo([](POINT& at) { return popupItem(2, at); })
                  .click()
                  .waitUntil([&] { return gallery->changes(Gallery::kTagOptionMenu) > before; })
                  .run());
  EXPECT_EQ(gallery->lastValue(Gallery::kTagOptionMenu), 2.0f);
  char text[kTextBufferSize];
  EXPECT_EQ(menu->getCurrent(text), 2);
  EXPECT_STREQ(text, "Square");
  EXPECT_NE(printedText().find("tag 6 COptionMenu: entry 2 \"Square\"\n"), std::string::npos);
}

// The splash screen: a click shows it as the frame's modal view, a click
// elsewhere does nothing, a click on the panel closes it.
TEST_F(GalleryTest, TheSplashScreenShowsUntilItsPanelIsClicked) {
  const long tag = Gallery::kTagSplashScreen;
  const int before = gallery->changes(tag);
  ASSERT_TRUE(InputDriver()
                  .moveTo(on(tag, 0.5f, 0.5f))
                  .click()
                  .waitUntil([&] { return gallery->changes(tag) == before + 1; })
                  .run());
  EXPECT_EQ(gallery->lastValue(tag), 1.0f);
  CSplashScreen* splash = static_cast<CSplashScreen*>(gallery->control(tag));
  ASSERT_NE(splash->getSplashView(), nullptr);
  EXPECT_EQ(window->getFrame()->getModalView(), splash->getSplashView());

  const int buttonChanges = gallery->changes(Gallery::kTagOnOffButton);
  ASSERT_TRUE(InputDriver().moveTo(on(Gallery::kTagOnOffButton, 0.5f, 0.5f)).click().run());
  EXPECT_EQ(gallery->changes(Gallery::kTagOnOffButton), buttonChanges);

  const CRect& panel = gallery->splashRect;
  ASSERT_TRUE(InputDriver()
                  .moveTo(window->screen((panel.left + panel.right) / 2, (panel.top + panel.bottom) / 2))
                  .click()
                  .waitUntil([&] { return gallery->changes(tag) == before + 2; })
                  .run());
  EXPECT_EQ(gallery->lastValue(tag), 0.0f);
  EXPECT_EQ(window->getFrame()->getModalView(), nullptr);
}

// The animation opens on a click, moves on at the idle steps, and closes on
// the next click.
TEST_F(GalleryTest, TheAnimationRunsBetweenTwoClicks) {
  CAutoAnimation* animation = static_cast<CAutoAnimation*>(gallery->control(Gallery::kTagAnimation));
  ASSERT_TRUE(InputDriver()
                  .moveTo(on(animation, 0.5f, 0.5f))
                  .click()
                  .waitUntil([&] { return gallery->changes(Gallery::kTagAnimation) == 1; })
                  .run());
  EXPECT_TRUE(animation->isAnimationOpen());
  // Frames are 60 pixels tall: two steps on.
  EXPECT_TRUE(idleUntil([&] { return animation->getValue() >= 120.0f; }));
  ASSERT_TRUE(InputDriver().moveTo(on(animation, 0.5f, 0.5f)).click().run());
  EXPECT_FALSE(animation->isAnimationOpen());
}

// Keys that reach the window go to the frame: Tab gives the first control
// that takes the focus (the line knob) the focus, an arrow steps it.
TEST_F(GalleryTest, TabFocusesTheFirstKnobAndAnArrowStepsIt) {
  CControl* knob = gallery->control(Gallery::kTagLineKnob);
  knob->setValue(0.5f);
  window->getFrame()->setFocusView(nullptr);
  SetForegroundWindow(window->handle());
  SetFocus(window->handle());
  const int before = gallery->changes(Gallery::kTagLineKnob);
  ASSERT_TRUE(InputDriver()
                  .key(VK_TAB)
                  .key(VK_DOWN)
                  .waitUntil([&] { return gallery->changes(Gallery::kTagLineKnob) > before; })
                  .run());
  EXPECT_EQ(window->getFrame()->getFocusView(), knob);
  EXPECT_NEAR(knob->getValue(), 0.4f, 1e-6f);
  EXPECT_EQ(gallery->paramDisplay->getValue(), knob->getValue());
}

// The program writes its screenshot: a PNG of the window's client area,
// whose title rows (which no control changes) are the test window's.
TEST_F(GalleryTest, ShotWritesTheWindowAsAPng) {
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string path = std::string(folder) + "gallery_test_shot.png";
  std::remove(path.c_str());
  const ChildOutcome outcome = runChild(programFolder() + "gallery.exe", {"--shot", path}, 60);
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
  ASSERT_TRUE(window->capture(shown, shownWidth, shownHeight));
  ASSERT_EQ(shownWidth, width);
  const size_t titleRows = 30;
  EXPECT_TRUE(std::equal(shot.begin(), shot.begin() + titleRows * width, shown.begin()));
}

}  // namespace
