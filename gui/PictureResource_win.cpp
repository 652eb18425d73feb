// The module's pictures are its resources of type "PNG".
#include <windows.h>

#include "ModuleInstance.h"
#include "PictureResource.h"

namespace VSTGUI {

PictureResource findPictureResource(int32_t id) {
  HMODULE module = static_cast<HMODULE>(moduleInstance);
  // Resource names are 16-bit numbers; MAKEINTRESOURCE of anything wider
  // would be taken for a string pointer.
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id & 0xFFFF)), "PNG");
  if (!resource) return {};
  const DWORD size = SizeofResource(module, resource);
  HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return {};
  return {data, static_cast<uint32_t>(size)};
}

}  // namespace VSTGUI
