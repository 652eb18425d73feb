// The option menu in a real editor behind a recording host: the platform's
// pop-up opened with a real click (left or right button) and its items
// chosen with real clicks while the menu loop runs, in the top menu and in
// a sub-menu; items that cannot be chosen, a click outside, empty menus; the
// pressed look, the owner-drawn items in the scheme's colours read from the
// open menu's window; a command meant for another window left alone; and a
// host that closes the editor when it hears the choice.
//
// Under Xvfb the menu loop takes mouse input but not keys: every script
// waits until the menu's window ("#32768") shows, then clicks at the centre
// of GetMenuItemRect.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "COptionMenu.h"
#include "COptionMenuScheme.h"
#include "ControlPictures.h"
#include "DrawTestSupport.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "PopupMenus.h"
#include "RecordingListener.h"

using namespace VSTGUI;

namespace {

constexpr long kMenuTag = 3;
constexpr long kSubMenuTag = 5;
const CRect kMenuBox(20, 20, 120, 40);

// Entries of the menu. "-MGone" has no sub-menu left, so the pop-up leaves
// it out: Gamma is the pop-up's item 6 but the menu's entry 7.
enum Entry { kAlpha, kSeparator, kGrey, kTitle, kBeta, kSub, kGone, kGamma };
constexpr int kGammaItem = 6;

// The pop-ups of one opening, as the input driver's thread finds them:
// locators for their items, and the platform menus seen (top and
// sub-menu), to check afterwards that they are gone.
class Popup {
 public:
  // The top pop-up shows. The first pop-up seen is the top one.
  bool shown() {
    HMENU menu = top.load();
    if (!menu) {
      HWND window = shownMenuWindow(nullptr);
      if (!window || !(menu = menuOf(window))) return false;
      top = menu;
    }
    return shownMenuWindow(menu) != nullptr;
  }
  bool closed() const { return !shownMenuWindow(nullptr); }
  // Item position of the top pop-up, once it shows.
  InputDriver::Locator item(int position) {
    return [this, position](POINT& at) { return shown() && menuItemCentre(top.load(), position, at); };
  }
  // Item position of the sub-menu of the top pop-up's item parent, once it
  // shows.
  InputDriver::Locator subItem(int parent, int position) {
    return [this, parent, position](POINT& at) {
      HMENU menu = top.load() ? GetSubMenu(top.load(), parent) : nullptr;
      if (!menu || !shownMenuWindow(menu)) return false;
      sub = menu;
      return menuItemCentre(menu, position, at);
    };
  }
  std::atomic<HMENU> top{nullptr};
  std::atomic<HMENU> sub{nullptr};
};

// A menu that tells when it is destroyed.
class TrackedMenu : public COptionMenu {
 public:
  TrackedMenu(CControlListener* listener, CBitmap* pressed, bool& destroyed)
      : COptionMenu(kMenuBox, listener, kMenuTag, nullptr, pressed, kStyleCheckCurrent), destroyed(destroyed) {}
  ~TrackedMenu() override { destroyed = true; }

 private:
  bool& destroyed;
};

// An editor of 200 x 120: the menu at kMenuBox (blue box, its pressed look
// green), a sub-menu of two entries, and a neighbour at the right that
// takes the clicks meant to miss the pop-up.
class OptionMenuInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.open([this](CFrame* frame) {
      pressed = makeSolid(*frame, kMenuBox.getWidth(), kMenuBox.getHeight(), 0x00C000);
      menu = new TrackedMenu(&listener, pressed, menuDestroyed);
      menu->setBackColor(kBlueCColor);
      sub = new COptionMenu(CRect(0, 0, 10, 10), &listener, kSubMenuTag);
      sub->addEntry("One");
      sub->addEntry("Two");
      for (const char* text : {"Alpha", "-", "-GGrey", "-TTitle", "Beta"}) menu->addEntry(text);
      menu->addSubMenu(sub, "Sub");
      menu->addEntry("-MGone");
      menu->addEntry("Gamma");
      frame->addView(menu);
      frame->addView(new ProbeView(CRect(150, 60, 200, 120), kWhiteCColor));
    }));
    listener.onChange = [this](CControl* control) { reported.push_back(control); };
    harness.host.clearCalls();
    harness.idle();
  }
  void TearDown() override {
    harness.closeEditor();
    if (sub) sub->forget();
    if (pressed) pressed->forget();
  }

  int begins() const { return harness.calls(audioMasterBeginEdit, kMenuTag); }
  int ends() const { return harness.calls(audioMasterEndEdit, kMenuTag); }
  POINT control() const { return harness.screen(60, 30); }
  POINT outside() const { return harness.screen(180, 100); }
  // The script's last step: the gesture has ended.
  std::function<bool()> ended() {
    return [this] { return ends() > 0; };
  }
  CColor pixel(int x, int y) const { return windowPixel(harness.frameWindow(), x, y); }

  EditorHarness harness{CRect(0, 0, 200, 120)};
  RecordingListener listener;
  std::vector<CControl*> reported;
  CBitmap* pressed = nullptr;
  bool menuDestroyed = false;
  COptionMenu* menu = nullptr;
  COptionMenu* sub = nullptr;
};

