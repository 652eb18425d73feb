// The option menu's pop-up on X11, in a real editor (a test effect behind a
// recording host) in a host window of the test's, driven by a user's real
// input (XTest from a thread of its own, while the editor's thread runs the
// pop-up's loop inside the host's idle): opened by a quick click, chosen by
// a second click, in a sub-menu, dismissed by a click outside and by
// Escape, driven by the keys; its place on the screen, its look without and
// with a scheme (by pixels read from the server), and what it leaves
// behind: windows and other resources of the editor's connection (the
// X-Resource extension), the pointer grab, and nothing at all once the host
// closed the editor while it was open. TARVEL_MENU_PNG and
// TARVEL_SCHEME_MENU_PNG, when set, name PNG files that get the open
// pop-up (plain and with a scheme, a sub-menu open) for a person to look
// at.
#include <gtest/gtest.h>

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

#include "AEffGUIEditor.h"
#include "CFrame.h"
#include "CMenuPopup_x11.h"
#include "COptionMenu.h"
#include "COptionMenuScheme.h"
#include "PluginHost.h"
#include "PngFile.h"
#include "TestEffect.h"
#include "X11Host_x11.h"

using namespace VSTGUI;

namespace {

constexpr int kHostX = 40, kHostY = 30;
constexpr long kMenuTag = 3;
const CRect kEditorSize(0, 0, 300, 200);
const CRect kMenuBox(20, 20, 120, 40);

// The menu's entries and what its pop-up shows of them, top to bottom.
enum Entry { kAlpha, kSeparator, kGrey, kTitle, kBeta, kSub, kGamma, kEntryCount };
// The sub-menu's entries; its command numbers follow the top menu's.
enum SubEntry { kOne, kTwo };

// The pop-up's rows without a scheme: items 20 pixels high, separators 7,
// inside a frame of 3. The centre of row index of a menu whose rows are
// heights.
int rowCentre(const std::vector<int>& heights, int index) {
  int top = 3;
  for (int i = 0; i < index; ++i) top += heights[static_cast<size_t>(i)];
  return top + heights[static_cast<size_t>(index)] / 2;
}
const std::vector<int> kTopRows = {20, 7, 20, 20, 20, 20, 20};
const std::vector<int> kSubRows = {20, 20};

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// The pop-ups on the screen as the server has them: the viewable
// override-redirect children of the root, bottom to top (the top menu
// first, then its open sub-menu).
struct ShownPopup {
  Window window;
  CRect rect;
};
std::vector<ShownPopup> shownPopups(Display* display) {
  std::vector<ShownPopup> shown;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    if (!attributes.override_redirect || attributes.map_state != IsViewable) continue;
    shown.push_back({children[i], CRect(attributes.x, attributes.y, attributes.x + attributes.width,
                                        attributes.y + attributes.height)});
  }
  if (children) XFree(children);
  return shown;
}

