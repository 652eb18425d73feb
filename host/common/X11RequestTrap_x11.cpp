#include "X11RequestTrap_x11.h"

namespace {
// The innermost trap; each trap links to the one it nests in.
X11RequestTrap* innermostTrap = nullptr;
}  // namespace

X11RequestTrap::X11RequestTrap(Display* display) : display(display) {
  XSync(display, False);
  outer = innermostTrap;
  innermostTrap = this;
  previous = XSetErrorHandler(handle);
}

X11RequestTrap::~X11RequestTrap() {
  XSync(display, False);
  XSetErrorHandler(previous);
  innermostTrap = outer;
}

bool X11RequestTrap::failed() {
  XSync(display, False);
  return error;
}

int X11RequestTrap::handle(Display* display, XErrorEvent* event) {
  for (X11RequestTrap* trap = innermostTrap; trap; trap = trap->outer) {
    if (trap->display == display) {
      trap->error = true;
      return 0;
    }
  }
  // Not ours: whoever handled errors before the outermost trap.
  X11RequestTrap* outermost = innermostTrap;
  while (outermost && outermost->outer) outermost = outermost->outer;
  return outermost && outermost->previous ? outermost->previous(display, event) : 0;
}

void finishRequests(Display* display) {
  XSync(display, False);
  XSync(display, False);
}
