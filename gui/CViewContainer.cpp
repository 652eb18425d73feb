/*
 * Keeps a container's children in a doubly linked list of entries, each entry holding one
 * reference to its view. Children added later are drawn later, so they sit on top, and input walks
 * from lastChild so the topmost child is hit first. Drawing may go through an off-screen context
 * that is created lazily at attach or at first draw and copied back to the caller's context
 * afterwards. Removal first takes the frame's focus out of the departing subtree, then looks the
 * entry up again, because the callbacks may have changed the tree. Child rectangles are in
 * container-local coordinates, and the container shifts points and the context by its own
 * top-left.
 */
#include "CViewContainer.h"

#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "DrawContextScope.h"

namespace VSTGUI {

namespace {

// Returns a copy of rect clipped to by. The result may be empty, so callers test it.
CRect bounded(CRect rect, const CRect& by) {
  rect.bound(by);
  return rect;
}

CRect clipOf(CDrawContext* context) {
  CRect clip;
  context->getClipRect(clip);
  return clip;
}

}  // namespace

// This is the container's own reference. Deleting the entry releases it, which is why removeView
// with withForget true and no other holders destroys the view at delete entry.
CViewListEntry::CViewListEntry(CView* view) : view(view) { view->remember(); }

CViewListEntry::~CViewListEntry() { view->forget(); }

CViewContainer::CViewContainer(const CRect& size, CFrame* frame, CBitmap* background)
    : CView(size), backgroundColor(kBlackCColor), backgroundOffset(0, 0) {
  // The frame is set directly, and not through setFrameOfTree, because the list is still empty
  // here.
  parentFrame = frame;
  setBackground(background);
}

CViewContainer::~CViewContainer() {
  // Not removeAll: a container being destroyed is out of the tree, and must
  // not be held while its focus is dropped.
  detachAll(true);
  if (offscreenContext) offscreenContext->forget();
  offscreenContext = nullptr;
}

// --- child list ---

void CViewContainer::addView(CView* view) {
  // No duplicate check is made: the same view added twice gets two entries and two references.
  if (!view) return;
  CViewListEntry* entry = new CViewListEntry(view);
  view->parentView = this;
  // A container filled before it joined the tree hands the frame down to
  // its children too, or they could never reach it.
  setFrameOfTree(view, parentFrame);
  // Appending at the tail puts the newest child on top for drawing and first for hit tests.
  if (lastChild) {
    lastChild->next = entry;
    entry->previous = lastChild;
  } else {
    firstChild = entry;
  }
  lastChild = entry;
  // attached runs after the frame has been handed down, so a container child can build its
  // off-screen context for that frame.
  view->attached(this);
  view->setDirty(true);
}

void CViewContainer::addView(CView* view, const CRect& mouseableArea, bool mouseEnabled) {
  if (!view) return;
  view->setMouseEnabled(mouseEnabled);
  view->setMouseableArea(mouseableArea);
  addView(view);
}

void CViewContainer::removeView(CView* view, const bool& withForget) {
  // Nothing happens if the view is not a direct child, or if dropping the focus took this
  // container out of the frame or tore the frame down.
  if (!entryOf(view) || !dropFocusWithin(view)) return;
  // Losing the focus may have reached the host, which may have taken the
  // view out meanwhile.
  CViewListEntry* entry = entryOf(view);
  if (!entry) return;
  if (currentDragView == view) currentDragView = nullptr;
  view->removed(this);
  // Outside any container a view has neither parent; a handler of the view
  // (or of one below it) that is still running sees that it was taken out.
  view->parentView = nullptr;
  setFrameOfTree(view, nullptr);
  if (entry->previous)
    entry->previous->next = entry->next;
  else
    firstChild = entry->next;
  if (entry->next)
    entry->next->previous = entry->previous;
  else
    lastChild = entry->previous;
  // This releases the creator's reference; delete entry then releases the container's.
  if (withForget) view->forget();
  delete entry;
}

void CViewContainer::removeAll(const bool& withForget) {
  if (dropFocusWithin(this)) detachAll(withForget);
}

void CViewContainer::detachAll(bool withForget) {
  CViewListEntry* entry = firstChild;
  // The list is cut off before the walk, so the container already reads as empty while each
  // child's removed runs.
  firstChild = lastChild = nullptr;
  currentDragView = nullptr;
  while (entry) {
    CViewListEntry* next = entry->next;
    entry->view->removed(this);
    entry->view->parentView = nullptr;
    setFrameOfTree(entry->view, nullptr);
    if (withForget) entry->view->forget();
    delete entry;
    entry = next;
  }
}

CViewListEntry* CViewContainer::entryOf(CView* view) const {
  CViewListEntry* entry = firstChild;
  while (entry && entry->view != view) entry = entry->next;
  return entry;
}

bool CViewContainer::dropFocusWithin(CView* view) {
  // The frame would otherwise keep pointing at a focus view that is about to
  // leave the tree, and perhaps to be destroyed.
  CFrame* const frame = parentFrame;
  // The result is true when nothing stands in the way: no frame, no view, or a focus view that
  // does not lie in view's subtree. The walk climbs parentView links from the focus view.
  if (!frame || !view) return true;
  CView* focus = frame->getFocusView();
  while (focus && focus != view) focus = focus->parentView;
  if (!focus) return true;
  // Losing the focus may commit a text field, whose listener reaches the
  // host; a host that closes the editor there tears the frame down, which
  // takes every view out of the tree and may release this container. The
  // frame and this container are held until it is known.
  const CFrame::DispatchScope keepFrame(frame);
  const bool self = frame == this;
  // The frame is held by the dispatch scope, so only a container that is not the frame takes an
  // extra reference. After the matching forget this object may be gone, so only the local stays is
  // used.
  if (!self) remember();
  frame->setFocusView(nullptr);
  const bool stays = parentFrame == frame && !frame->isTornDown();
  if (!self) forget();
  return stays;
}

void CViewContainer::setFrameOfTree(CView* view, CFrame* frame) {
  view->parentFrame = frame;
  // The frame is handed down recursively through nested containers only; other views just take it
  // themselves.
  if (!view->isTypeOf("CViewContainer")) return;
  for (CViewListEntry* entry = static_cast<CViewContainer*>(view)->firstChild; entry; entry = entry->next)
    setFrameOfTree(entry->view, frame);
}

bool CViewContainer::isChild(CView* view) const {
  for (CViewListEntry* entry = firstChild; entry; entry = entry->next)
    if (entry->view == view) return true;
  return false;
}

long CViewContainer::getNbViews() const {
  long count = 0;
  for (CViewListEntry* entry = firstChild; entry; entry = entry->next) ++count;
  return count;
}

CView* CViewContainer::getView(long index) const {
  // Index 0 is firstChild. An index at or past the count gives null after walking the whole list.
  if (index < 0) return nullptr;
  CViewListEntry* entry = firstChild;
  while (entry && index-- > 0) entry = entry->next;
  return entry ? entry->view : nullptr;
}

// --- appearance and surface ---

void CViewContainer::setBackgroundColor(CColor color) {
  backgroundColor = color;
  setDirty(true);
}

void CViewContainer::useOffscreen(bool on) {
  // Turning it on creates nothing; attached or drawingTarget creates the surface later.
  drawInOffscreen = on;
  if (!on && offscreenContext) {
    offscreenContext->forget();
    offscreenContext = nullptr;
  }
}

void CViewContainer::createOffscreen() {
  // The caller must release any existing context first, since this overwrites the pointer. The new
  // surface is the container's width and height, filled with black.
  offscreenContext = new COffscreenContext(parentFrame, size.getWidth(), size.getHeight(), kBlackCColor);
}

bool CViewContainer::attached(CView* /*parent*/) {
  // A container that is re-attached gets a fresh surface, because removed released the old one.
  if (!offscreenContext && drawInOffscreen) createOffscreen();
  return true;
}

bool CViewContainer::removed(CView* /*parent*/) {
  if (offscreenContext) offscreenContext->forget();
  offscreenContext = nullptr;
  return true;
}

void CViewContainer::setViewSize(const CRect& rect) {
  CView::setViewSize(rect);
  // Only an existing surface is rebuilt at the new size; otherwise the first draw creates one.
  if (offscreenContext && drawInOffscreen) {
    offscreenContext->forget();
    offscreenContext = nullptr;
    createOffscreen();
  }
}

// --- class test and coordinates ---

bool CViewContainer::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CViewContainer") == 0) || CView::isTypeOf(name);
}

