/*
 * Holds the platform state that the frame's set-up fills, starting empty: no blending functions, a
 * zeroed version record, unswapped mouse buttons.
 */
#include "PlatformState_win.h"

namespace VSTGUI {

AlphaBlendFunction alphaBlendFunction = nullptr;
TransparentBltFunction transparentBltFunction = nullptr;
OSVERSIONINFOA platformVersion = {};
bool swappedMouseButtons = false;

bool isWindows98() {
  // A zeroed record fails the major-version test, so this stays false until the frame records the
  // version.
  return platformVersion.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && platformVersion.dwMajorVersion == 4 &&
         platformVersion.dwMinorVersion == 10;
}

}  // namespace VSTGUI
