// The option menu without a window: its entry, selection and check rules,
// number prefixes and the texts cut to their buffers, setValue, the limits,
// the command numbers of a menu tree, the platform pop-ups it builds (items,
// flags, columns, identifiers, destruction), and the closed control drawn
// into a small surface; and the scheme's measures and drawing by pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CDrawContext.h"
#include "COptionMenu.h"
#include "COptionMenuScheme.h"
#include "CTextLabel.h"
#include "DrawTestSupport.h"
#include "RecordingListener.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

// Exposes the capacities.
class Menu : public COptionMenu {
 public:
  // Gives the control a fixed 60 by 16 box at the origin and passes only the style through, with
  // every other constructor argument null or zero.
  explicit Menu(int32_t style = 0) : COptionMenu(CRect(0, 0, 60, 16), nullptr, 0, nullptr, nullptr, style) {}
  // Reads the protected sizes of the entry and sub-menu arrays, which LimitsAndGrowth checks as 0,
  // 32, 64 and 10, 20.
  int32_t entryCapacity() const { return entriesAllocated; }
  int32_t subMenuCapacity() const { return subMenusAllocated; }
};

void add(COptionMenu& menu, std::initializer_list<const char*> texts) {
  // ASSERT_TRUE inside this void helper leaves only the helper on failure; the failure is still
  // recorded, and the calling test carries on.
  for (const char* text : texts) ASSERT_TRUE(menu.addEntry(text));
}

// The entries joined by '|', the selected one in brackets, checked ones
// followed by '+'.
std::string describe(const COptionMenu& menu) {
  std::string out;
  char text[kTextBufferSize];
  // Read once before the loop. For entries A, B, C with C current and B checked, the result is
  // "A|B+|[C]".
  const int32_t current = menu.getCurrent();
  for (int32_t i = 0; i < menu.getNbEntries(); ++i) {
    // The buffer holds kTextBufferSize characters, which is the limit the menu keeps its entry
    // texts to.
    menu.getEntry(i, text);
    if (i > 0) out += '|';
    out += i == current ? "[" + std::string(text) + "]" : text;
    if (menu.isCheckEntry(i)) out += '+';
  }
  return out;
}