long CViewContainer::notify(CView* /*sender*/, const char* message) {
  return message == kMsgCheckIfViewContainer ? kNotifyHandled : kNotifyIgnored;
}

CPoint& CViewContainer::localToFrame(CPoint& point) const {
  // Each enclosing container adds its top-left. For example, (1,1) in a container at (10,20)
  // inside one at (5,5) becomes (16,26), plus whatever the containers further out add.
  point.offset(size.left, size.top);
  return CView::localToFrame(point);
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const {
  point.offset(-size.left, -size.top);
  return CView::frameToLocal(point);
}

// The public pair keeps its four-value record (screenOrigin, then offset)
// for callers outside the toolkit; the toolkit itself shifts through
// ScopedOriginShift.
void CViewContainer::modifyDrawContext(long saved[4], CDrawContext* context) {
  saved[0] = context->screenOrigin.h;
  saved[1] = context->screenOrigin.v;
  saved[2] = context->offset.h;
  saved[3] = context->offset.v;
  // Both origins move by the same top-left; restoreDrawContext must receive the same array to undo
  // it.
  context->screenOrigin.offset(size.left, size.top);
  context->offset.offset(size.left, size.top);
}

void CViewContainer::restoreDrawContext(CDrawContext* context, long saved[4]) {
  context->screenOrigin.h = saved[0];
  context->screenOrigin.v = saved[1];
  context->offset.h = saved[2];
  context->offset.v = saved[3];
}

// --- drawing ---

CDrawContext* CViewContainer::drawingTarget(CDrawContext* context) {
  if (!offscreenContext && drawInOffscreen) createOffscreen();
  // A transparent container first copies the pixels already under its size from the caller's
  // context, so its children draw over what lies beneath.
  if (offscreenContext && transparencyEnabled) offscreenContext->copyFromContext(context, size, CPoint(0, 0));
  return drawInOffscreen ? offscreenContext : context;
}

CRect CViewContainer::childClip(CDrawContext* target) const {
  CRect clip = clipOf(target);
  // The off-screen surface starts at (0,0), so the clip keeps its size but moves to the origin.
  // For example, (30,40)-(130,90) becomes (0,0)-(100,50); the frame keeps its own clip.
  if (drawInOffscreen && !isTypeOf("CFrame")) clip = CRect(0, 0, clip.getWidth(), clip.getHeight());
  return clip;
}

void CViewContainer::draw(CDrawContext* context) {
  if (!context) return;
  CDrawContext* target = drawingTarget(context);
  // Drawing into the caller's context happens in this container's
  // coordinates; the off-screen surface already has them.
  const ScopedOriginShift shift(drawInOffscreen ? nullptr : context, size.left, size.top);
  const CRect oldClip = clipOf(target);
  const CRect clip = childClip(target);
  const CRect local = localRect();
  // Drawing is limited to the container's local rectangle within the current clip.
  target->setClipRect(bounded(local, clip));

  if (background) {
    CRect area(local);
    if (transparencyEnabled)
      background->drawTransparent(target, area, backgroundOffset);
    else
      background->draw(target, area, backgroundOffset);
  } else if (!transparencyEnabled) {
    // A transparent container with no bitmap paints no background, leaving the copied or
    // underlying pixels.
    target->setFillColor(backgroundColor);
    target->fillRect(local);
  }

  for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
    // Each child is clipped to its own rectangle within the container clip and drawn in list
    // order.
    target->setClipRect(bounded(entry->view->size, clip));
    entry->view->draw(target);
  }
  target->setClipRect(oldClip);

  // The whole surface goes back to the caller's context at the container's position.
  if (drawInOffscreen) offscreenContext->copyToContext(context, size, CPoint(0, 0));
  setDirty(false);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect) {
  if (!context) return;
  CDrawContext* target = drawingTarget(context);
  const ScopedOriginShift shift(drawInOffscreen ? nullptr : context, size.left, size.top);
  // updateRect is in the parent's coordinates. r is its part inside the container, and u is the
  // same part in local coordinates. For example, with size (100,50)-(300,200), updateRect
  // (80,60)-(150,90) gives r (100,60)-(150,90) and u (0,10)-(50,40).
  const CRect r = bounded(updateRect, size);
  CRect u(r);
  u.offset(-size.left, -size.top);

  const CRect oldClip = clipOf(target);
  const CRect clip = bounded(u, childClip(target));
  target->setClipRect(clip);
  drawBackgroundRect(target, u);

  const bool scrolls = isTypeOf("CScrollContainer");
  for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
    CView* child = entry->view;
    // Children that do not touch u are skipped; checkUpdate counts touching edges.
    if (!child->checkUpdate(u)) continue;
    const CRect v = bounded(child->size, clip);
    // A child whose rectangle lies outside the clip would get an empty clip, so it is skipped.
    if (v.left == v.right || v.top == v.bottom) continue;
    target->setClipRect(v);
    const bool wasDirty = child->isDirty();
    child->drawRect(target, u);
    // A child drawn only in part keeps its mark so that a later update
    // draws the rest of it.
    if (wasDirty && !(v == child->size) && !scrolls) child->setDirty(true);
  }
  target->setClipRect(oldClip);

  // Only the updated part is copied: in the example above, the surface block from (0,10), 50 by 30
  // pixels, lands at (100,60).
  if (drawInOffscreen) offscreenContext->copyToContext(context, r, CPoint(u.left, u.top));
  setDirty(false);
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& rect) {
  if (background) {
    const CRect savedClip = clipOf(context);
    context->setClipRect(bounded(rect, savedClip));
    // The bitmap is drawn whole from the origin, and the clip limits it to rect.
    CRect area(0, 0, background->getWidth(), background->getHeight());
    if (transparencyEnabled)
      background->drawTransparent(context, area, backgroundOffset);
    else
      background->draw(context, area, backgroundOffset);
    context->setClipRect(savedClip);
  } else if (!transparencyEnabled) {
    context->setFillColor(backgroundColor);
    context->fillRect(rect);
  }
}

