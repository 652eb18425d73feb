// Real input on Windows' own: an option menu's pop-up opened by a quick
// click and chosen in, and keys typed into a native field.
#include <gtest/gtest.h>

#include <windows.h>

#include "COptionMenu.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "PopupMenus.h"

using namespace VSTGUI;

namespace {

constexpr long kTag = 3;

// A click whose release is already queued when the frame handles the press
// opens the option menu, and a later click chooses in it.
TEST(QuickClicks, TheOptionMenuOpensAndALaterClickChooses) {
  const CRect box(50, 30, 150, 70);
  EditorHarness harness(CRect(0, 0, 200, 100));
  CControl* control = harness.openControl([&](CFrame*) {
    COptionMenu* menu = new COptionMenu(box, harness.editor, kTag);
    menu->addEntry("Alpha");
    menu->addEntry("Beta");
    return menu;
  });
  ASSERT_NE(control, nullptr);
  InputDriver input;
  input.moveTo(harness.screen(100, 50)).quickClick();
  input
      .moveTo([](POINT& at) {
        HWND window = shownMenuWindow(nullptr);
        return window && menuItemCentre(menuOf(window), 1, at);
      })
      .click();
  input.waitUntil([&] { return harness.calls(audioMasterEndEdit, kTag) > 0; }, 1500);
  EXPECT_TRUE(input.run());
  EXPECT_EQ(control->getValue(), 1.0f);
  EXPECT_EQ(harness.automation(kTag), std::vector<float>{1.0f});
  EXPECT_LE(harness.calls(audioMasterEndEdit, kTag), 1);
}

// Keys through the driver into a focused native field, with Shift where
// the layout needs it and Enter at the end.
TEST(InputDriverKeys, TypingReachesTheFocusedField) {
  HWND host = sharedHostWindow();
  HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0, 60, 40, host,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(field, nullptr);
  SetForegroundWindow(host);
  SetFocus(field);
  ASSERT_TRUE(InputDriver().type("Ab-3.5\n").run());
  char text[32] = "";
  GetWindowTextA(field, text, sizeof(text));
  EXPECT_STREQ(text, "Ab-3.5\r\n");
  DestroyWindow(field);
}

}  // namespace
