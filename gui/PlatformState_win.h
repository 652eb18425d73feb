// The toolkit's process-wide platform state that the frame fills during its
// platform set-up and the drawing layer reads: the image library's blending
// functions, the platform version and the swapped-mouse-buttons setting.
//
// Written on the GUI thread by the frame when it is created, before anything
// is drawn; tests set them directly. Null function references mean the image
// library is not there: bitmaps then draw without those functions.
#pragma once

#include <windows.h>

namespace VSTGUI {

using AlphaBlendFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
using TransparentBltFunction = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// AlphaBlend of "msimg32.dll", or null.
extern AlphaBlendFunction alphaBlendFunction;
// TransparentBlt of "msimg32.dll", or null (always null on the 9x family).
extern TransparentBltFunction transparentBltFunction;
// GetVersionExA's answer as the frame recorded it; all zero until then.
extern OSVERSIONINFOA platformVersion;
// The system's swapped-mouse-buttons setting (SM_SWAPBUTTON), read by the
// frame when it registers its window class.
extern bool swappedMouseButtons;

// True on Windows 98 (version 4.10 of the 9x family), whose AlphaBlend
// needs its source in a bitmap of the block's own size.
bool isWindows98();

}  // namespace VSTGUI