bool CViewContainer::isDirty() const {
  if (dirty) return true;
  const CRect local = localRect();
  for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
    // A dirty child counts only if some of its area lies inside the container's local rectangle.
    if (!entry->view->isDirty()) continue;
    const CRect inside = bounded(entry->view->size, local);
    if (inside.getWidth() > 0 && inside.getHeight() > 0) return true;
  }
  return false;
}

void CViewContainer::redrawRect(CDrawContext* context, const CRect& rect) {
  CRect r(rect);
  r.offset(size.left, size.top);
  // A transparent container cannot paint alone, since what lies beneath must show through, so the
  // parent repaints the area in its own coordinates.
  if (transparencyEnabled) {
    if (parentView)
      parentView->redrawRect(context, r);
    else if (parentFrame)
      parentFrame->drawRect(context, r);
    return;
  }
  if (!context) return;
  // The context's origin is the frame's; drawRect wants the parent's.
  CPoint origin(0, 0);
  // localToFrame of (0,0) gives the parent's top-left in frame coordinates, adding every enclosing
  // container's offset.
  if (parentView) parentView->localToFrame(origin);
  const ScopedOriginShift shift(parentView ? context : nullptr, origin.h, origin.v);
  drawRect(context, r);
}

void CViewContainer::update(CDrawContext* context) {
  switch (mode) {
    case kUpdateAll:
      // kUpdateAll redraws everything when the container or any visible child is marked.
      if (isDirty()) {
        redrawRect(context, localRect());
        setDirty(false);
      }
      break;
    case kUpdateDirtyOnly:
      if (dirty) {
        redrawRect(context, localRect());
      } else {
        const CRect local = localRect();
        for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
          CView* child = entry->view;
          if (!child->isDirty() || !child->checkUpdate(local)) continue;
          // Nested containers update themselves; other dirty children redraw their rectangle
          // clipped to the local area.
          if (child->notify(this, kMsgCheckIfViewContainer) != kNotifyIgnored)
            child->update(context);
          else
            child->redrawRect(context, bounded(child->size, local));
        }
      }
      setDirty(false);
      break;
    // Any other mode draws nothing and leaves the marks as they are.
    default:
      break;
  }
}