// Left click to open, left click on Gamma, which follows a left-out
// sub-menu entry: the menu reports Gamma's own entry.
TEST_F(OptionMenuInput, AClickChoosesTheEntryUnderIt) {
  Popup popup;
  std::atomic<bool> pressedLook{false};
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .waitUntil([&] { return popup.shown(); })
                  .waitUntil([&] { return pressedLook = pixel(22, 22) == CColor(0, 0xC0, 0, 255); })
                  .moveTo(popup.item(kGammaItem))
                  .click()
                  .waitUntil(ended())
                  .run());
  EXPECT_TRUE(pressedLook);
  ASSERT_EQ(reported, std::vector<CControl*>{menu});
  EXPECT_EQ(listener.values, std::vector<float>{float(kGamma)});
  EXPECT_EQ(menu->getCurrent(), kGamma);
  EXPECT_EQ(menu->getLastResult(), kGamma);
  int32_t index = -1;
  EXPECT_EQ(menu->getLastItemMenu(index), menu);
  EXPECT_EQ(index, kGamma);
  EXPECT_EQ(begins(), 1);
  EXPECT_EQ(ends(), 1);
  EXPECT_EQ(harness.frame()->getFocusView(), nullptr);
  EXPECT_EQ(menu->getPopupMenu(), nullptr);
  EXPECT_FALSE(IsMenu(popup.top));
  // The normal look comes back with the next idle step.
  harness.idle();
  EXPECT_TRUE(pumpUntil([&] { return pixel(22, 22) == kBlueCColor; })) << describe(pixel(22, 22));
}

TEST_F(OptionMenuInput, AnEntryOfASubMenuIsReportedByTheSubMenu) {
  Popup popup;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .moveTo(popup.item(kSub))
                  .click()
                  .moveTo(popup.subItem(kSub, 1))
                  .click()
                  .waitUntil(ended())
                  .run());
  ASSERT_EQ(reported, std::vector<CControl*>{sub});
  EXPECT_EQ(sub->getValue(), 1.0f);
  EXPECT_EQ(sub->getCurrent(), 1);
  // The top menu keeps its entry and its value.
  EXPECT_EQ(menu->getCurrent(), kAlpha);
  EXPECT_EQ(menu->getValue(), 0.0f);
  // Numbered after the top menu's eight entries.
  EXPECT_EQ(menu->getLastResult(), 8 + 1);
  int32_t index = -1;
  EXPECT_EQ(menu->getLastItemMenu(index), sub);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(ends(), 1);
  ASSERT_NE(popup.sub.load(), nullptr);
  EXPECT_FALSE(IsMenu(popup.sub));
  EXPECT_FALSE(IsMenu(popup.top));
}

// Greyed, title and separator items take no click; a click outside closes
// the pop-up with nothing chosen, and the gesture still ends.
TEST_F(OptionMenuInput, ItemsThatCannotBeChosenAndAClickOutside) {
  Popup popup;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .moveTo(popup.item(kGrey))
                  .click()
                  .moveTo(popup.item(kTitle))
                  .click()
                  .moveTo(popup.item(kSeparator))
                  .click()
                  .pause(200)
                  .waitUntil([&] { return popup.shown(); })
                  .moveTo(outside())
                  .click()
                  .waitUntil(ended())
                  .run());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(menu->getLastResult(), -1);
  int32_t index = 0;
  EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(menu->getCurrent(), kAlpha);
  EXPECT_EQ(begins(), 1);
  EXPECT_EQ(ends(), 1);
  EXPECT_TRUE(pumpUntil([&] { return popup.closed(); }));
  EXPECT_FALSE(IsMenu(popup.top));
}

