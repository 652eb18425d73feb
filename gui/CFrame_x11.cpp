// The frame's X11 half: a Display connection of the frame's own, the child
// window in the host's window (with XEMBED information for hosts that embed
// that way), the frame's events, resizing through the host or the windows,
// position and size queries, cursors, and the ordered tear-down.
//
// One connection per frame, opened with the window and closed after it.
// Its life is the editor's, so nothing of the plug-in stays in the X server
// after a close (a host's leak check counts the clients and their
// resources); two editors never share an event queue; and a host that opens
// editors on different threads never makes two threads use one connection.
// The cost is one connect per open, about a millisecond.
//
// Every request that may fail (the host may destroy its window, and with it
// ours, at any moment; effEditOpen may bring a dead window id) runs under an
// X11ErrorTrap: Xlib's default error handler would end the host's process.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <cairo-xlib.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "AEffGUIEditor.h"
#include "CDrawContext.h"
#include "CDropTarget_x11.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "COffscreenContext.h"
#include "CTextEditField_x11.h"
#include "FrameAccess.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

Window xid(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }
void* handleOf(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

// What the frame's window listens to: paints, the pointer's buttons (and its
// motion, for views that follow the pointer), keys when it has the focus or
// the pointer, its own destruction and the keyboard focus coming and going.
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask | FocusChangeMask;

// X resource ids have 29 bits; anything larger is not a window id.
constexpr uintptr_t kLargestId = 0x1FFFFFFF;

// The XEMBED information: protocol version 0, and the window wants to be
// mapped (XEMBED_MAPPED).
constexpr unsigned long kXembedVersion = 0;
constexpr unsigned long kXembedMapped = 1;

// The cursor font's shape for each cursor kind; 0 for the kinds that show
// the cursor of the host's window (X11 has no copy cursor either).
unsigned int cursorShape(CCursorKind kind) {
  switch (kind) {
    case kCursorWait:
      return XC_watch;
    case kCursorResizeHorizontal:
      return XC_sb_h_double_arrow;
    case kCursorResizeVertical:
      return XC_sb_v_double_arrow;
    case kCursorMove:
      return XC_fleur;
    case kCursorResizeNESW:
      return XC_bottom_left_corner;
    case kCursorResizeNWSE:
      return XC_bottom_right_corner;
    case kCursorNotAllowed:
      return XC_X_cursor;
    case kCursorHand:
      return XC_hand2;
    default:
      return 0;  // kCursorDefault, kCursorCopy and unknown kinds
  }
}
constexpr int kCursorKindCount = kCursorHand + 1;

// Milliseconds of a clock that never jumps (the system's time may).
uint64_t monotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

// Sets a flag for the length of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag;
};

// A window's parent, or 0 (the root has none, and a dead window answers
// nothing).
Window parentOf(Display* display, Window window) {
  if (!display || !window) return 0;
  X11ErrorTrap trap(display);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  const Status ok = XQueryTree(display, window, &root, &parent, &children, &count);
  if (children) XFree(children);
  if (!ok || trap.failed()) return 0;
  return parent == root ? 0 : parent;
}

// A window's rectangle in its parent's coordinates; false for a dead one.
bool geometryOf(Display* display, Window window, CRect& rect) {
  if (!display || !window) return false;
  X11ErrorTrap trap(display);
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) || trap.failed()) return false;
  rect = CRect(x, y, x + static_cast<int32_t>(width), y + static_cast<int32_t>(height));
  return true;
}

}  // namespace

// What the frame keeps beside its window.
struct CFrame::PlatformWindow {
  Display* display = nullptr;
  // Made at the first setCursor of each kind, freed with the frame.
  Cursor cursors[kCursorKindCount] = {};
  // The exposures of a series of Expose events not painted yet.
  CRect exposed;
  bool exposures = false;
  // An event's handler is running; handleEvents waits for the next call.
  bool dispatching = false;
  // The pop-up menu loops running for the window, innermost last.
  std::vector<CFrameWindow::MenuLoop*> menuLoops;
  // The cairo surface of the window (windowSurface), or null before the
  // first context on the window and after the window went.
  cairo_surface_t* surface = nullptr;

  // Lets the window's surface go; the contexts still drawing through it keep
  // it until they end (cairo counts its references).
  void releaseSurface() {
    if (!surface) return;
    X11ErrorTrap trap(display);
    cairo_surface_destroy(surface);
    surface = nullptr;
  }

