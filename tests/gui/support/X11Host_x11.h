// What a Linux host and its user are to an editor under test: a top-level
// host window on a connection of the test's own (as a host's main window),
// real input through XTest on a second connection (the user's devices; it
// may be driven from another thread while the editor's thread sits in a
// tracking loop), the pixels of any window, and the X server's own count of
// its clients and their resources (the X-Resource extension).
//
// Needs an X display (xvfb-run); no window manager, so no window gets the
// keyboard focus unless somebody sets it.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "TestSurface.h"

// A top-level window of the given size at (x, y) on the screen, mapped, on
// the host's own connection; destroyed with the object.
class X11HostWindow {
 public:
  X11HostWindow(int x, int y, int width, int height);
  ~X11HostWindow();
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  bool ok() const { return display && window; }
  // The window id as effEditOpen takes it.
  void* handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
  Window id() const { return window; }
  Display* connection() const { return display; }
  // The host destroys its window (the editor's window goes with it).
  void destroy();
  // The window's children (the editor's windows), in stacking order.
  int children() const;
  // The first child, or 0.
  Window child() const;

 private:
  Display* display = nullptr;
  Window window = 0;
};

// Real input as a user's devices send it, through XTest on a connection of
// its own; every step is flushed and waited for (XSync), so that the server
// has queued its events before the call returns. Screen coordinates.
class X11Input {
 public:
  X11Input();
  ~X11Input();
  X11Input(const X11Input&) = delete;
  X11Input& operator=(const X11Input&) = delete;

  bool ok() const { return display != nullptr; }
  X11Input& moveTo(int x, int y);
  X11Input& button(unsigned number, bool down);
  // A press and release sent back to back.
  X11Input& click(unsigned number = 1) { return button(number, true).button(number, false); }
  X11Input& key(unsigned long keysym, bool down);
  // Each character typed as a press and release of its key (digits, '.',
  // '-', letters and space).
  X11Input& type(const std::string& text);
  // The buttons and modifiers held now (XQueryPointer's mask).
  unsigned int state() const;

 private:
  Display* display = nullptr;
};

// The pixels of a window (its whole area) as the server has them, or null
// when the window cannot be read (gone, unmapped).
std::unique_ptr<TestSurface> captureWindow(Display* display, Window window);

// Where window lies on the screen (its top left corner).
bool screenOrigin(Display* display, Window window, int& x, int& y);

// The window that has the keyboard focus.
Window focusWindow(Display* display);

// The X server's view of its clients, through the X-Resource extension.
struct X11Resources {
  // How many clients the server has now.
  static int clients(Display* display);
  // All resources (windows, pixmaps, GCs, fonts, cursors, pictures ...) of
  // every client together.
  static long all(Display* display);
  // Those of the client that made the resource id (a window of its), or -1
  // when no client owns it.
  static long ofOwner(Display* display, XID id);
  // "window 3, pixmap 1, ..." for the client that owns id.
  static std::string describeOwner(Display* display, XID id);
};
