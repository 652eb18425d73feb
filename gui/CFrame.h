// CFrame: the root of a view tree and the only view bound to a platform
// window. The editor creates it inside the host's parent window; the frame
// creates a child window of its own, turns that window's messages into view
// calls, paints through a back buffer of its size, resizes itself and the
// host's windows, and passes idle requests, edit gestures and the knob mode
// between the views and the editor. It also decides who gets clicks, keys
// and wheel turns (the modal view, the focus view or the child under the
// point), moves the keyboard focus with Tab and sets the cursor.
//
// Life of a frame (all on the host's user-interface thread):
//   1. Built by the editor's open: platform set-up (Windows: OLE, the image
//      library, the window class registered by the first frame of the
//      process; X11: a Display connection of the frame's own), child window
//      created at (0, 0) with the frame's size, drop-active (Windows: the
//      OLE drop target is registered by a timer message after the first
//      paint, where its cost does not delay the editor's appearance).
//   2. The editor adds the views. Nothing draws before the first paint
//      message (X11: the first Expose event); idle does nothing until then.
//   3. Paint messages repaint from the back buffer; the editor's idle
//      repaints dirty views; clicks and the wheel arrive through the window,
//      keys through the editor (X11: also through the window). On X11 the
//      frame's events wait on its connection until the editor's idle (or a
//      program that pumps its frames) handles them.
//   4. If the host destroys its window first, the frame notices and from then
//      on leaves the window alone: idle, update, setSize, getSize and
//      getPosition do nothing.
//   5. Deleted by the editor's close, in this order (tearDown): the window
//      is untied, the focus and the modal view dropped, the gestures still
//      open closed, the cursor, drop target, update context and back buffer
//      given back, then the platform's services (Windows: OLE, the image
//      library; X11: the cursors), the window (Windows: with the window
//      class of the last frame; X11: with the connection, after the window),
//      last every view.
//
// Closing under a running handler. The host may close the editor (or the
// whole effect) from any callback that a view's handler causes: the idle
// step's audioMasterIdle during a tracking loop, beginEdit, endEdit,
// automation, sizeWindow. The editor then lets go of its frame while the
// frame's window procedure, a control's tracking loop and the draw context
// made for it are still on the stack. So:
//   - Everything that calls into the view tree from outside opens a
//     DispatchScope on the frame: the window procedure for each message,
//     the editor's key and wheel entries, the drop target, a text edit
//     closing its native field (whose messages bypass the frame's window
//     procedure); the frame's own calls out to the editor (beginEdit,
//     endEdit, doIdleStuff, setSize) open one as well. A scope holds a
//     reference.
//   - When the owner's release leaves only scopes holding the frame, the
//     frame tears down at once (tearDown): it unties its window (no message
//     reaches it any more), ends a pop-up menu's loop that a view runs for
//     the window (MenuLoopScope), drops the focus and the modal view, closes
//     through the editor every edit gesture it opened that is still open
//     (it counts them per tag), lets go of its editor, releases its
//     platform resources, hides its window, takes every view out of the
//     tree (parentFrame becomes null, nested views included) and releases
//     them. Views whose handler is running keep themselves alive
//     (CControl::HandlerScope), see that they lost their frame and return
//     at once; their own endEdit then goes nowhere, so the host hears
//     exactly one end per gesture. (The editor is the frame's one owner: a
//     reference that someone else keeps postpones all this until it goes.)
//   - The last scope deletes the frame; only then is the window destroyed,
//     after the draw context that the window procedure made for the
//     message has been released. Nothing reaches a deleted frame: its
//     window is untied first, so later messages go to DefWindowProcA.
// A frame deleted with no handler running tears down the same way in its
// destructor.
//
// This header stays free of platform headers: window handles are void* (an
// HWND, or an X11 Window id cast to a pointer); the platform halves keep
// what else they need behind platformWindow.
#pragma once

#include <vector>

#include "CViewContainer.h"

class AEffGUIEditor;

namespace VSTGUI {

class CDropTarget;

// Cursors for setCursor.
enum CCursorKind {
  kCursorDefault = 0,
  kCursorWait,
  kCursorResizeHorizontal,
  kCursorResizeVertical,
  kCursorMove,
  kCursorResizeNESW,
  kCursorResizeNWSE,
  kCursorCopy,
  kCursorNotAllowed,
  kCursorHand
};

class CFrame : public CViewContainer {
 public:
  // The editor's frame: a child window of systemWindow (the host's parent
  // window). editor is the owning AEffGUIEditor, or null.
  CFrame(const CRect& size, void* systemWindow, void* editor);
  // A stand-alone frame: creates no window and stays closed.
  CFrame(const CRect& size, const char* title, void* editor, long style = 0);
  ~CFrame() override;

