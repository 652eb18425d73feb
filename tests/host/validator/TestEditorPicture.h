// The picture that the test effect's X11 editor shows (ValidatorTestEditor_x11.cpp)
// and the host's tests expect: a pattern in which every pixel differs from
// its neighbours, and a white column at the level. A press sets the level
// to the column it hits (level = x / (width - 1)).
#pragma once

#include <cstdint>

const int kTestEditorWidth = 240;
const int kTestEditorHeight = 90;

// The column of the level's marker.
inline int testEditorMarker(float level) { return static_cast<int>(level * (kTestEditorWidth - 1) + 0.5f); }

// The colour 0xRRGGBB at (x, y) with the level at level.
inline uint32_t testEditorPixel(int x, int y, float level) {
  if (x == testEditorMarker(level)) return 0xFFFFFF;
  return uint32_t(x * 5 & 0xFF) << 16 | uint32_t(y * 11 & 0xFF) << 8 | uint32_t((x + y) * 3 & 0xFF);
}
