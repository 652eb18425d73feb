// Catches the X errors of the host's own requests that may fail (a window
// that someone else destroyed, pixels of a window that is not on the
// screen), instead of leaving them to Xlib's default error handler, which
// ends the process. Errors of other connections (an editor's) go on to the
// handler that was there before.
//
// One thread: plughost makes its X requests on the thread that made its
// windows. Traps nest.
#pragma once

#include <X11/Xlib.h>

class X11RequestTrap {
 public:
  // Answers to requests made before the trap are collected first (XSync),
  // so that their errors are not taken for this trap's.
  explicit X11RequestTrap(Display* display);
  ~X11RequestTrap();
  X11RequestTrap(const X11RequestTrap&) = delete;
  X11RequestTrap& operator=(const X11RequestTrap&) = delete;

  // True once any request on the connection failed since the trap began
  // (waits for the server's answers first).
  bool failed();

 private:
  static int handle(Display* display, XErrorEvent* event);

  Display* display;
  XErrorHandler previous = nullptr;
  X11RequestTrap* outer = nullptr;
  bool error = false;
};

// Waits until the server has carried out every request made so far on
// display, and has also sent out what those requests made for other
// connections (an Expose for an editor's window): the server writes events
// for other clients in the same pass as the answer to the first round
// trip, so a second one starts only after they are out.
void finishRequests(Display* display);
