// bench --editor's platform halves (EditorBench_win.cpp, EditorBench_x11.cpp):
// what it takes on each window system to have an editor painted and to know
// when it is, and the baseline the openings are measured against. The
// measuring and the table are portable (EditorBench.cpp).
#pragma once

#include <chrono>

#include "EditorWindow.h"
#include "PluginHost.h"

typedef std::chrono::steady_clock BenchClock;

// Works the window system until everything in window (the editor
// included) is painted, and sets painted to when the last paint was done.
// Windows editors paint from their messages, which are handled here (host
// is not called); X11 editors paint in effEditIdle, which host gets
// meanwhile (null: no editor to call, as for the baseline's own window).
// False after 5 s, or when the window went.
bool paintOut(EditorWindow& window, PluginHost* host, BenchClock::time_point& painted);

// Lets what the last step left behind happen (the window system's answers
// to a window destroyed, the host window's repaint) before the next timed
// step begins, so that no step pays for the one before it.
void settle(EditorWindow& window);

// Waits until the window system has carried out every drawing request made
// so far (Windows: GdiFlush; X11: round trips to the server on the host's
// connection. The editor draws on its own connection, whose requests the
// server carries out in its turns among its clients: an editor that flushed
// them has them done by the answer as a rule, which nothing outside it can
// make sure of).
void finishDrawing(EditorWindow& window);

// Has the editor's windows (everything inside window) repainted whole, now.
// Windows paints them within RedrawWindow; X11 exposes them and gives the
// editor the effEditIdle in which it paints.
void repaintEditor(EditorWindow& window, PluginHost& host);

// One run of the baseline, in milliseconds.
struct BaselineRun {
  double total = 0;       // from the start to its first complete paint
  double creation = 0;    // making the image and the window (connecting included)
  double connection = 0;  // connecting to the display (X11; 0 on Windows)
};

// The baseline: a bare child window of window, width x height, that draws
// one image of its size when it is shown. Windows: a bitmap made for it,
// copied to it in WM_PAINT. X11: on a Display connection of its own, as an
// editor's window has one, an image put into it on its Expose. False when
// it could not be made.
bool runBaseline(EditorWindow& window, int width, int height, BaselineRun& run);

// How the table names the baseline and its parts.
struct BaselineLabels {
  const char* name;      // what it is ("child window blitting one bitmap")
  const char* creation;  // what its creation figure covers
  bool connects;         // whether it connects to the display (the connection figure means something)
};
extern const BaselineLabels kBaseline;