// --- input ---

void CViewContainer::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (buttons == -1 && context) buttons = context->getMouseButtons();
  // Children get a local copy of the point, so the caller's where is left unchanged.
  CPoint local(where.h - size.left, where.v - size.top);
  for (CViewListEntry* entry = lastChild; entry; entry = entry->previous) {
    CView* child = entry->view;
    if (child->getMouseEnabled() && child->hitTest(local, buttons)) {
      child->mouse(context, local, buttons);
      return;
    }
  }
}

// The walks below that call out to children take the neighbouring entry
// first: a child may remove itself from the container while it handles the
// call.

long CViewContainer::onKeyDown(VstKeyCode& key) {
  for (CViewListEntry *entry = lastChild, *previous = nullptr; entry; entry = previous) {
    previous = entry->previous;
    // The topmost child is asked first; the first result other than -1 ends the walk.
    const long result = entry->view->onKeyDown(key);
    if (result != -1) return result;
  }
  return -1;
}

long CViewContainer::onKeyUp(VstKeyCode& key) {
  for (CViewListEntry *entry = lastChild, *previous = nullptr; entry; entry = previous) {
    previous = entry->previous;
    const long result = entry->view->onKeyUp(key);
    if (result != -1) return result;
  }
  return -1;
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
  // The two-argument form routes to the vertical axis.
  return onWheel(context, where, kWheelAxisVertical, distance);
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) {
  // getViewAt takes the point in the parent's coordinates and ignores mouseEnabled. It finds
  // nothing when there is no frame.
  CView* child = getViewAt(where, false);
  if (!child) return false;
  const CPoint local(where.h - size.left, where.v - size.top);
  const ScopedOriginShift shift(context, size.left, size.top);
  return child->onWheel(context, local, axis, distance);
}