// Each case builds a new menu with its own style, runs its actions and compares the describe()
// string, so no case sees another's entries or selection.
TEST(OptionMenuEntries, AddInsertRemoveSelectAndCheck) {
  struct Case {
    const char* name;
    int32_t style;
    std::function<void(COptionMenu&)> act;
    const char* expected;
  } cases[] = {
      {"a new menu is empty", 0, [](COptionMenu&) {}, ""},
      {"the first entry is selected", 0, [](COptionMenu& m) { add(m, {"A"}); }, "[A]"},
      {"appending keeps the selection", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B", "C"});
       },
       "[A]|B|C"},
      {"negative and past-the-end indexes append", 0,
       [](COptionMenu& m) {
         add(m, {"A"});
         // Both -5 and 9 are out of range, so B and then C go to the end, after A.
         EXPECT_TRUE(m.addEntry("B", -5));
         EXPECT_TRUE(m.addEntry("C", 9));
       },
       "[A]|B|C"},
      {"inserting before the selection keeps entry and checks", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B", "C"});
         m.setCurrent(2);
         m.checkEntry(1, true);
         // Inserting at 0 shifts everything after it by one. The selection follows C from 2 to 3
         // and the check follows B from 1 to 2.
         EXPECT_TRUE(m.addEntry("X", 0));
       },
       "X|A|B+|[C]"},
      {"inserting after the selection", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B"});
         EXPECT_TRUE(m.addEntry("X", 1));
       },
       "[A]|X|B"},
      {"a null text makes an empty entry", 0, [](COptionMenu& m) { EXPECT_TRUE(m.addEntry(nullptr)); }, "[]"},
      {"removing the selected entry selects the one before", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B", "C", "D"});
         m.setCurrent(2);
         m.checkEntry(3, true);
         // The selection moves from 2 to 1 (B), and D's check moves with D from index 3 to 2.
         EXPECT_TRUE(m.removeEntry(2));
       },
       "A|[B]|D+"},
      {"removing an entry after the selection", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B", "C"});
         m.setCurrent(1);
         EXPECT_TRUE(m.removeEntry(2));
       },
       "A|[B]"},
      {"removing the first, selected entry leaves none selected", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B"});
         // Removing index 0 while it is selected leaves the current index at -1, so nothing is
         // bracketed.
         EXPECT_TRUE(m.removeEntry(0));
       },
       "B"},
      {"removing the only entry", 0,
       [](COptionMenu& m) {
         add(m, {"A"});
         EXPECT_TRUE(m.removeEntry(0));
         EXPECT_EQ(m.getCurrent(), -1);
       },
       ""},
      {"invalid indexes are refused", 0,
       [](COptionMenu& m) {
         add(m, {"A"});
         EXPECT_FALSE(m.removeEntry(1));
         EXPECT_FALSE(m.removeEntry(-1));
         EXPECT_FALSE(m.setEntry(1, "X"));
         // Refused for the index alone, since the buffer here is null.
         EXPECT_FALSE(m.getEntry(-1, nullptr));
         EXPECT_FALSE(m.checkEntry(1, true));
         EXPECT_FALSE(m.checkEntryAlone(-1));
         EXPECT_FALSE(m.isCheckEntry(1));
         EXPECT_FALSE(m.setCurrent(1));
       },
       "[A]"},
      {"setEntry overwrites as it stands, null keeps", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B"});
         // The text is kept as given, prefix letters included; describe() shows it verbatim.
         EXPECT_TRUE(m.setEntry(1, "-GX"));
         EXPECT_TRUE(m.setEntry(0, nullptr));
       },
       "[A]|-GX"},
      {"checkEntryAlone clears every other check", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B", "C"});
         m.checkEntry(0, true);
         m.checkEntry(1, true);
         // Entries 0 and 1 lose their checks and only entry 2 keeps one; the selection stays on A.
         EXPECT_TRUE(m.checkEntryAlone(2));
       },
       "[A]|B|C+"},
      {"multiple check: selecting toggles the check", kStyleMultipleCheck,
       [](COptionMenu& m) {
         add(m, {"A", "B"});
         // Under multiple check each setCurrent toggles that entry's check. B is checked, A is
         // checked and then unchecked, so only B+ is left, with A current.
         m.setCurrent(1);
         m.setCurrent(0);
         m.setCurrent(0);
       },
       "[A]|B+"},
      {"removeAllEntry empties", 0,
       [](COptionMenu& m) {
         add(m, {"A", "B"});
         EXPECT_TRUE(m.removeAllEntry());
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Menus are reference counted, so each one is released with forget() rather than deleted.
    Menu* menu = new Menu(c.style);
    c.act(*menu);
    EXPECT_EQ(describe(*menu), c.expected);
    menu->forget();
  }
}

TEST(OptionMenuEntries, SeparatorsAndTitlesCountOnlyWhenAskedTo) {
  Menu* menu = new Menu;
  // Raw indexes: 0 title, 1 "a", 2 separator, 3 "b", 4 greyed. The countable entries are only a, b
  // and Grey.
  add(*menu, {"-TTitle", "a", "-", "b", "-GGrey"});
  // getIndex counts every entry, separators and titles included.
  EXPECT_EQ(menu->getIndex("b"), 3);
  EXPECT_EQ(menu->getIndex("c"), -1);
  EXPECT_EQ(menu->getIndex(nullptr), -1);

  struct Case {
    int32_t index;
    bool countSeparators;
    bool accepted;
    int32_t current;          // getCurrent(text, true)
    int32_t currentCounted;   // getCurrent(text, false)
    const char* currentText;  // full text
  } cases[] = {
      {2, true, false, 0, 0, "-TTitle"},                                    // a separator is refused
      {0, true, false, 0, 0, "-TTitle"},                                    // so is a title
      {1, false, true, 3, 1, "b"},                                          // the second entry that is neither
      {0, false, true, 1, 0, "a"},       {2, false, true, 4, 2, "-GGrey"},  // greyed entries count
      {3, false, true, 4, 2, "-GGrey"},                                     // fewer such entries: the last one
      {5, false, false, 4, 2, "-GGrey"}, {1, true, true, 1, 0, "a"},
  };
  // All cases share one menu and run in order. A refused case keeps the selection left by the case
  // before it: first entry 0, the title, then 4 after the greyed case.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + (c.countSeparators ? " counting" : " not counting"));
    // With countSeparators false the index counts only the countable entries: 1 means "b" at raw
    // 3. Index 3 is past the three such entries, yet it is accepted and lands on the last one (raw
    // 4). Index 5 is refused.
    EXPECT_EQ(menu->setCurrent(c.index, c.countSeparators), c.accepted);
    char text[kTextBufferSize] = "?";
    EXPECT_EQ(menu->getCurrent(text, true), c.current);
    EXPECT_STREQ(text, c.currentText);
    // With false the result is the counted index, so raw 4 reads as 2.
    EXPECT_EQ(menu->getCurrent(nullptr, false), c.currentCounted);
  }
  menu->forget();
}

