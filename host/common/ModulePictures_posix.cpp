#include <fstream>
#include <iterator>

#include "ModulePictures.h"

// The pictures are read from the module's file rather than from its loaded
// image: the image has gaps between its parts, and a module built with
// AddressSanitizer has poisoned bytes between its arrays, which a search
// through it would trip over. The arrays are in the file as they are in
// memory.
std::vector<ModulePicture> modulePictures(const PluginModule&, const std::string& path) {
  std::vector<ModulePicture> pictures;
  std::ifstream file(path, std::ios::binary);
  if (!file) return pictures;
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const auto& found : findPngFiles(bytes.data(), bytes.size())) {
    ModulePicture picture;
    picture.name = "PNG #" + std::to_string(pictures.size() + 1);
    picture.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(found.first),
                         bytes.begin() + static_cast<std::ptrdiff_t>(found.first + found.second));
    pictures.push_back(std::move(picture));
  }
  return pictures;
}