// Whether somebody holds the pointer grabbed: a grab of the test's own
// fails then.
bool pointerGrabbed(Display* display) {
  const int answer = XGrabPointer(display, DefaultRootWindow(display), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  if (answer == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XSync(display, False);
  return answer != GrabSuccess;
}

// The resources of the client that made id, of every kind but shared
// memory segments: those are cairo's pool for uploading pictures over the
// connection, which cairo keeps for the next upload and frees itself (one
// at most here, whoever uploaded last), and they go with the connection.
long objectsOf(Display* display, XID id) {
  const std::string described = X11Resources::describeOwner(display, id);
  long count = 0;
  size_t start = 0;
  while (start < described.size()) {
    size_t end = described.find(", ", start);
    if (end == std::string::npos) end = described.size();
    const std::string kind = described.substr(start, end - start);
    const size_t space = kind.rfind(' ');
    if (space != std::string::npos && kind.compare(0, space, "ShmSeg") != 0)
      count += std::atol(kind.c_str() + space + 1);
    start = end + 2;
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

// A scheme that a pop-up may hold; its colours do not matter.
class ColourlessScheme : public COptionMenuScheme {};

// What the listener heard: the control and its value at the time.
struct Heard {
  CControl* control;
  float value;
};

class MenuEditor : public AEffGUIEditor, public CControlListener {
 public:
  MenuEditor(AudioEffect* effect, const CRect& size) : AEffGUIEditor(effect), size(size) {
    rect.right = static_cast<int16_t>(size.getWidth());
    rect.bottom = static_cast<int16_t>(size.getHeight());
  }
  bool open(void* parent) override {
    AEffGUIEditor::open(parent);
    CFrame* built = new CFrame(size, parent, this);
    if (populate) populate(built);
    frame = built;
    return true;
  }
  void close() override {
    releaseFrame();
    AEffGUIEditor::close();
  }
  void valueChanged(CDrawContext*, CControl* control) override {
    heard.push_back({control, control->getValue()});
    ++changes;
  }

  std::function<void(CFrame*)> populate;
  std::vector<Heard> heard;
  std::atomic<int> changes{0};

 private:
  CRect size;
};

// A user's devices on a thread of their own, with a connection of their
// own to watch the screen.
class User {
 public:
  User() : display(XOpenDisplay(nullptr)) {}
  ~User() {
    if (display) XCloseDisplay(display);
  }
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // Waits (about three seconds at most) until count pop-ups show and hold
  // the pointer; the pop-ups then.
  std::vector<ShownPopup> waitForPopups(size_t count) {
    std::vector<ShownPopup> shown;
    for (int tries = 0; tries < 300; ++tries) {
      shown = shownPopups(display);
      if (shown.size() == count && pointerGrabbed(display)) return shown;
      pause(10);
    }
    return shown;
  }
  // A click at the centre of row index of the pop-up.
  void clickRow(const ShownPopup& popup, const std::vector<int>& rows, int index, unsigned button = 1) {
    moveToRow(popup, rows, index);
    input.click(button);
  }
  void moveToRow(const ShownPopup& popup, const std::vector<int>& rows, int index) {
    input.moveTo(popup.rect.left + popup.rect.getWidth() / 2, popup.rect.top + rowCentre(rows, index));
  }
  void tap(unsigned long keysym) { input.key(keysym, true).key(keysym, false); }

  Display* display;
  X11Input input;
};

// What a host does from its idle while the pop-up is open.
enum class HostAct { kClosesTheEditor, kClosesTheEffect, kDestroysItsWindow };

class OptionMenuPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's connection reads windows that the editor may destroy
    // meanwhile: such errors are no fault.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ASSERT_TRUE(hostWindow.ok() && input.ok()) << "the tests need an X display (run them under xvfb-run)";
    input.moveTo(0, 0);
    effect = createTestEffect(host, [&](TestEffect* created) { editor = new MenuEditor(created, kEditorSize); });
    ASSERT_TRUE(effect && editor);
  }
  void TearDown() override {
    if (user.joinable()) user.join();
    host.close();
  }

  // Opens the editor with the menu: Alpha, a separator, Grey (greyed),
  // Title, Beta, Sub (One, Two), Gamma.
  void open(int32_t style = 0, COptionMenuScheme* scheme = nullptr, const CRect& box = kMenuBox) {
    editor->populate = [&, style, scheme, box](CFrame* frame) {
      menu = new COptionMenu(box, editor, kMenuTag, nullptr, nullptr, style);
      for (const char* text : {"Alpha", "-", "-GGrey", "-TTitle", "Beta"}) menu->addEntry(text);
      subMenu = new COptionMenu(CRect(0, 0, 10, 10), editor, kMenuTag + 1);
      subMenu->addEntry("One");
      subMenu->addEntry("Two");
      menu->addSubMenu(subMenu, "Sub");
      subMenu->forget();
      menu->addEntry("Gamma");
      if (scheme) menu->setScheme(scheme);
      frame->addView(menu);
    };
    ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, hostWindow.handle()), 1);
    frameWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(editor->getFrame()->getWindow()));
    // The first paint.
    idleFor(100);
  }
  void idle() { host.dispatch(effEditIdle); }
  void idleFor(int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 10) {
      idle();
      pause(10);
    }
  }
  // Runs the user's script on its thread while the editor idles here, until
  // the script is done (about five seconds at most).
  void runUser(std::function<void(User&)> script) {
    std::atomic<bool> finished{false}, leftOpen{false};
    user = std::thread([script, &finished, &leftOpen] {
      User person;
      script(person);
      // A pop-up that the script left open would keep the editor's thread
      // in its loop: a click outside closes it.
      for (int waited = 0; waited < 1000 && !shownPopups(person.display).empty(); waited += 10) pause(10);
      for (int tries = 0; tries < 5 && !shownPopups(person.display).empty(); ++tries) {
        leftOpen = true;
        person.input.moveTo(0, 0).click();
        pause(100);
      }
      finished = true;
    });
    for (int waited = 0; !finished && waited < 5000; waited += 10) {
      idle();
      pause(10);
    }
    user.join();
    EXPECT_FALSE(leftOpen) << "the script left the pop-up open";
    // What the last input caused.
    idleFor(50);
  }
  // A quick click on the menu (press and release back to back).
  static void clickMenu(User& person, unsigned button = 1) {
    person.input.moveTo(kHostX + kMenuBox.left + 10, kHostY + kMenuBox.top + 10).click(button);
  }
  void closeWhileOpen(HostAct act);
  int calls(VstInt32 opcode, VstInt32 index) const {
    int count = 0;
    for (const PluginHost::Call& call : host.calls()) count += call.opcode == opcode && call.index == index;
    return count;
  }

  X11HostWindow hostWindow{kHostX, kHostY, kEditorSize.getWidth(), kEditorSize.getHeight()};
  X11Input input;
  PluginHost host;
  TestEffect* effect = nullptr;
  MenuEditor* editor = nullptr;
  COptionMenu* menu = nullptr;
  COptionMenu* subMenu = nullptr;
  Window frameWindow = 0;
  std::thread user;
};

