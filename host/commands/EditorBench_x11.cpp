// bench --editor on X11: editors paint in effEditIdle on connections of
// their own, so waiting for a paint means idle calls until the window's
// pixels settle (waitUntilPainted); the baseline is a bare window on a
// connection of its own, as an editor's is, that puts one image into
// itself on its Expose.
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "EditorBench.h"
#include "EditorWindow_x11.h"
#include "X11RequestTrap_x11.h"

namespace {

double milliseconds(BenchClock::time_point from, BenchClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Every window inside window, deepest last.
void collectInside(Display* display, Window window, std::vector<Window>& inside) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    inside.push_back(children[i]);
    collectInside(display, children[i], inside);
  }
  if (children) XFree(children);
}

// The baseline's connection, window, image and graphics context, all gone
// at the end.
struct BaselineWindow {
  Display* display = nullptr;
  Window window = None;
  GC gc = nullptr;
  XImage* image = nullptr;

  ~BaselineWindow() {
    if (!display) return;
    if (image) XDestroyImage(image);  // frees its pixels too
    {
      // The window goes with the host's if that went first.
      X11RequestTrap trap(display);
      if (gc) XFreeGC(display, gc);
      if (window != None) XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
  }

  // Puts the image into the window for each Expose waiting.
  void paint() {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose && event.xexpose.count == 0)
        XPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(image->width),
                  static_cast<unsigned>(image->height));
    }
    XFlush(display);
  }
};

// An image of width x height for the display's default visual, a ramp of
// blues on grey (not the black of the host's window, so that its paint shows).
XImage* makeImage(Display* display, int width, int height) {
  const int screen = DefaultScreen(display);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  char* pixels = static_cast<char*>(std::malloc(rowBytes * height));
  if (!pixels) return nullptr;
  XImage* image = XCreateImage(
      display, DefaultVisual(display, screen), static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0, pixels,
      static_cast<unsigned>(width), static_cast<unsigned>(height), 32, static_cast<int>(rowBytes));
  if (!image) {
    std::free(pixels);
    return nullptr;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) XPutPixel(image, x, y, static_cast<unsigned long>(0x404040 + (x + y) % 128));
  return image;
}

}  // namespace

const BaselineLabels kBaseline = {"bare X window drawing one image", "connecting, image and window", true};

bool paintOut(EditorWindow& window, PluginHost* host, BenchClock::time_point& painted) {
  return waitUntilPainted(
      window,
      [host] {
        if (host) host->dispatch(effEditIdle);
      },
      5000, painted);
}

void settle(EditorWindow& window) {
  finishRequests(window.platform().display);
  window.handleEvents(0);
}

void finishDrawing(EditorWindow& window) { finishRequests(window.platform().display); }

void repaintEditor(EditorWindow& window, PluginHost& host) {
  Display* display = window.platform().display;
  std::vector<Window> inside;
  {
    // The editor's windows belong to its connection, which may take them
    // away at any time.
    X11RequestTrap trap(display);
    collectInside(display, windowId(window), inside);
    for (Window each : inside) XClearArea(display, each, 0, 0, 0, 0, True);
  }
  finishRequests(display);
  host.dispatch(effEditIdle);
}

bool runBaseline(EditorWindow& window, int width, int height, BaselineRun& run) {
  settle(window);
  BaselineWindow baseline;
  const BenchClock::time_point t0 = BenchClock::now();
  baseline.display = XOpenDisplay(nullptr);
  if (!baseline.display) return false;
  const BenchClock::time_point connected = BenchClock::now();
  Display* display = baseline.display;
  // Its requests' errors stay here, as an editor keeps its own (the host's
  // window may be gone).
  X11RequestTrap trap(display);
  baseline.image = makeImage(display, width, height);
  if (!baseline.image) return false;
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask;
  baseline.window = XCreateWindow(display, static_cast<Window>(windowId(window)), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWEventMask, &attributes);
  baseline.gc = XCreateGC(display, baseline.window, 0, nullptr);
  XMapWindow(display, baseline.window);
  if (trap.failed()) return false;
  const BenchClock::time_point t1 = BenchClock::now();
  BenchClock::time_point painted;
  if (!waitUntilPainted(
          window, [&baseline] { baseline.paint(); }, 5000, painted))
    return false;
  run.total = milliseconds(t0, painted);
  run.creation = milliseconds(t0, t1);
  run.connection = milliseconds(t0, connected);
  return true;
}
