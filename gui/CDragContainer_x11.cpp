// CDragContainer on X11: the files of an XDND drag, whose paths the frame's
// drop target has read from the dragging program (CDropTarget_x11.cpp) and
// handed over. X11 drags bring no text to the views (only the file list is
// asked for) and no shortcut files to resolve: a symbolic link is a path
// like any other. A container made without data is an empty drag, as on
// Windows.
#include <cstring>
#include <utility>

#include "CDragContainer.h"

namespace VSTGUI {

CDragContainer* currentDragContainer = nullptr;

CDragContainer::CDragContainer(IDataObject* platformDrag) : platformDrag(platformDrag) {}

CDragContainer::CDragContainer(std::vector<std::string> paths)
    : platformDrag(nullptr), itemCount(static_cast<int32_t>(paths.size())), filePaths(std::move(paths)) {}

CDragContainer::~CDragContainer() { delete[] lastItem; }

void* CDragContainer::first(long& size, long& type) {
  iterator = 0;
  return next(size, type);
}

void* CDragContainer::next(long& size, long& type) {
  delete[] lastItem;
  lastItem = nullptr;
  size = 0;
  type = kDragItemUnknown;
  if (iterator < 0 || static_cast<size_t>(iterator) >= filePaths.size()) return nullptr;
  const std::string& path = filePaths[static_cast<size_t>(iterator++)];
  lastItem = new char[path.size() + 1];
  std::memcpy(lastItem, path.c_str(), path.size() + 1);
  size = static_cast<long>(path.size());
  type = kDragItemFile;
  return lastItem;
}

long CDragContainer::getType(long /*index*/) const { return kDragItemFile; }

}  // namespace VSTGUI
