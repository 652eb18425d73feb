// The pictures built into a module: PNG files found by number. The editor's
// pictures travel inside the plug-in module itself, so that a host needs no
// files beside it.
#pragma once

#include <cstdint>

namespace VSTGUI {

// The bytes of a PNG picture, owned by the module (valid while it is
// loaded); empty when there is no such picture.
struct PictureResource {
  const void* data = nullptr;
  uint32_t size = 0;
};

// The PNG picture numbered id (only its low 16 bits count) built into this
// module. Windows: a resource of type "PNG" of moduleInstance; elsewhere:
// the table that the build generated for the program (PictureTable_posix.h).
// GUI thread, or any thread: it only reads.
PictureResource findPictureResource(int32_t id);

}  // namespace VSTGUI
