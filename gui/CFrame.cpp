// The frame's portable half: its life (construction, the ordered tear-down,
// running handlers), drawing, idle and update, input routing, focus and the
// modal view. The window, the platform set-up, resizing and cursors are in
// CFrame_win.cpp and CFrame_x11.cpp.
#include <algorithm>
#include <cstring>

#include "AEffGUIEditor.h"
#include "AudioEffectX.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "FrameAccess.h"

namespace VSTGUI {

namespace {

CRect bounded(CRect rect, const CRect& by) {
  rect.bound(by);
  return rect;
}

// Grows into the smallest rectangle that holds both; an empty one holds
// nothing.
void unite(CRect& into, const CRect& rect) {
  if (rect.isEmpty()) return;
  if (into.isEmpty()) {
    into = rect;
    return;
  }
  into = CRect(std::min(into.left, rect.left), std::min(into.top, rect.top), std::max(into.right, rect.right),
               std::max(into.bottom, rect.bottom));
}

}  // namespace

// What the drawing layer asks of the frame its contexts belong to.
CRect frameViewSize(CFrame* frame) {
  CRect size;
  return frame->getViewSize(size);
}

void* frameWindow(CFrame* frame) { return frame->getWindow(); }

void frameDoIdleStuff(CFrame* frame) { frame->doIdleStuff(); }

// --- construction and tear-down ---

CFrame::CFrame(const CRect& size, void* systemWindow, void* editor)
    : CViewContainer(size, nullptr, nullptr),
      editor(static_cast<AEffGUIEditor*>(editor)),
      systemWindow(systemWindow),
      openFlag(true) {
  parentFrame = this;
  setUpPlatform(true);
  initFrame(systemWindow);
}

CFrame::CFrame(const CRect& size, const char* /*title*/, void* editor, long /*style*/)
    : CViewContainer(size, nullptr, nullptr),
      editor(static_cast<AEffGUIEditor*>(editor)),
      openFlag(false),
      ownsWindow(true) {
  parentFrame = this;
  setUpPlatform(false);
}

CFrame::~CFrame() {
  tearDown();
  // A frame torn down under a running handler kept its window until now.
  tearDownWindow();
}

void CFrame::tearDown() {
  if (tornDown) return;
  tornDown = true;
  // Untie first: no message of the window reaches this frame from now on,
  // neither while it tears down nor while the window is destroyed.
  untieWindow();
  // A pop-up menu that a view runs for the window (an option menu's) would
  // stay on screen until the user dismissed it: its loop ends as if the user
  // had, and the view's handler returns, finding its frame gone.
  if (menuLoops > 0) endMenuLoops();
  // Nothing that the host may do while it hears the gestures end reaches a
  // view through the focus or the modal view. The focus view is dropped
  // without losing its focus: a text edit's commit would go nowhere now.
  focusView = nullptr;
  if (modalView) CViewContainer::removeView(modalView, false);
  modalView = nullptr;
  // While the editor, the effect and the host are whole, every gesture that
  // a view opened and cannot end any more ends now, once.
  closeOpenEdits();
  editor = nullptr;
  setCursor(kCursorDefault);
  setDropActive(false);
  if (updateContext) updateContext->forget();
  updateContext = nullptr;
  if (backBuffer) backBuffer->forget();
  backBuffer = nullptr;
  releasePlatform();
  tearDownWindow();
  if (ownsWindow) close();
  // Every view leaves the tree here, while the frame is still whole for
  // views that ask it something as they leave, rather than in the
  // container's destructor. Views nested in containers lose the frame too:
  // a handler still running in one of them sees that and returns.
  CViewContainer::removeAll(true);
}

// --- life under running handlers ---

CFrame::DispatchScope::DispatchScope(CFrame* frame) : frame(frame && !frame->tornDown ? frame : nullptr) {
  // A frame that has torn down answers nothing any more; it may even be in
  // its destructor, where a reference taken and dropped would delete it
  // twice.
  if (!this->frame) return;
  this->frame->remember();
  ++this->frame->dispatchDepth;
}

CFrame::DispatchScope::~DispatchScope() {
  if (!frame) return;
  --frame->dispatchDepth;
  frame->forget();
}

CFrame::MenuLoopScope::MenuLoopScope(CFrame* frame)
    : dispatch(frame), frame(frame && !frame->tornDown ? frame : nullptr) {
  if (this->frame) ++this->frame->menuLoops;
}

CFrame::MenuLoopScope::~MenuLoopScope() {
  if (frame) --frame->menuLoops;
}

void CFrame::forget() {
  // Only the running handlers' scopes would be left: the owner has closed
  // the editor under them. Leave the window, the editor and the views now;
  // the last scope deletes the frame.
  if (!tornDown && dispatchDepth > 0 && getReferenceCount() == dispatchDepth + 1) tearDown();
  CViewContainer::forget();
}

void CFrame::closeOpenEdits() {
  std::vector<long> open;
  open.swap(openEdits);
  for (long index : open)
    if (editor) editor->endEdit(index);
}

bool CFrame::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CFrame") == 0) || CViewContainer::isTypeOf(name);
}

