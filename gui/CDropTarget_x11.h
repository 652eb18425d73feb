// CDropTarget on X11: the frame window's side of the XDND protocol
// (version 5), with which Linux file managers drag files. It announces the
// window (XdndAware), follows a drag over it (XdndEnter, XdndPosition,
// XdndLeave, XdndDrop), asks the dragging program for the file list
// (text/uri-list, converted into a property of the window), decodes the
// local files' paths and hands the views the module's current
// CDragContainer with the frame's onDragEnter, onDragMove, onDragLeave and
// onDrop, as the Windows drop target does.
//
// Life of a drag:
//   1. XdndEnter: the source and the types it offers. Only a drag that
//      offers text/uri-list can be taken; any other is refused in every
//      status and never reaches the views.
//   2. The first XdndPosition asks for the list (XConvertSelection with the
//      position's time); every position answers XdndStatus at once. Until
//      the list has come the answer is yes (the drag offers files); after
//      that it is yes when the list holds at least one local file.
//   3. The list arrives (SelectionNotify): the container is made with the
//      paths, and the views hear onDragEnter at the last position. Later
//      positions are onDragMove.
//   4. XdndLeave: onDragLeave, and the container goes. XdndDrop: onDrop at
//      the last position (waiting for the list first when it is still on its
//      way), the container goes, and XdndFinished tells the source whether a
//      view took the drop.
// The action offered is always XdndActionCopy: the views read paths, and a
// file manager that heard "move" would delete the files it dragged.
//
// The position comes from the protocol's messages (the pointer's place as
// the source saw it), not from a query of the pointer: during a drag the
// source holds the pointer, and both agree.
//
// Threads: the frame's (the host's user-interface thread), in the frame's
// handleEvents. Ownership: reference counted; the frame holds one reference
// from setDropActive(true) to setDropActive(false), and each event's
// handler holds one while it calls the views, which may close the editor.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "CPoint.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CDragContainer;
class CFrame;

class CDropTarget : public CReferenceCounter {
 public:
  // The largest file list taken, in bytes; a larger one (or one that the
  // source sends in pieces, INCR) refuses the drag.
  static constexpr long kLargestList = 1 << 20;
  // The protocol's version this target speaks.
  static constexpr long kVersion = 5;
  // The atoms the target uses, interned when it is made.
  static constexpr int kAtomCount = 13;

  // Announces window as a drop target (XdndAware) on the frame's connection.
  CDropTarget(CFrame* frame, Display* display, Window window);
  ~CDropTarget() override;

  // Handles a client message of the protocol sent to the window, or the
  // answer to the window's request for the list; true when the event was
  // one of these (handled, or ignored as stale), false for anything else.
  bool handleEvent(const XEvent& event);

  // The frame lets go: the announcement is withdrawn (when the window still
  // exists), a drag in progress ends without telling the views, and later
  // events do nothing. The connection stays the frame's.
  void detachFrame();

 private:
  void enter(const XClientMessageEvent& message);
  void position(const XClientMessageEvent& message);
  void leave(const XClientMessageEvent& message);
  void drop(const XClientMessageEvent& message);
  void listArrived(const XSelectionEvent& event);

  // Asks the source for its list, once a drag.
  void requestList(Time time);
  // Whether the drag may be dropped, as far as we know now.
  bool accepting() const;
  void sendStatus();
  void sendFinished(Window to, bool accepted);
  void sendToSource(Window to, Atom type, long data1, long data2, long data3, long data4);
  // Delivers the drop once the list is there.
  void deliverDrop();
  // Forgets the drag: the views hear onDragLeave when they heard its enter
  // and tellViews is set; the container is released, the state cleared.
  void endDrag(bool tellViews);

  enum class Notification { kEnter, kMove, kLeave, kDrop };
  // The frame's drag call at the last position; the answer of onDrop.
  bool notifyFrame(Notification notification);

  CFrame* frame;
  Display* display;
  Window window;
  const std::string hostName;
  Atom atomTable[kAtomCount] = {};

  // The drag in progress (source 0: none).
  Window source = 0;
  bool offersList = false;
  bool requested = false;
  bool listCame = false;
  bool entered = false;  // the views have heard onDragEnter
  bool dropPending = false;
  bool positioned = false;
  CPoint where;
  CDragContainer* drag = nullptr;
};

}  // namespace VSTGUI
