// The platform half of COptionMenuScheme on X11: the menu colours a new
// scheme starts from. X11 has no system colours (each desktop's toolkit has
// its own theme, which a plug-in cannot read without loading that toolkit),
// so these are the colours of the Windows default theme's menus, with alpha
// 0 as the system colours come there.
#include "COptionMenuScheme.h"

namespace VSTGUI {

CColor menuSystemColor(CMenuSystemColor which) {
  switch (which) {
    case kMenuSystemSelection:
      return CColor(0, 120, 215, 0);
    case kMenuSystemText:
      return CColor(0, 0, 0, 0);
    case kMenuSystemSelectedText:
      return CColor(255, 255, 255, 0);
    case kMenuSystemDisabledText:
      return CColor(109, 109, 109, 0);
    case kMenuSystemBack:
    default:
      return CColor(240, 240, 240, 0);
  }
}

}  // namespace VSTGUI
