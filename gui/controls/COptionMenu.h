// COptionMenu: a parameter display that shows the text of its selected
// entry and, when clicked with the left or the right button, opens the
// platform's pop-up menu with all its entries. The entry the user chooses
// becomes the value of the menu that holds it (this one or one of its
// sub-menus, nested to any depth), and the listener hears of it with that
// menu as the control.
//
// Entries are texts of at most 255 characters whose first characters give
// their kind:
//   "-"          a separator line
//   "-M<text>"   opens the next sub-menu (made by addSubMenu)
//   "-G<text>"   greyed, cannot be chosen
//   "-T<text>"   a title: disabled, not greyed, cannot be chosen
//   other        an entry to choose
// With number prefixes (setPrefixNumbers 2, 3 or 4) added entries are stored
// with their position (from 1) in front: "%1d %s", "%02d %s" or "%03d %s",
// and sub-menu entries as "-M" followed by the same; the display skips that
// many characters. Other widths store the plain text.
// Check marks: with kStyleMultipleCheck every selection toggles the chosen
// entry's flag and the pop-up shows every flag; else kStyleCheckCurrent
// shows a mark on the selected entry only. itemsPerColumn > 0 breaks the
// pop-up into columns of that many items (not for menus of 160 entries or
// more).
//
// Numbers: every entry of the tree has a command number, depth-first: this
// menu's entries are base + their position, then the first sub-menu's
// entries, its own sub-menus, the next sub-menu, and so on (getItemMenu
// maps a number back). The pop-up reports the item the user clicked by the
// (menu, position) recorded for it when it was built, so a sub-menu entry
// that could not be shown never shifts the entries after it.
//
// A click (Life, GUI thread only):
//   1. mouse: modifier clicks are offered to the listener first; then the
//      pressed look (pressedBackground) is painted at once, beginEdit makes
//      the menu the frame's focus view and opens the host's gesture, and
//      takeFocus runs the pop-up.
//   2. takeFocus builds the platform menus (appendItems), runs the
//      platform's modal menu loop below the control (over its top edge with
//      kStylePopupOverControl), destroys every platform menu it made and,
//      for a choice, selects the entry in its menu (setValue) and tells the
//      listener. An empty menu opens nothing. Then the frame's focus is
//      dropped and the gesture ends.
//   3. The host may close the editor (or the effect) from any call of that
//      path: beginEdit, the listener, or a message that the menu loop
//      handles meanwhile (a host's timer, its idle calls). The frame's
//      tear-down then ends the gesture and, while the pop-up is open, its
//      menu loop, as if the user had dismissed it; the menu destroys its
//      platform menus and returns without reporting anything more.
//   4. While the pop-up is open the owner may change the tree: a choice in
//      a sub-menu it took out meanwhile is no choice (the owner no longer
//      shows that menu). The focus may move: the pop-up runs on, and its
//      platform menus are still destroyed when it ends.
//
// Ownership: the menu holds one reference to each sub-menu, to its pressed
// background, to its scheme, and to the sub-menu of its last choice (which
// the owner may take out of the tree later; getLastItemMenu then answers
// null). Removing or overwriting a "-M" entry does
// not touch the sub-menus: keeping the two lists in step is the owner's
// duty (the pop-up pairs "-M" entries with sub-menus in order).
//
// The platform halves (building and tracking the pop-up) are
// COptionMenu_win.cpp (Win32 menus) and COptionMenu_x11.cpp (the toolkit's
// own pop-up, CMenuPopup_x11.h); this header stays free of platform
// headers.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "COptionMenuScheme.h"
#include "CParamDisplay.h"

namespace VSTGUI {

// Style bits of the option menu, in the same word as CParamDisplay's.
constexpr int32_t kStyleMultipleCheck = 1;
constexpr int32_t kStylePopupOverControl = 512;
constexpr int32_t kStyleCheckCurrent = 1024;

// At most this many entries per menu.
constexpr int32_t kMaxMenuEntries = 1024;
// The entry and check arrays grow by this many entries, the sub-menu array
// by kSubMenuGrowth.
constexpr int32_t kEntryGrowth = 32;
constexpr int32_t kSubMenuGrowth = 10;
// Menus with more entries than this are never broken into columns.
constexpr int32_t kMaxEntriesForColumns = 159;

class COptionMenu : public CParamDisplay {
 public:
  // background and pressedBackground may be null; the menu takes its own
  // reference to each.
  COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
              CBitmap* pressedBackground = nullptr, int32_t style = 0);
  ~COptionMenu() override;

