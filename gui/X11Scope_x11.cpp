#include "X11Scope_x11.h"

#include <X11/Xlibint.h>  // XESetWireToError: a connection's own error hook

#include <atomic>

namespace VSTGUI {

namespace {
// The innermost trap of this thread; each trap links to the one it nests in.
thread_local X11ErrorTrap* innermostTrap = nullptr;

// Whether the server may still answer a request sent on display: it has
// not yet said that it carried out the last one. Once it has, the errors of
// every request made so far have arrived and been handled (the server
// answers in order), and a round trip to wait for them would find nothing.
bool answersOutstanding(Display* display) { return XNextRequest(display) - 1 != XLastKnownRequestProcessed(display); }
// The handler that was installed before any trap: errors of connections
// that no trap watches go there, as if no trap were installed.
std::atomic<XErrorHandler> hostHandler{nullptr};
}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : display(display) {
  if (!display) return;
  outer = innermostTrap;
  innermostTrap = this;
  previous = XSetErrorHandler(handle);
  if (previous != handle) hostHandler = previous;
  // Errors of earlier requests are swallowed here rather than counted.
  if (answersOutstanding(display)) XSync(display, False);
  error = false;
}

X11ErrorTrap::~X11ErrorTrap() {
  if (!display) return;
  if (answersOutstanding(display)) XSync(display, False);
  XSetErrorHandler(previous);
  innermostTrap = outer;
}

bool X11ErrorTrap::failed() {
  if (!display) return true;
  if (answersOutstanding(display)) XSync(display, False);
  return error;
}

bool X11ErrorTrap::catchError(Display* display) {
  for (X11ErrorTrap* trap = innermostTrap; trap; trap = trap->outer) {
    if (trap->display == display) {
      trap->error = true;
      return true;
    }
  }
  return false;
}

int X11ErrorTrap::handle(Display* display, XErrorEvent* event) {
  if (catchError(display)) return 0;
  const XErrorHandler host = hostHandler;
  return host ? host(display, event) : 0;
}

// Xlib asks a connection's hook for each error before the process's handler
// and drops the error when the hook says False.
Bool X11ErrorTrap::keepError(Display* display, XErrorEvent*, xError*) {
  catchError(display);
  return False;
}

void X11ErrorTrap::keepErrorsOf(Display* display) {
  if (!display) return;
  // Every code, the extensions' (shared memory, rendering) as well as the
  // core protocol's.
  for (int code = 0; code < 256; ++code) XESetWireToError(display, code, keepError);
}

}  // namespace VSTGUI
