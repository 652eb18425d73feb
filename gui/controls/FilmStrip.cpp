#include "FilmStrip.h"

#include <limits>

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

}  // namespace VSTGUI