// A quick click opens the pop-up below the menu's box, at its left edge,
// and holds the pointer; a second click chooses: the menu selects the
// entry, the listener hears it, the gesture ends, and the pop-up and its
// grab are gone.
TEST_F(OptionMenuPopup, AQuickClickOpensItAndASecondClickChooses) {
  open();
  std::vector<ShownPopup> seen;
  bool grabbedWhileOpen = false;
  runUser([&](User& person) {
    clickMenu(person);
    seen = person.waitForPopups(1);
    if (seen.size() != 1) return;
    grabbedWhileOpen = pointerGrabbed(person.display);
    if (const char* path = std::getenv("TARVEL_MENU_PNG")) {
      person.moveToRow(seen[0], kTopRows, kSub);
      const auto withSub = person.waitForPopups(2);
      // The top pop-up and its sub-menu together, as the screen shows them.
      if (withSub.size() == 2) {
        pause(100);
        if (auto screen = captureWindow(person.display, DefaultRootWindow(person.display))) {
          const CRect area(seen[0].rect.left - 4, seen[0].rect.top - 30, withSub[1].rect.right + 4,
                           seen[0].rect.bottom + 4);
          TestSurface cut(area.getWidth(), area.getHeight());
          for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x) cut.setPixel(x, y, screen->pixel(area.left + x, area.top + y));
          savePicture(cut, path);
        }
      }
    }
    person.clickRow(seen[0], kTopRows, kBeta);
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rect.left, kHostX + kMenuBox.left);
  EXPECT_EQ(seen[0].rect.top, kHostY + kMenuBox.bottom);
  EXPECT_EQ(seen[0].rect.getHeight(), 3 + 6 * 20 + 7 + 3);
  EXPECT_TRUE(grabbedWhileOpen);
  ASSERT_EQ(editor->heard.size(), 1u);
  EXPECT_EQ(editor->heard[0].control, menu);
  EXPECT_EQ(editor->heard[0].value, float(kBeta));
  EXPECT_EQ(menu->getCurrent(), kBeta);
  EXPECT_EQ(menu->getLastResult(), kBeta);
  EXPECT_EQ(calls(audioMasterBeginEdit, kMenuTag), 1);
  EXPECT_EQ(calls(audioMasterEndEdit, kMenuTag), 1);
  EXPECT_TRUE(shownPopups(hostWindow.connection()).empty());
  EXPECT_FALSE(pointerGrabbed(hostWindow.connection()));
}

// Slow input: a press held on the menu, dragged onto an entry and released
// there chooses it; a slow click (released where it pressed, after the
// pop-up showed) leaves the pop-up open for a second click, as do the
// wheel's notches outside it.
TEST_F(OptionMenuPopup, SlowClicksDragsAndTheWheel) {
  struct Case {
    const char* what;
    std::function<void(User&)> act;
    int chosen;
  };
  const auto pressOnMenu = [](User& person) {
    person.input.moveTo(kHostX + kMenuBox.left + 10, kHostY + kMenuBox.top + 10).button(1, true);
  };
  const Case cases[] = {
      {"a drag onto Beta",
       [&](User& person) {
         pressOnMenu(person);
         const auto seen = person.waitForPopups(1);
         if (seen.size() != 1) return;
         person.input.moveTo(seen[0].rect.left + 20, seen[0].rect.top + 2);
         pause(30);
         person.moveToRow(seen[0], kTopRows, kBeta);
         pause(30);
         person.input.button(1, false);
       },
       kBeta},
      {"a slow click, then a click on Gamma",
       [&](User& person) {
         pressOnMenu(person);
         const auto seen = person.waitForPopups(1);
         pause(200);
         person.input.button(1, false);
         pause(200);
         if (seen.size() == 1 && person.waitForPopups(1).size() == 1) person.clickRow(seen[0], kTopRows, kGamma);
       },
       kGamma},
      {"the wheel outside, then a click on Gamma",
       [&](User& person) {
         clickMenu(person);
         const auto seen = person.waitForPopups(1);
         if (seen.size() != 1) return;
         person.input.moveTo(5, 5).click(4).click(5);
         pause(200);
         if (person.waitForPopups(1).size() == 1) person.clickRow(seen[0], kTopRows, kGamma);
       },
       kGamma},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor->heard.clear();
    menu->setValue(kAlpha);
    runUser([&](User& person) { c.act(person); });
    ASSERT_EQ(editor->heard.size(), 1u);
    EXPECT_EQ(menu->getCurrent(), c.chosen);
    EXPECT_TRUE(shownPopups(hostWindow.connection()).empty());
  }
}

