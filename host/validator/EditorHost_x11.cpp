// The editor checks' host on X11: top-level X windows on the validator's
// own connection (ValidatorDisplay_x11.h), which the ledger leaves out of
// the module's; the module makes its windows in them on connections of its
// own. Every request that may fail (a window the module or the server made
// go) runs inside a trap.
#include <X11/Xlib.h>

#include "EditorHost.h"
#include "ValidatorDisplay_x11.h"
#include "X11RequestTrap_x11.h"

namespace {

Window xid(uintptr_t window) { return static_cast<Window>(window); }

// The window's children, and the first of them; 0 when it has none or is
// gone.
int listChildren(uintptr_t window, Window& first) {
  Display* display = validatorDisplay();
  if (!window || !display) return 0;
  // The editor's connection makes its window: wait until the server has
  // carried out what every connection sent so far.
  finishRequests(display);
  X11RequestTrap trap(display);
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, xid(window), &root, &parent, &children, &count) || trap.failed()) return 0;
  if (count) first = children[0];
  if (children) XFree(children);
  return static_cast<int>(count);
}

}  // namespace

EditorHostWindow::EditorHostWindow(int width, int height, bool visible) {
  Display* display = validatorDisplay();
  if (!display) return;
  const int screen = DefaultScreen(display);
  X11RequestTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display, screen);
  const Window made = XCreateWindow(display, RootWindow(display, screen), 40, 40, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                    CWBackPixel, &attributes);
  XStoreName(display, made, "plughost validate");
  if (visible) XMapRaised(display, made);
  if (!trap.failed()) window = made;
}

void EditorHostWindow::destroy() {
  if (!window) return;
  Display* display = validatorDisplay();
  X11RequestTrap trap(display);
  XDestroyWindow(display, xid(window));
  window = 0;
}

int EditorHostWindow::children() const {
  Window first = None;
  return listChildren(window, first);
}

bool EditorHostWindow::childSize(int& width, int& height) const {
  Window first = None;
  if (listChildren(window, first) < 1) return false;
  Display* display = validatorDisplay();
  X11RequestTrap trap(display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, first, &attributes) || trap.failed()) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool prepareEditorHost(std::string& problem) {
  if (validatorDisplay()) return true;
  problem = "no X display to make the host's windows on (is DISPLAY set?)";
  return false;
}

// The host's connection asks for no events, but the server's answers must
// not pile up.
void pumpHostEvents() {
  Display* display = validatorDisplay();
  if (!display) return;
  XSync(display, False);
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

const char* const kUnshownHostWindows = "unmapped ones";

// Every other round: an X server forgets an unmapped window as quickly as
// a mapped one.
bool destroysShownWindowInRound(int round) { return round % 2 == 0; }

// The connections and X resources of one editor, on the line and as
// figures.
void noteWhileEditorOpen(Check& check, ValidationRun& run, const ObjectCounts& before) {
  if (!run.ledger()) return;
  const ObjectCounts open = run.ledger()->counts();
  const std::string held = objectDifferences(before, open, true);
  check.note("with the editor open: %s", held.empty() ? "nothing more" : held.c_str());
  for (int kind = kXClients; kind <= kXOtherResources; ++kind)
    check.figure(std::string("open.") + objectKindName(kind),
                 static_cast<double>(open.alive[kind] - before.alive[kind]));
}