  // Keeps the frame alive for the length of a call into its views; see
  // "Closing under a running handler" above. A null frame is allowed, and
  // one that has already torn down is not held: it answers nothing any more.
  class DispatchScope {
   public:
    explicit DispatchScope(CFrame* frame);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    CFrame* frame;
  };

  // Open around a pop-up menu's loop that runs for the frame's window (an
  // option menu's): when the frame tears down meanwhile, it ends the loop as
  // if the user had dismissed the menu, so that the pop-up does not outlive
  // the editor. Holds the frame like a DispatchScope.
  class MenuLoopScope {
   public:
    explicit MenuLoopScope(CFrame* frame);
    ~MenuLoopScope();
    MenuLoopScope(const MenuLoopScope&) = delete;
    MenuLoopScope& operator=(const MenuLoopScope&) = delete;

   private:
    DispatchScope dispatch;
    CFrame* frame;
  };

  // The owner's release while only dispatch scopes still hold the frame
  // tears it down at once; the last scope then deletes it.
  void forget() override;

  // Creates the child window inside parentWindow; false for a null parent
  // or when no window could be made (a dead parent, or on X11 no display to
  // connect to).
  bool initFrame(void* parentWindow);

  void draw(CDrawContext* context = nullptr) override;
  void drawRect(CDrawContext* context, const CRect& updateRect) override;
  // A click: drops the keyboard focus, then goes to the modal view (only when
  // it hits it) or to the child under the point.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // Keys go to the focus view, then the modal view, then Tab navigation.
  long onKeyDown(VstKeyCode& key) override;
  long onKeyUp(VstKeyCode& key) override;
  bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
  bool onWheel(CDrawContext* context, const CPoint& where, long axis, float distance) override;
  // The modal view is a child whose creator keeps a reference of its own (a
  // splash screen releases its view itself). Emptying the frame takes it
  // out first as setModalView(nullptr) does, leaving that reference alone;
  // removing it with removeView ends it as the modal view too. The frame
  // never points at a view it no longer holds.
  void removeView(CView* view, const bool& withForget = true) override;
  void removeAll(const bool& withForget = true) override;
  // Resizes through setSize; the position is not used.
  void setViewSize(const CRect& rect) override;
  void* getEditor() const override { return editor; }
  bool isTypeOf(const char* name) const override;
  void update(CDrawContext* context) override;
  CView* getCurrentView() const override;
  bool advanceNextFocusView(CView* oldFocus, bool reverse = false) override;

  // Stand-alone frames only.
  virtual bool open(CPoint* where = nullptr);
  virtual bool close();
  virtual bool isOpen() const { return openFlag; }

  // Repaints dirty views once the first paint has happened.
  virtual void idle();
  // The editor's idle step (for tracking loops).
  virtual void doIdleStuff();
  // The platform's millisecond tick count, with or without an editor.
  virtual long getTicks() const;
  virtual long getKnobMode() const;

  // Always false.
  virtual bool setPosition(long x, long y);
  // The outer window's position in its parent's client coordinates.
  virtual bool getPosition(long& x, long& y) const;
  // Asks the host (sizeWindow) or resizes the windows itself (Windows: the
  // chain of windows up to the host's; X11: its own window, and the
  // host's window when that wrapped the frame exactly).
  virtual bool setSize(long width, long height);
  // The rectangle of the window's parent in its own parent's coordinates.
  virtual bool getSize(CRect* out) const;
  virtual bool getSize(CRect& out) const { return getSize(&out); }

  // A modal view takes every click that hits it and every wheel turn, sees
  // keys after the focus view and stops Tab navigation. The frame holds a
  // reference while it is set. False when another one is set.
  virtual bool setModalView(CView* view);
  virtual CView* getModalView() const { return modalView; }

  // Edit gestures for the editor (and so the host). The frame counts the
  // ones it opened and closes those still open once when it tears down;
  // after that both do nothing.
  virtual void beginEdit(long index);
  virtual void endEdit(long index);

  // The cursor relative to the frame's window.
  virtual bool getCurrentLocation(CPoint& where);
  virtual void setCursor(CCursorKind kind);

  virtual void setFocusView(CView* view);
  virtual CView* getFocusView() const { return focusView; }
  // True once the frame has let go of its window, editor and views.
  bool isTornDown() const { return tornDown; }

