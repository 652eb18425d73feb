// The PNG pictures built into a loaded plug-in module, for measuring what
// decoding them costs (plughost bench --editor).
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "PluginModule.h"

struct ModulePicture {
  std::string name;                  // "PNG 128" (a resource id), or "PNG #1" (the first found)
  std::vector<unsigned char> bytes;  // the PNG file, copied
};

// The module's PNG pictures. Windows: its resources of type "PNG", named by
// their ids. Elsewhere, where pictures are arrays in the module's data: every
// complete PNG file found in the module's file, numbered in the order they
// lie there. Empty when there are none or the module cannot be
// found.
std::vector<ModulePicture> modulePictures(const PluginModule& module, const std::string& path);

// Every complete PNG file in bytes: a signature followed by whole chunks up
// to and including IEND, all inside the range. Each answer is an offset and
// a size.
std::vector<std::pair<size_t, size_t>> findPngFiles(const unsigned char* bytes, size_t size);
