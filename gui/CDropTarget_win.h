// CDropTarget: the OLE drop target of a frame's window. OLE calls it while
// something is dragged over the window; it wraps the dragged data in the
// module's current CDragContainer and turns the four notifications into the
// frame's onDragEnter, onDragMove, onDragLeave and onDrop at the cursor.
//
// Threads: the GUI thread, on which the frame registered the target.
// Ownership: a COM object with its own count. The frame creates it with
// count 0 and hands it to RegisterDragDrop, which takes the first reference;
// RevokeDragDrop drops it again, and the last Release deletes the target.
#pragma once

#include <ole2.h>
#include <windows.h>

namespace VSTGUI {

class CFrame;

class CDropTarget : public IDropTarget {
 public:
  // frame is not owned; a null frame refuses every drag.
  explicit CDropTarget(CFrame* frame);

  // IUnknown: the object answers for IDropTarget and IUnknown only.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDropTarget. Every notification answers S_OK; the key state and the point
  // are not used, the location comes from the cursor.
  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* dataObject, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT STDMETHODCALLTYPE DragLeave() override;
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* dataObject, DWORD keyState, POINTL point, DWORD* effect) override;

  virtual ~CDropTarget();

  // Cuts the link to the frame, for a frame that goes while OLE may still
  // hold the target (a drag in progress); later notifications do nothing.
  void detachFrame() { frame = nullptr; }
  LONG getReferenceCount() const { return referenceCount; }

 private:
  enum class Notification { kEnter, kMove, kLeave, kDrop };
  // Tells the frame about the current drag at the cursor's position.
  void notifyFrame(Notification notification);

  LONG referenceCount = 0;
  CFrame* frame;
};

}  // namespace VSTGUI