// Over the control (kStylePopupOverControl) the pop-up opens at the box's
// top edge, under the pointer: the release of the quick click that opened
// it lands on its first entry and chooses nothing; a second click does.
TEST_F(OptionMenuPopup, OverTheControlTheOpeningClickChoosesNothing) {
  open(kStylePopupOverControl);
  std::vector<ShownPopup> seen;
  bool stillOpen = false;
  runUser([&](User& person) {
    person.input.moveTo(kHostX + kMenuBox.left + 30, kHostY + kMenuBox.top + 5).click();
    seen = person.waitForPopups(1);
    if (seen.size() != 1) return;
    pause(200);
    stillOpen = person.waitForPopups(1).size() == 1;
    person.clickRow(seen[0], kTopRows, kGamma);
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].rect.top, kHostY + kMenuBox.top);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(editor->heard.size(), 1u);
  EXPECT_EQ(menu->getCurrent(), kGamma);
}

// Pointing at the sub-menu's entry opens it beside the entry, its first
// row level with it; a click there chooses in the sub-menu, which the
// listener hears; the top menu keeps its value. The command number follows
// the top menu's seven entries.
TEST_F(OptionMenuPopup, ASubMenuOpensBesideItsEntryAndChoosesThere) {
  open();
  std::vector<ShownPopup> seen;
  runUser([&](User& person) {
    clickMenu(person);
    if (person.waitForPopups(1).size() != 1) return;
    person.moveToRow(person.waitForPopups(1)[0], kTopRows, kSub);
    seen = person.waitForPopups(2);
    if (seen.size() != 2) return;
    person.clickRow(seen[1], kSubRows, kTwo);
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].rect.left, seen[0].rect.right - 3);
  EXPECT_EQ(seen[1].rect.top, seen[0].rect.top + rowCentre(kTopRows, kSub) - 10 - 3);
  ASSERT_EQ(editor->heard.size(), 1u);
  EXPECT_EQ(editor->heard[0].control, subMenu);
  EXPECT_EQ(subMenu->getCurrent(), kTwo);
  EXPECT_EQ(menu->getCurrent(), kAlpha);
  EXPECT_EQ(menu->getLastResult(), kEntryCount + kTwo);
  int index = -1;
  EXPECT_EQ(menu->getLastItemMenu(index), subMenu);
  EXPECT_EQ(index, kTwo);
  EXPECT_TRUE(shownPopups(hostWindow.connection()).empty());
}

// Ways that choose nothing: the pop-up closes (or, for a row that cannot be
// chosen, stays open until Escape), the listener hears nothing, the
// gesture still ends, and no grab is left.
TEST_F(OptionMenuPopup, ClicksOutsideAndRowsThatCannotBeChosenChooseNothing) {
  struct Case {
    const char* what;
    std::function<void(User&, const ShownPopup&)> act;
  };
  const Case cases[] = {
      {"a click outside", [](User& person, const ShownPopup&) { person.input.moveTo(5, 5).click(); }},
      {"a right click outside", [](User& person, const ShownPopup&) { person.input.moveTo(5, 5).click(3); }},
      {"Escape", [](User& person, const ShownPopup&) { person.tap(XK_Escape); }},
      {"the greyed entry, then Escape",
       [](User& person, const ShownPopup& popup) {
         person.clickRow(popup, kTopRows, kGrey);
         pause(100);
         if (person.waitForPopups(1).size() == 1) person.tap(XK_Escape);
       }},
      {"the title, then Escape",
       [](User& person, const ShownPopup& popup) {
         person.clickRow(popup, kTopRows, kTitle);
         pause(100);
         if (person.waitForPopups(1).size() == 1) person.tap(XK_Escape);
       }},
      {"the separator, then Escape",
       [](User& person, const ShownPopup& popup) {
         person.clickRow(popup, kTopRows, kSeparator);
         pause(100);
         if (person.waitForPopups(1).size() == 1) person.tap(XK_Escape);
       }},
      {"Escape in the sub-menu, then in the top menu",
       [](User& person, const ShownPopup& popup) {
         person.moveToRow(popup, kTopRows, kSub);
         if (person.waitForPopups(2).size() != 2) return;
         person.tap(XK_Escape);
         if (person.waitForPopups(1).size() == 1) person.tap(XK_Escape);
       }},
  };
  open();
  for (const Case& c : cases) {
    host.clearCalls();
    bool shown = false;
    runUser([&](User& person) {
      clickMenu(person);
      const auto seen = person.waitForPopups(1);
      if (!(shown = seen.size() == 1)) return;
      c.act(person, seen[0]);
      person.input.moveTo(0, 0);
    });
    EXPECT_TRUE(shown) << c.what;
    EXPECT_TRUE(editor->heard.empty()) << c.what;
    EXPECT_EQ(menu->getLastResult(), -1) << c.what;
    EXPECT_EQ(menu->getCurrent(), kAlpha) << c.what;
    EXPECT_EQ(calls(audioMasterEndEdit, kMenuTag), 1) << c.what;
    EXPECT_TRUE(shownPopups(hostWindow.connection()).empty()) << c.what;
    EXPECT_FALSE(pointerGrabbed(hostWindow.connection())) << c.what;
  }
}

