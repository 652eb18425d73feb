#include "CDropTarget_x11.h"

#include <X11/Xatom.h>

#include <utility>
#include <vector>

#include "CDragContainer.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "FileUri_posix.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

// The atoms of the protocol, named once per connection.
enum AtomIndex {
  kXdndAware,
  kXdndEnter,
  kXdndPosition,
  kXdndStatus,
  kXdndLeave,
  kXdndDrop,
  kXdndFinished,
  kXdndSelection,
  kXdndTypeList,
  kXdndActionCopy,
  kUriList,
  kIncr,
  kListProperty,
  kAtomTotal
};
static_assert(kAtomTotal == CDropTarget::kAtomCount, "one atom of the table for each name");
const char* const kAtomNames[kAtomTotal] = {
    "XdndAware",     "XdndEnter",    "XdndPosition",         "XdndStatus",   "XdndLeave",
    "XdndDrop",      "XdndFinished", "XdndSelection",        "XdndTypeList", "XdndActionCopy",
    "text/uri-list", "INCR",         "_TARVEL_DROPPED_FILES"};

// The oldest version whose messages carry everything used here (the
// position's time and the source's action, XdndFinished).
constexpr long kOldestVersion = 3;
// More types than anybody offers; a longer XdndTypeList is read this far.
constexpr long kLongestTypeList = 256;

// One property read from a window, freed with the object.
class PropertyData {
 public:
  PropertyData() = default;
  PropertyData(const PropertyData&) = delete;
  PropertyData& operator=(const PropertyData&) = delete;
  ~PropertyData() {
    if (data) XFree(data);
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
};

bool readProperty(Display* display, Window window, Atom property, long longs, PropertyData& out) {
  X11ErrorTrap trap(display);
  const int status = XGetWindowProperty(display, window, property, 0, longs, False, AnyPropertyType, &out.type,
                                        &out.format, &out.count, &out.after, &out.data);
  return status == Success && !trap.failed() && out.type != None;
}

}  // namespace