  // The selected entry's text without its number prefix, or only the box
  // when nothing is selected.
  void draw(CDrawContext* context) override;
  // Left or right button (or the fourth modifier bit), see Life above.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // Runs the pop-up (see Life above). context may be null.
  void takeFocus(CDrawContext* context = nullptr) override;
  // Selects entry value (truncated) and stores value; nothing at all for a
  // value that names no entry. Under kStyleMultipleCheck toggles its check.
  void setValue(float newValue) override;
  bool isTypeOf(const char* name) const override;

  // Appends a "-M" entry for subMenu (taking a reference to it); false when
  // either is null, the menu is full or memory runs out.
  virtual bool addSubMenu(COptionMenu* subMenu, const char* text);
  // Inserts text (null: empty) at index, or appends it for a negative index
  // or one past the end; the selected entry and every check mark stay with
  // their entries. False when the menu is full or memory runs out.
  virtual bool addEntry(const char* text, int32_t index = -1);
  // -1 when nothing is selected. Copies the selected entry's full text into
  // text (when given; at least kTextBufferSize bytes) and answers its index,
  // or, with countSeparators false, the number of entries before it that
  // are neither separators nor titles.
  virtual int32_t getCurrent(char* text = nullptr, bool countSeparators = true) const;
  // Selects entry index; with countSeparators false, index counts only
  // entries that are neither separators nor titles (the last entry when
  // there are fewer). A separator or title named directly is refused.
  virtual bool setCurrent(int32_t index, bool countSeparators = true);
  virtual bool getEntry(int32_t index, char* text) const;
  // Overwrites the entry's text as it stands (no prefix; null keeps it).
  virtual bool setEntry(int32_t index, const char* text);
  virtual bool removeEntry(int32_t index);
  // Frees every entry, releases every sub-menu; no selection.
  virtual bool removeAllEntry();
  virtual int32_t getNbEntries() const { return entryCount; }
  // The first entry whose full text equals text, or -1.
  virtual int32_t getIndex(const char* text) const;
  virtual bool checkEntry(int32_t index, bool state);
  virtual bool checkEntryAlone(int32_t index);
  virtual bool isCheckEntry(int32_t index) const;
  virtual void setNbItemsPerColumn(int32_t count) { itemsPerColumn = count; }
  virtual int32_t getNbItemsPerColumn() const { return itemsPerColumn; }
  // The scheme the pop-up is drawn with: the menu's own, else the
  // module-wide default (COptionMenuScheme::getDefault), else null (the
  // platform draws).
  virtual COptionMenuScheme* getScheme() const;
  virtual void setPrefixNumbers(int32_t width) { prefixNumbers = width; }
  // Draws this menu's pop-up with scheme (null: the default, or the
  // platform); the menu holds a reference to it.
  virtual void setScheme(COptionMenuScheme* newScheme);

  // The sub-menu at place index of the sub-menu list, or null.
  COptionMenu* getSubMenu(int32_t index) const;
  // The menu that held the last chosen entry (this one or a sub-menu at any
  // depth), with the entry's index in index (its value); null and -1 when
  // nothing was chosen, or when that menu is no longer in this menu's tree
  // (a removeAllEntry here or in a sub-menu released it).
  COptionMenu* getLastItemMenu(int32_t& index) const;
  // Builds this menu's platform pop-up and those of its sub-menus, numbering
  // the entries from offset on (see Numbers above); offset comes back past
  // the last number of the tree that was built. The pop-up (also in
  // popupMenu) or null when the platform could not make one. The caller
  // destroys it with destroyMenus.
  void* appendItems(int32_t& offset);
  // The menu that holds command number command, with the entry's index in
  // index, counting from offset; null when none holds it.
  COptionMenu* getItemMenu(int32_t command, int32_t& index, int32_t& offset);
  // Destroys the platform menus of this menu and its sub-menus.
  void destroyMenus();

  void* getPopupMenu() const { return popupMenu; }
  int32_t getLastResult() const { return lastResult; }
  long getLastButtons() const { return lastButtons; }
  int32_t getPrefixNumbers() const { return prefixNumbers; }

 protected:
  // An item of a built pop-up that the user may choose: its command
  // number, and the menu and entry it stands for. The platform item's
  // identifier is the number plus one, since the menu loop answers 0 for
  // no choice.
  struct MenuCommand {
    int32_t number;
    COptionMenu* menu;
    int32_t index;
  };
  // What one opening of the pop-up built: each menu with the platform menu
  // made for it, and the choosable items. Messages handled during the menu
  // loop may change the tree, the entries and popupMenu, so the tree holds
  // a reference to each menu it built until it goes, keeps copies of the
  // owner-drawn items' texts, and destroys exactly the platform menus it
  // made.
  class PopupTree {
   public:
    PopupTree() = default;
    ~PopupTree();
    PopupTree(const PopupTree&) = delete;
    PopupTree& operator=(const PopupTree&) = delete;
    // menu's platform menu, handle, was made (sub-menus after their menu).
    void built(COptionMenu* menu, void* handle);
    // A choosable item; its menu was built.
    void add(int32_t number, COptionMenu* menu, int32_t index);
    // The item of platform identifier id, or null.
    const MenuCommand* find(uint32_t id) const;
    // A copy of an owner-drawn item's text, which the frame draws from
    // while the pop-up is open; the entry itself may change meanwhile.
    const char* keepText(const char* text);
    // Destroys every platform menu built, sub-menus first, and clears
    // popupMenu of each menu that still shows its handle (platform half).
    void destroyMenus();

