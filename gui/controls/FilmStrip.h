// Film strips: pictures stacked vertically in one bitmap, one frame per
// value step (animated knobs, movie bitmaps and buttons, switches, the
// rocker and kick buttons, animations). Choosing the frame is shared here so
// that no control reads outside its bitmap, whatever value a host stored
// and whatever numbers an owner gave: the stored value may be any float,
// NaN and infinities included, and is never changed by drawing; a frame
// count, position count or offset may promise more frames than the picture
// holds.
//
// The rule every film-strip control follows: the value chooses a frame as
// the control's own rule says; when the picture does not hold that frame
// whole, the control shows the nearest frame it does hold
// (filmStripFrameTopIn); and whatever part of the control's block still
// lies outside the picture (a picture narrower than the control, or without
// one whole frame) is not drawn (the controls draw through
// CControl::drawBackgroundFrom, which cuts every block to its bitmap).
#pragma once

#include <cstdint>

namespace VSTGUI {

class CBitmap;

enum CFilmStripRounding {
  kFrameRoundDown,    // floor(value x (frameCount - 1)): the knob's rule
  kFrameRoundNearest  // trunc(value x (frameCount - 1) + 0.5): the movie bitmap's
};

// The frame, 0 to frameCount - 1, that shows value on a strip whose first
// frame is value 0 and whose last is value 1. Values at or below 0 and NaN
// give the first frame; values at or above 1 and +infinity the last. A strip
// with fewer than two frames (none at all included) gives 0, so a caller
// that multiplies by its frame height never leaves the first frame. No
// float-to-integer conversion sees a value outside the integer range.
int32_t filmStripFrame(float value, int32_t frameCount, CFilmStripRounding rounding = kFrameRoundDown);

// The top of frame in a strip of frames frameHeight tall whose first frame
// starts at first: first itself for frame 0 or less and for a frame height
// of 0 or less, and never beyond the integer range, however large the
// frame and the height an owner gave.
int32_t filmStripFrameTop(int32_t frame, int32_t frameHeight, int32_t first = 0);

// The number of whole frames of frameHeight in a strip stripHeight tall;
// 0 for a frame height or strip height of 0 or less.
int32_t filmStripFrameCount(int32_t stripHeight, int32_t frameHeight);

// The frame nearest to frame among those that lie whole inside a picture
// pictureHeight rows tall, in a strip of frames frameHeight tall whose
// first frame starts at row first (which may lie above or below the
// picture): frame itself when the picture holds it, else the first or the
// last frame it holds. When it holds none (frames of no height, a picture
// shorter than one frame, a first row far outside), frame 0.
int32_t filmStripFrameInPicture(int32_t frame, int32_t frameHeight, int32_t first, int32_t pictureHeight);

// The top row, in picture, of the frame filmStripFrameInPicture chooses for
// frame: what a film-strip control draws from. Without a picture, as for a
// picture of no height.
int32_t filmStripFrameTopIn(const CBitmap* picture, int32_t frame, int32_t frameHeight, int32_t first = 0);

}  // namespace VSTGUI
