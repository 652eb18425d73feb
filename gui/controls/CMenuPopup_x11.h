// CMenuPopup: the toolkit's own pop-up menu on X11, where no platform menu
// exists. It is the "platform menu" that an option menu builds for each
// menu of its tree (COptionMenu_x11.cpp): a list of items (entries,
// separators, greyed entries, titles, sub-menus; check marks and column
// breaks), and the modal loop that shows it and returns the user's choice
// as TrackPopupMenu does on Windows.
//
// The pop-up (track):
//   1. Each open level is an override-redirect window on the frame's own
//      connection, a child of the root, drawn by the toolkit: composed in an
//      off-screen context and copied to the window. Without a scheme it
//      looks like the Windows menu (items, separators, greyed texts, titles
//      in the normal colour, check marks, a column per break with a line
//      between, the text after a tab in a right-hand column, arrows for
//      sub-menus). With a scheme, every item is measured and drawn by the
//      scheme's getItemSize and drawItem, the calls the Windows frame makes
//      for owner-drawn items.
//   2. The top level opens at the given screen point, a sub-menu beside its
//      entry (to the right, else to the left); every level is moved inside
//      the screen.
//   3. The loop grabs the pointer and the keyboard. A press outside every
//      level closes the pop-up without a choice; a release on an entry that
//      may be chosen chooses it, once the user pressed inside the pop-up or
//      moved onto the entry (so that the release of the click that opened
//      the pop-up, even one queued with its press, chooses nothing). The
//      right button chooses only when rightButtonChooses says so; the
//      wheel's notches do nothing. Pointing
//      at a sub-menu entry opens it. Keys: Up and Down move the highlight
//      (past separators, round the end), Right and Return open a sub-menu,
//      Left and Escape close the innermost sub-menu, Escape at the top
//      closes the pop-up, Return chooses.
//   4. Each turn runs the frame's idle step (the editor's, which calls the
//      host's idle as a Windows menu loop dispatches the host's timers) and
//      paints the frame's exposures. The host may close the editor from
//      there: the frame, tearing down, ends the loop at once (the windows
//      go, the grabs are let go) and track answers 0. A host that destroys
//      its window, and the frame's with it, ends the loop too.
//   5. Whichever way it ends, nothing of the pop-up stays in the server:
//      its windows are destroyed and the grabs released before track
//      returns.
//
// Ownership: a pop-up does not own the pop-ups of its sub-menu items; each
// one is deleted by whoever built it (the option menu, per menu of its
// tree). It holds a reference to its scheme. GUI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CPoint.h"

namespace VSTGUI {

class CFrame;
class COptionMenuScheme;

class CMenuPopup {
 public:
  enum class ItemKind { kChoice, kSeparator, kSubMenu, kGreyed, kTitle };
  struct Item {
    ItemKind kind = ItemKind::kChoice;
    // What the item shows (a separator's is "-", for the scheme).
    std::string text;
    // What track answers when the user chooses the item (never 0); 0 for
    // items that cannot be chosen.
    uint32_t id = 0;
    bool checked = false;
    // The item starts a new column.
    bool columnBreak = false;
    // A sub-menu item's pop-up (not owned).
    CMenuPopup* subMenu = nullptr;
  };

  // scheme (may be null: the toolkit's own look) draws every item; the
  // pop-up holds a reference to it.
  explicit CMenuPopup(COptionMenuScheme* scheme);
  ~CMenuPopup();
  CMenuPopup(const CMenuPopup&) = delete;
  CMenuPopup& operator=(const CMenuPopup&) = delete;

  // Appends item; false when memory runs out (the pop-up unchanged).
  bool append(Item item);
  int32_t count() const { return static_cast<int32_t>(items.size()); }
  const Item& item(int32_t index) const { return items[static_cast<size_t>(index)]; }
  COptionMenuScheme* getScheme() const { return scheme; }

  // Shows the pop-up for frame with its top-left corner at the screen
  // point at and runs its loop (see above) until the user chooses,
  // dismisses it, or the frame ends it. The chosen item's id, or 0: no
  // choice, no window or connection to show it on, no grab to be had, or
  // nothing to show. frame is held for the call.
  uint32_t track(CFrame* frame, const CPoint& at, bool rightButtonChooses);

 private:
  std::vector<Item> items;
  COptionMenuScheme* scheme;
};

}  // namespace VSTGUI