// The right button opens the pop-up and chooses in it.
TEST_F(OptionMenuInput, TheRightButtonOpensAndChooses) {
  Popup popup;
  using Button = InputDriver::Button;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click(Button::kRight)
                  .moveTo(popup.item(kBeta))
                  .click(Button::kRight)
                  .waitUntil(ended())
                  .run());
  EXPECT_TRUE(menu->getLastButtons() & kButtonRight);
  ASSERT_EQ(reported, std::vector<CControl*>{menu});
  EXPECT_EQ(menu->getCurrent(), kBeta);
  EXPECT_EQ(ends(), 1);
}

// The pop-up's top-left corner lies at the control's bottom-left corner,
// or its top-left one with kStylePopupOverControl, also for a control in a
// container.
TEST(OptionMenuPlacement, ThePopupOpensBelowOrOverTheControl) {
  struct Case {
    const char* name;
    int32_t style;
    CRect container;  // empty: the menu is the frame's child
    POINT corner;     // in the frame
  } cases[] = {
      {"below", 0, CRect(), {20, 40}},
      {"over", kStylePopupOverControl, CRect(), {20, 20}},
      {"below, in a container", 0, CRect(30, 10, 190, 110), {50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness harness(CRect(0, 0, 200, 120));
    ASSERT_TRUE(harness.open([&](CFrame* frame) {
      COptionMenu* menu = new COptionMenu(kMenuBox, nullptr, kMenuTag, nullptr, nullptr, c.style);
      menu->addEntry("Alpha");
      if (c.container.isEmpty()) {
        frame->addView(menu);
        return;
      }
      CViewContainer* container = new CViewContainer(c.container, frame);
      container->addView(menu);
      frame->addView(container);
    }));
    Popup popup;
    RECT placed{0, 0, 0, 0};
    const POINT offset = c.container.isEmpty() ? POINT{0, 0} : POINT{c.container.left, c.container.top};
    ASSERT_TRUE(InputDriver()
                    .moveTo(harness.screen(offset.x + 60, offset.y + 30))
                    .click()
                    .waitUntil([&] { return popup.shown() && GetWindowRect(shownMenuWindow(popup.top), &placed); })
                    .moveTo(harness.screen(195, 115))
                    .click()
                    .waitUntil([&] { return harness.calls(audioMasterEndEdit) > 0; })
                    .run());
    const POINT expected = harness.screen(c.corner.x, c.corner.y);
    EXPECT_EQ(placed.left, expected.x);
    EXPECT_EQ(placed.top, expected.y);
  }
}

// The frame answers a menu item's measure and draw requests only for an
// item with data while the focus view is an option menu with a scheme;
// everything else gets the default handling.
TEST_F(OptionMenuInput, TheFrameAsksTheFocusMenusSchemeOnly) {
  COptionMenuScheme* scheme = new COptionMenuScheme;
  HWND window = harness.frameWindow();
  static const char kText[] = "-";  // a separator measures 6 x 18
  struct Case {
    const char* name;
    bool focus;
    bool withScheme;
    UINT type;
    const char* data;
    bool handled;
  } cases[] = {
      {"handled", true, true, ODT_MENU, kText, true},
      {"no scheme", true, false, ODT_MENU, kText, false},
      {"no focus view", false, true, ODT_MENU, kText, false},
      {"no item data", true, true, ODT_MENU, nullptr, false},
      {"not a menu item", true, true, ODT_BUTTON, kText, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->setScheme(c.withScheme ? scheme : nullptr);
    harness.frame()->setFocusView(c.focus ? menu : nullptr);
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = c.type;
    measure.itemData = reinterpret_cast<ULONG_PTR>(c.data);
    EXPECT_EQ(SendMessageA(window, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure)), c.handled ? 1 : 0);
    EXPECT_EQ(measure.itemWidth, c.handled ? 6u : 0u);
    EXPECT_EQ(measure.itemHeight, c.handled ? 18u : 0u);

    TestSurface surface(20, 20, 0x808080);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = c.type;
    draw.itemData = reinterpret_cast<ULONG_PTR>(c.data);
    draw.hDC = static_cast<HDC>(surface.dc());
    draw.rcItem = RECT{0, 0, 20, 18};
    EXPECT_EQ(SendMessageA(window, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw)) != 0, c.handled);
    EXPECT_EQ(surface.countOf(0x808080) < 20 * 20, c.handled);
  }
  harness.frame()->setFocusView(nullptr);
  menu->setScheme(nullptr);
  scheme->forget();
}

// Empty pop-ups open nothing and report nothing; the gesture ends.
TEST_F(OptionMenuInput, AnEmptyMenuOpensNothing) {
  struct Case {
    const char* name;
    const char* entry;  // the one entry, or none
  } cases[] = {{"no entries", nullptr}, {"only a sub-menu entry without sub-menu", "-MGone"}};
  int gestures = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    menu->removeAllEntry();
    if (c.entry) menu->addEntry(c.entry);
    ++gestures;
    std::atomic<bool> popupSeen{false};
    ASSERT_TRUE(InputDriver()
                    .moveTo(control())
                    .click()
                    .waitUntil([&] {
                      popupSeen = popupSeen || shownMenuWindow(nullptr);
                      return ends() == gestures;
                    })
                    .pause(100)
                    .waitUntil([&] { return !(popupSeen = popupSeen || shownMenuWindow(nullptr)); })
                    .run());
    EXPECT_FALSE(popupSeen);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(menu->getLastResult(), -1);
    EXPECT_EQ(begins(), gestures);
    EXPECT_EQ(harness.frame()->getFocusView(), nullptr);
  }
}

