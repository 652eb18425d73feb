#include "ModulePictures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

uint32_t bigEndian(const unsigned char* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

bool isChunkType(const unsigned char* type) {
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = type[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// The size of the PNG file at bytes (its signature there), or 0 when its
// chunks do not lead to IEND within size bytes.
size_t pngFileSize(const unsigned char* bytes, size_t size) {
  size_t at = sizeof(kSignature);
  bool first = true;
  // Each chunk: its data's length, its type, the data, a CRC.
  while (size - at >= 12) {
    const uint32_t length = bigEndian(bytes + at);
    const unsigned char* type = bytes + at + 4;
    if (length > 0x7FFFFFFFu || size - at - 12 < length || !isChunkType(type)) return 0;
    if (first && std::memcmp(type, "IHDR", 4) != 0) return 0;
    first = false;
    at += 12 + length;
    if (std::memcmp(type, "IEND", 4) == 0) return at;
  }
  return 0;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> findPngFiles(const unsigned char* bytes, size_t size) {
  std::vector<std::pair<size_t, size_t>> found;
  const unsigned char* const end = bytes + size;
  const unsigned char* from = bytes;
  for (;;) {
    const unsigned char* start = std::search(from, end, kSignature, kSignature + sizeof(kSignature));
    if (start == end) break;
    const size_t length = pngFileSize(start, static_cast<size_t>(end - start));
    if (length) {
      found.emplace_back(static_cast<size_t>(start - bytes), length);
      from = start + length;
    } else {
      from = start + 1;
    }
  }
  return found;
}
