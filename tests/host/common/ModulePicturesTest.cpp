// Finding the PNG files in a module's bytes (bench --editor's pictures on
// Linux, where they are arrays among the module's other data): only whole
// files count, from the signature through IEND, and a damaged length never
// leads outside the bytes.
#include "ModulePictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Bytes kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// A chunk with length as its stored length and data as its bytes (the CRC
// is not checked).
Bytes chunk(const char* type, const Bytes& data, uint32_t length) {
  Bytes bytes = {static_cast<unsigned char>(length >> 24), static_cast<unsigned char>(length >> 16),
                 static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
  bytes.insert(bytes.end(), type, type + 4);
  return bytes + data + Bytes{1, 2, 3, 4};
}
Bytes chunk(const char* type, const Bytes& data) { return chunk(type, data, static_cast<uint32_t>(data.size())); }

const Bytes kHeader = chunk("IHDR", Bytes(13, 1));
const Bytes kData = chunk("IDAT", Bytes(7, 0x50));  // holds 'P': no signature inside
const Bytes kEnd = chunk("IEND", {});
// A whole file of 8 + 25 + 19 + 12 bytes.
const Bytes kPng = kSignature + kHeader + kData + kEnd;

TEST(ModulePictures, FindsWholePngFilesOnly) {
  const Bytes noise = {0, 0x89, 'P', 'N', 7, 9};
  const struct {
    const char* name;
    Bytes bytes;
    std::vector<std::pair<size_t, size_t>> found;
  } cases[] = {
      {"a file alone", kPng, {{0, 64}}},
      {"among other data", noise + kPng + noise, {{6, 64}}},
      {"two back to back", kPng + kPng, {{0, 64}, {64, 64}}},
      {"a lone signature before a file", kSignature + noise + kPng, {{14, 64}}},
      {"no IEND before the end", kSignature + kHeader + kData, {}},
      {"cut inside IEND", Bytes(kPng.begin(), kPng.end() - 1), {}},
      {"a first chunk that is not IHDR", kSignature + kData + kEnd, {}},
      {"a length past the end", kSignature + kHeader + chunk("IDAT", Bytes(7, 0), 0xFFFFFFF0u) + kEnd, {}},
      {"a length with the top bit set", kSignature + kHeader + chunk("IDAT", Bytes(7, 0), 0x80000007u) + kEnd, {}},
      {"a type that is no name", kSignature + kHeader + chunk("ID\x01T", Bytes(7, 0)) + kEnd, {}},
      {"a damaged file, then a whole one", kSignature + kHeader + noise + kPng, {{39, 64}}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(findPngFiles(c.bytes.data(), c.bytes.size()), c.found) << c.name;
}

}  // namespace
