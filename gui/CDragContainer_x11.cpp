// CDragContainer on X11: no drops yet. The frame takes no drops there so far
// (the drag-and-drop protocol comes with the next step), so no drag is ever
// made from a platform's data; the container's interface is portable, and a
// container made without data is an empty drag, as on Windows.
#include "CDragContainer.h"

namespace VSTGUI {

CDragContainer* currentDragContainer = nullptr;

CDragContainer::CDragContainer(IDataObject* platformDrag) : platformDrag(platformDrag) {}

CDragContainer::~CDragContainer() { delete[] lastItem; }

void* CDragContainer::first(long& size, long& type) {
  iterator = 0;
  return next(size, type);
}

void* CDragContainer::next(long& size, long& type) {
  size = 0;
  type = kDragItemUnknown;
  return nullptr;
}

long CDragContainer::getType(long /*index*/) const { return kDragItemFile; }

}  // namespace VSTGUI
