// GalleryWindow on X11: the gallery in a top-level window of its own, as a
// person and the gallery's tests see it. The window (plughost's
// EditorWindow, on a connection of its own) holds the gallery's frame as
// its child window, as a Linux host holds an editor's; the frame has no
// editor, so this class does what an editor's effEditIdle would: it handles
// the frame's events (clicks, keys, exposures, drops), runs the gallery's
// step and redraws the dirty views. Tarvel's pictures are built into the
// program, as into the Linux module.
//
// Life (one thread, which must keep calling idle):
//   1. open makes the window and the frame and lets the gallery fill it.
//   2. idle (or run, until the person closes the window) handles the
//      window's and the frame's events and runs the idle step; controls
//      that track the pointer run the step too. Keys reach the frame's own
//      window (the pointer over it, or the focus on it): Tab moves the focus
//      between the controls, the arrow keys step the focused knob or slider.
//   3. close (or the person closing the window) releases the frame and its
//      views while the window still exists, then the window.
#pragma once

#include <X11/Xlib.h>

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
  static constexpr int kIdleMs = 30;

  // A point on the screen.
  struct ScreenPoint {
    int x = 0, y = 0;
  };

  explicit GalleryWindow(Gallery& gallery);
  ~GalleryWindow();
  GalleryWindow(const GalleryWindow&) = delete;
  GalleryWindow& operator=(const GalleryWindow&) = delete;

  // A window with a caption and a close box for a person, or a plain one
  // (override-redirect, for a screenshot or a test) whose inside
  // (Gallery::kWidth x kHeight) starts at (x, y) of the screen. False, with
  // nothing left open, when no window or frame could be made (no display).
  bool open(bool captioned, int x = 0, int y = 0);
  void close();
  bool isOpen() const { return frame != nullptr; }
  // Tarvel's pictures are the program's own.
  bool hasTarvel() const { return true; }

  // Handles the waiting events and runs the idle step.
  void idle();
  // Idles until the person closes the window.
  void run();
  // Idles until the window's pixels stay the same; false when that took
  // longer than timeoutMs or the window is gone.
  bool waitForPaint(int timeoutMs = 5000);
  // The window's inside as it shows: colours 0xRRGGBB, rows from the top.
  bool capture(std::vector<uint32_t>& pixels, int& width, int& height) const;

  // A point of the frame on the screen.
  ScreenPoint screen(int x, int y) const;
  // The top-level window, or 0.
  Window handle() const;
  VSTGUI::CFrame* getFrame() const { return frame; }

 private:
  static void closedByUser(void* self);
  // Clears frame, releases it and tells the gallery that its views are gone.
  void releaseFrame();

  Gallery& gallery;
  std::unique_ptr<EditorWindow> window;
  VSTGUI::CFrame* frame = nullptr;
};