void CViewContainer::looseFocus(CDrawContext* context) {
  for (CViewListEntry *entry = firstChild, *next = nullptr; entry; entry = next) {
    next = entry->next;
    // Every child is told, not only the focused one.
    entry->view->looseFocus(context);
  }
}

void CViewContainer::takeFocus(CDrawContext* context) {
  for (CViewListEntry *entry = firstChild, *next = nullptr; entry; entry = next) {
    next = entry->next;
    entry->view->takeFocus(context);
  }
}

bool CViewContainer::advanceNextFocusView(CView* oldFocus, bool reverse) {
  // A null oldFocus starts at the first child, or the last when reversed. oldFocus is compared
  // with direct children only, so a view that is not among them finds nothing.
  bool passed = oldFocus == nullptr;
  for (CViewListEntry* entry = reverse ? lastChild : firstChild; entry;
       entry = reverse ? entry->previous : entry->next) {
    CView* child = entry->view;
    if (!passed) {
      passed = child == oldFocus;
      continue;
    }
    if (child->wantsFocus()) {
      if (parentFrame) parentFrame->setFocusView(child);
      return true;
    }
    // A nested container is searched from its own start, first or last, in the same direction.
    if (child->isTypeOf("CViewContainer") &&
        static_cast<CViewContainer*>(child)->advanceNextFocusView(nullptr, reverse))
      return true;
  }
  return false;
}

// --- lookups ---

