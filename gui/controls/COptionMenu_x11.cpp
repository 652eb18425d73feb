// The platform half of COptionMenu on X11: the menus of a tree are the
// toolkit's own pop-ups (CMenuPopup), built with the items and numbers the
// Windows half gives its platform menus, placed as there and tracked by the
// pop-up's own loop.
#include <X11/Xlib.h>

#include <new>
#include <string>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "CMenuPopup_x11.h"
#include "COptionMenu.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

CMenuPopup* popupOf(void* menu) { return static_cast<CMenuPopup*>(menu); }

}  // namespace

void* COptionMenu::build(int32_t& offset, COptionMenuScheme* itemScheme, PopupTree* tree) {
  // The numbers of this menu's entries come first, whether or not the
  // pop-up can be made, so that they do not depend on it.
  const int32_t base = offset;
  offset += entryCount;
  CMenuPopup* menu = new (std::nothrow) CMenuPopup(itemScheme);
  if (!menu) return nullptr;
  popupMenu = menu;
  if (tree) tree->built(this, menu);
  walking = true;
  const bool columns = entryCount <= kMaxEntriesForColumns && itemsPerColumn > 0;
  int32_t items = 0;
  int32_t nextSubMenu = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    const char* entry = entries[i];
    const EntryKind kind = kindOf(entry);
    CMenuPopup::Item item;
    item.text = itemText(entry, kind);
    if (kind == EntryKind::kSeparator) {
      item.kind = CMenuPopup::ItemKind::kSeparator;
      if (menu->append(std::move(item))) ++items;
      continue;
    }
    item.columnBreak = columns && items > 0 && items % itemsPerColumn == 0;
    switch (kind) {
      case EntryKind::kSubMenu: {
        COptionMenu* subMenu = nextSubMenu < subMenuCount ? subMenus[nextSubMenu++] : nullptr;
        // A sub-menu that leads back into the branch being built is left
        // out, as is one that cannot be made.
        item.kind = CMenuPopup::ItemKind::kSubMenu;
        item.subMenu = subMenu && !subMenu->walking ? popupOf(subMenu->build(offset, itemScheme, tree)) : nullptr;
        if (item.subMenu && menu->append(std::move(item))) ++items;
        continue;
      }
      case EntryKind::kGreyed:
        item.kind = CMenuPopup::ItemKind::kGreyed;
        break;
      case EntryKind::kTitle:
        item.kind = CMenuPopup::ItemKind::kTitle;
        break;
      default:
        // The pop-up answers the command number plus one: 0 is no choice.
        item.id = static_cast<uint32_t>(base + i) + 1;
        item.checked =
            (style & kStyleMultipleCheck) ? checks[i] != 0 : (style & kStyleCheckCurrent) && i == currentIndex;
        break;
    }
    const bool choice = item.id != 0;
    if (!menu->append(std::move(item))) continue;
    if (choice && tree) tree->add(base + i, this, i);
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
  // A pop-up does not own its sub-menus' pop-ups: each menu deletes its own.
  delete popupOf(popupMenu);
  popupMenu = nullptr;
}

void COptionMenu::PopupTree::destroyMenus() {
  // Each pop-up built, once. A sub-menu that left the tree meanwhile, or
  // whose popupMenu was changed, goes all the same.
  for (auto each = menus.rbegin(); each != menus.rend(); ++each) {
    if (each->menu->popupMenu == each->handle) each->menu->popupMenu = nullptr;
    delete popupOf(each->handle);
  }
}

int32_t COptionMenu::platformItemCount(void* menu) { return menu ? popupOf(menu)->count() : 0; }

CPoint COptionMenu::popupCorner(CDrawContext* context) const {
  CPoint corner(0, 0);
  if (context) {
    corner = context->screenOrigin;
  } else if (Display* display = CFrameWindow::display(parentFrame)) {
    // The frame's window on the screen, as GetWindowRect gives it.
    void* window = parentFrame->getWindow();
    X11ErrorTrap trap(display);
    int x = 0, y = 0;
    Window child = 0;
    if (window &&
        XTranslateCoordinates(display, static_cast<Window>(reinterpret_cast<uintptr_t>(window)),
                              DefaultRootWindow(display), 0, 0, &x, &y, &child) &&
        !trap.failed())
      corner = CPoint(x, y);
  }
  if (parentView) parentView->localToFrame(corner);
  corner.h += size.left;
  corner.v += (style & kStylePopupOverControl) ? size.top : size.bottom;
  return corner;
}

uint32_t COptionMenu::trackPopup(void* menu, const CPoint& at) const {
  if (!parentFrame || !menu) return 0;
  // The frame ends the loop if it tears down meanwhile.
  const CFrame::MenuLoopScope loop(parentFrame);
  return popupOf(menu)->track(parentFrame, at, (lastButtons & kButtonRight) != 0);
}

}  // namespace VSTGUI
