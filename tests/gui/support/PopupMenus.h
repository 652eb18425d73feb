// Finding the platform's pop-up menus on screen, for tests that choose in
// them with real input: the menu loop runs on the thread that opened the
// menu, so these are asked from the input driver's thread.
#pragma once

#include <windows.h>

// The visible pop-up window showing menu (any pop-up for null), or null.
HWND shownMenuWindow(HMENU menu);

// The menu a pop-up window shows, or null.
HMENU menuOf(HWND window);

// The centre of menu's item at position on screen; false while the item has
// no place yet.
bool menuItemCentre(HMENU menu, int position, POINT& at);
