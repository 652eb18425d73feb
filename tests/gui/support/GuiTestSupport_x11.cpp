// The X11 half of the view-tree tests' helpers: host windows on a
// connection of their own (X11Host_x11.h), the frames' events read from
// each frame's own connection, pixels read back from the server or from a
// cairo image surface, and the keyboard's state as the server has it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <time.h>

#include <cstdint>

#include "CDrawContext.h"
#include "CFrameWindow_x11.h"
#include "CTextEdit.h"
#include "GuiTestSupport.h"
#include "KeyNames_x11.h"
#include "X11Host_x11.h"

namespace VSTGUI {

namespace {

Window xid(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// The helpers' own connection for reads (pixels, windows, the keyboard), on
// the test's thread; it lives as long as the program.
Display* supportDisplay() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

// Takes the errors of requests about windows that may be gone.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display(display) {
    XSync(display, False);
    previous = XSetErrorHandler(ignoreError);
  }
  ~ErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
  }

 private:
  Display* display;
  XErrorHandler previous = nullptr;
};

X11HostWindow* hostOf(void* platform) { return static_cast<X11HostWindow*>(platform); }

// What the frames drew has reached the server before it is read back.
void syncFrames() {
  forEachPumpedFrame([](CFrame* frame) {
    if (Display* display = CFrameWindow::display(frame)) XSync(display, False);
  });
}

}  // namespace

// The X11 host windows are not listed: the wheel never passes from the
// frame's window to its host's here.
HostWindow* hostWindowOf(void*) { return nullptr; }

HostWindow::HostWindow(int width, int height, bool) {
  X11HostWindow* made = new X11HostWindow(40, 40, width, height);
  platform = made;
  window = made->handle();
}

HostWindow::~HostWindow() {
  destroy();
  delete hostOf(platform);
}

void HostWindow::destroy() {
  if (window) hostOf(platform)->destroy();
  window = nullptr;
}

ScreenPoint HostWindow::screen(int x, int y) const { return screenPointOf(window, x, y); }

ScreenPoint screenPointOf(void* window, int x, int y) {
  Display* display = supportDisplay();
  int left = 0, top = 0;
  if (display && window) {
    const ErrorTrap trap(display);
    screenOrigin(display, xid(window), left, top);
  }
  return ScreenPoint(left + x, top + y);
}

WindowHandle sharedHostWindow() {
  static HostWindow* host = new HostWindow(60, 40);
  return host->handle();
}

bool windowExists(void* window) {
  Display* display = supportDisplay();
  if (!window || !display) return false;
  XWindowAttributes attributes;
  const ErrorTrap trap(display);
  return XGetWindowAttributes(display, xid(window), &attributes) != 0;
}

bool windowSize(void* window, int& width, int& height) {
  Display* display = supportDisplay();
  if (!window || !display) return false;
  syncFrames();
  XWindowAttributes attributes;
  const ErrorTrap trap(display);
  if (!XGetWindowAttributes(display, xid(window), &attributes)) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

int childWindows(void* window) {
  Display* display = supportDisplay();
  if (!window || !display) return 0;
  syncFrames();
  const ErrorTrap trap(display);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, xid(window), &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return static_cast<int>(count);
}

uint32_t tickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

// What a host's idle does for each frame: its events, in order.
void pumpMessages() {
  forEachPumpedFrame([](CFrame* frame) { CFrameWindow::handleEvents(frame); });
}

CColor windowPixel(void* window, int x, int y) {
  Display* display = supportDisplay();
  CColor colour{0, 0, 0, 0};
  if (!window || !display) return colour;
  syncFrames();
  const ErrorTrap trap(display);
  XImage* image = XGetImage(display, xid(window), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return colour;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return CColor{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                static_cast<unsigned char>(pixel), 255};
}

CColor contextPixel(CDrawContext* context, int x, int y) {
  cairo_t* cr = static_cast<cairo_t*>(context->getDeviceContext());
  cairo_surface_t* surface = cr ? cairo_get_target(cr) : nullptr;
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return CColor{0, 0, 0, 0};
  cairo_surface_flush(surface);
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
    return CColor{0, 0, 0, 0};
  const uint32_t pixel = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                            y * cairo_image_surface_get_stride(surface) + x * 4);
  return CColor{static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                static_cast<unsigned char>(pixel), 255};
}

void bringToFront(void*) {}

void moveKeyboardFocus(void* window) {
  Display* display = supportDisplay();
  if (!display || !window) return;
  const ErrorTrap trap(display);
  XSetInputFocus(display, xid(window), RevertToParent, CurrentTime);
}

unsigned doubleClickTime() { return 400; }

bool fieldHasKeyboardFocus(CTextEdit* edit) {
  Display* display = supportDisplay();
  CFrame* frame = edit->getFrame();
  if (!display || !edit->getEditWindow() || !frame || !frame->getWindow()) return false;
  syncFrames();
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus == xid(frame->getWindow());
}

namespace {

// What cairo keeps with a watched object until it destroys it: the key
// must live as long as the data, so each watch brings its own.
struct Watching {
  cairo_user_data_key_t key;
  std::shared_ptr<bool> released;
};

void objectDestroyed(void* data) {
  Watching* watching = static_cast<Watching*>(data);
  *watching->released = true;
  delete watching;
}

}  // namespace

ReleaseWatch::ReleaseWatch(void* object, Kind kind)
    : object(object), kind(kind), released(std::make_shared<bool>(object == nullptr)) {
  if (!object) return;
  Watching* watching = new Watching{{}, released};
  const cairo_status_t status =
      kind == Kind::kDeviceContext
          ? cairo_set_user_data(static_cast<cairo_t*>(object), &watching->key, watching, objectDestroyed)
          : cairo_surface_set_user_data(static_cast<cairo_surface_t*>(object), &watching->key, watching,
                                        objectDestroyed);
  if (status != CAIRO_STATUS_SUCCESS) delete watching;
}

bool ReleaseWatch::alive() const { return !*released; }

int wheelEventsOf(int notches) { return notches < 0 ? -notches : notches; }

bool keyHeld(KeyName key) {
  Display* display = supportDisplay();
  const KeySym symbol = keysymOf(key);
  if (!display || symbol == NoSymbol) return false;
  const KeyCode code = XKeysymToKeycode(display, symbol);
  char keys[32] = {};
  XQueryKeymap(display, keys);
  return code && (keys[code / 8] & (1 << (code % 8))) != 0;
}

}  // namespace VSTGUI