CDropTarget::CDropTarget(CFrame* frame, Display* display, Window window)
    : frame(frame), display(display), window(window), hostName(localHostName()) {
  if (!display || !window) return;
  X11ErrorTrap trap(display);
  XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False, atomTable);
  const unsigned long version = kVersion;
  XChangeProperty(display, window, atomTable[kXdndAware], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

CDropTarget::~CDropTarget() { endDrag(false); }

void CDropTarget::detachFrame() {
  if (!frame) return;
  frame = nullptr;
  endDrag(false);
  if (display && window) {
    // The host may have destroyed the window already.
    X11ErrorTrap trap(display);
    XDeleteProperty(display, window, atomTable[kXdndAware]);
  }
}

bool CDropTarget::handleEvent(const XEvent& event) {
  if (!display || !window) return false;
  if (event.type == SelectionNotify) {
    const XSelectionEvent& answer = event.xselection;
    if (answer.requestor != window || answer.selection != atomTable[kXdndSelection]) return false;
    const ScopedReference keep(this);
    listArrived(answer);
    return true;
  }
  if (event.type != ClientMessage) return false;
  const XClientMessageEvent& message = event.xclient;
  if (message.window != window || message.format != 32) return false;
  const Atom type = message.message_type;
  // A view's handler may close the editor, and the frame lets go of this
  // target: it stays until the event is handled.
  const ScopedReference keep(this);
  if (type == atomTable[kXdndEnter])
    enter(message);
  else if (type == atomTable[kXdndPosition])
    position(message);
  else if (type == atomTable[kXdndLeave])
    leave(message);
  else if (type == atomTable[kXdndDrop])
    drop(message);
  else
    return false;
  return true;
}

void CDropTarget::enter(const XClientMessageEvent& message) {
  if (!frame) return;
  // A drag that never saw its leave or drop (a source that died) ends here.
  endDrag(true);
  const long version = (message.data.l[1] >> 24) & 0xFF;
  if (version < kOldestVersion || version > kVersion) return;
  source = static_cast<Window>(message.data.l[0]);
  const Atom uriList = atomTable[kUriList];
  if (message.data.l[1] & 1) {
    // More than three types: the source lists them on its window.
    PropertyData types;
    if (readProperty(display, source, atomTable[kXdndTypeList], kLongestTypeList, types) && types.format == 32) {
      const unsigned long* list = reinterpret_cast<const unsigned long*>(types.data);
      for (unsigned long i = 0; i < types.count; ++i)
        if (list[i] == uriList) offersList = true;
    }
  } else {
    for (int i = 2; i <= 4; ++i)
      if (static_cast<Atom>(message.data.l[i]) == uriList) offersList = true;
  }
}

void CDropTarget::position(const XClientMessageEvent& message) {
  if (!frame || !source || static_cast<Window>(message.data.l[0]) != source) return;
  const int rootX = static_cast<int>((message.data.l[2] >> 16) & 0xFFFF);
  const int rootY = static_cast<int>(message.data.l[2] & 0xFFFF);
  {
    X11ErrorTrap trap(display);
    int x = 0, y = 0;
    Window child = 0;
    if (XTranslateCoordinates(display, DefaultRootWindow(display), window, rootX, rootY, &x, &y, &child) &&
        !trap.failed()) {
      where = CPoint(x, y);
      positioned = true;
    }
  }
  if (offersList && !requested) requestList(static_cast<Time>(message.data.l[3]));
  sendStatus();
  if (!drag || !positioned) return;
  const Notification notification = entered ? Notification::kMove : Notification::kEnter;
  entered = true;
  notifyFrame(notification);
}

void CDropTarget::leave(const XClientMessageEvent& message) {
  if (!source || static_cast<Window>(message.data.l[0]) != source) return;
  endDrag(true);
}

void CDropTarget::drop(const XClientMessageEvent& message) {
  if (!source || static_cast<Window>(message.data.l[0]) != source) return;
  if (!frame || !offersList || (listCame && !drag)) {
    sendFinished(source, false);
    endDrag(true);
    return;
  }
  dropPending = true;
  // A source that drops before any position still gets asked.
  if (!requested) requestList(static_cast<Time>(message.data.l[2]));
  if (listCame) deliverDrop();
}

void CDropTarget::requestList(Time time) {
  requested = true;
  X11ErrorTrap trap(display);
  XConvertSelection(display, atomTable[kXdndSelection], atomTable[kUriList], atomTable[kListProperty], window, time);
}

void CDropTarget::listArrived(const XSelectionEvent& answer) {
  // An answer for a drag that ended meanwhile only leaves its data behind.
  const bool wanted = source && requested && !listCame;
  std::vector<std::string> paths;
  bool incremental = false;
  if (answer.property != None) {
    PropertyData list;
    if (readProperty(display, window, answer.property, kLargestList / 4, list)) {
      // The source sends a large list in pieces (INCR) once the property is
      // deleted: it stays, and the source gives up in its own time.
      incremental = list.type == atomTable[kIncr];
      if (wanted && !incremental && list.format == 8 && list.after == 0)
        paths = localPathsOfUriList(reinterpret_cast<const char*>(list.data), list.count, hostName);
    }
    if (!incremental) {
      X11ErrorTrap trap(display);
      XDeleteProperty(display, window, answer.property);
    }
  }
  if (!wanted) return;
  listCame = true;
  if (!paths.empty() && frame) {
    drag = new CDragContainer(std::move(paths));
    // One drag at a time for the module: one that another frame's target
    // still holds is over.
    currentDragContainer = drag;
  }
  if (dropPending) {
    deliverDrop();
    return;
  }
  if (drag && positioned) {
    entered = true;
    notifyFrame(Notification::kEnter);
  }
}

void CDropTarget::deliverDrop() {
  // The views may close the editor, which ends the drag here: the source
  // still waits for its answer.
  const Window dragSource = source;
  bool accepted = false;
  if (drag && frame && positioned) {
    if (!entered) {
      entered = true;
      notifyFrame(Notification::kEnter);
    }
    // The views hear the drop at the last position (XdndDrop has none), and
    // their leave with it.
    entered = false;
    accepted = notifyFrame(Notification::kDrop);
  }
  sendFinished(dragSource, accepted);
  endDrag(false);
}

bool CDropTarget::accepting() const { return frame && offersList && (!listCame || drag); }

void CDropTarget::sendStatus() {
  const bool yes = accepting();
  // Bit 1: positions wanted everywhere (the views decide by place), not
  // only outside a rectangle.
  sendToSource(source, atomTable[kXdndStatus], (yes ? 1 : 0) | 2, 0, 0,
               yes ? long(atomTable[kXdndActionCopy]) : long(None));
}

void CDropTarget::sendFinished(Window to, bool accepted) {
  sendToSource(to, atomTable[kXdndFinished], accepted ? 1 : 0, accepted ? long(atomTable[kXdndActionCopy]) : long(None),
               0, 0);
}

void CDropTarget::sendToSource(Window to, Atom type, long data1, long data2, long data3, long data4) {
  if (!to || !display) return;
  XEvent event{};
  XClientMessageEvent& message = event.xclient;
  message.type = ClientMessage;
  message.display = display;
  message.window = to;
  message.message_type = type;
  message.format = 32;
  message.data.l[0] = static_cast<long>(window);
  message.data.l[1] = data1;
  message.data.l[2] = data2;
  message.data.l[3] = data3;
  message.data.l[4] = data4;
  // The source may have gone without a word.
  X11ErrorTrap trap(display);
  XSendEvent(display, to, False, NoEventMask, &event);
}

bool CDropTarget::notifyFrame(Notification notification) {
  CFrame* const target = frame;
  CDragContainer* const current = drag;
  if (!target || !current) return false;
  // The views may close the editor: the frame and the container stay until
  // the call is over.
  const CFrame::DispatchScope scope(target);
  const ScopedReference keepDrag(current);
  CDrawContext* context = target->createDrawContext();
  if (!context) return false;
  bool result = false;
  CPoint at = where;
  switch (notification) {
    case Notification::kEnter:
      target->onDragEnter(context, current, at);
      break;
    case Notification::kMove:
      target->onDragMove(context, current, at);
      break;
    case Notification::kLeave:
      target->onDragLeave(context, current, at);
      break;
    case Notification::kDrop:
      result = target->onDrop(context, current, at);
      break;
  }
  context->forget();
  return result;
}

void CDropTarget::endDrag(bool tellViews) {
  if (tellViews && entered && drag && frame) notifyFrame(Notification::kLeave);
  if (drag) {
    CDragContainer* const ended = drag;
    drag = nullptr;
    if (currentDragContainer == ended) currentDragContainer = nullptr;
    ended->forget();
  }
  source = 0;
  offersList = requested = listCame = entered = dropPending = positioned = false;
}

}  // namespace VSTGUI
