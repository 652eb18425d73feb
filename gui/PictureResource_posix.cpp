// The module's pictures are the table that the build generated for it.
#include "PictureResource.h"
#include "PictureTable_posix.h"

namespace VSTGUI {

PictureResource findPictureResource(int32_t id) {
  const int32_t number = id & 0xFFFF;
  for (uint32_t i = 0; i < pictureTableSize; ++i)
    if (pictureTable[i].id == number) return {pictureTable[i].bytes, pictureTable[i].size};
  return {};
}

}  // namespace VSTGUI
