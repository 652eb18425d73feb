// The option menu in a real editor behind a recording host: the platform's
// pop-up opened with a real click (left or right button) and its items
// chosen with real clicks while the menu loop runs, in the top menu and in
// nested sub-menus; items that cannot be chosen, a click outside, empty
// menus; the pressed look, the owner-drawn items in the scheme's colours
// and rows read from the open menu's window; a command meant for another
// window left alone; and what a host or the owner may do meanwhile: close
// the editor when it hears the choice or from a timer while the pop-up is
// open, move the focus, take a sub-menu out of the tree.
//
// Under Xvfb the menu loop takes mouse input but not keys: every script
// waits until the menu's window ("#32768") shows, then clicks at the centre
// of GetMenuItemRect. The menu loop dispatches timer messages, so a thread
// timer (ThreadTimer) stands for whatever a host runs while a pop-up is
// open.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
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
// sub-menus), to check afterwards that they are gone.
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
  InputDriver::Locator subItem(int parent, int position) { return nestedItem({parent}, position); }
  // Item position of the pop-up reached from the top one through the items
  // of path (a sub-menu's, then its sub-menu's ...), once it shows.
  InputDriver::Locator nestedItem(std::initializer_list<int> path, int position) {
    const std::vector<int> steps(path);
    return [this, steps, position](POINT& at) {
      HMENU menu = top.load();
      for (int step : steps) menu = menu ? GetSubMenu(menu, step) : nullptr;
      if (!menu || !shownMenuWindow(menu)) return false;
      if (steps.size() == 1) sub = menu;
      if (steps.size() == 2) subSub = menu;
      return menuItemCentre(menu, position, at);
    };
  }
  // The sub-menu of the top pop-up's item parent shows.
  std::function<bool()> subShown(int parent) {
    return [this, parent] {
      POINT unused;
      return subItem(parent, 0)(unused);
    };
  }
  std::atomic<HMENU> top{nullptr};
  std::atomic<HMENU> sub{nullptr};
  std::atomic<HMENU> subSub{nullptr};
};

// Menus that record their destruction, so that a pointer left to one of
// them is recognised as such instead of being read.
class MenuWatch {
 public:
  void born(const COptionMenu* menu) { gone.erase(menu); }
  void died(const COptionMenu* menu) { gone.insert(menu); }
  bool isGone(const COptionMenu* menu) const { return gone.count(menu) > 0; }

 private:
  std::set<const COptionMenu*> gone;
};

class WatchedMenu : public COptionMenu {
 public:
  WatchedMenu(MenuWatch& watch, const CRect& size, CControlListener* listener, long tag, CBitmap* pressed = nullptr,
              int32_t style = 0)
      : COptionMenu(size, listener, tag, nullptr, pressed, style), watch(watch) {
    watch.born(this);
  }
  ~WatchedMenu() override { watch.died(this); }
  // The menu of the last choice as this menu stores it, not read.
  const COptionMenu* storedLastItemMenu() const { return lastItemMenu; }

 private:
  MenuWatch& watch;
};

// Runs action on the test's thread about every 10 ms while it lives, also
// inside a menu loop: what a host's timer does while the user has a pop-up
// open.
class ThreadTimer {
 public:
  explicit ThreadTimer(std::function<void()> action) : action(std::move(action)) {
    id = SetTimer(nullptr, 0, 10, tick);
    running()[id] = this;
  }
  ~ThreadTimer() {
    KillTimer(nullptr, id);
    running().erase(id);
  }
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;

 private:
  static std::map<UINT_PTR, ThreadTimer*>& running() {
    static std::map<UINT_PTR, ThreadTimer*> timers;
    return timers;
  }
  static void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
    auto timer = running().find(id);
    if (timer != running().end()) timer->second->action();
  }
  std::function<void()> action;
  UINT_PTR id = 0;
};

// An action that the input driver's script asks the test's thread to run
// from a timer, once, at a point of the script (while the pop-up is open).
class TimerAction {
 public:
  explicit TimerAction(std::function<void()> action)
      : timer([this, action] {
          if (!asked.exchange(false)) return;
          action();
          done = true;
        }) {}
  // For the script: asks for the action, then answers true once it ran.
  std::function<bool()> ran() {
    return [this] {
      if (!requested.exchange(true)) asked = true;
      return done.load();
    };
  }
  bool hasRun() const { return done; }

