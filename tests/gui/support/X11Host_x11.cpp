/*
 * Implements the host window, the XTest input driver, window capture and the X-Resource counts.
 * The host window and the input driver each open their own connection and close it when destroyed.
 * A step whose request must reach the server before the call returns is followed by XSync. Reads
 * of windows that may vanish install an error handler that swallows errors, and they restore the
 * previous handler after a final sync.
 */
#include "X11Host_x11.h"

#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>

#include <cstdint>

X11HostWindow::X11HostWindow(int x, int y, int width, int height) {
  display = XOpenDisplay(nullptr);
  if (!display) return;
  const int screen = DefaultScreen(display);
  window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, BlackPixel(display, screen), WhitePixel(display, screen));
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  // Blocks until the server reports the window mapped, so a test can open the editor in it at
  // once; StructureNotifyMask was selected for this wait.
  XEvent event;
  do XWindowEvent(display, window, StructureNotifyMask, &event);
  while (event.type != MapNotify);
}

X11HostWindow::~X11HostWindow() {
  if (!display) return;
  destroy();
  XCloseDisplay(display);
}

void X11HostWindow::destroy() {
  if (!window) return;
  XDestroyWindow(display, window);
  // XSync makes the destruction reach the server before window is cleared, so later queries see
  // the window gone.
  XSync(display, False);
  window = 0;
}

int X11HostWindow::children() const {
  if (!window) return 0;
  Window root = 0, parent = 0, *list = nullptr;
  unsigned int count = 0;
  // Syncing first makes the tree reflect every request already sent on this connection.
  XSync(display, False);
  if (!XQueryTree(display, window, &root, &parent, &list, &count)) return 0;
  if (list) XFree(list);
  return static_cast<int>(count);
}

Window X11HostWindow::child() const {
  if (!window) return 0;
  Window root = 0, parent = 0, *list = nullptr;
  unsigned int count = 0;
  XSync(display, False);
  if (!XQueryTree(display, window, &root, &parent, &list, &count)) return 0;
  // XQueryTree lists children from bottom to top of the stacking order, so this is the lowest
  // child.
  const Window first = count > 0 ? list[0] : 0;
  if (list) XFree(list);
  return first;
}

X11Input::X11Input() { display = XOpenDisplay(nullptr); }

X11Input::~X11Input() {
  if (display) XCloseDisplay(display);
}

X11Input& X11Input::moveTo(int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XSync(display, False);
  return *this;
}

X11Input& X11Input::button(unsigned number, bool down) {
  XTestFakeButtonEvent(display, number, down, CurrentTime);
  XSync(display, False);
  return *this;
}

X11Input& X11Input::key(unsigned long keysym, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down, CurrentTime);
  XSync(display, False);
  return *this;
}

X11Input& X11Input::type(const std::string& text) {
  for (char c : text) {
    // Only '.', '-' and space need a named keysym; digits and letters have keysyms equal to their
    // character codes, for example 'a' is 0x61.
    const KeySym symbol = c == '.' ? XK_period : c == '-' ? XK_minus : c == ' ' ? XK_space : KeySym(c);
    key(symbol, true).key(symbol, false);
  }
  return *this;
}

unsigned int X11Input::state() const {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return mask;
}

namespace {

// Catches the errors of reads of windows that may be gone.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::unique_ptr<TestSurface> captureWindow(Display* display, Window window) {
  // The first sync delivers the errors of earlier requests to the old handler before ignoreError
  // takes over; the last sync makes this function's own errors arrive while ignoreError is still
  // installed.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(ignoreError);
  XWindowAttributes attributes;
  std::unique_ptr<TestSurface> surface;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image) {
      surface = std::make_unique<TestSurface>(attributes.width, attributes.height);
      for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
          surface->setPixel(x, y, static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
      XDestroyImage(image);
    }
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  return surface;
}

bool screenOrigin(Display* display, Window window, int& x, int& y) {
  Window child = 0;
  return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
}

Window focusWindow(Display* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

int X11Resources::clients(Display* display) {
  int count = 0;
  XResClient* list = nullptr;
  if (!XResQueryClients(display, &count, &list)) return -1;
  if (list) XFree(list);
  return count;
}

namespace {

long countOf(Display* display, XID base) {
  int types = 0;
  XResType* list = nullptr;
  // Sums the counts over every resource type the client has; -1 when the query fails.
  if (!XResQueryClientResources(display, base, &types, &list)) return -1;
  long total = 0;
  for (int i = 0; i < types; ++i) total += list[i].count;
  if (list) XFree(list);
  return total;
}

// The resource base of the client that made id, or 0.
XID ownerOf(Display* display, XID id) {
  int count = 0;
  XResClient* list = nullptr;
  if (!XResQueryClients(display, &count, &list)) return 0;
  XID base = 0;
  for (int i = 0; i < count; ++i)
    if ((id & ~list[i].resource_mask) == list[i].resource_base) base = list[i].resource_base;
  if (list) XFree(list);
  return base;
}

}  // namespace

long X11Resources::all(Display* display) {
  int count = 0;
  XResClient* list = nullptr;
  if (!XResQueryClients(display, &count, &list)) return -1;
  long total = 0;
  for (int i = 0; i < count; ++i) total += countOf(display, list[i].resource_base);
  if (list) XFree(list);
  return total;
}

long X11Resources::ofOwner(Display* display, XID id) {
  const XID base = ownerOf(display, id);
  // -1 both when no client owns id and when the resource query fails.
  return base ? countOf(display, base) : -1;
}

std::string X11Resources::describeOwner(Display* display, XID id) {
  const XID base = ownerOf(display, id);
  if (!base) return "no client";
  int types = 0;
  XResType* list = nullptr;
  if (!XResQueryClientResources(display, base, &types, &list)) return "unknown";
  std::string text;
  for (int i = 0; i < types; ++i) {
    // The resource type is an atom, and its name comes from the server; a missing name shows as
    // '?'.
    char* name = XGetAtomName(display, list[i].resource_type);
    if (!text.empty()) text += ", ";
    text += std::string(name ? name : "?") + " " + std::to_string(list[i].count);
    if (name) XFree(name);
  }
  if (list) XFree(list);
  return text;
}
