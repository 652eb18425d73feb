// The table of pictures built into a program or module where the platform
// has no resources. The build generates its definition from the PNG files
// (cmake/Pictures.cmake: tarvel_embed_pictures), one per binary, so every
// binary that links the toolkit defines it, even as an empty table.
#pragma once

#include <cstdint>

namespace VSTGUI {

struct PictureTableEntry {
  int32_t id;  // 0 to 65535
  const unsigned char* bytes;
  uint32_t size;
};

// pictureTableSize entries (the array holds one more, empty, entry so that it
// is never of size zero).
extern const PictureTableEntry pictureTable[];
extern const uint32_t pictureTableSize;

}  // namespace VSTGUI
