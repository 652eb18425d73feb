// The small enumerations that drawing operations take. Each is a 32-bit
// enumeration so that any value can be passed; the comments say what values
// outside the named ones do.
#pragma once

#include <cstdint>

namespace VSTGUI {

// Horizontal placement of a text in its rectangle; vertically it is always
// centred. Any other value is drawn like kAlignLeft.
enum CTextAlign : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// How a closed shape is drawn. Any other value draws nothing.
enum CDrawStyle : int32_t {
  kShapeStroked = 0,           // outline with the line colour only
  kShapeFilled = 1,            // interior with the fill colour only
  kShapeFilledAndStroked = 2,  // fill first, then outline
};

// Any value other than kLineDotted gives a solid pen.
enum CLineStyle : int32_t { kLineSolid = 0, kLineDotted = 1 };

// How the pen combines with the destination. kModeXor is the inverse of
// pen XOR destination, so drawing the same line twice restores what was
// there. Any other value behaves as kModeCopy.
enum CDrawMode : int32_t { kModeCopy = 0, kModeOr = 1, kModeXor = 2 };

}  // namespace VSTGUI
