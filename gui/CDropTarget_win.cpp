#include "CDropTarget_win.h"

#include "CDragContainer.h"
#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI {

namespace {

// Ends the module's current drag, if there is one.
void endCurrentDrag() {
  if (!currentDragContainer) return;
  CDragContainer* drag = currentDragContainer;
  currentDragContainer = nullptr;
  drag->forget();
}

}  // namespace

CDropTarget::CDropTarget(CFrame* frame) : frame(frame) {}

CDropTarget::~CDropTarget() {}

HRESULT STDMETHODCALLTYPE CDropTarget::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (IsEqualIID(riid, IID_IDropTarget) || IsEqualIID(riid, IID_IUnknown)) {
    *object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CDropTarget::AddRef() { return static_cast<ULONG>(++referenceCount); }

ULONG STDMETHODCALLTYPE CDropTarget::Release() {
  LONG count = --referenceCount;
  if (count > 0) return static_cast<ULONG>(count);
  delete this;
  return 0;
}

void CDropTarget::notifyFrame(Notification notification) {
  CDragContainer* drag = currentDragContainer;
  CDrawContext* context = frame->createDrawContext();
  if (!context) return;
  CPoint where(0, 0);
  frame->getMouseLocation(context, where);
  switch (notification) {
    case Notification::kEnter:
      frame->onDragEnter(context, drag, where);
      break;
    case Notification::kMove:
      frame->onDragMove(context, drag, where);
      break;
    case Notification::kLeave:
      frame->onDragLeave(context, drag, where);
      break;
    case Notification::kDrop:
      frame->onDrop(context, drag, where);
      break;
  }
  context->forget();
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragEnter(IDataObject* dataObject, DWORD /*keyState*/, POINTL /*point*/,
                                                 DWORD* effect) {
  if (!dataObject || !frame) {
    if (effect) *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  // A drag that never saw its leave or drop (another frame's, or a platform
  // that skipped it) would otherwise keep its container forever.
  endCurrentDrag();
  currentDragContainer = new CDragContainer(dataObject);
  notifyFrame(Notification::kEnter);
  if (effect) *effect = DROPEFFECT_MOVE;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragOver(DWORD /*keyState*/, POINTL /*point*/, DWORD* effect) {
  if (currentDragContainer && frame) {
    notifyFrame(Notification::kMove);
    if (effect) *effect = DROPEFFECT_MOVE;
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragLeave() {
  // Without a frame (one that went during the drag) the views hear nothing,
  // but the drag still ends.
  if (currentDragContainer) {
    if (frame) notifyFrame(Notification::kLeave);
    endCurrentDrag();
  }
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::Drop(IDataObject* /*dataObject*/, DWORD /*keyState*/, POINTL /*point*/,
                                            DWORD* /*effect*/) {
  // The container made at DragEnter is the one delivered; the effect stays
  // what the platform passed.
  if (currentDragContainer) {
    if (frame) notifyFrame(Notification::kDrop);
    endCurrentDrag();
  }
  return S_OK;
}

}  // namespace VSTGUI