// The keys: Down and Up move past the separator and round the end, Right
// opens a sub-menu at its first row, Left closes it again, Return chooses.
TEST_F(OptionMenuPopup, TheKeysMoveOpenCloseAndChoose) {
  struct Case {
    const char* what;
    std::vector<unsigned long> keys;
    // An entry of the top menu, or -1 - an entry of the sub-menu.
    int chosen;
  };
  const Case cases[] = {
      // Alpha, Grey (past the separator), Title, Beta.
      {"down to Beta", {XK_Down, XK_Down, XK_Down, XK_Down, XK_Return}, kBeta},
      // Round the end to Gamma.
      {"up to Gamma", {XK_Up, XK_Return}, kGamma},
      {"into the sub-menu", {XK_Up, XK_Up, XK_Right, XK_Down, XK_Return}, -kTwo - 1},
      {"into it and out again", {XK_Up, XK_Up, XK_Right, XK_Left, XK_Up, XK_Return}, kBeta},
      // Return on the sub-menu's entry opens it too.
      {"Return into the sub-menu", {XK_Up, XK_Up, XK_Return, XK_Return}, -kOne - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.dispatch(effEditClose);
    editor->heard.clear();
    open();
    runUser([&](User& person) {
      clickMenu(person);
      if (person.waitForPopups(1).size() != 1) return;
      // The pointer leaves the pop-up alone.
      person.input.moveTo(0, 0);
      for (unsigned long key : c.keys) {
        person.tap(key);
        pause(30);
      }
    });
    ASSERT_EQ(editor->heard.size(), 1u);
    if (c.chosen >= 0) {
      EXPECT_EQ(editor->heard[0].control, menu);
      EXPECT_EQ(menu->getCurrent(), c.chosen);
    } else {
      EXPECT_EQ(editor->heard[0].control, subMenu);
      EXPECT_EQ(subMenu->getCurrent(), -c.chosen - 1);
    }
    EXPECT_TRUE(shownPopups(hostWindow.connection()).empty());
  }
}

// The right button opens the menu and chooses in it as well.
TEST_F(OptionMenuPopup, TheRightButtonOpensAndChooses) {
  open();
  runUser([&](User& person) {
    clickMenu(person, 3);
    const auto seen = person.waitForPopups(1);
    if (seen.size() == 1) person.clickRow(seen[0], kTopRows, kGamma, 3);
  });
  ASSERT_EQ(editor->heard.size(), 1u);
  EXPECT_EQ(menu->getCurrent(), kGamma);
}

// A menu near the screen's bottom right corner: the pop-up moves up and
// left to stay on the screen, and its sub-menu opens to the left of it.
TEST_F(OptionMenuPopup, ThePopupStaysOnTheScreen) {
  Display* server = hostWindow.connection();
  const int screenWidth = DisplayWidth(server, DefaultScreen(server));
  const int screenHeight = DisplayHeight(server, DefaultScreen(server));
  X11HostWindow corner(screenWidth - 150, screenHeight - 60, 150, 60);
  ASSERT_TRUE(corner.ok());
  editor->populate = [&](CFrame* frame) {
    menu = new COptionMenu(CRect(60, 20, 140, 40), editor, kMenuTag);
    subMenu = new COptionMenu(CRect(0, 0, 10, 10), editor, kMenuTag + 1);
    subMenu->addEntry("One");
    subMenu->addEntry("Two");
    menu->addSubMenu(subMenu, "A sub-menu with a long name");
    subMenu->forget();
    frame->addView(menu);
  };
  ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, corner.handle()), 1);
  idleFor(100);
  std::vector<ShownPopup> seen;
  runUser([&](User& person) {
    person.input.moveTo(screenWidth - 150 + 70, screenHeight - 60 + 30).click();
    const auto top = person.waitForPopups(1);
    if (top.size() != 1) return;
    person.moveToRow(top[0], {20}, 0);
    seen = person.waitForPopups(2);
    person.tap(XK_Escape);
    person.tap(XK_Escape);
  });
  ASSERT_EQ(seen.size(), 2u);
  const CRect screen(0, 0, screenWidth, screenHeight);
  for (const ShownPopup& popup : seen) {
    EXPECT_GE(popup.rect.left, screen.left);
    EXPECT_GE(popup.rect.top, screen.top);
    EXPECT_LE(popup.rect.right, screen.right);
    EXPECT_LE(popup.rect.bottom, screen.bottom);
  }
  EXPECT_EQ(seen[0].rect.bottom, screenHeight);
  EXPECT_EQ(seen[1].rect.right, seen[0].rect.left + 3);
  host.dispatch(effEditClose);
}