   private:
    struct Built {
      COptionMenu* menu;
      void* handle;
    };
    std::vector<Built> menus;
    std::vector<MenuCommand> items;
    std::deque<std::string> texts;
  };

  // The kinds of entry, told by the first characters of their texts.
  enum class EntryKind { kSeparator, kSubMenu, kGreyed, kTitle, kChoice };
  static EntryKind kindOf(const char* entry);
  // The text an entry shows in the pop-up: without the two characters that
  // give a sub-menu, greyed or title entry its kind.
  static const char* itemText(const char* entry, EntryKind kind);

  void* popupMenu = nullptr;
  char** entries = nullptr;
  COptionMenu** subMenus = nullptr;
  uint8_t* checks = nullptr;
  int32_t entryCount = 0;
  int32_t subMenuCount = 0;
  int32_t currentIndex = -1;
  CBitmap* pressedBackground;
  long lastButtons = kButtonRight;
  int32_t itemsPerColumn = -1;
  int32_t entriesAllocated = 0;
  int32_t subMenusAllocated = 0;
  int32_t lastResult = -1;
  int32_t prefixNumbers = 0;
  // Holds a reference when it is a sub-menu (setLastItemMenu): the owner
  // may release that sub-menu from the tree later.
  COptionMenu* lastItemMenu = nullptr;
  COptionMenuScheme* scheme = nullptr;

 private:
  // Room for one more entry (and its check flag); false when full or out of
  // memory, the menu unchanged.
  bool growEntries();
  // Room for one more sub-menu.
  bool growSubMenus();
  // The number of characters of a prefixed entry's number part; 0 without
  // number prefixes.
  int32_t prefixLength() const;
  // The entry text at or after its number prefix, never past its end.
  const char* shownText(int32_t index) const;
  bool isSeparatorOrTitle(int32_t index) const;
  // Whether menu is this one or a sub-menu of its tree, at any depth.
  bool holds(const COptionMenu* menu) const;
  // lastItemMenu = menu, holding a reference to a sub-menu.
  void setLastItemMenu(COptionMenu* menu);

  // The steps of takeFocus. A false answer means that the step took the
  // menu out of its frame (the host closed the editor): takeFocus then
  // returns at once.
  // Owner-drawn items are drawn by the frame through its focus view's
  // scheme: with a scheme, this menu becomes the focus view.
  bool focusForScheme(COptionMenuScheme* itemScheme);
  // Builds the pop-up into tree, runs its menu loop and destroys it; the
  // item chosen in a menu of the tree, or null.
  const MenuCommand* runPopup(CDrawContext* context, COptionMenuScheme* itemScheme, PopupTree& tree);
  // Selects the chosen entry in its menu and tells the listener, in context
  // or one made on the frame's window.
  bool reportChoice(CDrawContext* context, const MenuCommand& chosen);
  // Drops the frame's focus and ends the gesture that mouse opened (when
  // gestureToEnd).
  void endGesture(bool gestureToEnd);

  // The platform half (COptionMenu_win.cpp, _x11.cpp). build makes the pop-up of this
  // menu and its sub-menus with itemScheme (null: platform-drawn) and
  // records them and each choosable item in tree (when given); a sub-menu
  // that leads back to a menu being built is left out.
  void* build(int32_t& offset, COptionMenuScheme* itemScheme, PopupTree* tree);
  // Where the pop-up's top-left corner goes on the screen: the frame
  // window's corner (from context, or the window) plus every container
  // above the control, plus the control's bottom-left corner (top-left with
  // kStylePopupOverControl).
  CPoint popupCorner(CDrawContext* context) const;
  // Runs the menu loop for pop-up menu at screen point at, owned by the
  // frame's window; the item identifier chosen, 0 for none.
  uint32_t trackPopup(void* menu, const CPoint& at) const;
  // The number of items of a platform menu.
  static int32_t platformItemCount(void* menu);

  // beginEdit was called by mouse; takeFocus ends that gesture.
  bool gestureOpen = false;
  // A walk through the tree (build, destroyMenus, getItemMenu, holds) is
  // inside this menu: a sub-menu list that leads back to it is not
  // followed.
  mutable bool walking = false;
};

}  // namespace VSTGUI