 private:
  std::atomic<bool> requested{false};
  std::atomic<bool> asked{false};
  std::atomic<bool> done{false};
  ThreadTimer timer;
};

// An editor of 200 x 120: the menu at kMenuBox (blue box, its pressed look
// green), a sub-menu of two entries, and a neighbour at the right that
// takes the clicks meant to miss the pop-up.
class OptionMenuInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness.open([this](CFrame* frame) {
      pressed = makeSolid(*frame, kMenuBox.getWidth(), kMenuBox.getHeight(), 0x00C000);
      menu = new WatchedMenu(watch, kMenuBox, &listener, kMenuTag, pressed, kStyleCheckCurrent);
      menu->setBackColor(kBlueCColor);
      sub = new WatchedMenu(watch, CRect(0, 0, 10, 10), &listener, kSubMenuTag);
      sub->addEntry("One");
      sub->addEntry("Two");
      for (const char* text : {"Alpha", "-", "-GGrey", "-TTitle", "Beta"}) menu->addEntry(text);
      menu->addSubMenu(sub, "Sub");
      menu->addEntry("-MGone");
      menu->addEntry("Gamma");
      frame->addView(menu);
      neighbour = new ProbeView(CRect(150, 60, 200, 120), kWhiteCColor);
      frame->addView(neighbour);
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
  // Whether a menu that is still alive keeps a pointer to one that is gone
  // (the menus of the tree are checked by their addresses, without reading
  // the stored pointers).
  bool pointsIntoAFreedMenu(std::initializer_list<const WatchedMenu*> menus) const {
    for (const WatchedMenu* each : menus)
      if (!watch.isGone(each) && watch.isGone(each->storedLastItemMenu())) return true;
    return false;
  }

  EditorHarness harness{CRect(0, 0, 200, 120)};
  RecordingListener listener;
  std::vector<CControl*> reported;
  CBitmap* pressed = nullptr;
  MenuWatch watch;
  WatchedMenu* menu = nullptr;
  WatchedMenu* sub = nullptr;
  ProbeView* neighbour = nullptr;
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
  EXPECT_TRUE(watch.isGone(menu));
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
    const int middle = separator.top + (separator.bottom - separator.top) / 2;
    EXPECT_EQ(shot.pixel(separator.left + 20, middle - 1), 0x000000u);
    EXPECT_EQ(shot.pixel(separator.left + 20, middle), 0xFFFFFFu);

    ASSERT_EQ(reported, std::vector<CControl*>{menu});
    EXPECT_EQ(menu->getCurrent(), kBeta);
    menu->setCurrent(kAlpha);
  }
}

// --- what the owner or the host may do while the pop-up is open ---

// A choice in a sub-menu's sub-menu; then the owner refills the sub-menu,
// which releases the sub-sub-menu. No menu of the tree keeps a pointer into
// it, and the top menu answers that the menu of its last choice is gone.
TEST_F(OptionMenuInput, RefillingASubMenuLeavesNoPointerToTheMenuOfTheLastChoice) {
  WatchedMenu* deeper = new WatchedMenu(watch, CRect(0, 0, 10, 10), &listener, kSubMenuTag);
  deeper->addEntry("Deep one");
  deeper->addEntry("Deep two");
  sub->addSubMenu(deeper, "Deeper");
  deeper->forget();  // the tree holds it
  constexpr int kDeeperItem = 2;
  Popup popup;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .moveTo(popup.item(kSub))
                  .click()
                  .moveTo(popup.subItem(kSub, kDeeperItem))
                  .click()
                  .moveTo(popup.nestedItem({kSub, kDeeperItem}, 1))
                  .click()
                  .waitUntil(ended())
                  .run());
  ASSERT_EQ(reported, std::vector<CControl*>{deeper});
  int32_t index = -1;
  EXPECT_EQ(menu->getLastItemMenu(index), deeper);
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(IsMenu(popup.subSub));

  sub->removeAllEntry();
  sub->addEntry("Fresh");
  ASSERT_FALSE(pointsIntoAFreedMenu({menu, sub})) << "a menu keeps a pointer to the freed sub-sub-menu";
  index = 0;
  EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
  EXPECT_EQ(index, -1);
  // Nothing keeps the sub-sub-menu once the tree goes.
  harness.closeEditor();
  EXPECT_TRUE(watch.isGone(menu));
  EXPECT_TRUE(watch.isGone(deeper));
}

