/*
 * Gives every view its default behaviour: drawing the background bitmap, sending redraw requests
 * up to the parent or the frame, asking containers for coordinates and the cursor, and keeping
 * attributes. Attributes are a singly linked list of entries owned by the view, each with a heap
 * block of bytes. The destructor releases the background reference and frees every entry with its
 * block. Most calls that involve the tree only pass work to parentView when there is one, and to
 * parentFrame otherwise.
 */
#include "CView.h"

#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "DrawContextScope.h"

namespace VSTGUI {

const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";

CView::CView(const CRect& size) : size(size), mouseableArea(size) {}

CView::~CView() {
  // The view holds one reference to its background, taken in setBackground.
  if (background) background->forget();
  while (attributeList) {
    CViewAttributeEntry* next = attributeList->next;
    delete[] attributeList->data;
    delete attributeList;
    attributeList = next;
  }
}

void CView::draw(CDrawContext* context) {
  if (background && context) {
    CRect area(size);
    // The bitmap is drawn over the view's whole size rectangle, starting from its own top-left
    // pixel.
    if (transparencyEnabled)
      background->drawTransparent(context, area, CPoint(0, 0));
    else
      background->draw(context, area, CPoint(0, 0));
  }
  // The mark is cleared even when there is no background or no context.
  setDirty(false);
}

bool CView::checkUpdate(const CRect& updateRect) {
  return updateRect.right >= size.left && updateRect.left <= size.right && updateRect.bottom >= size.top &&
         updateRect.top <= size.bottom;
}

void CView::setBackground(CBitmap* bitmap) {
  // The old bitmap is released first, then the new one is held and the view is marked for
  // repainting.
  if (background) background->forget();
  background = bitmap;
  if (background) background->remember();
  setDirty(true);
}

bool CView::hitTest(const CPoint& where, long /*buttons*/) {
  return mouseableArea.left <= where.h && where.h <= mouseableArea.right && mouseableArea.top <= where.v &&
         where.v <= mouseableArea.bottom;
}

void CView::setViewSize(const CRect& rect) {
  size = rect;
  setDirty(true);
}

void CView::getMouseLocation(CDrawContext* context, CPoint& point) {
  if (!context) return;
  // Only a container answers kNotifyHandled. Each container level moves the context's origin by
  // its top-left for the length of the call, so the outermost non-container answer comes back in
  // this view's container coordinates.
  if (parentView && parentView->notify(this, kMsgCheckIfViewContainer) == kNotifyHandled) {
    const ScopedOriginShift shift(context, parentView->size.left, parentView->size.top);
    parentView->getMouseLocation(context, point);
    return;
  }
  context->getMouseLocation(point);
}

CPoint& CView::localToFrame(CPoint& point) const {
  // Only parents that are containers add anything to the point; each of them offsets it by its own
  // top-left.
  if (parentView && parentView->isTypeOf("CViewContainer")) return parentView->localToFrame(point);
  return point;
}

CPoint& CView::frameToLocal(CPoint& point) const {
  if (parentView && parentView->isTypeOf("CViewContainer")) return parentView->frameToLocal(point);
  return point;
}

void* CView::getEditor() const { return parentFrame ? parentFrame->getEditor() : nullptr; }

void CView::redrawRect(CDrawContext* context, const CRect& rect) {
  if (parentView)
    parentView->redrawRect(context, rect);
  else if (parentFrame)
    parentFrame->drawRect(context, rect);
}

bool CView::isTypeOf(const char* name) const { return name && std::strcmp(name, "CView") == 0; }

void CView::update(CDrawContext* context) {
  if (!isDirty()) return;
  // With a context the view draws at once through the tree; without one the frame draws it.
  if (context)
    redrawRect(context, size);
  else if (parentFrame)
    parentFrame->drawView(this);
  setDirty(false);
}

void CView::redraw() {
  if (parentFrame) parentFrame->drawView(this);
}

CViewAttributeEntry* CView::findAttribute(long id) const {
  for (CViewAttributeEntry* entry = attributeList; entry; entry = entry->next)
    if (entry->id == id) return entry;
  return nullptr;
}

bool CView::setAttribute(long id, long inSize, const void* data) {
  // A negative size is refused, and so is a positive size with null data.
  if (inSize < 0 || (inSize > 0 && !data)) return false;
  if (CViewAttributeEntry* entry = findAttribute(id)) {
    // An existing entry is overwritten in place. Its stored size stays the old one, so a shorter
    // write leaves the old tail bytes after the new ones.
    if (entry->size < inSize) return false;
    if (inSize > 0) std::memcpy(entry->data, data, inSize);
    return true;
  }
  CViewAttributeEntry* entry = new CViewAttributeEntry;
  // At least one byte is allocated, so data is never null, even for a zero-size attribute.
  entry->data = new char[inSize > 0 ? inSize : 1];
  if (inSize > 0) std::memcpy(entry->data, data, inSize);
  entry->size = inSize;
  entry->id = id;
  // New entries go at the tail. Because an existing id is always found first, each id appears only
  // once.
  CViewAttributeEntry** tail = &attributeList;
  while (*tail) tail = &(*tail)->next;
  *tail = entry;
  return true;
}

bool CView::getAttributeSize(long id, long& outSize) const {
  const CViewAttributeEntry* entry = findAttribute(id);
  if (!entry) return false;
  outSize = entry->size;
  return true;
}

bool CView::getAttribute(long id, long inSize, void* outData, long& outSize) const {
  const CViewAttributeEntry* entry = findAttribute(id);
  // outSize is written only on success, and then the whole stored size is copied.
  if (!entry || entry->size > inSize || (entry->size > 0 && !outData)) return false;
  outSize = entry->size;
  if (entry->size > 0) std::memcpy(outData, entry->data, entry->size);
  return true;
}

}  // namespace VSTGUI