// What the test's message filter and the other window share.
HWND commandTarget = nullptr;
std::vector<WPARAM> targetCommands;
bool commandPosted = false;

LRESULT CALLBACK commandTargetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) targetCommands.push_back(wParam);
  return DefWindowProcA(window, message, wParam, lParam);
}

// Runs inside the menu loop: when it takes the button release that chooses
// an item, a command for another window is posted, so that it is still
// queued when the menu call returns.
LRESULT CALLBACK postOnChoosingRelease(int code, WPARAM wParam, LPARAM lParam) {
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == MSGF_MENU && message->message == WM_LBUTTONUP && !commandPosted) {
    char className[16] = "";
    GetClassNameA(WindowFromPoint(message->pt), className, sizeof(className));
    if (std::strcmp(className, "#32768") == 0) commandPosted = PostMessageA(commandTarget, WM_COMMAND, 2, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(OptionMenuInput, ACommandPendingForAnotherWindowIsLeftAlone) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = commandTargetProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "OptionMenuCommandTarget";
  RegisterClassA(&windowClass);
  commandTarget = CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
  ASSERT_NE(commandTarget, nullptr);
  HHOOK filter = SetWindowsHookExA(WH_MSGFILTER, postOnChoosingRelease, nullptr, GetCurrentThreadId());
  ASSERT_NE(filter, nullptr);

  Popup popup;
  const bool ran = InputDriver().moveTo(control()).click().moveTo(popup.item(kBeta)).click().waitUntil(ended()).run();
  UnhookWindowsHookEx(filter);
  pumpMessages();
  DestroyWindow(commandTarget);
  UnregisterClassA(windowClass.lpszClassName, windowClass.hInstance);
  ASSERT_TRUE(ran);
  ASSERT_TRUE(commandPosted);
  // The other window got its command; the menu reported the entry clicked.
  EXPECT_EQ(targetCommands, std::vector<WPARAM>{2});
  ASSERT_EQ(reported, std::vector<CControl*>{menu});
  EXPECT_EQ(menu->getCurrent(), kBeta);
}

// The host closes the editor when it hears the choice: the menu stops at
// once, the gesture ends once, and the menu goes with the frame.
TEST_F(OptionMenuInput, TheHostClosesTheEditorWhenItHearsTheChoice) {
  listener.onChange = [this](CControl* control) {
    reported.push_back(control);
    harness.closeEditor();
  };
  Popup popup;
  ASSERT_TRUE(InputDriver().moveTo(control()).click().moveTo(popup.item(kBeta)).click().waitUntil(ended()).run());
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_EQ(harness.frame(), nullptr);
  EXPECT_TRUE(menuDestroyed);
  EXPECT_EQ(begins(), 1);
  EXPECT_EQ(ends(), 1);
  EXPECT_FALSE(IsMenu(popup.top));
}

// The client area of an open pop-up and its items' places in it, taken on
// the input driver's thread while the menu is open.
class MenuShot {
 public:
  bool take(HMENU menu) {
    HWND window = shownMenuWindow(menu);
    RECT client;
    if (!window || !GetClientRect(window, &client) || client.right <= 0) return false;
    auto surface = std::make_unique<TestSurface>(client.right, client.bottom);
    HDC dc = GetDC(window);
    const BOOL copied = BitBlt(static_cast<HDC>(surface->dc()), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    if (!copied) return false;
    items.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      RECT rect{0, 0, 0, 0};
      GetMenuItemRect(nullptr, menu, i, &rect);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
      items.push_back(rect);
    }
    shot = std::move(surface);
    return true;
  }
  RECT item(int position) const { return position < int(items.size()) ? items[position] : RECT{0, 0, 0, 0}; }
  // 0xRRGGBB, or kNone outside the shot.
  static constexpr uint32_t kNone = 0xFFFFFFFF;
  uint32_t pixel(int x, int y) const {
    if (!shot || x < 0 || y < 0 || x >= shot->width() || y >= shot->height()) return kNone;
    return shot->pixel(x, y);
  }
  bool contains(const RECT& rect, uint32_t rgb) const {
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (pixel(x, y) == rgb) return true;
    return false;
  }

 private:
  std::unique_ptr<TestSurface> shot;
  std::vector<RECT> items;
};

// A scheme in colours of its own (0xRRGGBB below).
constexpr uint32_t kSchemeBack = 0x0000A0, kSchemeSelection = 0x00A000, kSchemeText = 0xFFFF00,
                   kSchemeSelectedText = 0xFF00FF, kSchemeDisabledText = 0x00FFFF;
class ColourScheme : public COptionMenuScheme {
 public:
  ColourScheme() {
    menuBackColor = rgb(kSchemeBack);
    selectionColor = rgb(kSchemeSelection);
    menuTextColor = rgb(kSchemeText);
    selectedTextColor = rgb(kSchemeSelectedText);
    disabledTextColor = rgb(kSchemeDisabledText);
  }
};

// The frame hands the pop-up's measure and draw requests to the scheme,
// installed on the menu or as the module's default; the open menu's pixels
// show its colours, and choosing still works.
TEST_F(OptionMenuInput, OwnerDrawnItemsShowTheSchemesColours) {
  for (bool asDefault : {false, true}) {
    SCOPED_TRACE(asDefault ? "default scheme" : "the menu's scheme");
    COptionMenuScheme* scheme = new ColourScheme;
    if (asDefault)
      COptionMenuScheme::setDefault(scheme);
    else
      menu->setScheme(scheme);
    reported.clear();
    const int gestures = ends() + 1;
    Popup popup;
    MenuShot shot;
    const bool ran = InputDriver()
                         .moveTo(control())
                         .click()
                         .moveTo(popup.item(kAlpha))
                         .pause(150)
                         // Alpha highlighted, every item drawn.
                         .waitUntil([&] {
                           return shot.take(popup.top) && shot.contains(shot.item(kAlpha), kSchemeSelection) &&
                                  shot.contains(shot.item(kGammaItem), kSchemeBack);
                         })
                         .moveTo(popup.item(kBeta))
                         .click()
                         .waitUntil([&] { return ends() == gestures; })
                         .run();
    if (asDefault)
      COptionMenuScheme::setDefault(nullptr);
    else
      menu->setScheme(nullptr);
    EXPECT_EQ(scheme->getReferenceCount(), 1);
    scheme->forget();
    ASSERT_TRUE(ran);

    const RECT alpha = shot.item(kAlpha);
    EXPECT_EQ(alpha.bottom - alpha.top, kMenuItemHeight);
    EXPECT_TRUE(shot.contains(alpha, kSchemeSelectedText));
    EXPECT_FALSE(shot.contains(alpha, kSchemeBack));
    const RECT gamma = shot.item(kGammaItem);
    EXPECT_TRUE(shot.contains(gamma, kSchemeText));
    EXPECT_EQ(shot.pixel(gamma.right - 4, (gamma.top + gamma.bottom) / 2), kSchemeBack);
    EXPECT_TRUE(shot.contains(shot.item(kGrey), kSchemeDisabledText));
    // The check mark on the current entry, Alpha, in the selected text's
    // colour; none on Beta.
    EXPECT_EQ(shot.pixel(alpha.left + 10, alpha.top + 8), kSchemeSelectedText);
    const RECT beta = shot.item(kBeta);
    EXPECT_EQ(shot.pixel(beta.left + 10, beta.top + 8), kSchemeBack);
    // The separator's groove.
    const RECT separator = shot.item(kSeparator);
    const int middle = separator.top + (separator.bottom + 1 - separator.top) / 2;
    EXPECT_EQ(shot.pixel(separator.left + 20, middle - 1), 0x000000u);
    EXPECT_EQ(shot.pixel(separator.left + 20, middle), 0xFFFFFFu);

    ASSERT_EQ(reported, std::vector<CControl*>{menu});
    EXPECT_EQ(menu->getCurrent(), kBeta);
    menu->setCurrent(kAlpha);
  }
}

}  // namespace