  // Drops of files (and on Windows text) reach the views while on; false
  // when no window can take them.
  virtual bool setDropActive(bool on);
  virtual bool isDropActive() const { return dropActive; }

  virtual void setOpenFlag(bool value) { openFlag = value; }
  virtual bool getOpenFlag() const { return openFlag; }

  // Marks every direct child touching rect dirty.
  virtual void invalidate(const CRect& rect);
  virtual bool areUpdatesDisabled() const { return updatesDisabled; }
  // Answers the previous value.
  virtual bool setUpdatesDisabled(bool value);
  // Draws a direct child at once, or the whole frame for anything else.
  virtual void drawView(CView* view);

  // The window that wraps the frame tightly, up to a captioned or a much
  // larger window.
  void* getOuterWindow() const;
  void* getSystemWindow() const { return systemWindow; }
  void* getWindow() const { return window; }
  // Created on first use (COffscreenContext::newBackBuffer); no reference
  // is added for the caller.
  COffscreenContext* getBackBuffer();
  // A context on the frame's window (or the one update is drawing into);
  // the caller releases it with forget.
  CDrawContext* createDrawContext();

 protected:
  friend struct CFrameWindow;

  // Everything the destructor undoes, in its order; runs once, early when
  // the owner lets go while a handler runs.
  void tearDown();
  // Closes the gestures opened through beginEdit and not yet ended.
  void closeOpenEdits();
  // What the host answered when the frame asked it to size its window.
  enum class HostSizing { kNotSized, kSized, kClosedMeanwhile };
  // Asks the host to size its window (sizeWindow), when it says it can.
  // kClosedMeanwhile: the host closed the editor, or the effect, while it
  // was asked; nothing may be touched then.
  HostSizing sizeThroughHost(long width, long height);

  // --- the platform half's hooks (CFrame_win.cpp, CFrame_x11.cpp) ---------
  // The set-up of both constructors (Windows: OLE, the image library and
  // the version record; X11: nothing, the connection comes with the window).
  void setUpPlatform(bool childWindow);
  // From now on no message or event of the window reaches this frame.
  void untieWindow();
  // Ends the pop-up menu loops that views run for the window
  // (MenuLoopScope), as if the user had dismissed them.
  void endMenuLoops();
  // Gives back the platform's services the frame holds (Windows: OLE and
  // the image library; X11: its cursors).
  void releasePlatform();
  // Destroys the window and gives back what came with it (Windows: this
  // frame's use of the window class; X11: the connection). While a dispatch
  // scope is open (a handler of the window's message is running) it only
  // hides the window; the destructor calls it again and finishes.
  void tearDownWindow();
  // Copies area of the back buffer (whose coordinates are the window's) to
  // the frame's window at once, without a draw context (Windows: BitBlt to the
  // window's DC; X11: a cairo context on the window's kept surface, waiting
  // for the server's answer under an error trap). Nothing without a window
  // or a back buffer.
  void showBackBuffer(const CRect& area);

  // Draws the dirty views (everything when the frame itself is dirty) into
  // the back buffer, and answers the area drawn in the frame's coordinates
  // (empty: nothing was).
  CRect updateBackBuffer();

  AEffGUIEditor* editor = nullptr;
  void* systemWindow = nullptr;
  CView* modalView = nullptr;
  CView* focusView = nullptr;
  bool firstDraw = true;
  bool openFlag = true;
  bool dropActive = false;
  bool updatesDisabled = false;
  void* window = nullptr;
  void* imageLibrary = nullptr;
  CDropTarget* dropTarget = nullptr;
  COffscreenContext* backBuffer = nullptr;
  CDrawContext* updateContext = nullptr;
  bool ownsWindow = false;
  void* defaultCursor = nullptr;

 private:
  // Tags of the gestures opened through beginEdit and not yet ended, one
  // entry per gesture.
  std::vector<long> openEdits;
  // Dispatch scopes open on this frame.
  int32_t dispatchDepth = 0;
  // Menu loop scopes open on this frame.
  int32_t menuLoops = 0;
  // tearDown has run: the frame is inert and waits for its last reference.
  bool tornDown = false;
  // This frame holds one use of the shared window class.
  bool usesWindowClass = false;
  // OleInitialize succeeded for this frame.
  bool oleInitialized = false;
  // What the platform half keeps beside the window (X11: the frame's
  // connection, its cursors, the exposures to paint); null on Windows.
  struct PlatformWindow;
  PlatformWindow* platformWindow = nullptr;
};

}  // namespace VSTGUI
