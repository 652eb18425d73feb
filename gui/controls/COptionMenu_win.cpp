// The platform half of COptionMenu: building the Win32 pop-up menus of a
// menu tree, placing and tracking the pop-up, and destroying the menus.
#include <windows.h>

#include "CDrawContext.h"
#include "CFrame.h"
#include "COptionMenu.h"

namespace VSTGUI {

void* COptionMenu::build(int32_t& offset, COptionMenuScheme* itemScheme, PopupTree* tree) {
  // The numbers of this menu's entries come first, whether or not the
  // platform makes the menu, so that they do not depend on it.
  const int32_t base = offset;
  offset += entryCount;
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  popupMenu = menu;
  if (tree) tree->built(this, menu);
  walking = true;
  // Owner-drawn items carry their text as item data: the scheme measures
  // and draws it.
  const UINT ownerDraw = itemScheme ? MF_OWNERDRAW : 0;
  const auto shown = [ownerDraw, tree](const char* text) { return ownerDraw && tree ? tree->keepText(text) : text; };
  const bool columns = entryCount <= kMaxEntriesForColumns && itemsPerColumn > 0;
  int32_t items = 0;
  int32_t nextSubMenu = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    const char* entry = entries[i];
    const EntryKind kind = kindOf(entry);
    const char* text = itemText(entry, kind);
    if (kind == EntryKind::kSeparator) {
      AppendMenuA(menu, MF_SEPARATOR | ownerDraw, 0, ownerDraw ? shown(text) : nullptr);
      ++items;
      continue;
    }
    UINT flags = ownerDraw;
    if (columns && items > 0 && items % itemsPerColumn == 0) flags |= MF_MENUBARBREAK;
    // The platform's identifier is the command number plus one: the menu
    // loop answers 0 for no choice.
    const UINT_PTR id = static_cast<UINT_PTR>(base + i) + 1;
    switch (kind) {
      case EntryKind::kSubMenu: {
        COptionMenu* subMenu = nextSubMenu < subMenuCount ? subMenus[nextSubMenu++] : nullptr;
        // A sub-menu that leads back into the branch being built is left
        // out, as is one the platform cannot make.
        HMENU subPopup =
            subMenu && !subMenu->walking ? static_cast<HMENU>(subMenu->build(offset, itemScheme, tree)) : nullptr;
        if (subPopup && AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(subPopup), shown(text))) ++items;
        continue;
      }
      case EntryKind::kGreyed:
        AppendMenuA(menu, flags | MF_GRAYED, id, shown(text));
        break;
      case EntryKind::kTitle:
        AppendMenuA(menu, flags | MF_DISABLED, id, shown(text));
        break;
      default: {
        const bool checked =
            (style & kStyleMultipleCheck) ? checks[i] != 0 : (style & kStyleCheckCurrent) && i == currentIndex;
        if (checked) flags |= MF_CHECKED;
        if (AppendMenuA(menu, flags, id, shown(text)) && tree) tree->add(base + i, this, i);
        break;
      }
    }
    ++items;
  }
  walking = false;
  return menu;
}

void COptionMenu::destroyMenus() {
  if (walking) return;
  walking = true;
  for (int32_t i = 0; i < subMenuCount; ++i) subMenus[i]->destroyMenus();
  walking = false;
  // Destroying a menu also destroys the sub-menus attached to it; those are
  // gone already, which DestroyMenu answers harmlessly.
  if (popupMenu) DestroyMenu(static_cast<HMENU>(popupMenu));
  popupMenu = nullptr;
}

void COptionMenu::PopupTree::destroyMenus() {
  // Sub-menus first. A menu's destruction also destroys the sub-menus
  // attached to it, whose handles are gone by then, which DestroyMenu
  // answers harmlessly. A sub-menu that left the tree meanwhile, or whose
  // popupMenu was changed, goes all the same.
  for (auto each = menus.rbegin(); each != menus.rend(); ++each) {
    DestroyMenu(static_cast<HMENU>(each->handle));
    if (each->menu->popupMenu == each->handle) each->menu->popupMenu = nullptr;
  }
}

int32_t COptionMenu::platformItemCount(void* menu) { return GetMenuItemCount(static_cast<HMENU>(menu)); }

CPoint COptionMenu::popupCorner(CDrawContext* context) const {
  CPoint corner(0, 0);
  if (context) {
    corner = context->screenOrigin;
  } else if (parentFrame && parentFrame->getWindow()) {
    RECT window;
    if (GetWindowRect(static_cast<HWND>(parentFrame->getWindow()), &window)) corner = CPoint(window.left, window.top);
  }
  if (parentView) parentView->localToFrame(corner);
  corner.h += size.left;
  corner.v += (style & kStylePopupOverControl) ? size.top : size.bottom;
  return corner;
}

uint32_t COptionMenu::trackPopup(void* menu, const CPoint& at) const {
  HWND owner = parentFrame ? static_cast<HWND>(parentFrame->getWindow()) : nullptr;
  if (!owner) return 0;
  // The choice comes back from the call itself: no WM_COMMAND is posted,
  // so none in the thread's queue is taken for it.
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY;
  if (lastButtons & kButtonRight) flags |= TPM_RIGHTBUTTON;
  // The frame ends the loop if it tears down meanwhile.
  const CFrame::MenuLoopScope loop(parentFrame);
  const BOOL chosen = TrackPopupMenu(static_cast<HMENU>(menu), flags, at.h, at.v, 0, owner, nullptr);
  return chosen > 0 ? static_cast<uint32_t>(chosen) : 0;
}

}  // namespace VSTGUI