  void addExposure(const CRect& area) {
    if (!exposures) {
      exposed = area;
      exposures = true;
      return;
    }
    exposed.left = std::min(exposed.left, area.left);
    exposed.top = std::min(exposed.top, area.top);
    exposed.right = std::max(exposed.right, area.right);
    exposed.bottom = std::max(exposed.bottom, area.bottom);
  }
};

// What the drawing layer asks of the frame its contexts belong to.
void* frameDisplay(CFrame* frame) { return CFrameWindow::display(frame); }

Display* CFrameWindow::display(const CFrame* frame) {
  return frame && frame->platformWindow ? frame->platformWindow->display : nullptr;
}

bool CFrameWindow::addMenuLoop(CFrame* frame, MenuLoop* loop) {
  if (!frame || !loop || !frame->platformWindow || frame->isTornDown()) return false;
  // Only the list's own growth may fail here; no loop runs then.
  try {
    frame->platformWindow->menuLoops.push_back(loop);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CFrameWindow::removeMenuLoop(CFrame* frame, MenuLoop* loop) {
  if (!frame || !frame->platformWindow) return;
  std::vector<MenuLoop*>& loops = frame->platformWindow->menuLoops;
  loops.erase(std::remove(loops.begin(), loops.end(), loop), loops.end());
}

void* frameWindowSurface(CFrame* frame) { return CFrameWindow::windowSurface(frame); }

cairo_surface_t* CFrameWindow::windowSurface(CFrame* frame) {
  CFrame::PlatformWindow* state = frame ? frame->platformWindow : nullptr;
  if (!state || !state->display || !frame->window) return nullptr;
  if (state->surface) return state->surface;
  // The window has its parent's visual (made with CopyFromParent): asked
  // once, here.
  X11ErrorTrap trap(state->display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(state->display, xid(frame->window), &attributes) || trap.failed()) return nullptr;
  cairo_surface_t* surface = cairo_xlib_surface_create(state->display, xid(frame->window), attributes.visual,
                                                       attributes.width, attributes.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  state->surface = surface;
  return surface;
}

// --- construction and tear-down ---

// Nothing to set up for both kinds of frame: cairo blends itself, and the
// connection comes with the window (initFrame).
void CFrame::setUpPlatform(bool /*childWindow*/) {}

bool CFrame::initFrame(void* parentWindow) {
  const uintptr_t parentId = reinterpret_cast<uintptr_t>(parentWindow);
  if (!parentId || parentId > kLargestId || window) return false;
  // No display (a host on a server, a scan without one): no editor shows.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // The frame's connection is its own: its errors are its own too.
  X11ErrorTrap::keepErrorsOf(display);
  PlatformWindow* state = new (std::nothrow) PlatformWindow;
  if (!state) {
    XCloseDisplay(display);
    return false;
  }
  state->display = display;

  Window created = 0;
  {
    X11ErrorTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.event_mask = kEventMask;
    // The back buffer paints every exposure: the server need not clear the
    // window first, which would flash.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    created = XCreateWindow(display, static_cast<Window>(parentId), 0, 0,
                            static_cast<unsigned int>(std::max<int32_t>(1, size.getWidth())),
                            static_cast<unsigned int>(std::max<int32_t>(1, size.getHeight())), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWEventMask | CWBackPixmap | CWBitGravity, &attributes);
    if (!trap.failed()) {
      const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
      const unsigned long data[2] = {kXembedVersion, kXembedMapped};
      XChangeProperty(display, created, info, info, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data),
                      2);
      XMapWindow(display, created);
    }
    if (trap.failed()) {
      // A dead parent: whatever was made goes again.
      if (created) XDestroyWindow(display, created);
      created = 0;
    }
  }
  if (!created) {
    XCloseDisplay(display);
    delete state;
    return false;
  }
  platformWindow = state;
  window = handleOf(created);
  setDropActive(true);
  return true;
}

// Events are read by the frame itself (handleEvents), which stops once it
// is torn down.
void CFrame::untieWindow() {}

void CFrame::endMenuLoops() {
  if (!platformWindow) return;
  // A loop takes itself off the list when it returns, which is later: the
  // copy keeps the walk whole all the same.
  const std::vector<CFrameWindow::MenuLoop*> loops = platformWindow->menuLoops;
  for (auto loop = loops.rbegin(); loop != loops.rend(); ++loop) (*loop)->endLoop();
}

void CFrame::releasePlatform() {
  PlatformWindow* state = platformWindow;
  if (!state || !state->display) return;
  X11ErrorTrap trap(state->display);
  for (Cursor& cursor : state->cursors) {
    if (cursor) XFreeCursor(state->display, cursor);
    cursor = 0;
  }
}

void CFrame::tearDownWindow() {
  PlatformWindow* state = platformWindow;
  if (!state) return;
  Display* display = state->display;
  if (window) {
    X11ErrorTrap trap(display);
    if (dispatchDepth > 0) {
      // A handler of this window's event is still running, perhaps with a
      // draw context on the window: the window goes with the frame, after
      // the handler. Until then it is hidden.
      XUnmapWindow(display, xid(window));
      return;
    }
    // The host may have destroyed its window, and with it this one: the
    // trap takes the error.
    state->releaseSurface();
    XDestroyWindow(display, xid(window));
    window = nullptr;
  }
  // Contexts made for a running handler draw on the connection until the
  // handler returns.
  if (dispatchDepth > 0) return;
  // The back buffer's memory is shared with the server through the
  // connection, which unmaps it: the buffer goes first (tearDown has let it
  // go already, unless a handler asked for it again since).
  if (backBuffer) backBuffer->forget();
  backBuffer = nullptr;
  platformWindow = nullptr;
  // Frees everything of this client in the server, and cairo's data for
  // the connection with it.
  XCloseDisplay(display);
  delete state;
}

// --- events ---

namespace {

CRect exposureOf(const XExposeEvent& event) {
  return CRect(event.x, event.y, event.x + event.width, event.y + event.height);
}

// The virtual key of a key symbol, 0 for one that has none (a character).
uint8_t virtualKeyOf(KeySym symbol) {
  if (symbol >= XK_F1 && symbol <= XK_F12) return static_cast<uint8_t>(VKEY_F1 + (symbol - XK_F1));
  if (symbol >= XK_KP_0 && symbol <= XK_KP_9) return static_cast<uint8_t>(VKEY_NUMPAD0 + (symbol - XK_KP_0));
  switch (symbol) {
    case XK_BackSpace:
      return VKEY_BACK;
    case XK_Tab:
    case XK_ISO_Left_Tab:
      return VKEY_TAB;
    case XK_Clear:
      return VKEY_CLEAR;
    case XK_Return:
      return VKEY_RETURN;
    case XK_Pause:
      return VKEY_PAUSE;
    case XK_Escape:
      return VKEY_ESCAPE;
    case XK_space:
      return VKEY_SPACE;
    case XK_End:
    case XK_KP_End:
      return VKEY_END;
    case XK_Home:
    case XK_KP_Home:
      return VKEY_HOME;
    case XK_Left:
    case XK_KP_Left:
      return VKEY_LEFT;
    case XK_Up:
    case XK_KP_Up:
      return VKEY_UP;
    case XK_Right:
    case XK_KP_Right:
      return VKEY_RIGHT;
    case XK_Down:
    case XK_KP_Down:
      return VKEY_DOWN;
    case XK_Page_Up:
    case XK_KP_Page_Up:
      return VKEY_PAGEUP;
    case XK_Page_Down:
    case XK_KP_Page_Down:
      return VKEY_PAGEDOWN;
    case XK_Select:
      return VKEY_SELECT;
    case XK_Print:
      return VKEY_PRINT;
    case XK_KP_Enter:
      return VKEY_ENTER;
    case XK_Insert:
    case XK_KP_Insert:
      return VKEY_INSERT;
    case XK_Delete:
    case XK_KP_Delete:
      return VKEY_DELETE;
    case XK_Help:
      return VKEY_HELP;
    case XK_KP_Multiply:
      return VKEY_MULTIPLY;
    case XK_KP_Add:
      return VKEY_ADD;
    case XK_KP_Separator:
      return VKEY_SEPARATOR;
    case XK_KP_Subtract:
      return VKEY_SUBTRACT;
    case XK_KP_Decimal:
      return VKEY_DECIMAL;
    case XK_KP_Divide:
      return VKEY_DIVIDE;
    case XK_Num_Lock:
      return VKEY_NUMLOCK;
    case XK_Scroll_Lock:
      return VKEY_SCROLL;
    case XK_Shift_L:
    case XK_Shift_R:
      return VKEY_SHIFT;
    case XK_Control_L:
    case XK_Control_R:
      return VKEY_CONTROL;
    case XK_Alt_L:
    case XK_Alt_R:
      return VKEY_ALT;
    case XK_KP_Equal:
      return VKEY_EQUALS;
    default:
      return 0;
  }
}

}  // namespace

void CFrameWindow::paint(CFrame* frame, const CRect& area) {
  void* window = frame->getWindow();
  if (!window || area.isEmpty()) return;
  if (COffscreenContext* buffer = frame->getBackBuffer()) {
    frame->drawRect(buffer, area);
    frame->showBackBuffer(area);
  } else {
    CDrawContext* screen = new CDrawContext(frame, nullptr, window);
    frame->drawRect(screen, area);
    screen->forget();
  }
}

void CFrame::showBackBuffer(const CRect& area) {
  cairo_surface_t* screen = CFrameWindow::windowSurface(this);
  cairo_surface_t* pixels = backBuffer ? static_cast<cairo_surface_t*>(backBuffer->getWindow()) : nullptr;
  if (!screen || !pixels || area.isEmpty()) return;
  // The host may have destroyed the window. The error then stays on the
  // frame's connection, which keeps its errors (initFrame), so the copy
  // need not wait for the server's answer: a round trip in every idle would
  // cost more than drawing a knob, and far more on a remote display.
  cairo_t* cr = cairo_create(screen);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, pixels, 0, 0);
  cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_flush(screen);
  XFlush(platformWindow->display);
}

