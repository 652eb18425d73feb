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
// A fourth modifier bit that other platforms report; getMouseButtons never
// sets it here, but a caller may pass it in a button state, and controls
// treat it like the other modifiers.
constexpr CButtonState kModifierFourth = 64;

// Every modifier bit: a click with any of them is a modifier click.
constexpr CButtonState kModifierMask = kModifierShift | kModifierControl | kModifierAlt | kModifierFourth;

}  // namespace VSTGUI
