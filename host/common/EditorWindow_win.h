// A host's window for a plug-in's editor, as DAWs make one: a top-level
// window whose client area has the size the editor asks for
// (effEditGetRect), handed to the editor with effEditOpen. Used by
// plughost shot, edit and bench --editor, and by the toolkit's gallery.
//
// All on the thread that made the window, which must keep handling its
// messages (pumpMessages, or a message loop) for the editor to paint.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "PluginHost.h"

// The editor's size from effEditGetRect; false when the plug-in gives no
// usable rectangle (no editor, or a size outside 1 to 4096).
bool editorSize(PluginHost& host, int& width, int& height);

// Handles every message waiting for this thread.
void pumpMessages();

// Whether window or any window below it still has something to paint.
bool needsPaint(HWND window);

class EditorWindow {
 public:
  enum Kind {
    kPlain,      // a pop-up window without a frame, whose client area is the window
    kCaptioned,  // a window with a caption and a close box, for a person
  };

  EditorWindow() = default;
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // A shown window with a client area of width x height at (x, y) on the
  // screen. False when no window could be made.
  bool create(Kind kind, const char* title, int width, int height, int x = 0, int y = 0);
  HWND handle() const { return window; }
  // Destroys the window (if still there).
  void destroy();
  // Whether the person closed the window (WM_CLOSE), which destroys it.
  bool closedByUser() const { return userClosed; }
  // Called once when the person closes the window, before it goes (the
  // editor is closed there, while its parent still exists).
  void (*onClose)(void* data) = nullptr;
  void* onCloseData = nullptr;
  // Called with each WM_KEYDOWN and WM_KEYUP that reaches the window (it has
  // the keyboard focus unless a child took it), before the default
  // handling; true when the owner used the key. For a window whose content
  // takes keys from its owner, as an editor takes them from its host.
  bool (*onKey)(void* data, UINT message, WPARAM virtualKey) = nullptr;
  void* onKeyData = nullptr;

  // Handles messages and sends effEditIdle until the window and its
  // children have nothing left to paint; false when that took longer than
  // timeoutMs.
  bool waitForPaint(PluginHost& host, DWORD timeoutMs = 5000);
  // The same for a window whose content has another idle step than a
  // plug-in's (the toolkit's gallery): idle runs between the rounds of
  // messages.
  bool waitForPaint(const std::function<void()>& idle, DWORD timeoutMs = 5000);
  // The client area as it shows, children included: colours 0xRRGGBB, rows
  // from the top. False when it could not be read.
  bool capture(std::vector<uint32_t>& pixels, int& width, int& height) const;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window = nullptr;
  bool userClosed = false;
};