// --- drawing ---

CDrawContext* CFrame::createDrawContext() {
  if (updateContext) {
    updateContext->remember();
    return updateContext;
  }
  return new CDrawContext(this, nullptr, window);
}

COffscreenContext* CFrame::getBackBuffer() {
  if (!backBuffer) backBuffer = COffscreenContext::newBackBuffer(this, size.getWidth(), size.getHeight(), kBlackCColor);
  return backBuffer;
}

void CFrame::draw(CDrawContext* context) {
  firstDraw = false;
  CDrawContext* target = context ? context : updateContext;
  if (target) CViewContainer::draw(target);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
  firstDraw = false;
  CDrawContext* own = nullptr;
  if (!context) context = own = createDrawContext();
  if (!context) return;
  CRect savedClip;
  context->getClipRect(savedClip);
  context->setClipRect(bounded(updateRect, savedClip));
  if (updateRect.getWidth() > 0 && updateRect.getHeight() > 0) CViewContainer::drawRect(context, updateRect);
  context->setClipRect(savedClip);
  if (own) own->forget();
}

void CFrame::drawView(CView* view) {
  CDrawContext* context = createDrawContext();
  if (!context) return;
  if (view && isChild(view))
    view->draw(context);
  else
    draw(context);
  context->forget();
}

void CFrame::invalidate(const CRect& rect) {
  for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
    CRect r;
    entry->view->getViewSize(r);
    if (rect.right >= r.left && rect.left <= r.right && rect.bottom >= r.top && rect.top <= r.bottom)
      entry->view->setDirty(true);
  }
}

bool CFrame::setUpdatesDisabled(bool value) {
  const bool previous = updatesDisabled;
  updatesDisabled = value;
  return previous;
}

// --- idle and update ---

// The host calls this some thirty times a second, and a knob turned by the
// automation makes it draw each time: it draws into the back buffer and
// copies only what it drew to the window, straight from the back buffer
// (showBackBuffer), without a draw context on the window, whose making costs
// more than drawing a knob.
void CFrame::idle() {
  if (!getOpenFlag() || firstDraw || !isDirty() || areUpdatesDisabled()) return;
  const CRect drawn = updateBackBuffer();
  if (!drawn.isEmpty()) showBackBuffer(drawn);
}

void CFrame::update(CDrawContext* context) {
  if (!getOpenFlag() || areUpdatesDisabled()) return;
  const CRect drawn = updateBackBuffer();
  if (!context || drawn.isEmpty()) return;
  CRect target = drawn;
  backBuffer->copyToContext(context, target.offset(size.left, size.top), CPoint(drawn.left, drawn.top));
}

CRect CFrame::updateBackBuffer() {
  CDrawContext* const savedUpdateContext = updateContext;
  COffscreenContext* const buffer = getBackBuffer();
  updateContext = buffer;
  // Only what is drawn goes to the window: a knob that turned is a few
  // thousand pixels of a frame of a hundred thousand.
  CRect drawn;
  if (dirty) {
    draw(buffer);
    setDirty(false);
    drawn = localRect();
  } else {
    CRect savedClip;
    buffer->getClipRect(savedClip);
    if (modalView && modalView->isDirty()) {
      unite(drawn, modalView->size);
      modalView->update(buffer);
    }
    for (CViewListEntry* entry = firstChild; entry; entry = entry->next) {
      buffer->setClipRect(bounded(entry->view->size, savedClip));
      if (entry->view->isDirty()) unite(drawn, entry->view->size);
      entry->view->update(buffer);
    }
    buffer->setClipRect(savedClip);
  }
  updateContext = savedUpdateContext;
  return drawn.bound(localRect());
}

void CFrame::doIdleStuff() {
  const DispatchScope scope(this);
  if (editor) editor->doIdleStuff();
}

long CFrame::getKnobMode() const { return knobMode; }

void CFrame::beginEdit(long index) {
  if (tornDown || !editor) return;
  const DispatchScope scope(this);
  // Counted before the host hears of it: a host that closes the editor
  // from this very call still gets its end.
  openEdits.push_back(index);
  editor->beginEdit(index);
}

void CFrame::endEdit(long index) {
  for (auto open = openEdits.begin(); open != openEdits.end(); ++open) {
    if (*open == index) {
      openEdits.erase(open);
      break;
    }
  }
  if (tornDown || !editor) return;
  const DispatchScope scope(this);
  editor->endEdit(index);
}

// --- size ---

void CFrame::setViewSize(const CRect& rect) { setSize(rect.getWidth(), rect.getHeight()); }

