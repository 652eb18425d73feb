#include "FilmStrip.h"

#include <limits>

#include "CBitmap.h"

namespace VSTGUI {

int32_t filmStripFrame(float value, int32_t frameCount, CFilmStripRounding rounding) {
  if (frameCount < 2) return 0;
  const int32_t last = frameCount - 1;
  // Written so that NaN takes the first branch.
  if (!(value > 0.0f)) return 0;
  if (value >= 1.0f) return last;
  // 0 < value < 1: the position is below frameCount (+ 0.5), well inside the
  // integer range, and the conversion truncates toward zero.
  float position = value * static_cast<float>(last);
  if (rounding == kFrameRoundNearest) position += 0.5f;
  const int32_t frame = static_cast<int32_t>(position);
  return frame > last ? last : frame;
}

int32_t filmStripFrameTop(int32_t frame, int32_t frameHeight, int32_t first) {
  if (frame <= 0 || frameHeight <= 0) return first;
  // Both factors are positive: the sum only grows from first.
  const int64_t top = static_cast<int64_t>(first) + static_cast<int64_t>(frame) * frameHeight;
  return top > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(top);
}

int32_t filmStripFrameCount(int32_t stripHeight, int32_t frameHeight) {
  if (stripHeight <= 0 || frameHeight <= 0) return 0;
  return stripHeight / frameHeight;
}

int32_t filmStripFrameInPicture(int32_t frame, int32_t frameHeight, int32_t first, int32_t pictureHeight) {
  if (frameHeight <= 0) return 0;
  // Frames lowest to highest lie whole inside rows 0 to pictureHeight; 64-bit,
  // so that no sum or difference overflows on the way.
  const int64_t height = frameHeight, top = first;
  const int64_t lowest = top >= 0 ? 0 : (-top + height - 1) / height;
  const int64_t room = static_cast<int64_t>(pictureHeight) - top;
  if (room < height) return 0;
  const int64_t highest = room / height - 1;
  // A first row so far above the picture that the first frame it holds has
  // no 32-bit number counts as holding none.
  if (highest < lowest || lowest > std::numeric_limits<int32_t>::max()) return 0;
  if (frame < lowest) return static_cast<int32_t>(lowest);
  if (frame > highest) return static_cast<int32_t>(highest);
  return frame;
}

int32_t filmStripFrameTopIn(const CBitmap* picture, int32_t frame, int32_t frameHeight, int32_t first) {
  const int32_t pictureHeight = picture ? picture->getHeight() : 0;
  return filmStripFrameTop(filmStripFrameInPicture(frame, frameHeight, first, pictureHeight), frameHeight, first);
}

}  // namespace VSTGUI
