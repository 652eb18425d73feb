#include <dlfcn.h>
#include <link.h>

#include "ModulePictures.h"

namespace {

// The loaded, readable parts of the module that holds an address.
struct ModuleImage {
  const void* inside;
  std::vector<std::pair<const unsigned char*, size_t>> segments;
};

int findImage(dl_phdr_info* info, size_t, void* data) {
  ModuleImage& image = *static_cast<ModuleImage*>(data);
  const uintptr_t address = reinterpret_cast<uintptr_t>(image.inside);
  bool holds = false;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz) holds = true;
  }
  if (!holds) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    // The bytes that came from the file; the rest of a segment is zeros.
    if (segment.p_type == PT_LOAD && (segment.p_flags & PF_R))
      image.segments.emplace_back(reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr),
                                  static_cast<size_t>(segment.p_filesz));
  }
  return 1;
}

}  // namespace

std::vector<ModulePicture> modulePictures(const PluginModule& module, const std::string&) {
  std::vector<ModulePicture> pictures;
  if (!module.entry()) return pictures;
  ModuleImage image{reinterpret_cast<const void*>(module.entry()), {}};
  dl_iterate_phdr(findImage, &image);
  for (const auto& segment : image.segments) {
    for (const auto& file : findPngFiles(segment.first, segment.second))
      pictures.push_back(
          ModulePicture{"PNG #" + std::to_string(pictures.size() + 1), segment.first + file.first, file.second});
  }
  return pictures;
}