CButtonState CFrameWindow::pressButtons(const XButtonEvent& event) {
  CButtonState state = 0;
  if (event.button == Button1 || (event.state & Button1Mask)) state |= kButtonLeft;
  if (event.button == Button2 || (event.state & Button2Mask)) state |= kButtonMiddle;
  if (event.button == Button3 || (event.state & Button3Mask)) state |= kButtonRight;
  if (event.state & ShiftMask) state |= kModifierShift;
  if (event.state & ControlMask) state |= kModifierControl;
  if (event.state & Mod1Mask) state |= kModifierAlt;
  return state;
}

VstKeyCode CFrameWindow::keyCodeOf(XKeyEvent& event) {
  char text[8] = "";
  KeySym symbol = NoSymbol;
  const int length = XLookupString(&event, text, sizeof(text), &symbol, nullptr);
  VstKeyCode key{0, 0, 0};
  // Latin-1 key symbols are the characters themselves: Control+a is 'a'
  // with Control, as Windows hosts send it, where the string would say 1.
  if (symbol >= 0x20 && symbol <= 0xFF && symbol != 0x7F)
    key.character = static_cast<VstInt32>(symbol);
  else if (length == 1 && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F)
    key.character = static_cast<unsigned char>(text[0]);  // a keypad digit, say
  key.virt = virtualKeyOf(symbol);
  if (event.state & ShiftMask) key.modifier |= MODIFIER_SHIFT;
  if (event.state & Mod1Mask) key.modifier |= MODIFIER_ALTERNATE;
  if (event.state & ControlMask) key.modifier |= MODIFIER_CONTROL;
  return key;
}

