// The X11 half of the host's editor window (EditorWindow.h): a top-level
// window on a Display connection of the host's own, opened by create and
// closed with the EditorWindow. Its id, cast to a pointer, is what
// effEditOpen gets; the editor makes its child window in it on a
// connection of its own, so nothing here sees the editor's events, and the
// editor paints in effEditIdle.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <vector>

#include "EditorWindow.h"

struct EditorWindow::Platform {
  Display* display = nullptr;
  Atom protocols = None;
  Atom deleteWindow = None;
  int width = 0, height = 0;

  // The event of the host's connection, for the window or not.
  void handle(EditorWindow& owner, const XEvent& event);
};

// The window's X id (None when there is none).
inline Window windowId(const EditorWindow& window) {
  return static_cast<Window>(reinterpret_cast<uintptr_t>(window.handle()));
}

// The window's pixels as the server has them, children included, in the
// server's own format: for telling whether anything changed. False when
// they cannot be read (the window is not mapped, or not on the screen).
bool grabImage(const EditorWindow& window, std::vector<char>& bytes);

// Handles the window's events and runs idle (an editor's effEditIdle)
// until the window's pixels stayed the same over several rounds and a short
// while: the only sign, from outside, that an editor painting on its own
// connection has finished. painted is when the pixels were last seen to
// change (after the round's requests were carried out, before they were
// read). False when that took longer than timeoutMs or the window went.
bool waitUntilPainted(EditorWindow& window, const std::function<void()>& idle, int timeoutMs,
                      std::chrono::steady_clock::time_point& painted);
