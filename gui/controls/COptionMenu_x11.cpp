// The platform half of COptionMenu on X11: no pop-up yet. The toolkit has
// no X11 pop-up menu so far (it comes with the next step), so a click on an
// option menu opens nothing: build makes no platform menu, the click's
// gesture opens and ends, and the value stays. Everything else of the menu
// (entries, sub-menus, numbers, the value, the text it shows) is portable
// and works as on Windows.
#include "CDrawContext.h"
#include "CFrame.h"
#include "COptionMenu.h"

namespace VSTGUI {

void* COptionMenu::build(int32_t& offset, COptionMenuScheme* /*itemScheme*/, PopupTree* /*tree*/) {
  // The tree's numbers are counted as if it were built, so that they do not
  // depend on the platform: this menu's entries, then each sub-menu that a
  // "-M" entry shows, in order.
  offset += entryCount;
  walking = true;
  int32_t nextSubMenu = 0;
  for (int32_t i = 0; i < entryCount; ++i) {
    if (kindOf(entries[i]) != EntryKind::kSubMenu) continue;
    COptionMenu* subMenu = nextSubMenu < subMenuCount ? subMenus[nextSubMenu++] : nullptr;
    if (subMenu && !subMenu->walking) subMenu->build(offset, nullptr, nullptr);
  }
  walking = false;
  return nullptr;
}

void COptionMenu::destroyMenus() { popupMenu = nullptr; }

void COptionMenu::PopupTree::destroyMenus() {
  for (const Built& each : menus)
    if (each.menu->popupMenu == each.handle) each.menu->popupMenu = nullptr;
}

int32_t COptionMenu::platformItemCount(void* /*menu*/) { return 0; }

CPoint COptionMenu::popupCorner(CDrawContext* context) const {
  CPoint corner = context ? context->screenOrigin : CPoint(0, 0);
  if (parentView) parentView->localToFrame(corner);
  corner.h += size.left;
  corner.v += (style & kStylePopupOverControl) ? size.top : size.bottom;
  return corner;
}

uint32_t COptionMenu::trackPopup(void* /*menu*/, const CPoint& /*at*/) const { return 0; }

}  // namespace VSTGUI