void CFrameWindow::windowDestroyed(CFrame* frame) {
  frame->setOpenFlag(false);
  frame->systemWindow = nullptr;
  frame->setDropActive(false);
  frame->window = nullptr;
  if (frame->platformWindow) {
    frame->platformWindow->exposures = false;
    frame->platformWindow->releaseSurface();
  }
}

void CFrameWindow::handleEvents(CFrame* frame) {
  if (!frame || frame->isTornDown()) return;
  CFrame::PlatformWindow* state = frame->platformWindow;
  if (!state || !state->display || state->dispatching) return;
  // The handlers may end in the host, which may close the editor: the frame
  // stays alive until every event taken is handled, and every context made
  // for one is released before the scope ends.
  const CFrame::DispatchScope scope(frame);
  const FlagScope handling(state->dispatching);
  Display* display = state->display;
  while (!frame->isTornDown() && XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    const Window own = xid(frame->window);
    switch (event.type) {
      case Expose:
        if (!own || event.xexpose.window != own) break;
        state->addExposure(exposureOf(event.xexpose));
        if (event.xexpose.count == 0) {
          const CRect area = state->exposed;
          state->exposures = false;
          CFrameWindow::paint(frame, area);
        }
        break;
      case ButtonPress: {
        const XButtonEvent& press = event.xbutton;
        if (!own || press.window != own) break;
        const CPoint where(press.x, press.y);
        if (press.button >= 4 && press.button <= 7) {
          // One notch a press: 4 up and 5 down, 6 left and 7 right.
          const long axis = press.button <= 5 ? kWheelAxisVertical : kWheelAxisHorizontal;
          const float distance = press.button == 4 || press.button == 7 ? 1.0f : -1.0f;
          CDrawContext* context = new CDrawContext(frame, nullptr, frame->window);
          frame->onWheel(context, where, axis, distance);
          context->forget();
          break;
        }
        if (press.button > 3) break;
        // A click in the open text field places its caret there; any other
        // click first closes it, as the frame drops the focus.
        if (press.button == Button1 && CTextEditField::click(frame, where)) break;
        // The state the event carries, not the state of this moment: a
        // quick tap, or a host busy for a moment, delivers the press when
        // the button is up again, and the views would drop it. Tracking
        // loops still read the live state and end at once then.
        CDrawContext* context = new CDrawContext(frame, nullptr, frame->window);
        CPoint at = where;
        frame->mouse(context, at, pressButtons(press));
        context->forget();
        break;
      }
      case KeyPress: {
        VstKeyCode key = keyCodeOf(event.xkey);
        frame->onKeyDown(key);
        break;
      }
      case KeyRelease: {
        VstKeyCode key = keyCodeOf(event.xkey);
        frame->onKeyUp(key);
        break;
      }
      case FocusOut:
        // The focus went to another window; not a grab's passing change,
        // nor a move inside the window or of the pointer.
        if (!own || event.xfocus.window != own) break;
        if (event.xfocus.mode == NotifyGrab || event.xfocus.mode == NotifyUngrab) break;
        if (event.xfocus.detail == NotifyInferior || event.xfocus.detail == NotifyPointer) break;
        CTextEditField::focusLeft(frame);
        break;
      case DestroyNotify:
        if (own && event.xdestroywindow.window == own) windowDestroyed(frame);
        break;
      case MappingNotify:
        XRefreshKeyboardMapping(&event.xmapping);
        break;
      case ClientMessage:
      case SelectionNotify:
        // Files dragged over the window (XDND) and their list.
        if (frame->dropTarget) frame->dropTarget->handleEvent(event);
        break;
      default:
        break;
    }
  }
}