// Values from 0 up to below 5 select the entry the value truncates to and store the value as
// given: -0.5 selects 0 and 4.99 selects 4. Values of 5, -1, 7.9 and NaN leave entry 1 selected
// and store 0.
TEST(OptionMenuEntries, SetValueSelectsOnlyAnEntryThatExists) {
  struct Case {
    float value;
    int32_t current;  // -1: unchanged (1)
    float stored;
  } cases[] = {
      {2.5f, 2, 2.5f}, {4.99f, 4, 4.99f}, {-0.5f, 0, -0.5f}, {7.9f, 1, 0.0f},
      {5.0f, 1, 0.0f}, {-1.0f, 1, 0.0f},  {NAN, 1, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Menu* menu = new Menu;
    add(*menu, {"a", "b", "c", "d", "e"});
    menu->setCurrent(1);
    // Clearing the flag means the dirty check below sees only what setValue did.
    menu->setDirty(false);
    menu->setValue(c.value);
    EXPECT_EQ(menu->getCurrent(), c.current);
    EXPECT_EQ(menu->getValue(), c.stored);
    // The menu is dirty exactly when the selection moved away from 1. For example, -0.5 moves it
    // to 0 and counts.
    EXPECT_EQ(menu->isDirty(), c.current != 1);
    menu->forget();
  }
  // Under multiple check every selection toggles the entry's check.
  Menu* menu = new Menu(kStyleMultipleCheck);
  add(*menu, {"a", "b"});
  // Selecting entry 1 toggles its check on, and a second identical call toggles it off.
  menu->setValue(1);
  EXPECT_TRUE(menu->isCheckEntry(1));
  menu->setValue(1);
  EXPECT_FALSE(menu->isCheckEntry(1));
  menu->forget();
}

TEST(OptionMenuEntries, NumberPrefixesAndTextsCutToTheirBuffers) {
  // 255 characters fill the buffer once its terminator is added, so a prefix or the "-M" marker
  // pushes characters off the end.
  const std::string longText(255, 'x');
  struct Case {
    int32_t width;
    const char* text;
    bool subMenu;
    std::string expected;  // of the second entry
  } cases[] = {
      {0, "Beta", false, "Beta"},
      {2, "Beta", false, "2 Beta"},
      {3, "Beta", false, "02 Beta"},
      {4, "Beta", false, "002 Beta"},
      {5, "Beta", false, "Beta"},  // no such width: the plain text
      {0, "Sub", true, "-MSub"},
      {3, "Sub", true, "-M02 Sub"},
      // Cut to 255 characters and the terminator.
      {0, longText.c_str(), false, longText},
      {4, longText.c_str(), false, "002 " + longText.substr(0, 251)},
      {0, longText.c_str(), true, "-M" + longText.substr(0, 253)},
      {4, longText.c_str(), true, "-M002 " + longText.substr(0, 249)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.subMenu ? " sub-menu " : " ") + std::string(c.text).substr(0, 8));
    Menu* menu = new Menu;
    Menu* sub = new Menu;
    menu->setPrefixNumbers(c.width);
    ASSERT_TRUE(menu->addEntry("Alpha"));
    ASSERT_TRUE(c.subMenu ? menu->addSubMenu(sub, c.text) : menu->addEntry(c.text));
    // The buffer is 8 bytes larger than needed and filled with '#', so a write past
    // kTextBufferSize bytes would overwrite a visible marker.
    char text[kTextBufferSize + 8];
    std::memset(text, '#', sizeof(text));
    ASSERT_TRUE(menu->getEntry(1, text));
    EXPECT_EQ(std::string(text), c.expected);
    EXPECT_EQ(text[kTextBufferSize], '#');  // nothing written past the buffer
    menu->forget();
    // The test holds its own reference to the sub-menu apart from the menu's, so both are
    // released.
    sub->forget();
  }
  // setEntry keeps 255 characters too.
  Menu* menu = new Menu;
  add(*menu, {"a"});
  const std::string longer(400, 'y');
  // 400 characters in, 255 kept.
  menu->setEntry(0, longer.c_str());
  char text[kTextBufferSize];
  menu->getEntry(0, text);
  EXPECT_EQ(std::string(text), longer.substr(0, 255));
  menu->forget();
}