// The pop-ups a menu tree builds, without a window: the items, what each
// answers when chosen (its command number plus one; nothing for separators,
// greyed entries, titles and sub-menus' entries), the check marks, the
// sub-menus' pop-ups, and a "-M" entry without a sub-menu left out.
TEST(OptionMenuPopupItems, ItemsIdentifiersChecksAndSubMenus) {
  using Kind = CMenuPopup::ItemKind;
  struct Expected {
    Kind kind;
    const char* text;
    uint32_t id;
    bool checked;
  };
  for (const int32_t style : {kStyleCheckCurrent, kStyleMultipleCheck}) {
    SCOPED_TRACE(style);
    COptionMenu* menu = new COptionMenu(kMenuBox, nullptr, kMenuTag, nullptr, nullptr, style);
    COptionMenu* sub = new COptionMenu(kMenuBox, nullptr, kMenuTag);
    for (const char* text : {"Alpha", "-", "-GGrey", "-TTitle", "Beta"}) menu->addEntry(text);
    sub->addEntry("One");
    sub->addEntry("Two");
    menu->addSubMenu(sub, "Sub");
    sub->forget();
    menu->addEntry("-MGone");
    menu->addEntry("Gamma\tCtrl+G");
    menu->setCurrent(kBeta);
    menu->checkEntry(kAlpha, true);
    menu->checkEntry(kBeta, false);
    ColourlessScheme* scheme = new ColourlessScheme;
    menu->setScheme(scheme);
    scheme->forget();

    int32_t offset = 0;
    CMenuPopup* popup = static_cast<CMenuPopup*>(menu->appendItems(offset));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(offset, 8 + 2);
    EXPECT_EQ(popup->getScheme(), scheme);
    const bool multiple = style == kStyleMultipleCheck;
    const Expected expected[] = {
        {Kind::kChoice, "Alpha", 1, multiple},      {Kind::kSeparator, "-", 0, false},
        {Kind::kGreyed, "Grey", 0, false},          {Kind::kTitle, "Title", 0, false},
        {Kind::kChoice, "Beta", 5, !multiple},      {Kind::kSubMenu, "Sub", 0, false},
        {Kind::kChoice, "Gamma\tCtrl+G", 8, false},
    };
    ASSERT_EQ(popup->count(), 7);
    for (int32_t i = 0; i < popup->count(); ++i) {
      const CMenuPopup::Item& item = popup->item(i);
      EXPECT_EQ(item.kind, expected[i].kind) << i;
      EXPECT_EQ(item.text, expected[i].text) << i;
      EXPECT_EQ(item.id, expected[i].id) << i;
      EXPECT_EQ(item.checked, expected[i].checked) << i;
      EXPECT_FALSE(item.columnBreak) << i;
      EXPECT_EQ(item.subMenu != nullptr, item.kind == Kind::kSubMenu) << i;
    }
    const CMenuPopup* subPopup = popup->item(kSub).subMenu;
    ASSERT_EQ(subPopup, menu->getSubMenu(0)->getPopupMenu());
    ASSERT_EQ(subPopup->count(), 2);
    EXPECT_EQ(subPopup->item(kOne).id, 9u);
    EXPECT_EQ(subPopup->item(kTwo).id, 10u);
    menu->destroyMenus();
    EXPECT_EQ(menu->getPopupMenu(), nullptr);
    EXPECT_EQ(menu->getSubMenu(0)->getPopupMenu(), nullptr);
    menu->forget();
  }
}

