// The platform half of COptionMenuScheme: the system's menu colours.
#include <windows.h>

#include "COptionMenuScheme.h"

namespace VSTGUI {

// Picks the Win32 system colour index for each menu colour role and reads its current value with
// GetSysColor; a role not listed keeps the COLOR_MENU start value.
CColor menuSystemColor(CMenuSystemColor which) {
  int index = COLOR_MENU;
  switch (which) {
    case kMenuSystemBack:
      index = COLOR_MENU;
      break;
    case kMenuSystemSelection:
      index = COLOR_HIGHLIGHT;
      break;
    case kMenuSystemText:
      index = COLOR_MENUTEXT;
      break;
    case kMenuSystemSelectedText:
      index = COLOR_HIGHLIGHTTEXT;
      break;
    case kMenuSystemDisabledText:
      index = COLOR_GRAYTEXT;
      break;
  }
  const DWORD color = GetSysColor(index);
  // The COLORREF holds red, green and blue in separate bytes, which the macros take apart; alpha
  // is set to 0.
  return CColor(GetRValue(color), GetGValue(color), GetBValue(color), 0);
}

}  // namespace VSTGUI
