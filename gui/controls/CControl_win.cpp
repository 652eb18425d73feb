// The platform half of CControl: the system's double-click setting.
#include <windows.h>

#include "CControl.h"

namespace VSTGUI {

uint32_t platformDoubleClickTime() { return GetDoubleClickTime(); }

}  // namespace VSTGUI