// Columns: a break before every itemsPerColumn-th item (separators count,
// but never start a column themselves), none with 160 entries or more, or
// without a column length.
TEST(OptionMenuPopupItems, ColumnBreaks) {
  struct Case {
    const char* what;
    int32_t entries;
    int32_t perColumn;
    int32_t separatorAt;
    std::vector<int32_t> breaks;
  };
  const Case cases[] = {
      {"10 by 4", 10, 4, -1, {4, 8}},
      {"a separator counts", 10, 4, 1, {4, 8}},
      {"a separator where a column would start", 10, 4, 4, {8}},
      {"159 by 50", 159, 50, -1, {50, 100, 150}},
      {"160 entries", 160, 50, -1, {}},
      {"no column length", 10, 0, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COptionMenu* menu = new COptionMenu(kMenuBox, nullptr, kMenuTag);
    for (int32_t i = 0; i < c.entries; ++i) menu->addEntry(i == c.separatorAt ? "-" : "Entry");
    menu->setNbItemsPerColumn(c.perColumn);
    int32_t offset = 0;
    CMenuPopup* popup = static_cast<CMenuPopup*>(menu->appendItems(offset));
    ASSERT_NE(popup, nullptr);
    std::vector<int32_t> breaks;
    for (int32_t i = 0; i < popup->count(); ++i)
      if (popup->item(i).columnBreak) breaks.push_back(i);
    EXPECT_EQ(breaks, c.breaks);
    menu->destroyMenus();
    menu->forget();
  }
}

// Columns, number prefixes, a tab and an ampersand in the open pop-up: a
// column per four items with a line between them, the numbers shown as
// part of the texts; a click in the third column chooses there.
TEST_F(OptionMenuPopup, ColumnsNumbersAndTabs) {
  editor->populate = [&](CFrame* frame) {
    menu = new COptionMenu(kMenuBox, editor, kMenuTag, nullptr, nullptr, kStyleMultipleCheck);
    menu->setPrefixNumbers(3);
    for (const char* text : {"Alpha", "Beta", "Gamma\tCtrl+G", "Delta", "Epsilon", "&Zeta", "Eta", "Theta", "Iota"})
      menu->addEntry(text);
    menu->checkEntry(1, true);
    menu->checkEntry(5, true);
    menu->setNbItemsPerColumn(4);
    frame->addView(menu);
  };
  ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, hostWindow.handle()), 1);
  idleFor(100);
  std::unique_ptr<TestSurface> shown;
  std::vector<int> lines;
  runUser([&](User& person) {
    clickMenu(person);
    const auto seen = person.waitForPopups(1);
    if (seen.size() != 1) return;
    shown = captureWindow(person.display, seen[0].window);
    if (!shown) return;
    if (const char* path = std::getenv("TARVEL_COLUMNS_MENU_PNG")) savePicture(*shown, path);
    for (int x = 0; x < shown->width(); ++x)
      if (shown->pixel(x, 10) == 0xBDBDBD && shown->pixel(x, shown->height() - 10) == 0xBDBDBD) lines.push_back(x);
    if (lines.size() == 2)
      person.input
          .moveTo(seen[0].rect.left + (lines[1] + shown->width()) / 2, seen[0].rect.top + rowCentre(kSubRows, 0))
          .click();
  });
  ASSERT_TRUE(shown);
  // Four rows high, three columns.
  EXPECT_EQ(shown->height(), 3 + 4 * 20 + 3);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(editor->heard.size(), 1u);
  EXPECT_EQ(menu->getCurrent(), 8);
  // Chosen under kStyleMultipleCheck: its check mark toggled on.
  EXPECT_TRUE(menu->isCheckEntry(8));
}

// The pixels of the open pop-up: without a scheme the Windows menu's
// colours (the background, the highlighted row, grey text on the greyed
// row, a check mark); with a scheme, its colours where its drawItem puts
// them (background, selection, the check's circle).
class ColourScheme : public COptionMenuScheme {
 public:
  ColourScheme() {
    menuBackColor = CColor(255, 240, 200, 255);
    selectionColor = CColor(120, 20, 20, 255);
    menuTextColor = CColor(0, 0, 120, 255);
    selectedTextColor = CColor(255, 255, 0, 255);
    disabledTextColor = CColor(160, 160, 160, 255);
  }
};

TEST_F(OptionMenuPopup, ItsLookWithoutAndWithAScheme) {
  struct Look {
    const char* what;
    bool scheme;
    uint32_t back, selection, check;
  };
  const Look looks[] = {
      {"plain", false, 0xF0F0F0, 0x0078D7, 0x000000},
      {"scheme", true, 0xFFF0C8, 0x781414, 0x000078},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.what);
    ColourScheme* scheme = look.scheme ? new ColourScheme : nullptr;
    host.dispatch(effEditClose);
    open(kStyleCheckCurrent, scheme);
    if (scheme) scheme->forget();
    std::unique_ptr<TestSurface> shown;
    std::vector<ShownPopup> seen;
    runUser([&](User& person) {
      clickMenu(person);
      seen = person.waitForPopups(1);
      if (seen.size() != 1) return;
      person.moveToRow(seen[0], kTopRows, kBeta);
      pause(200);
      shown = captureWindow(person.display, seen[0].window);
      if (const char* path = std::getenv(look.scheme ? "TARVEL_SCHEME_MENU_PNG" : "TARVEL_MENU_PLAIN_PNG"))
        if (shown) savePicture(*shown, path);
      person.tap(XK_Escape);
    });
    ASSERT_TRUE(shown);
    const int right = shown->width() - 5;
    // The background right of Alpha's text, and the highlighted Beta row.
    EXPECT_EQ(shown->pixel(right, rowCentre(kTopRows, kAlpha)), look.back);
    EXPECT_EQ(shown->pixel(right, rowCentre(kTopRows, kBeta) - 5), look.selection);
    // Alpha is the selected entry: its check mark (or circle) in the text
    // colour, left of the text.
    int checkPixels = 0;
    for (int y = 3; y < 23; ++y)
      for (int x = 3; x < 20; ++x) checkPixels += shown->pixel(x, y) == look.check;
    EXPECT_GT(checkPixels, 6);
    // No check on Gamma.
    int gammaCheck = 0;
    const int gammaTop = rowCentre(kTopRows, kGamma) - 10;
    for (int y = gammaTop; y < gammaTop + 20; ++y)
      for (int x = 3; x < 20; ++x) gammaCheck += shown->pixel(x, y) == look.check;
    EXPECT_EQ(gammaCheck, 0);
  }
}

