// CButtonState: the mouse buttons held and the modifier keys down, as a bit
// set. kButtonLeft is always the primary button: with the system's buttons
// swapped, the physical right button reports kButtonLeft.
#pragma once

#include <cstdint>

namespace VSTGUI {

using CButtonState = int32_t;

constexpr CButtonState kButtonLeft = 1;
constexpr CButtonState kButtonMiddle = 2;
constexpr CButtonState kButtonRight = 4;
constexpr CButtonState kModifierShift = 8;
constexpr CButtonState kModifierControl = 16;
constexpr CButtonState kModifierAlt = 32;

}  // namespace VSTGUI
