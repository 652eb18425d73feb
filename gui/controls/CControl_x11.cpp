// The platform half of CControl on X11: the double-click time.
#include "CControl.h"

namespace VSTGUI {

// X11 has no system setting for it: each desktop keeps its own in its
// toolkit's settings (GTK's, Qt's), which a plug-in cannot read without
// loading that toolkit into the host. 400 ms is what those toolkits use
// when the user has not changed it, and what the draw context waits for a
// second click (CDrawContext_x11.cpp).
uint32_t platformDoubleClickTime() { return 400; }

}  // namespace VSTGUI
