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

// The effect a drop has on its source: views only read what is dropped, so
// it is a copy whenever the source allows one. A move would tell the source
// to delete its original (the shell deletes files dragged from Explorer),
// and a source that allows nothing but moves gets no drop.
DWORD copyEffect(const DWORD* allowed) { return *allowed & DROPEFFECT_COPY ? DROPEFFECT_COPY : DROPEFFECT_NONE; }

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
  // A view may answer a drop by calling the host, which may close the
  // editor: the frame then revokes this target and lets go of it. Both stay
  // alive until the notification is over.
  AddRef();
  CFrame* const target = frame;
  {
    const CFrame::DispatchScope scope(target);
    CDragContainer* drag = currentDragContainer;
    CDrawContext* context = target->createDrawContext();
    if (context) {
      CPoint where(0, 0);
      target->getMouseLocation(context, where);
      switch (notification) {
        case Notification::kEnter:
          target->onDragEnter(context, drag, where);
          break;
        case Notification::kMove:
          target->onDragMove(context, drag, where);
          break;
        case Notification::kLeave:
          target->onDragLeave(context, drag, where);
          break;
        case Notification::kDrop:
          target->onDrop(context, drag, where);
          break;
      }
      context->forget();
    }
  }
  Release();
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
  if (effect) *effect = copyEffect(effect);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE CDropTarget::DragOver(DWORD /*keyState*/, POINTL /*point*/, DWORD* effect) {
  if (currentDragContainer && frame) {
    notifyFrame(Notification::kMove);
    if (effect) *effect = copyEffect(effect);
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
                                            DWORD* effect) {
  // The container made at DragEnter is the one delivered. The platform
  // passes the effects the source allows; left as they were, they would
  // include the move.
  if (currentDragContainer) {
    if (frame) notifyFrame(Notification::kDrop);
    endCurrentDrag();
  }
  if (effect) *effect = copyEffect(effect);
  return S_OK;
}

}  // namespace VSTGUI