// The owner takes the open sub-menu out of the tree from a timer while the
// pop-up runs and lets go of it; then the user clicks one of its items. The
// choice names a menu that is no longer the owner's: nothing is reported,
// no pointer to it stays, and it is freed with the pop-up.
TEST_F(OptionMenuInput, ASubMenuTakenOutWhileThePopupRunsIsNotReported) {
  const COptionMenu* const taken = sub;
  TimerAction refill([this] {
    menu->removeAllEntry();
    for (const char* text : {"Alpha", "Beta"}) menu->addEntry(text);
    sub->forget();
    sub = nullptr;
  });
  Popup popup;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .moveTo(popup.item(kSub))
                  .click()
                  .waitUntil(popup.subShown(kSub))
                  .waitUntil(refill.ran())
                  .moveTo(popup.subItem(kSub, 1))
                  .click()
                  .waitUntil(ended())
                  .run());
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(menu->getLastResult(), -1);
  ASSERT_FALSE(pointsIntoAFreedMenu({menu})) << "the top menu keeps a pointer to the freed sub-menu";
  int32_t index = 0;
  EXPECT_EQ(menu->getLastItemMenu(index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(watch.isGone(taken));
  EXPECT_FALSE(IsMenu(popup.sub));
  EXPECT_FALSE(IsMenu(popup.top));
  EXPECT_EQ(begins(), 1);
  EXPECT_EQ(ends(), 1);
}

// Something moves the keyboard focus (a key from the host, the owner's
// timer) while the pop-up is open: the menu still destroys every platform
// menu it made, and the user's choice still counts.
TEST_F(OptionMenuInput, TheFocusMovesWhileThePopupIsOpen) {
  for (bool toNeighbour : {true, false}) {
    SCOPED_TRACE(toNeighbour ? "to another view" : "to none");
    reported.clear();
    const int gestures = ends() + 1;
    TimerAction moveFocus([&] { harness.frame()->setFocusView(toNeighbour ? neighbour : nullptr); });
    Popup popup;
    ASSERT_TRUE(InputDriver()
                    .moveTo(control())
                    .click()
                    .moveTo(popup.item(kSub))
                    .click()
                    .waitUntil(popup.subShown(kSub))
                    .waitUntil(moveFocus.ran())
                    .moveTo(popup.item(kBeta))
                    .click()
                    .waitUntil([&] { return ends() == gestures; })
                    .run());
    ASSERT_EQ(reported, std::vector<CControl*>{menu});
    EXPECT_EQ(menu->getCurrent(), kBeta);
    EXPECT_EQ(menu->getPopupMenu(), nullptr);
    EXPECT_FALSE(IsMenu(popup.top)) << "the top pop-up's menu handle leaked";
    EXPECT_FALSE(IsMenu(popup.sub));
    menu->setCurrent(kAlpha);
  }
}

// Every owner-drawn item fills exactly its own rectangle: the highlighted
// item's colour neither leaves its top row or left column to others nor
// spills into the first row of the item below.
TEST_F(OptionMenuInput, OwnerDrawnItemsFillExactlyTheirOwnRectangles) {
  COptionMenuScheme* scheme = new ColourScheme;
  menu->setScheme(scheme);
  scheme->forget();
  Popup popup;
  MenuShot shot;
  ASSERT_TRUE(InputDriver()
                  .moveTo(control())
                  .click()
                  .moveTo(popup.item(kBeta))
                  .pause(150)
                  .waitUntil([&] {
                    return shot.take(popup.top) && shot.contains(shot.item(kBeta), kSchemeSelection) &&
                           shot.contains(shot.item(kGammaItem), kSchemeBack);
                  })
                  .moveTo(outside())
                  .click()
                  .waitUntil(ended())
                  .run());
  // The two left columns hold no text, check mark or separator line: they
  // show the item's ground from its first row to its last.
  for (int position = 0; position <= kGammaItem; ++position) {
    const RECT item = shot.item(position);
    ASSERT_GT(item.bottom, item.top);
    const uint32_t ground = position == kBeta ? kSchemeSelection : kSchemeBack;
    std::string wrong;
    for (int y = item.top; y < item.bottom; ++y)
      for (int x = item.left; x < item.left + 2; ++x)
        if (shot.pixel(x, y) != ground) wrong += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
    EXPECT_EQ(wrong, "") << "item " << position << " has rows " << item.top << " to " << item.bottom - 1;
  }
}

// A scheme that counts the requests that reach it after a given moment.
class CountingScheme : public ColourScheme {
 public:
  void getItemSize(const char* text, CDrawContext* context, CPoint& size) override {
    lateAsks += late;
    ColourScheme::getItemSize(text, context, size);
  }
  void drawItem(const char* text, int32_t itemId, int32_t state, CDrawContext* context, const CRect& rect) override {
    lateAsks += late;
    ColourScheme::drawItem(text, itemId, state, context, rect);
  }
  bool late = false;
  int lateAsks = 0;
};

struct ClosingCase {
  const char* name;
  bool ownerDrawn;
  bool closesEffect;
};

void PrintTo(const ClosingCase& c, std::ostream* out) { *out << c.name; }

class OptionMenuClosing : public OptionMenuInput, public ::testing::WithParamInterface<ClosingCase> {};

// The host closes the editor (or the whole effect) from a timer while the
// pop-up is open with a sub-menu showing: the pop-up goes at once, and with
// it every platform menu, the menu and the frame; the gesture ends once,
// nothing is reported, and no request reaches the scheme after the close.
TEST_P(OptionMenuClosing, ThePopupGoesWithTheFrame) {
  const ClosingCase& c = GetParam();
  CountingScheme* scheme = c.ownerDrawn ? new CountingScheme : nullptr;
  if (scheme) menu->setScheme(scheme);
  const WatchedMenu* const closing = menu;
  TimerAction close([&] {
    if (c.closesEffect)
      harness.closeEffect();
    else
      harness.closeEditor();
    if (scheme) scheme->late = true;
  });
  // Ends a pop-up that outstays the editor, so that the test fails rather
  // than waits for ever.
  DWORD closedAt = 0;
  bool stuck = false;
  ThreadTimer watchdog([&] {
    if (!close.hasRun()) return;
    if (!closedAt) closedAt = GetTickCount();
    if (GetTickCount() - closedAt > 3000 && shownMenuWindow(nullptr)) {
      stuck = true;
      EndMenu();
    }
  });
  Popup popup;
  const bool ran = InputDriver()
                       .moveTo(control())
                       .click()
                       .moveTo(popup.item(kSub))
                       .click()
                       .waitUntil(popup.subShown(kSub))
                       .pause(100)
                       .waitUntil(close.ran())
                       .waitUntil([&] { return popup.closed(); }, 1000)
                       .run();
  EXPECT_FALSE(stuck) << "the pop-up stayed on screen after the editor closed";
  EXPECT_TRUE(ran);
  EXPECT_TRUE(pumpUntil([&] { return !IsWindow(harness.frameWindow()); })) << "the frame was not freed";
  EXPECT_TRUE(watch.isGone(closing));
  EXPECT_FALSE(IsMenu(popup.top));
  EXPECT_FALSE(IsMenu(popup.sub));
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(begins(), 1);
  EXPECT_EQ(ends(), 1);
  if (scheme) {
    EXPECT_EQ(scheme->lateAsks, 0);
    EXPECT_EQ(scheme->getReferenceCount(), 1);
    scheme->forget();
  }
}

INSTANTIATE_TEST_SUITE_P(HostCloses, OptionMenuClosing,
                         ::testing::Values(ClosingCase{"TheEditor", false, false},
                                           ClosingCase{"TheEditorOfOwnerDrawnItems", true, false},
                                           ClosingCase{"TheEffect", false, true}),
                         [](const ::testing::TestParamInfo<ClosingCase>& info) { return info.param.name; });

}  // namespace
