// CViewContainer: a view that owns an ordered list of child views. It draws
// its background and then its children clipped to their rectangles (the first
// added lies at the bottom), routes clicks, keys, wheel turns and drags to
// the top-most child under the point, keeps Tab navigation going through
// nested containers, and can compose itself in an off-screen surface.
//
// Children are placed in the container's own coordinates: a child at
// (0, 0, 10, 10) sits in the container's top-left corner.
//
// A container must know its frame before children are added: a child takes
// the container's frame pointer when it is added and keeps it.
#pragma once

#include "CColor.h"
#include "CView.h"

namespace VSTGUI {

class COffscreenContext;

// Update modes.
enum { kUpdateAll = 0, kUpdateDirtyOnly = 1 };

// One child; the entry holds one reference to its view.
struct CViewListEntry {
  explicit CViewListEntry(CView* view);
  ~CViewListEntry();
  CViewListEntry(const CViewListEntry&) = delete;
  CViewListEntry& operator=(const CViewListEntry&) = delete;

  CView* view;
  CViewListEntry* next = nullptr;
  CViewListEntry* previous = nullptr;
};

class CViewContainer : public CView {
 public:
  CViewContainer(const CRect& size, CFrame* frame, CBitmap* background = nullptr);
  ~CViewContainer() override;

  void draw(CDrawContext* context) override;
  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  long onKeyDown(VstKeyCode& key) override;
  long onKeyUp(VstKeyCode& key) override;
  bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
  bool onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) override;
  bool onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
  void onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
  void onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
  void onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) override;
  void looseFocus(CDrawContext* context = nullptr) override;
  void takeFocus(CDrawContext* context = nullptr) override;
  // Dirty itself, or holding a dirty child that is at least partly inside.
  bool isDirty() const override;
  bool hitTest(const CPoint& where, long buttons = -1) override { return CView::hitTest(where, buttons); }
  void setViewSize(const CRect& rect) override;
  bool removed(CView* parent) override;
  bool attached(CView* parent) override;
  CPoint& frameToLocal(CPoint& point) const override;
  CPoint& localToFrame(CPoint& point) const override;
  long notify(CView* sender, const char* message) override;
  void redrawRect(CDrawContext* context, const CRect& rect) override;
  bool isTypeOf(const char* name) const override;
  void update(CDrawContext* context) override;

  // Child list. addView ignores null; the container takes a reference, and
  // the view and any views below it join this container's frame.
  virtual void addView(CView* view);
  virtual void addView(CView* view, const CRect& mouseableArea, bool mouseEnabled = true);
  // withForget also releases the creator's reference. A view that leaves
  // takes the views below it out of the frame, and the keyboard focus from
  // any of them.
  virtual void removeView(CView* view, const bool& withForget = true);
  virtual void removeAll(const bool& withForget = true);
  virtual bool isChild(CView* view) const;
  virtual long getNbViews() const;
  virtual CView* getView(long index) const;

  virtual void setBackgroundColor(CColor color);
  virtual CColor getBackgroundColor() const { return backgroundColor; }
  virtual void setBackgroundOffset(const CPoint& offset) { backgroundOffset = offset; }
  virtual const CPoint& getBackgroundOffset() const { return backgroundOffset; }
  // rect in local coordinates.
  virtual void drawBackgroundRect(CDrawContext* context, const CRect& rect);

  virtual void setMode(long value) { mode = value; }
  virtual long getMode() const { return mode; }
  virtual void useOffscreen(bool on);

  // Lookups need the frame; they answer null without one.
  virtual CView* getCurrentView() const;
  // where is in this container's parent's coordinates.
  virtual CView* getViewAt(const CPoint& where, bool deep = false) const;
  // Gives the focus to the next (or previous) focusable child after oldFocus,
  // searching nested containers; false when none is left.
  virtual bool advanceNextFocusView(CView* oldFocus, bool reverse = false);

  bool hitTestSubViews(const CPoint& where, long buttons = -1);
  // Saves the context's origins and shifts them by this container's position.
  void modifyDrawContext(long saved[4], CDrawContext* context);
  void restoreDrawContext(CDrawContext* context, long saved[4]);

 protected:
  // The rectangle (0, 0, width, height).
  CRect localRect() const { return CRect(0, 0, size.getWidth(), size.getHeight()); }
  // Steps shared by draw and drawRect: the lazy surface, the pixels behind a
  // transparent container, and the choice of drawing context (the off-screen
  // surface, or the caller's context, which the caller shifts).
  CDrawContext* drawingTarget(CDrawContext* context);
  // The clip the children are bounded by, in local coordinates.
  CRect childClip(CDrawContext* target) const;
  void createOffscreen();
  // Drops the frame's keyboard focus when it lies on view or below it.
  // False when the frame tore down meanwhile, or this container left it:
  // this container may then be destroyed, and the caller returns at once.
  bool dropFocusWithin(CView* view);
  // Takes every child out, without looking at the focus.
  void detachAll(bool withForget);
  // The list entry of the child view, or null.
  CViewListEntry* entryOf(CView* view) const;
  // parentFrame of view and of every view below it.
  static void setFrameOfTree(CView* view, CFrame* frame);

  CViewListEntry* firstChild = nullptr;
  CViewListEntry* lastChild = nullptr;
  long mode = kUpdateDirtyOnly;
  COffscreenContext* offscreenContext = nullptr;
  CColor backgroundColor;
  CPoint backgroundOffset;
  bool drawInOffscreen = false;
  CView* currentDragView = nullptr;
};

}  // namespace VSTGUI
