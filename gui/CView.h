// CView: a rectangle of the editor that can draw itself and take clicks,
// keys, wheel turns and drag events. Views form a tree: containers
// (CViewContainer) hold child views and the frame (CFrame) is the root bound
// to the platform window.
//
// Ownership: a view is reference counted and starts with one reference, its
// creator's. A container that adopts it adds one; removeView(view, true)
// releases both, which is how a tree built with new and addView is torn down.
//
// Coordinates: `size` and `mouseableArea` are in the coordinates of the
// container holding the view, whose top-left corner is (0, 0).
//
// Redraw protocol: setDirty(true) marks a view, the frame's idle repaints it
// and draw clears the mark; update and redrawRect draw at once.
//
// Threads: the whole tree lives on the host's user-interface thread; nothing
// here locks.
#pragma once

#include "AEffectX.h"
#include "CRect.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CBitmap;
class CDragContainer;
class CDrawContext;
class CFrame;

// Results of notify.
enum { kNotifyIgnored = 0, kNotifyHandled = 1 };

// Containers answer this message (recognised by its address) with
// kNotifyHandled, every other view with kNotifyIgnored.
extern const char* const kMsgCheckIfViewContainer;

// Axis argument of the four-argument onWheel.
enum { kWheelAxisHorizontal = 0, kWheelAxisVertical = 1 };

// One stored attribute; owned by its view.
struct CViewAttributeEntry {
  CViewAttributeEntry* next = nullptr;
  char* data = nullptr;
  long size = 0;
  long id = 0;
};

class CView : public CReferenceCounter {
 public:
  explicit CView(const CRect& size);
  ~CView() override;

  virtual void draw(CDrawContext* context);
  virtual void drawRect(CDrawContext* context, const CRect& /*updateRect*/) { draw(context); }
  // True when updateRect touches size, edges included.
  virtual bool checkUpdate(const CRect& updateRect);

  // buttons: CButtonState bits, or -1 to ask the context.
  virtual void mouse(CDrawContext* /*context*/, CPoint& /*where*/, long /*buttons*/ = -1) {}

  virtual void setBackground(CBitmap* bitmap);
  virtual CBitmap* getBackground() const { return background; }

  // Key results: -1 when the key was not handled.
  virtual long onKeyDown(VstKeyCode& /*key*/) { return -1; }
  virtual long onKeyUp(VstKeyCode& /*key*/) { return -1; }

  virtual bool onWheel(CDrawContext* /*context*/, const CPoint& /*where*/, float /*distance*/) { return false; }
  virtual bool onWheel(CDrawContext* context, const CPoint& where, long /*axis*/, float distance) {
    return onWheel(context, where, distance);
  }

  virtual bool onDrop(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) { return false; }
  virtual void onDragEnter(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}
  virtual void onDragLeave(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}
  virtual void onDragMove(CDrawContext* /*context*/, CDragContainer* /*drag*/, const CPoint& /*where*/) {}

  virtual void looseFocus(CDrawContext* /*context*/ = nullptr) {}
  virtual void takeFocus(CDrawContext* /*context*/ = nullptr) {}

  virtual bool isDirty() const { return dirty; }
  virtual void setDirty(bool value = true) { dirty = value; }

  virtual void setMouseEnabled(bool enable = true) { mouseEnabled = enable; }
  virtual bool getMouseEnabled() const { return mouseEnabled; }
  virtual void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
  virtual CRect& getMouseableArea(CRect& out) const {
    out = mouseableArea;
    return out;
  }
  // Inside mouseableArea, right and bottom edges included.
  virtual bool hitTest(const CPoint& where, long buttons = -1);

  virtual void setTransparency(bool value) { transparencyEnabled = value; }
  virtual bool getTransparency() const { return transparencyEnabled; }

  // Moves the view and marks it dirty; mouseableArea stays as it was.
  virtual void setViewSize(const CRect& rect);
  virtual CRect& getViewSize(CRect& out) const {
    out = size;
    return out;
  }

  virtual bool removed(CView* /*parent*/) { return true; }
  virtual bool attached(CView* /*parent*/) { return true; }

  // The cursor position in the coordinates of this view's container.
  virtual void getMouseLocation(CDrawContext* context, CPoint& point);
  // In place: from the frame's coordinates into this view's container's
  // coordinates and back.
  virtual CPoint& frameToLocal(CPoint& point) const;
  virtual CPoint& localToFrame(CPoint& point) const;

  virtual void* getEditor() const;
  virtual long notify(CView* /*sender*/, const char* /*message*/) { return kNotifyIgnored; }
  // rect is in this view's container's coordinates.
  virtual void redrawRect(CDrawContext* context, const CRect& rect);

  virtual bool wantsFocus() const { return acceptsFocus; }
  virtual void setWantsFocus(bool state) { acceptsFocus = state; }

  // Exact class-name test through the ancestors up to "CView".
  virtual bool isTypeOf(const char* name) const;
  virtual void update(CDrawContext* context);

  CFrame* getFrame() const { return parentFrame; }
  CView* getParentView() const { return parentView; }
  long getWidth() const { return size.getWidth(); }
  long getHeight() const { return size.getHeight(); }

  // Draws the view at once through its frame.
  void redraw();

  // Attributes: raw bytes stored under an id. setAttribute refuses to grow
  // an existing attribute; getAttribute refuses a buffer that is too small.
  bool setAttribute(long id, long inSize, const void* data);
  bool getAttributeSize(long id, long& outSize) const;
  bool getAttribute(long id, long inSize, void* outData, long& outSize) const;

 protected:
  friend class CViewContainer;
  friend class CFrame;

  CRect size;
  CRect mouseableArea;
  CFrame* parentFrame = nullptr;
  CView* parentView = nullptr;
  bool dirty = false;
  bool mouseEnabled = true;
  bool transparencyEnabled = false;
  bool acceptsFocus = false;
  CBitmap* background = nullptr;
  CViewAttributeEntry* attributeList = nullptr;

 private:
  CViewAttributeEntry* findAttribute(long id) const;
};

}  // namespace VSTGUI