TEST(OptionMenuEntries, LimitsAndGrowth) {
  Menu* menu = new Menu;
  // No array exists before the first entry. The first entry allocates 32 slots, and the 33rd
  // doubles them to 64.
  EXPECT_EQ(menu->entryCapacity(), 0);
  add(*menu, {"a"});
  EXPECT_EQ(menu->entryCapacity(), 32);
  // Together with the first entry this makes 33 entries, one past the first allocation.
  for (int i = 1; i < 33; ++i) ASSERT_TRUE(menu->addEntry("e"));
  EXPECT_EQ(menu->entryCapacity(), 64);

  std::vector<Menu*> subs;
  for (int i = 0; i < 11; ++i) {
    subs.push_back(new Menu);
    ASSERT_TRUE(menu->addSubMenu(subs.back(), "s"));
    // Ten sub-menus fit the first allocation; the eleventh grows it to 20.
    EXPECT_EQ(menu->subMenuCapacity(), i < 10 ? 10 : 20);
  }
  EXPECT_FALSE(menu->addSubMenu(nullptr, "s"));
  EXPECT_FALSE(menu->addSubMenu(subs[0], nullptr));

  while (menu->getNbEntries() < kMaxMenuEntries) ASSERT_TRUE(menu->addEntry("e"));
  // Once kMaxMenuEntries is reached, appending, inserting and adding a sub-menu are all refused,
  // and the count stays at the maximum.
  EXPECT_FALSE(menu->addEntry("one too many"));
  EXPECT_FALSE(menu->addEntry("one too many", 0));
  EXPECT_FALSE(menu->addSubMenu(subs[0], "one too many"));
  EXPECT_EQ(menu->getNbEntries(), kMaxMenuEntries);
  // Two references: the test's and the menu's. The refused calls at 298 and 303 added none.
  EXPECT_EQ(subs[0]->getReferenceCount(), 2);

  // Removing everything releases the sub-menus and the arrays.
  menu->removeAllEntry();
  // removeAllEntry frees both arrays and releases the menu's hold on every sub-menu, bringing each
  // back to the test's single reference.
  EXPECT_EQ(menu->entryCapacity(), 0);
  EXPECT_EQ(menu->subMenuCapacity(), 0);
  EXPECT_EQ(menu->getSubMenu(0), nullptr);
  for (Menu* sub : subs) {
    EXPECT_EQ(sub->getReferenceCount(), 1);
    sub->forget();
  }
  menu->forget();
}

// top: a, -M sub1, b; sub1: x, y, -M sub2; sub2: p. Numbers run depth-first:
// top 0..2, sub1 3..5, sub2 6.
TEST(OptionMenuTree, CommandNumbersRunDepthFirst) {
  Menu* top = new Menu;
  Menu* sub1 = new Menu;
  Menu* sub2 = new Menu;
  add(*sub2, {"p"});
  add(*sub1, {"x", "y"});
  sub1->addSubMenu(sub2, "deeper");
  top->addEntry("a");
  top->addSubMenu(sub1, "sub");
  top->addEntry("b");
  EXPECT_EQ(top->getSubMenu(0), sub1);
  // Sub-menus are indexed in the order they were added, not by entry position: sub1 sits at entry
  // 1 but is sub-menu 0.
  EXPECT_EQ(top->getSubMenu(1), nullptr);
  EXPECT_EQ(top->getSubMenu(-1), nullptr);

  struct Case {
    int32_t command;
    COptionMenu* menu;
    int32_t index;
  } cases[] = {{0, top, 0}, {2, top, 2}, {3, sub1, 0}, {4, sub1, 1}, {6, sub2, 0}, {7, nullptr, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    int32_t index = -1;
    int32_t offset = 0;
    // The command counts entries depth-first, each sub-menu's entries following the top menu's.
    // Command 3 is sub1's entry 0, 6 is sub2's "p", and 7 is past every entry, which gives null.
    // The offset starts at 0 for each lookup.
    EXPECT_EQ(top->getItemMenu(c.command, index, offset), c.menu);
    if (c.menu) {
      EXPECT_EQ(index, c.index);
    }
  }
  top->forget();
  sub1->forget();
  sub2->forget();
}

// What a built platform menu holds, item by item: the text, 'G' greyed, 'D'
// disabled, 'C' checked, '|' a column break before it, 'P' a pop-up, and
// the identifier ('#n'); a separator is "-".
std::string describePlatformMenu(HMENU menu) {
  std::string out;
  // Items are read by position (TRUE below). cch gives the text buffer's size.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[kTextBufferSize] = "";
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof(text);
    GetMenuItemInfoA(menu, i, TRUE, &info);
    if (i > 0) out += ' ';
    if (info.fType & MFT_MENUBARBREAK) out += '|';
    // A separator has no text or identifier worth showing, so it is written and the rest is
    // skipped.
    if (info.fType & MFT_SEPARATOR) {
      out += '-';
      continue;
    }
    out += text;
    if (info.hSubMenu) out += 'P';
    // MFS_GRAYED and MFS_DISABLED are both 3; the item keeps the bit it
    // was appended with.
    if (info.fState & MF_GRAYED)
      out += 'G';
    else if (info.fState & MF_DISABLED)
      out += 'D';
    if (info.fState & MFS_CHECKED) out += 'C';
    // Pop-up items are shown without an identifier; only leaf items get "#n".
    if (!info.hSubMenu) out += "#" + std::to_string(info.wID);
  }
  return out;
}