CFrame::HostSizing CFrame::sizeThroughHost(long width, long height) {
  AudioEffectX* effect = editor ? dynamic_cast<AudioEffectX*>(editor->getEffect()) : nullptr;
  char sizeWindow[] = "sizeWindow";
  // Each question to the host may end with the editor closed, or the effect
  // with it: then neither the effect nor the windows are touched again.
  if (!effect || !effect->canHostDo(sizeWindow)) return tornDown ? HostSizing::kClosedMeanwhile : HostSizing::kNotSized;
  if (tornDown) return HostSizing::kClosedMeanwhile;
  const bool sized = effect->sizeWindow(width, height);
  if (tornDown) return HostSizing::kClosedMeanwhile;
  return sized ? HostSizing::kSized : HostSizing::kNotSized;
}

bool CFrame::setPosition(long /*x*/, long /*y*/) { return false; }

// --- input ---

void CFrame::mouse(CDrawContext* context, CPoint& where, long buttons) {
  if (!context || tornDown) return;
  if (focusView) setFocusView(nullptr);
  // The old focus view's loss of focus may have reached the host.
  if (tornDown) return;
  if (buttons == -1) buttons = context->getMouseButtons();
  if (modalView) {
    if (modalView->hitTest(where, buttons)) modalView->mouse(context, where, buttons);
    return;
  }
  CViewContainer::mouse(context, where, buttons);
}

long CFrame::onKeyDown(VstKeyCode& key) {
  if (tornDown) return -1;
  if (focusView) {
    const long result = focusView->onKeyDown(key);
    if (result != -1 || tornDown) return result;
  }
  if (modalView) {
    const long result = modalView->onKeyDown(key);
    if (result != -1 || tornDown) return result;
  }
  if (key.virt == VKEY_TAB) return advanceNextFocusView(focusView, (key.modifier & MODIFIER_SHIFT) != 0) ? 1 : -1;
  return -1;
}

long CFrame::onKeyUp(VstKeyCode& key) {
  if (tornDown) return -1;
  if (focusView) {
    const long result = focusView->onKeyUp(key);
    if (result != -1 || tornDown) return result;
  }
  if (modalView) return modalView->onKeyUp(key);
  return -1;
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, float distance) {
  return onWheel(context, where, kWheelAxisVertical, distance);
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) {
  if (tornDown) return false;
  CView* target = modalView ? modalView : getViewAt(where, false);
  if (!target) return false;
  if (context) return target->onWheel(context, where, axis, distance);
  CDrawContext* own = createDrawContext();
  const bool result = target->onWheel(own, where, axis, distance);
  if (own) own->forget();
  return result;
}

CView* CFrame::getCurrentView() const { return modalView ? modalView : CViewContainer::getCurrentView(); }

void CFrame::removeView(CView* view, const bool& withForget) {
  // Losing the focus on the way may reach the host, which may close the
  // editor: the frame stays whole until this returns.
  const DispatchScope scope(this);
  CViewContainer::removeView(view, withForget);
  if (view && view == modalView && !isChild(view)) modalView = nullptr;
}

void CFrame::removeAll(const bool& withForget) {
  const DispatchScope scope(this);
  // The container would release the creator's reference of the modal view
  // with the others', and the frame would go on pointing at it.
  if (modalView) setModalView(nullptr);
  // A host that closed the editor meanwhile has had every view taken out.
  if (tornDown) return;
  CViewContainer::removeAll(withForget);
}

bool CFrame::setModalView(CView* view) {
  if (view) {
    if (modalView) return false;
    modalView = view;
    addView(view);
    return true;
  }
  if (modalView) removeView(modalView, false);
  modalView = nullptr;
  return true;
}

void CFrame::setFocusView(CView* view) {
  CView* const old = focusView;
  focusView = view;
  if (view && view->wantsFocus()) view->setDirty(true);
  // Losing the focus may end in the host (a text edit commits its text),
  // which may close the editor and release the old view meanwhile.
  const ScopedReference keepOld(old);
  if (old) {
    old->looseFocus(nullptr);
    if (old->wantsFocus()) old->setDirty(true);
  }
}

bool CFrame::advanceNextFocusView(CView* oldFocus, bool reverse) {
  if (modalView) return false;
  if (!oldFocus) {
    oldFocus = focusView;
    if (!oldFocus) return CViewContainer::advanceNextFocusView(nullptr, reverse);
  }
  if (isChild(oldFocus)) {
    if (CViewContainer::advanceNextFocusView(oldFocus, reverse)) return true;
    setFocusView(nullptr);
    return false;
  }
  CView* parent = oldFocus->getParentView();
  CView* child = oldFocus;
  while (parent && parent->isTypeOf("CViewContainer")) {
    if (static_cast<CViewContainer*>(parent)->advanceNextFocusView(child, reverse)) return true;
    CView* grandParent = parent->getParentView();
    if (!grandParent || !grandParent->isTypeOf("CViewContainer")) break;
    child = parent;
    parent = grandParent;
  }
  return CViewContainer::advanceNextFocusView(oldFocus, reverse);
}

}  // namespace VSTGUI
