// Scope guards for Xlib and cairo: every cairo object the drawing layer
// makes is released when its guard goes out of scope, and X requests that
// may fail run under an error trap instead of reaching Xlib's default error
// handler, which would end the host's process. A guard over a failed
// creation (null) does nothing.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <cairo.h>

namespace VSTGUI {

// Owns one reference to a cairo context and drops it at the end.
class ScopedCairo {
 public:
  explicit ScopedCairo(cairo_t* cr) : cr(cr) {}
  ~ScopedCairo() {
    if (cr) cairo_destroy(cr);
  }
  ScopedCairo(const ScopedCairo&) = delete;
  ScopedCairo& operator=(const ScopedCairo&) = delete;

  cairo_t* get() const { return cr; }

 private:
  cairo_t* cr;
};

// Owns one reference to a cairo surface and drops it at the end.
class ScopedCairoSurface {
 public:
  explicit ScopedCairoSurface(cairo_surface_t* surface) : surface(surface) {}
  ~ScopedCairoSurface() {
    if (surface) cairo_surface_destroy(surface);
  }
  ScopedCairoSurface(const ScopedCairoSurface&) = delete;
  ScopedCairoSurface& operator=(const ScopedCairoSurface&) = delete;

  cairo_surface_t* get() const { return surface; }
  // A surface in an error state counts as none.
  bool ok() const { return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }

 private:
  cairo_surface_t* surface;
};

// Saves the cairo state and restores it at the end.
class ScopedCairoState {
 public:
  explicit ScopedCairoState(cairo_t* cr) : cr(cr) {
    if (cr) cairo_save(cr);
  }
  ~ScopedCairoState() {
    if (cr) cairo_restore(cr);
  }
  ScopedCairoState(const ScopedCairoState&) = delete;
  ScopedCairoState& operator=(const ScopedCairoState&) = delete;

 private:
  cairo_t* cr;
};

// Catches the X errors of one Display connection while it lives. Xlib's
// error handler is one per process, so the trap installs its own and puts
// the previous one back at the end; errors of other connections (the
// host's) go on to the handler that was there before the first trap. Traps
// nest, and each thread has its own innermost trap: an error is reported
// on the thread that waits for the request's answer.
//
// Errors arrive asynchronously: failed() and the destructor wait for the
// server's answer to everything sent so far (XSync), so an error of a
// request made under the trap is never left for the default handler. When
// the server has already answered the last request sent (a reply was just
// read), every error is in and no round trip is made: a draw context makes
// several traps each time it is created, and each round trip to the server
// costs as much as drawing a control.
//
// A connection of the toolkit's own goes further (keepErrorsOf): none of
// its errors ever reaches the process's handler, so a request whose error
// nobody needs to see (the idle's copy to a window the host may have
// destroyed) is sent without waiting for the server's answer.
class X11ErrorTrap {
 public:
  // From now until display closes, each error on it goes to the innermost
  // trap of the thread that reads it, or is dropped when no trap watches
  // display: whichever call reads a late error, trapped or not, it never
  // reaches the host's handler or Xlib's default, which would end the
  // host's process. For connections the toolkit opened itself; the hook is
  // the connection's own, so the host's handler and its traps are left as
  // they are.
  static void keepErrorsOf(Display* display);

  // Answers to requests made before the trap are collected first (XSync),
  // so that their errors are not taken for this trap's.
  explicit X11ErrorTrap(Display* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // True once any request on the connection failed since the trap began.
  bool failed();

 private:
  static int handle(Display* display, XErrorEvent* event);
  static Bool keepError(Display* display, XErrorEvent* event, xError* wire);
  // Marks the thread's innermost trap on display; false when there is none.
  static bool catchError(Display* display);

  Display* display;
  XErrorHandler previous = nullptr;
  X11ErrorTrap* outer = nullptr;
  bool error = false;
};

}  // namespace VSTGUI
