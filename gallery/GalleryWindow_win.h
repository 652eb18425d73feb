// GalleryWindow: the gallery in a top-level window of its own, as a person
// and the gallery's tests see it. The window (plughost's EditorWindow) holds
// the gallery's frame as its child window, as a host holds an editor's; the
// frame has no editor, so this class runs the idle step that an editor
// would: the gallery's step, then the redraw of dirty views.
//
// Life (one thread, which must keep handling its messages):
//   1. open makes the window, loads Tarvel.dll from the program's folder
//      for Tarvel's pictures (the gallery shows the rest without it), makes
//      the frame and lets the gallery fill it.
//   2. idle (or run, until the person closes the window) handles messages
//      and runs the idle step; controls that track the mouse run it too.
//      Keys that reach the window go to the frame as a host passes them to
//      an editor: Tab moves the focus between the controls, the arrow keys
//      step the focused knob or slider (Shift: finer).
//   3. close (or the person closing the window) releases the frame and its
//      views while the window still exists, then the window, then
//      Tarvel.dll.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Gallery.h"

class EditorWindow;

namespace VSTGUI {
class CFrame;
}

class GalleryWindow {
 public:
  // Milliseconds between two idle steps.
  static constexpr DWORD kIdleMs = 30;

  explicit GalleryWindow(Gallery& gallery);
  ~GalleryWindow();
  GalleryWindow(const GalleryWindow&) = delete;
  GalleryWindow& operator=(const GalleryWindow&) = delete;

  // A window with a caption and a close box for a person, or a plain one
  // (for a screenshot or a test), whose client area (Gallery::kWidth x
  // kHeight) starts at (x, y) of the screen. False, with nothing left open,
  // when no window or frame could be made.
  bool open(bool captioned, int x = 0, int y = 0);
  void close();
  bool isOpen() const { return frame != nullptr; }
  // Whether Tarvel's pictures were found.
  bool hasTarvel() const { return tarvelModule != nullptr; }

  // Handles the waiting messages and runs the idle step.
  void idle();
  // Idles until the person closes the window.
  void run();
  // Idles until the window and the frame have nothing left to paint; false
  // when that took longer than timeoutMs or the window is gone.
  bool waitForPaint(DWORD timeoutMs = 5000);
  // The client area as it shows: colours 0xRRGGBB, rows from the top.
  bool capture(std::vector<uint32_t>& pixels, int& width, int& height) const;

  // A point of the frame on the screen.
  POINT screen(int x, int y) const;
  HWND handle() const;
  VSTGUI::CFrame* getFrame() const { return frame; }

 private:
  static void closedByUser(void* self);
  // Clears frame, releases it and tells the gallery that its views are gone.
  void releaseFrame();
  static bool keyPressed(void* self, UINT message, WPARAM virtualKey);

  Gallery& gallery;
  std::unique_ptr<EditorWindow> window;
  VSTGUI::CFrame* frame = nullptr;
  HMODULE tarvelModule = nullptr;
};