// Identifiers are the depth-first command number plus one. In "kinds" the separator uses #2, and
// "Sub" (command 4) is followed by its entry x as #6. Title and greyed entries show their text
// without the "-T" or "-G" prefix.
TEST(OptionMenuPopup, ItemsFlagsAndIdentifiers) {
  struct Case {
    const char* name;
    int32_t style;
    int32_t perColumn;
    std::function<void(COptionMenu&, COptionMenu&)> fill;  // menu, sub-menu
    const char* top;
    const char* sub;
  } cases[] = {
      {"kinds", 0, 0,
       [](COptionMenu& m, COptionMenu& s) {
         add(m, {"a", "-", "-GGrey", "-TTitle"});
         m.addSubMenu(&s, "Sub");
         add(s, {"x"});
       },
       "a#1 - GreyG#3 TitleD#4 SubP", "x#6"},
      // A "-M" entry without a sub-menu is left out; the entries after it
      // keep their numbers.
      {"left-out sub-menu entry", 0, 0,
       [](COptionMenu& m, COptionMenu& s) {
         add(m, {"a"});
         m.addSubMenu(&s, "Sub");
         add(m, {"-MGone", "b"});
       },
       "a#1 SubP b#4", ""},
      {"check current", kStyleCheckCurrent, 0,
       [](COptionMenu& m, COptionMenu&) {
         add(m, {"a", "b"});
         m.setCurrent(1);
         m.checkEntry(0, true);
       },
       "a#1 bC#2", ""},
      {"multiple check shows every flag", kStyleMultipleCheck | kStyleCheckCurrent, 0,
       [](COptionMenu& m, COptionMenu&) {
         add(m, {"a", "b", "c"});
         m.checkEntry(0, true);
         m.checkEntry(2, true);
       },
       "aC#1 b#2 cC#3", ""},
      {"ten entries, four per column", 0, 4,
       [](COptionMenu& m, COptionMenu&) {
         add(m, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
       },
       "1#1 2#2 3#3 4#4 |5#5 6#6 7#7 8#8 |9#9 10#10", ""},
      // Separators count, but never start a column themselves.
      {"separators count", 0, 2,
       [](COptionMenu& m, COptionMenu&) {
         add(m, {"1", "2", "-", "4", "5", "6"});
       },
       "1#1 2#2 - 4#4 |5#5 6#6", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu* menu = new Menu(c.style);
    Menu* sub = new Menu;
    menu->setNbItemsPerColumn(c.perColumn);
    c.fill(*menu, *sub);
    int32_t offset = 0;
    // appendItems builds the platform menu and keeps its handle, which getPopupMenu returns
    // afterwards.
    HMENU popup = static_cast<HMENU>(menu->appendItems(offset));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, menu->getPopupMenu());
    // The offset moves past every entry of the menu and its sub-menu, left-out entries included.
    EXPECT_EQ(offset, menu->getNbEntries() + sub->getNbEntries());
    EXPECT_EQ(describePlatformMenu(popup), c.top);
    HMENU subPopup = static_cast<HMENU>(sub->getPopupMenu());
    // An empty expected string means the sub-menu case has nothing to check.
    if (*c.sub) {
      ASSERT_NE(subPopup, nullptr);
      EXPECT_EQ(describePlatformMenu(subPopup), c.sub);
    }
    // Every platform menu goes, the sub-menus' too.
    menu->destroyMenus();
    EXPECT_FALSE(IsMenu(popup));
    if (subPopup) {
      EXPECT_FALSE(IsMenu(subPopup));
    }
    EXPECT_EQ(menu->getPopupMenu(), nullptr);
    EXPECT_EQ(sub->getPopupMenu(), nullptr);
    menu->forget();
    sub->forget();
  }
}

TEST(OptionMenuPopup, LongMenusAndMenusThatHoldThemselves) {
  // 160 entries: one column whatever the column length.
  Menu* menu = new Menu;
  menu->setNbItemsPerColumn(4);
  for (int i = 0; i < 160; ++i) ASSERT_TRUE(menu->addEntry("e"));
  int32_t offset = 0;
  HMENU popup = static_cast<HMENU>(menu->appendItems(offset));
  EXPECT_EQ(describePlatformMenu(popup).find('|'), std::string::npos);
  menu->destroyMenus();

  // A menu that is its own sub-menu builds once and leaves the entry out.
  menu->removeAllEntry();
  add(*menu, {"a"});
  // The menu now holds a reference to itself. Building does not descend into it, and the "Self"
  // entry is left out of the platform menu.
  menu->addSubMenu(menu, "Self");
  offset = 0;
  popup = static_cast<HMENU>(menu->appendItems(offset));
  EXPECT_EQ(describePlatformMenu(popup), "a#1");
  menu->destroyMenus();
  EXPECT_FALSE(IsMenu(popup));
  int32_t index = -1;
  offset = 0;
  // Command 5 is past the menu's two entries, and the lookup returns null despite the self
  // reference.
  EXPECT_EQ(menu->getItemMenu(5, index, offset), nullptr);
  menu->removeAllEntry();  // lets go of the reference it held to itself
  menu->forget();
}

// Which clicks open the menu, and that the host hears one end for each
// begin: on a frame without a window the pop-up cannot open, so every
// opening ends at once with nothing chosen.
TEST(OptionMenuClicks, ButtonsGesturesAndModifierClicks) {
  struct Case {
    const char* name;
    long buttons;
    long listenerAnswer;
    const char* edits;
    int modifierClicks;
  } cases[] = {
      {"left", kButtonLeft, 0, "b3;e3;", 0},
      {"right", kButtonRight, 0, "b3;e3;", 0},
      {"middle", kButtonMiddle, 0, "", 0},
      {"the fourth modifier alone", kModifierFourth, 0, "b3;e3;", 1},
      {"Shift with the left button", kButtonLeft | kModifierShift, 0, "b3;e3;", 1},
      {"a modifier click the listener takes", kButtonLeft | kModifierAlt, 1, "", 1},
      {"Control with the left button: no reset", kButtonLeft | kModifierControl, 0, "b3;e3;", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFrame* frame = new TestFrame(CRect(0, 0, 100, 100));
    RecordingListener listener;
    listener.modifierAnswer = c.listenerAnswer;
    // Tag 3, with the recording listener receiving value changes and modifier clicks.
    COptionMenu* menu = new COptionMenu(CRect(0, 0, 60, 16), &listener, 3);
    add(*menu, {"a", "b"});
    // Selecting "b" first means any change or reset during the click would show as a value other
    // than 1.
    menu->setValue(1);
    frame->addView(menu);
    // The context is tied to the frame but has no device context to draw into.
    CDrawContext* context = new CDrawContext(frame, nullptr, nullptr);
    CPoint where(5, 5);
    // Left, right and the fourth modifier open the menu, and the middle button does nothing. A
    // click with a modifier is offered to the listener first, and an answer of 1 keeps the menu
    // closed.
    menu->mouse(context, where, c.buttons);
    context->forget();
    EXPECT_EQ(frame->edits, c.edits);
    EXPECT_EQ(listener.modifierClicks, c.modifierClicks);
    EXPECT_EQ(listener.changes, 0);
    EXPECT_EQ(menu->getValue(), 1.0f);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    if (*c.edits) {
      // The buttons are kept only when the menu actually opened.
      EXPECT_EQ(menu->getLastButtons(), c.buttons);
    }
    // Opened without a click, the menu opens no gesture and ends none.
    frame->edits.clear();
    // Opening through takeFocus goes without the begin and end pair that a click produces.
    menu->takeFocus(nullptr);
    EXPECT_EQ(frame->edits, "");
    frame->forget();
  }
}

// --- drawing ---

constexpr uint32_t kGround = 0x808080;
const CRect kBox(4, 4, 64, 20);

void drawInto(TestSurface& surface, CParamDisplay* display) {
  // No frame is given; the context draws straight onto the surface's device context.
  CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
  display->draw(context);
  context->forget();
}

// A label drawn like the menu, showing text.
bool drawsLike(COptionMenu* menu, const char* text) {
  // Both surfaces start in the same grey, and kBox lies inside their 70 by 24 pixels, so any pixel
  // difference comes from the two controls.
  TestSurface expected(70, 24, kGround), actual(70, 24, kGround);
  CTextLabel* label = new CTextLabel(kBox, text);
  // The label and the menu get the same colours and box, so the only thing that can differ is the
  // text each shows.
  for (CParamDisplay* display : {static_cast<CParamDisplay*>(label), static_cast<CParamDisplay*>(menu)}) {
    display->setBackColor(kBlueCColor);
    display->setFrameColor(kYellowCColor);
  }
  drawInto(expected, label);
  drawInto(actual, menu);
  label->forget();
  // A null text for the label means only the coloured box is expected.
  return actual.samePixels(expected);
}

TEST(OptionMenuDrawing, ShowsTheSelectedEntryWithoutItsNumber) {
  struct Case {
    const char* name;
    int32_t prefix;
    std::function<void(COptionMenu&)> fill;
    const char* shown;  // null: only the box
  } cases[] = {
      {"nothing selected", 0, [](COptionMenu&) {}, nullptr},
      {"the selected entry", 0,
       [](COptionMenu& m) {
         add(m, {"A", "Beta"});
         m.setCurrent(1);
       },
       "Beta"},
      {"three characters skipped", 3,
       [](COptionMenu& m) {
         // Width 3 stores "01 " in front of "Alpha", and the draw skips those three characters.
         // Entry 0 is current by default.
         add(m, {"Alpha", "Beta"});
       },
       "Alpha"},
      // An entry overwritten with a text shorter than the prefix shows
      // nothing, and nothing past its end.
      {"short entry", 4,
       [](COptionMenu& m) {
         add(m, {"A"});
         // "x" is shorter than the 4 characters of prefix the draw skips, and it draws as an empty
         // text.
         m.setEntry(0, "x");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plain menu in the shared box, with no listener and tag 0.
    COptionMenu* menu = new COptionMenu(kBox, nullptr, 0);
    menu->setPrefixNumbers(c.prefix);
    c.fill(*menu);
    EXPECT_TRUE(drawsLike(menu, c.shown));
    // Drawing leaves the control not dirty.
    EXPECT_FALSE(menu->isDirty());
    menu->forget();
  }
}

// A scheme in colours of its own.
class TestScheme : public COptionMenuScheme {
 public:
  TestScheme() {
    // The probes below read these as 0xRRGGBB: the ground is 0x0000A0, the selection 0x00A000,
    // text 0xFFFF00, selected text 0xFF00FF and disabled text 0x00FFFF.
    menuBackColor = CColor(0, 0, 160, 0);
    selectionColor = CColor(0, 160, 0, 0);
    menuTextColor = CColor(255, 255, 0, 0);
    selectedTextColor = CColor(255, 0, 255, 0);
    disabledTextColor = CColor(0, 255, 255, 0);
  }
};

TEST(OptionMenuScheme, StartsFromTheSystemColoursAndMeasuresItems) {
  COptionMenuScheme* scheme = new COptionMenuScheme;
  // The default scheme's selection and disabled text colours come from the system's highlight and
  // grey text colours.
  const DWORD highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(scheme->getSelectionColor(), CColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight), 0));
  const DWORD grey = GetSysColor(COLOR_GRAYTEXT);
  EXPECT_EQ(scheme->getDisabledTextColor(), CColor(GetRValue(grey), GetGValue(grey), GetBValue(grey), 0));
  EXPECT_EQ(scheme->getMenuFont(), kFontSmall);

  TestSurface surface(10, 10);
  CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
  context->setFont(kFontSmall);
  // Measured in kFontSmall, the font the scheme reports as its menu font.
  const int32_t textWidth = context->getStringWidth("Some text");
  context->setFont(kFontBig);  // the scheme chooses its own font
  struct Case {
    const char* text;
    CPoint size;
  } cases[] = {{"-", CPoint(6, 18)}, {"Some text", CPoint(textWidth + 18, 18)}, {"", CPoint(18, 18)}};
  for (const Case& c : cases) {
    // Both fields start at -1 so that an unwritten field fails the comparison.
    CPoint size(-1, -1);
    scheme->getItemSize(c.text, context, size);
    EXPECT_EQ(size, c.size) << c.text;
  }
  context->forget();
  scheme->forget();
}

TEST(OptionMenuScheme, DrawsItemsInItsColours) {
  COptionMenuScheme* scheme = new TestScheme;
  const CRect item(0, 0, 120, 18);
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  struct Case {
    const char* name;
    const char* text;
    int32_t state;
    std::vector<Probe> probes;
    uint32_t ink;  // a colour that must appear in the text area, or 0
  } cases[] = {
      // The ground covers the whole item, its first row and column as well
      // as its last, and nothing below it.
      {"plain",
       "Item",
       0,
       {{60, 9, 0x0000A0}, {10, 8, 0x0000A0}, {0, 0, 0x0000A0}, {119, 17, 0x0000A0}, {60, 18, kGround}},
       0xFFFF00},
      {"selected", "Item", kMenuItemSelected, {{60, 9, 0x00A000}}, 0xFF00FF},
      {"disabled", "Item", kMenuItemDisabled, {{60, 9, 0x0000A0}}, 0x00FFFF},
      // The check mark: a disc in the left margin.
      {"checked", "Item", kMenuItemChecked, {{10, 8, 0xFFFF00}, {3, 8, 0x0000A0}}, 0xFFFF00},
      {"checked and selected", "Item", kMenuItemChecked | kMenuItemSelected, {{10, 8, 0xFF00FF}}, 0xFF00FF},
      // A groove: dark over light across the middle.
      {"separator", "-", 0, {{60, 8, 0x000000}, {60, 9, 0xFFFFFF}, {1, 8, 0x0000A0}, {60, 12, 0x0000A0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface surface(120, 20, kGround);
    CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
    scheme->drawItem(c.text, 1, c.state, context, item);
    context->forget();
    // Each probe names the exact colour expected at one pixel.
    for (const Probe& p : c.probes) EXPECT_EQ(surface.pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
    if (c.ink) {
      // The text starts after the margin.
      bool found = false;
      // Only x from 18 to 59 is searched, past the margin that holds the check mark.
      for (int y = 0; y < 18; ++y)
        for (int x = 18; x < 60; ++x) found |= surface.pixel(x, y) == c.ink;
      // On failure the pixels are printed with the item's ground colour passed as the background,
      // for a readable picture.
      EXPECT_TRUE(found) << surface.picture(0x0000A0);
    }
  }
  // A tab moves the rest of the text into the last 50 pixels.
  TestSurface surface(120, 20, kGround);
  CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
  scheme->drawItem("A\tB", 1, 0, context, item);
  context->forget();
  int inRight = 0, inMiddle = 0;
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 120; ++x) {
      // Only text-coloured pixels count. "B" must fall at x 70 or more, and nothing may fall
      // between 40 and 69.
      if (surface.pixel(x, y) != 0xFFFF00) continue;
      inRight += x >= 70;
      inMiddle += x >= 40 && x < 70;
    }
  }
  EXPECT_GT(inRight, 0);
  EXPECT_EQ(inMiddle, 0);
  scheme->forget();
}

TEST(OptionMenuScheme, MenusUseTheirOwnSchemeElseTheDefault) {
  COptionMenuScheme* own = new COptionMenuScheme;
  COptionMenuScheme* fallback = new COptionMenuScheme;
  Menu* menu = new Menu;
  // No scheme is set and there is no default yet.
  EXPECT_EQ(menu->getScheme(), nullptr);
  COptionMenuScheme::setDefault(fallback);
  // Setting the default takes a reference, which makes 2 with the test's.
  EXPECT_EQ(fallback->getReferenceCount(), 2);
  EXPECT_EQ(menu->getScheme(), fallback);
  // The menu's own scheme takes its own reference and wins over the default.
  menu->setScheme(own);
  EXPECT_EQ(own->getReferenceCount(), 2);
  EXPECT_EQ(menu->getScheme(), own);

  // Owner-drawn items carry their shown text as data.
  add(*menu, {"a", "-", "-GGrey"});
  int32_t offset = 0;
  // With a scheme in force every item is owner-drawn, separators included.
  HMENU popup = static_cast<HMENU>(menu->appendItems(offset));
  for (int i = 0; i < 3; ++i) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoA(popup, i, TRUE, &info));
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
    // The data is the text as drawn, with the "-G" prefix stripped: "-GGrey" carries "Grey".
    EXPECT_STREQ(reinterpret_cast<const char*>(info.dwItemData), i == 0 ? "a" : i == 1 ? "-" : "Grey");
  }
  menu->destroyMenus();

  menu->forget();
  // Releasing the menu gives up its reference to its scheme.
  EXPECT_EQ(own->getReferenceCount(), 1);
  // Clearing the default releases the reference setDefault took.
  COptionMenuScheme::setDefault(nullptr);
  EXPECT_EQ(fallback->getReferenceCount(), 1);
  own->forget();
  fallback->forget();
}

}  // namespace
