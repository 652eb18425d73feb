// A host's window for a plug-in's editor, as DAWs make one: a top-level
// window whose inside has the size the editor asks for (effEditGetRect),
// handed to the editor with effEditOpen. Used by plughost shot, edit and
// bench --editor, and by the toolkit's gallery.
//
// The platform's halves (EditorWindow_win.cpp over Win32, EditorWindow_x11.cpp
// over Xlib) make the window; their headers add what only that platform has.
// Life of a window:
//   1. create: the window is made and shown (X11: on a Display connection of
//      the window's own, the host's, apart from any editor's).
//   2. handle() goes to effEditOpen. From then on the window system's events
//      must keep being handled (handleEvents, waitForPaint) for the editor
//      to paint and for a person's close to be seen.
//   3. A person closes the window: onClose runs while the window still
//      exists (the host closes the editor there), then the window goes and
//      closedByUser() is true.
//   4. destroy (or the destructor) takes the window away if it is still
//      there.
// All on the thread that made the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PluginHost.h"

// The editor's size from effEditGetRect; false when the plug-in gives no
// usable rectangle (no editor, or a size outside 1 to 4096).
bool editorSize(PluginHost& host, int& width, int& height);

class EditorWindow {
 public:
  enum Kind {
    kPlain,      // no frame or caption, at the given place (a pop-up; X11: override-redirect)
    kCaptioned,  // a caption and a close box, for a person
  };

  EditorWindow();
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // A shown window whose inside is width x height, at (x, y) on the screen
  // (a window manager may place a captioned one elsewhere). False when no
  // window could be made (X11: no display to connect to).
  bool create(Kind kind, const char* title, int width, int height, int x = 0, int y = 0);
  // The window as effEditOpen takes it: the HWND on Windows, the X11 window
  // id cast to a pointer on X11; null before create and after the window
  // went.
  void* handle() const { return window; }
  // Destroys the window (if still there).
  void destroy();
  // Whether the person closed the window (Windows: WM_CLOSE; X11: the window
  // manager's WM_DELETE_WINDOW, or the window destroyed by someone else),
  // which takes it away.
  bool closedByUser() const { return userClosed; }
  // Called once when the person closes the window, before it goes (the
  // editor is closed there, while its parent still exists; on X11 a window
  // destroyed by someone else is gone already).
  void (*onClose)(void* data) = nullptr;
  void* onCloseData = nullptr;
  // Windows only: called with each WM_KEYDOWN and WM_KEYUP (message) and its
  // virtual key that reach the window (it has the keyboard focus unless a
  // child took it), before the default handling; true when the owner used
  // the key. For a window whose content takes keys from its owner, as an
  // editor takes them from its host. X11 windows never call it: keys go to
  // the editor's own window.
  bool (*onKey)(void* data, unsigned message, uintptr_t virtualKey) = nullptr;
  void* onKeyData = nullptr;

  // Waits up to timeoutMs for the window system's events (0: does not
  // wait), then handles every one that is waiting.
  void handleEvents(int timeoutMs);
  // Handles events and sends effEditIdle until everything in the window is
  // painted; false when that took longer than timeoutMs or the window went.
  // Windows: until no window below has anything left to paint. X11, where
  // nothing says what another connection still has to paint: until the
  // window's pixels stayed the same over several idle calls and a short
  // while.
  bool waitForPaint(PluginHost& host, int timeoutMs = 5000);
  // The same for a window whose content has another idle step than a
  // plug-in's (the toolkit's gallery): idle runs between the rounds of
  // events.
  bool waitForPaint(const std::function<void()>& idle, int timeoutMs = 5000);
  // The window's inside as it shows, children included: colours 0xRRGGBB,
  // rows from the top. False when it could not be read.
  bool capture(std::vector<uint32_t>& pixels, int& width, int& height) const;

  // What only the platform's half knows (EditorWindow_win.h,
  // EditorWindow_x11.h).
  struct Platform;
  Platform& platform() const { return *state; }

 private:
  // Called by the platform's half when the person closed the window.
  void closeByUser();

  std::unique_ptr<Platform> state;
  void* window = nullptr;
  bool userClosed = false;
};
