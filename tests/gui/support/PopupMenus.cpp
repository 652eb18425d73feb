/*
 * Finds pop-up menus by walking the top-level windows of the system's menu class and asking each
 * which menu it shows, with a bounded wait; an item's place comes from its screen rectangle.
 */
#include "PopupMenus.h"

namespace {

// The system's class name of pop-up menu windows.
const char kMenuClass[] = "#32768";

}  // namespace

HWND shownMenuWindow(HMENU menu) {
  for (HWND window = FindWindowExA(nullptr, nullptr, kMenuClass, nullptr); window;
       window = FindWindowExA(nullptr, window, kMenuClass, nullptr)) {
    if (!IsWindowVisible(window)) continue;
    DWORD_PTR shown = 0;
    // SMTO_ABORTIFHUNG with a 500 ms limit keeps a hung menu thread from stalling the search; a
    // window that does not answer in time is skipped.
    if (!SendMessageTimeoutA(window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 500, &shown)) continue;
    if (!menu || reinterpret_cast<HMENU>(shown) == menu) return window;
  }
  return nullptr;
}

HMENU menuOf(HWND window) {
  DWORD_PTR shown = 0;
  if (!SendMessageTimeoutA(window, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, 500, &shown)) return nullptr;
  return reinterpret_cast<HMENU>(shown);
}

bool menuItemCentre(HMENU menu, int position, POINT& at) {
  RECT rect;
  // A rectangle with no width means the item is not laid out yet.
  if (!GetMenuItemRect(nullptr, menu, position, &rect) || rect.right <= rect.left) return false;
  at = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  return true;
}
