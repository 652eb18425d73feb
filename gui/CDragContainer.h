// CDragContainer: what is being dragged over the editor's window, as the views
// see it. It wraps the platform's data object for the length of one drag and
// hands out its items one at a time: one block of text (CF_TEXT), or the
// dropped files' paths (CF_HDROP) with Windows shortcut files resolved to the
// short path of their targets. On X11 the drop target reads the dragged
// files' paths itself (the XDND protocol delivers the data only on request)
// and hands the container a copy.
//
// Threads: the GUI thread only (OLE calls the drop target there).
// Ownership: reference counted. The drop target creates the container when a
// drag enters the window and releases it when the drag leaves or drops. The
// data object is borrowed, not referenced: a view reads what it needs inside
// its drag calls and copies it before returning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CReferenceCounter.h"

struct IDataObject;

namespace VSTGUI {

enum CDragItemType : int32_t {
  kDragItemUnknown = -1,
  kDragItemFile = 0,  // a zero-terminated file path
  kDragItemText = 1,  // a block of text bytes
};

class CDragContainer : public CReferenceCounter {
 public:
  // The count is 1 (the creator's). A null data object gives an empty drag.
  explicit CDragContainer(IDataObject* platformDrag);
  // X11: a drag of the files whose paths the drop target has read, kept by
  // the container (no data object). Not defined on Windows.
  explicit CDragContainer(std::vector<std::string> filePaths);
  ~CDragContainer() override;

  // 1 for text, the number of files for a file list, 0 for anything else.
  long getCount() const { return itemCount; }
  // Restarts at the first item; see next.
  void* first(long& size, long& type);
  // The next item, or null with size 0 and kDragItemUnknown when there is
  // none. Text comes once, with size = the whole block (its terminating zero
  // and any slack included); a file comes with size = the path's length. The
  // memory belongs to the container and lives until the next call of first
  // or next, or the container's end.
  void* next(long& size, long& type);
  // kDragItemText when the data offers text, else kDragItemFile. The index is
  // not used: a drag holds either text or files.
  long getType(long index) const;

  IDataObject* getPlatformDrag() const { return platformDrag; }

 private:
  IDataObject* platformDrag;
  int32_t itemCount = 0;
  int32_t iterator = 0;
  char* lastItem = nullptr;
  // X11: the dragged files' paths.
  std::vector<std::string> filePaths;
};

// The drag in progress over any frame of the module, or null. One drag at a
// time for the whole module; written by the drop targets only.
extern CDragContainer* currentDragContainer;

}  // namespace VSTGUI
