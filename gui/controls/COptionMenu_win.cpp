// The platform half of COptionMenu: building the Win32 pop-up menus of a
// menu tree, placing and tracking the pop-up, and destroying the menus.
#include <windows.h>

#include <cstring>

#include "CDrawContext.h"
#include "CFrame.h"
#include "COptionMenu.h"

namespace VSTGUI {

void* COptionMenu::build(int32_t& offset, COptionMenuScheme* itemScheme, MenuCommands* commands) {
  // The numbers of this menu's entries come first, whether or not the
  // platform makes the menu, so that they do not depend on it.
  const int32_t base = offset;
  offset += entryCount;
  HMENU menu = CreatePopupMenu();
  if (!menu) return nullptr;
  popupMenu = menu;
  walking = true;
  // Owner-drawn items carry their text as item data: the scheme measures
  // and draws it.
  const UINT ownerDraw = itemScheme ? MF_OWNERDRAW : 0;
  const auto itemText = [ownerDraw, commands](const char* text) {
    return ownerDraw && commands ? commands->keepText(text) : text;
  };
  const bool columns = entryCount <= kMaxEntriesForColumns && itemsPerColumn > 0;
  int32_t shown = 0;
  int32_t nextSubMenu = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    const char* text = entries[i];
    if (std::strcmp(text, "-") == 0) {
      AppendMenuA(menu, MF_SEPARATOR | ownerDraw, 0, ownerDraw ? itemText(text) : nullptr);
      ++shown;
      continue;
    }
    UINT flags = ownerDraw;
    if (columns && shown > 0 && shown % itemsPerColumn == 0) flags |= MF_MENUBARBREAK;
    if (std::strncmp(text, "-M", 2) == 0) {
      COptionMenu* subMenu = nextSubMenu < subMenuCount ? subMenus[nextSubMenu++] : nullptr;
      // A sub-menu that leads back into the branch being built is left out.
      HMENU subPopup =
          subMenu && !subMenu->walking ? static_cast<HMENU>(subMenu->build(offset, itemScheme, commands)) : nullptr;
      if (subPopup && AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(subPopup), itemText(text + 2)))
        ++shown;
      continue;
    }
    // The platform's identifier is the command number plus one: the menu
    // loop answers 0 for no choice.
    const UINT_PTR id = static_cast<UINT_PTR>(base + i) + 1;
    if (std::strncmp(text, "-G", 2) == 0) {
      AppendMenuA(menu, flags | MF_GRAYED, id, itemText(text + 2));
    } else if (std::strncmp(text, "-T", 2) == 0) {
      AppendMenuA(menu, flags | MF_DISABLED, id, itemText(text + 2));
    } else {
      const bool checked =
          (style & kStyleMultipleCheck) ? checks[i] != 0 : (style & kStyleCheckCurrent) && i == currentIndex;
      if (checked) flags |= MF_CHECKED;
      if (AppendMenuA(menu, flags, id, itemText(text)) && commands) commands->add(base + i, this, i);
    }
    ++shown;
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

int32_t COptionMenu::platformItemCount(void* menu) { return GetMenuItemCount(static_cast<HMENU>(menu)); }

CPoint COptionMenu::popupOrigin(CDrawContext* context) {
  CPoint origin(0, 0);
  if (context) {
    origin = context->screenOrigin;
  } else if (parentFrame && parentFrame->getWindow()) {
    RECT window;
    if (GetWindowRect(static_cast<HWND>(parentFrame->getWindow()), &window)) origin = CPoint(window.left, window.top);
  }
  if (parentView) parentView->localToFrame(origin);
  return origin;
}

uint32_t COptionMenu::trackPopup(void* menu, const CPoint& at) const {
  HWND owner = parentFrame ? static_cast<HWND>(parentFrame->getWindow()) : nullptr;
  if (!owner) return 0;
  // The choice comes back from the call itself: no WM_COMMAND is posted,
  // so none in the thread's queue is taken for it.
  UINT flags = TPM_RETURNCMD | TPM_NONOTIFY;
  if (lastButtons & kButtonRight) flags |= TPM_RIGHTBUTTON;
  const BOOL chosen = TrackPopupMenu(static_cast<HMENU>(menu), flags, at.h, at.v, 0, owner, nullptr);
  return chosen > 0 ? static_cast<uint32_t>(chosen) : 0;
}

}  // namespace VSTGUI