// The host closes the editor, or the effect, from its idle while the pop-up
// is open: the pop-up and its grab are gone before the host's call returns,
// the host's idle returns, the gesture ends once, nothing is chosen, and
// the editor's connection leaves the server. A host that destroys its
// window (and the frame's with it) ends the pop-up too; the editor closes
// normally afterwards.
void OptionMenuPopup::closeWhileOpen(HostAct act) {
  Display* server = hostWindow.connection();
  const int clients = X11Resources::clients(server);
  open();
  EXPECT_EQ(X11Resources::clients(server), clients + 1);
  std::atomic<bool> popupShown{false}, acted{false};
  bool goneInCall = false, grabGoneInCall = false;
  host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
    if (call.opcode != audioMasterIdle || !popupShown || acted) return 0;
    acted = true;
    switch (act) {
      case HostAct::kClosesTheEditor:
        host.dispatch(effEditClose);
        break;
      case HostAct::kClosesTheEffect:
        host.close();
        effect = nullptr;
        editor = nullptr;
        break;
      case HostAct::kDestroysItsWindow:
        hostWindow.destroy();
        return 0;
    }
    goneInCall = shownPopups(server).empty();
    grabGoneInCall = !pointerGrabbed(server);
    return 0;
  };
  bool gone = false, grabGone = false;
  runUser([&](User& person) {
    clickMenu(person);
    if (person.waitForPopups(1).size() != 1) return;
    popupShown = true;
    for (int tries = 0; tries < 300 && !acted; ++tries) pause(10);
    for (int tries = 0; tries < 100 && !shownPopups(person.display).empty(); ++tries) pause(10);
    gone = shownPopups(person.display).empty();
    grabGone = !pointerGrabbed(person.display);
  });
  EXPECT_TRUE(acted);
  EXPECT_TRUE(gone);
  EXPECT_TRUE(grabGone);
  EXPECT_EQ(calls(audioMasterBeginEdit, kMenuTag), 1);
  EXPECT_EQ(calls(audioMasterEndEdit, kMenuTag), 1);
  if (act != HostAct::kDestroysItsWindow) {
    EXPECT_TRUE(goneInCall);
    EXPECT_TRUE(grabGoneInCall);
  }
  if (editor) {
    EXPECT_TRUE(editor->heard.empty());
  }
  if (act == HostAct::kDestroysItsWindow) {
    // The menu lives on with the frame until the editor closes.
    ASSERT_NE(editor->getFrame(), nullptr);
    EXPECT_EQ(menu->getLastResult(), -1);
    host.dispatch(effEditClose);
  }
  EXPECT_EQ(X11Resources::clients(server), clients);
}

TEST_F(OptionMenuPopup, TheHostClosesTheEditorWhileItIsOpen) { closeWhileOpen(HostAct::kClosesTheEditor); }
TEST_F(OptionMenuPopup, TheHostClosesTheEffectWhileItIsOpen) { closeWhileOpen(HostAct::kClosesTheEffect); }
TEST_F(OptionMenuPopup, TheHostDestroysItsWindowWhileItIsOpen) { closeWhileOpen(HostAct::kDestroysItsWindow); }

// Opening, choosing and dismissing leave the editor's connection with what
// it had: while the pop-up is open it has one window more (two with a
// sub-menu); afterwards every kind of resource (windows, pixmaps, graphics
// contexts, fonts, cursors, pictures) is back where it was.
TEST_F(OptionMenuPopup, NothingIsLeftBehindInTheServer) {
  Display* server = hostWindow.connection();
  open();
  const long before = objectsOf(server, frameWindow);
  const std::string described = X11Resources::describeOwner(server, frameWindow);
  ASSERT_GT(before, 0);
  long whileOpen = -1, withSubMenu = -1;
  for (int round = 0; round < 3; ++round) {
    runUser([&](User& person) {
      clickMenu(person);
      const auto seen = person.waitForPopups(1);
      if (seen.size() != 1) return;
      // Painting may hold a picture for a moment.
      for (int tries = 0; tries < 100 && (whileOpen = objectsOf(person.display, frameWindow)) != before + 1; ++tries)
        pause(10);
      person.moveToRow(seen[0], kTopRows, kSub);
      const auto both = person.waitForPopups(2);
      for (int tries = 0; tries < 100 && (withSubMenu = objectsOf(person.display, frameWindow)) != before + 2; ++tries)
        pause(10);
      if (both.size() == 2) person.clickRow(both[1], kSubRows, round % 2 ? kOne : kTwo);
    });
    EXPECT_EQ(whileOpen, before + 1);
    EXPECT_EQ(withSubMenu, before + 2);
    EXPECT_EQ(objectsOf(server, frameWindow), before)
        << X11Resources::describeOwner(server, frameWindow) << " instead of " << described;
  }
  EXPECT_EQ(editor->heard.size(), 3u);
}

}  // namespace