CView* CViewContainer::getViewAt(const CPoint& where, bool deep) const {
  if (!parentFrame) return nullptr;
  const CPoint local(where.h - size.left, where.v - size.top);
  for (CViewListEntry* entry = lastChild; entry; entry = entry->previous) {
    CView* child = entry->view;
    const CRect& area = child->mouseableArea;
    // Edges are included on all four sides, as in hitTest.
    if (local.h < area.left || local.h > area.right || local.v < area.top || local.v > area.bottom) continue;
    // In deep mode a nested container's own lookup is the answer, even when it finds null.
    if (deep && child->isTypeOf("CViewContainer")) return static_cast<CViewContainer*>(child)->getViewAt(local, true);
    return child;
  }
  return nullptr;
}

CView* CViewContainer::getCurrentView() const {
  if (!parentFrame) return nullptr;
  CPoint where(0, 0);
  parentFrame->getCurrentLocation(where);
  // frameToLocal removes this container's top-left and its ancestors', so the point matches its
  // children's mouseableArea.
  frameToLocal(where);
  for (CViewListEntry* entry = lastChild; entry; entry = entry->previous) {
    const CRect& area = entry->view->mouseableArea;
    if (where.h >= area.left && where.h <= area.right && where.v >= area.top && where.v <= area.bottom)
      return entry->view;
  }
  return nullptr;
}

bool CViewContainer::hitTestSubViews(const CPoint& where, long buttons) {
  const CPoint local(where.h - size.left, where.v - size.top);
  for (CViewListEntry* entry = lastChild; entry; entry = entry->previous)
    if (entry->view->getMouseEnabled() && entry->view->hitTest(local, buttons)) return true;
  return false;
}

// --- drag and drop ---

void CViewContainer::onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
  if (!parentFrame || !context) return;
  const ScopedOriginShift shift(context, size.left, size.top);
  const CPoint local(where.h - size.left, where.v - size.top);
  // The previous target is told to leave before the new one is told it has entered.
  CView* target = getViewAt(where, false);
  if (currentDragView) currentDragView->onDragLeave(context, drag, local);
  currentDragView = target;
  if (target) target->onDragEnter(context, drag, local);
}

void CViewContainer::onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
  if (!parentFrame || !context) return;
  const ScopedOriginShift shift(context, size.left, size.top);
  const CPoint local(where.h - size.left, where.v - size.top);
  CView* target = getViewAt(where, false);
  // Only a change of target sends leave and enter; otherwise the current target gets a move.
  if (target == currentDragView) {
    if (target) target->onDragMove(context, drag, local);
  } else {
    if (currentDragView) currentDragView->onDragLeave(context, drag, local);
    if (target) target->onDragEnter(context, drag, local);
    currentDragView = target;
  }
}

void CViewContainer::onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
  if (!parentFrame || !context) return;
  const ScopedOriginShift shift(context, size.left, size.top);
  const CPoint local(where.h - size.left, where.v - size.top);
  if (currentDragView) currentDragView->onDragLeave(context, drag, local);
  currentDragView = nullptr;
}

bool CViewContainer::onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
  if (!parentFrame || !context) return false;
  const ScopedOriginShift shift(context, size.left, size.top);
  const CPoint local(where.h - size.left, where.v - size.top);
  CView* target = getViewAt(where, false);
  // A drop on a new target sends leave to the old one but no enter to the new one.
  if (target != currentDragView) {
    if (currentDragView) currentDragView->onDragLeave(context, drag, local);
    currentDragView = target;
  }
  bool result = false;
  if (target) {
    // A view that takes a drop may reach the host, which may close the
    // editor and release this container and the view meanwhile. (The frame
    // itself is held by the dispatch scope of whoever calls it.)
    const ScopedReference keepSelf(isTypeOf("CFrame") ? nullptr : this);
    const ScopedReference keepTarget(target);
    result = target->onDrop(context, drag, local);
    // The target always gets a leave after the drop, and the drag state is cleared.
    target->onDragLeave(context, drag, local);
    currentDragView = nullptr;
    return result;
  }
  currentDragView = nullptr;
  return result;
}

}  // namespace VSTGUI