void CFrameWindow::handleExposures(CFrame* frame) {
  if (!frame || frame->isTornDown()) return;
  CFrame::PlatformWindow* state = frame->platformWindow;
  if (!state || !state->display || !frame->window) return;
  const CFrame::DispatchScope scope(frame);
  Display* display = state->display;
  const Window own = xid(frame->window);
  XEvent event;
  if (XCheckTypedWindowEvent(display, own, DestroyNotify, &event)) {
    windowDestroyed(frame);
    return;
  }
  while (XCheckTypedWindowEvent(display, own, Expose, &event)) state->addExposure(exposureOf(event.xexpose));
  if (!state->exposures) return;
  const CRect area = state->exposed;
  state->exposures = false;
  CFrameWindow::paint(frame, area);
}

// --- queries ---

// With or without an editor: controls time double clicks with it, and a
// clock standing at 0 would make every second click a double click.
long CFrame::getTicks() const { return static_cast<long>(monotonicMilliseconds()); }

bool CFrame::getCurrentLocation(CPoint& where) {
  Display* display = CFrameWindow::display(this);
  where = CPoint(0, 0);
  if (!display) return true;
  X11ErrorTrap trap(display);
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)) return true;
  int originX = 0, originY = 0;
  if (window &&
      XTranslateCoordinates(display, xid(window), DefaultRootWindow(display), 0, 0, &originX, &originY, &child) &&
      !trap.failed()) {
    rootX -= originX;
    rootY -= originY;
  }
  where = CPoint(rootX, rootY);
  return true;
}

bool CFrame::getPosition(long& x, long& y) const {
  if (!openFlag) return false;
  CRect rect;
  if (!geometryOf(CFrameWindow::display(this), xid(getOuterWindow()), rect)) return false;
  x = rect.left;
  y = rect.top;
  return true;
}

