// Copying one block of a control's picture, shared by the displays that cut
// their pictures out of a larger bitmap (animation, digits, level meter,
// splash screen). The block's position comes from a value that a host or an
// owner may have set to anything, and the bitmap may be smaller than the
// control expects; the platform's blending refuses, and its plain copy
// invents pixels for, a source that leaves the bitmap. So every block is cut
// to the part of it that lies inside the bitmap before it is drawn.
//
// Portable: the drawing goes through CBitmap's own operations.
#pragma once

#include <cstdint>

#include "CPoint.h"
#include "CRect.h"

namespace VSTGUI {

class CBitmap;
class CDrawContext;

// How a block is drawn: CBitmap's draw, drawTransparent, or drawAlphaBlend
// with a constant opacity.
enum CBlockDrawing { kBlockOpaque, kBlockTransparent, kBlockAlphaBlend };

// Cuts the block that copies the bitmap's pixels from source onwards into
// destination (same width and height) to the part whose source lies inside a
// bitmap of width x height. Both are moved together, so every pixel that
// stays lands where it would have. False, with nothing to draw, when no part
// lies inside or destination is empty or inverted.
bool clipBitmapBlock(int32_t width, int32_t height, CRect& destination, CPoint& source);

// Draws the part of the block that lies inside bitmap (see clipBitmapBlock);
// nothing without a bitmap or a context.
void drawBitmapBlock(CBitmap* bitmap, CDrawContext* context, CRect destination, CPoint source, CBlockDrawing how,
                     uint8_t alpha = 255);

// value truncated toward zero and limited to [low, high] (low <= high); NaN
// gives low. No conversion sees a value outside the integer range.
int32_t truncatedWithin(double value, int32_t low, int32_t high);

}  // namespace VSTGUI
