#include "EditorWindow_x11.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>

#include "X11RequestTrap_x11.h"

namespace {

// A window counts as painted when its pixels stayed the same over this many
// idle rounds, and for this long: an editor may paint in more than one
// idle call (the expose of its mapping arrives after its open).
const int kQuietRounds = 3;
const std::chrono::milliseconds kQuietTime(50);

// Owns an XImage.
struct ImageScope {
  XImage* image;
  ~ImageScope() {
    if (image) XDestroyImage(image);
  }
};

XImage* readImage(const EditorWindow& window) {
  const EditorWindow::Platform& platform = window.platform();
  if (!platform.display || windowId(window) == None) return nullptr;
  // XGetImage fails (BadMatch) for a window that is not viewable or not
  // wholly on the screen.
  X11RequestTrap trap(platform.display);
  XImage* image =
      XGetImage(platform.display, windowId(window), 0, 0, platform.width, platform.height, AllPlanes, ZPixmap);
  if (trap.failed()) {
    if (image) XDestroyImage(image);
    return nullptr;
  }
  return image;
}

// One colour channel of a pixel, by its mask, as 0 to 255.
uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  const unsigned long bits = mask >> shift;
  const unsigned long value = (pixel & mask) >> shift;
  return static_cast<uint32_t>(value * 255 / bits);
}

}  // namespace

EditorWindow::EditorWindow() : state(std::make_unique<Platform>()) {}

EditorWindow::~EditorWindow() {
  destroy();
  if (state->display) XCloseDisplay(state->display);
}

bool EditorWindow::create(Kind kind, const char* title, int width, int height, int x, int y) {
  destroy();
  Platform& platform = *state;
  if (!platform.display) platform.display = XOpenDisplay(nullptr);
  Display* display = platform.display;
  if (!display) return false;
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = StructureNotifyMask;
  // A plain window is a pop-up: no window manager moves or frames it.
  attributes.override_redirect = kind == kPlain;
  X11RequestTrap trap(display);
  const Window made = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
  if (trap.failed() || made == None) return false;
  window = reinterpret_cast<void*>(static_cast<uintptr_t>(made));
  platform.width = width;
  platform.height = height;

  XStoreName(display, made, title);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, made, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
  XClassHint classHint{};
  char name[] = "plughost", className[] = "Plughost";
  classHint.res_name = name;
  classHint.res_class = className;
  XSetClassHint(display, made, &classHint);
  // The editor's size is the window's: a window manager must not resize it.
  XSizeHints size{};
  size.flags = PPosition | USPosition | PMinSize | PMaxSize;
  size.x = x;
  size.y = y;
  size.min_width = size.max_width = width;
  size.min_height = size.max_height = height;
  XSetWMNormalHints(display, made, &size);
  // A window manager gives the window the keyboard focus, and keys reach
  // the editor's window in it while the pointer is over it, as on Windows
  // the focused host window passes them on.
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, made, &hints);
  // A close box asks (WM_DELETE_WINDOW) instead of ending the connection.
  platform.protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  platform.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, made, &platform.deleteWindow, 1);
  XMapRaised(display, made);
  return !trap.failed();
}

void EditorWindow::destroy() {
  const Window own = windowId(*this);
  window = nullptr;
  if (own == None || !state->display) return;
  // Someone else may have destroyed it already.
  X11RequestTrap trap(state->display);
  XDestroyWindow(state->display, own);
}

void EditorWindow::Platform::handle(EditorWindow& owner, const XEvent& event) {
  const Window own = windowId(owner);
  if (own == None || event.xany.window != own) return;
  if (event.type == ClientMessage && static_cast<Atom>(event.xclient.message_type) == protocols &&
      static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
    owner.closeByUser();
  } else if (event.type == DestroyNotify && event.xdestroywindow.window == own) {
    // Destroyed by someone else: the editor's parent is gone already.
    owner.window = nullptr;
    owner.closeByUser();
  }
}

void EditorWindow::handleEvents(int timeoutMs) {
  Display* display = state->display;
  if (!display) return;
  if (timeoutMs > 0 && !XPending(display)) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
  }
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
    state->handle(*this, event);
  }
}

bool EditorWindow::waitForPaint(const std::function<void()>& idle, int timeoutMs) {
  std::chrono::steady_clock::time_point painted;
  return waitUntilPainted(*this, idle, timeoutMs, painted);
}

bool EditorWindow::capture(std::vector<uint32_t>& pixels, int& width, int& height) const {
  ImageScope scope{readImage(*this)};
  XImage* image = scope.image;
  if (!image) return false;
  width = image->width;
  height = image->height;
  pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      pixels[static_cast<size_t>(y) * width + x] = channel(pixel, image->red_mask) << 16 |
                                                   channel(pixel, image->green_mask) << 8 |
                                                   channel(pixel, image->blue_mask);
    }
  }
  return true;
}

bool grabImage(const EditorWindow& window, std::vector<char>& bytes) {
  ImageScope scope{readImage(window)};
  if (!scope.image) return false;
  const char* data = scope.image->data;
  bytes.assign(data, data + static_cast<size_t>(scope.image->bytes_per_line) * scope.image->height);
  return true;
}

bool waitUntilPainted(EditorWindow& window, const std::function<void()>& idle, int timeoutMs,
                      std::chrono::steady_clock::time_point& painted) {
  typedef std::chrono::steady_clock Clock;
  const Clock::time_point start = Clock::now();
  std::vector<char> seen, now;
  bool haveSeen = false;
  int quietRounds = 0;
  for (;;) {
    window.handleEvents(0);
    if (!window.handle()) return false;
    idle();
    finishRequests(window.platform().display);
    const Clock::time_point done = Clock::now();
    if (!grabImage(window, now)) {
      // Not on the screen yet (a window manager maps it when it likes).
      haveSeen = false;
      quietRounds = 0;
    } else if (!haveSeen || now != seen) {
      seen.swap(now);
      haveSeen = true;
      painted = done;
      quietRounds = 0;
    } else if (++quietRounds >= kQuietRounds && Clock::now() - painted >= kQuietTime) {
      return true;
    }
    if (Clock::now() - start >= std::chrono::milliseconds(timeoutMs)) return false;
    usleep(1000);
  }
}