bool CFrame::getSize(CRect* out) const {
  if (!openFlag || !out || !window) return false;
  Display* display = CFrameWindow::display(this);
  CRect rect;
  if (!geometryOf(display, parentOf(display, xid(window)), rect)) return false;
  *out = rect;
  return true;
}

void* CFrame::getOuterWindow() const {
  Display* display = CFrameWindow::display(this);
  if (!window || !display) return nullptr;
  CRect inner;
  if (!geometryOf(display, xid(window), inner)) return nullptr;
  // Up through the windows that wrap the frame closely; a top-level window
  // (a child of the root) is as far as it goes.
  Window w = xid(window);
  for (;;) {
    const Window parent = parentOf(display, w);
    CRect outer;
    if (!parent || !geometryOf(display, parent, outer)) return handleOf(w);
    if (std::labs(outer.getWidth() - inner.getWidth()) > 60 || std::labs(outer.getHeight() - inner.getHeight()) > 60)
      return handleOf(w);
    w = parent;
  }
}

// --- resizing ---

bool CFrame::setSize(long width, long height) {
  // Asking the host to size its window may close the editor.
  const DispatchScope scope(this);
  if (!getOpenFlag() || tornDown) return false;
  if (width == size.getWidth() && height == size.getHeight()) return false;
  // X11 windows have at least one pixel and at most 32767 a side.
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return false;
  if (backBuffer) backBuffer->forget();
  backBuffer = nullptr;

  Display* display = CFrameWindow::display(this);
  const Window own = xid(window);
  const HostSizing host = sizeThroughHost(width, height);
  if (host == HostSizing::kClosedMeanwhile) return false;
  const long oldWidth = size.getWidth();
  const long oldHeight = size.getHeight();
  size.right = size.left + width;
  size.bottom = size.top + height;
  if (!display || !own) return host == HostSizing::kSized;
  X11ErrorTrap trap(display);
  XResizeWindow(display, own, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  if (platformWindow->surface)
    cairo_xlib_surface_set_size(platformWindow->surface, static_cast<int>(width), static_cast<int>(height));
  if (host == HostSizing::kSized) return true;
  // A host window that the host made exactly as large as the editor (from
  // effEditGetRect) wraps it: it follows. A larger one is the host's own
  // business.
  CRect parent;
  const Window parentWindow = parentOf(display, own);
  if (geometryOf(display, parentWindow, parent) && parent.getWidth() == oldWidth && parent.getHeight() == oldHeight)
    XResizeWindow(display, parentWindow, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
  CViewContainer::setViewSize(CRect(0, 0, width, height));
  return true;
}

// --- stand-alone open and close ---

bool CFrame::open(CPoint* /*where*/) {
  if (!ownsWindow || getOpenFlag()) return false;
  if (systemWindow && initFrame(systemWindow)) setOpenFlag(true);
  return getOpenFlag();
}

bool CFrame::close() {
  if (!ownsWindow || !getOpenFlag() || !systemWindow) return false;
  systemWindow = nullptr;
  return true;
}

// --- drop target and cursor ---

// Files dropped from Linux file managers arrive through the XDND protocol
// (CDropTarget_x11.cpp), whose target lives as long as drops are on.
bool CFrame::setDropActive(bool on) {
  if (dropTarget) {
    // A handler of the protocol may still hold the target (a view closed
    // the editor from its drop): cut it from this frame first.
    dropTarget->detachFrame();
    dropTarget->forget();
    dropTarget = nullptr;
  }
  dropActive = false;
  if (!on) return true;
  Display* display = CFrameWindow::display(this);
  if (!display || !window) return false;
  dropTarget = new (std::nothrow) CDropTarget(this, display, xid(window));
  dropActive = dropTarget != nullptr;
  return dropActive;
}

void CFrame::setCursor(CCursorKind kind) {
  PlatformWindow* state = platformWindow;
  if (!state || !state->display || !window) return;
  const unsigned int shape = cursorShape(kind);
  X11ErrorTrap trap(state->display);
  if (!shape) {
    // The host's window's cursor shows through.
    XUndefineCursor(state->display, xid(window));
    return;
  }
  Cursor& cursor = state->cursors[kind];
  if (!cursor) cursor = XCreateFontCursor(state->display, shape);
  if (cursor) XDefineCursor(state->display, xid(window), cursor);
}

}  // namespace VSTGUI
