/*
 * Collects a module's PNG resources on Windows. The module must already be loaded in this process
 * and is found by its file name. A callback then copies each resource of type "PNG" that has a
 * numeric id, named by that id.
 */
#include <windows.h>

#include "ModulePictures.h"

namespace {

struct Collected {
  HMODULE module;
  std::vector<ModulePicture>* pictures;
};

BOOL CALLBACK collectPicture(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  // Resources named by strings are skipped; answering TRUE keeps the enumeration going.
  if (!IS_INTRESOURCE(name)) return TRUE;
  Collected& collected = *reinterpret_cast<Collected*>(list);
  HRSRC found = FindResourceA(collected.module, name, "PNG");
  HGLOBAL loaded = found ? LoadResource(collected.module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data) {
    ModulePicture picture;
    picture.name = "PNG " + std::to_string(static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    picture.bytes.assign(bytes, bytes + SizeofResource(collected.module, found));
    collected.pictures->push_back(std::move(picture));
  }
  return TRUE;
}

}  // namespace

std::vector<ModulePicture> modulePictures(const PluginModule&, const std::string& path) {
  std::vector<ModulePicture> pictures;
  // Only the file name is looked up, e.g. "C:\fx\a.dll" gives "a.dll"; with no slash find_last_of
  // gives npos, and npos + 1 wraps to 0, so the whole path is used.
  const HMODULE library = GetModuleHandleA(path.substr(path.find_last_of("\\/") + 1).c_str());
  if (!library) return pictures;
  Collected collected{library, &pictures};
  EnumResourceNamesA(library, "PNG", collectPicture, reinterpret_cast<LONG_PTR>(&collected));
  return pictures;
}
