// plughost bench --editor: what a plug-in's editor costs to open and to
// repaint, each figure beside a baseline measured in the same run.
//
//   full repaint    the whole editor painted (RedrawWindow on its window,
//                   painted at once): its frame drawn and copied to the
//                   window.
//   idle repaint    effEditIdle after one change of parameter 0 (a knob
//                   and what shows its value), as a ratio to the full
//                   repaint. An editor that repaints only what changed
//                   stays far below 1; the goal for Tarvel is 0.25. The
//                   ratio is the median of each run's pair, measured back
//                   to back: the best times of the two may come from
//                   moments when the machine ran at different speeds.
//   first open      what a user waits for who adds the plug-in and opens
//                   its editor: a new effect built (the only one in the
//                   process, so nothing it needs is there yet) and set up,
//                   then effEditOpen until nothing is left to paint.
//   re-open         effEditOpen until nothing is left to paint, in an
//                   effect whose editor was open before: what every later
//                   opening costs. The goal for Tarvel is 3 times the
//                   baseline at most.
//
// Both openings are given as ratios to the baseline: a plain child window of
// the same size that copies one bitmap of that size to itself when painted.
// Where the time goes: building the effect, the open call (which makes the
// window and the controls), the first paint, the decoding of each PNG
// picture of the module on its own, and the creation of the baseline's
// window.
//
// Every figure is the best of several runs.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "EditorOptions.h"
#include "EditorWindow_win.h"

namespace {

const char* const kUsage = "usage: plughost bench --editor <plugin> [--reps N]\n";
const char* const kBaselineClass = "PlughostBaselineChild";
// The repaint goal for Tarvel's idle step against a full repaint.
const double kIdleRepaintGoal = 0.25;
// The goal for Tarvel's re-open against the baseline.
const double kReopenGoal = 3.0;

typedef std::chrono::steady_clock Clock;

double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

int fail(const std::string& message) {
  std::fprintf(stderr, "plughost bench --editor: %s\n", message.c_str());
  return 1;
}

// Messages until nothing is left to paint below window (at most 5 s).
bool paintOut(HWND window) {
  const DWORD start = GetTickCount();
  do {
    pumpMessages();
    if (!needsPaint(window)) return true;
    Sleep(0);
  } while (GetTickCount() - start < 5000);
  return false;
}

// Lets what the last step left behind happen (the window system's answers
// to a window destroyed, the host window's repaint) before the next timed
// step begins, so that no step pays for the one before it.
void settle(HWND window) {
  paintOut(window);
  pumpMessages();
}

// The baseline: a child window that copies one bitmap of its size to
// itself, made in the window's creation.
struct BaselineChild {
  HBITMAP bitmap = nullptr;

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    BaselineChild* self = reinterpret_cast<BaselineChild*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && self) {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ previous = SelectObject(memory, self->bitmap);
      RECT client;
      GetClientRect(window, &client);
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, previous);
      DeleteDC(memory);
      EndPaint(window, &paint);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
};

struct BaselineRun {
  double total, creation;
};

BaselineRun runBaseline(HWND parent, int width, int height) {
  static const bool registered = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = BaselineChild::procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kBaselineClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  (void)registered;
  BaselineChild child;
  settle(parent);
  const Clock::time_point t0 = Clock::now();
  HDC screen = GetDC(nullptr);
  child.bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  HWND window = CreateWindowExA(0, kBaselineClass, "baseline", WS_CHILD | WS_VISIBLE, 0, 0, width, height, parent,
                                nullptr, GetModuleHandleA(nullptr), &child);
  const Clock::time_point t1 = Clock::now();
  paintOut(parent);
  GdiFlush();
  const Clock::time_point t2 = Clock::now();
  DestroyWindow(window);
  DeleteObject(child.bitmap);
  pumpMessages();
  return BaselineRun{milliseconds(t0, t2), milliseconds(t0, t1)};
}

// One PNG resource of the module.
struct Picture {
  int id;
  int width = 0, height = 0;
  double decodeMs = 1e300;
};

BOOL CALLBACK collectPicture(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<Picture>*>(list)->push_back(
        Picture{static_cast<int>(reinterpret_cast<uintptr_t>(name))});
  return TRUE;
}

// Decodes the resource into 32-bit pixels with libpng, as an editor does
// when it loads a picture; false when it is no PNG.
bool decodePicture(HMODULE module, Picture& picture, std::vector<png_byte>& pixels) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(picture.id), "PNG");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, SizeofResource(module, found))) return false;
  image.format = PNG_FORMAT_BGRA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return decoded;
}

// One opening, to its first complete paint: the best run's total and parts
// (milliseconds).
struct Opening {
  double total = 1e300, build = 0, openCall = 0, firstPaint = 0;

  void keepIfBest(Clock::time_point start, Clock::time_point built, Clock::time_point opened,
                  Clock::time_point painted) {
    if (milliseconds(start, painted) >= total) return;
    total = milliseconds(start, painted);
    build = milliseconds(start, built);
    openCall = milliseconds(built, opened);
    firstPaint = milliseconds(opened, painted);
  }
};

// effEditOpen in parent, then messages until everything is painted; the
// times after the open call and after the paint. Answers null, or what went
// wrong.
const char* openAndPaint(PluginHost& host, HWND parent, Clock::time_point& opened, Clock::time_point& painted) {
  if (!host.dispatch(effEditOpen, 0, 0, parent)) return "the editor did not open";
  opened = Clock::now();
  if (!paintOut(parent)) return "the editor did not finish painting";
  GdiFlush();
  painted = Clock::now();
  return nullptr;
}

}  // namespace

int editorBenchCommand(const Arguments& args) {
  std::string path;
  long long reps = 20;
  if (!parsePluginAndReps(args, "bench --editor", 1000, kUsage, path, reps)) return 2;
  PluginModule module;
  int width = 0, height = 0;
  {
    // Only asked for the editor's size: a first open below needs a process
    // where no other effect of the module lives.
    PluginHost probe;
    if (!openPlugin(path, "bench --editor", module, probe)) return 1;
    if (!editorSize(probe, width, height)) return fail(path + " has no editor");
  }
  std::string error;
  EditorWindow window;
  if (!window.create(EditorWindow::kPlain, "plughost bench --editor", width, height))
    return fail("cannot make a window (is there a display?)");
  const HWND parent = window.handle();

  // Each round: a new effect (the only one, so that it finds nothing made
  // before it), its first open, a re-open, then the baseline; rounds
  // alternate so that all of them see the machine alike. The first round
  // warms up.
  Opening first, again;
  BaselineRun bestBaseline{1e300, 1e300};
  for (long long rep = 0; rep <= reps; ++rep) {
    Clock::time_point start, built, opened, painted, reopening, reopened, repainted;
    {
      settle(parent);
      start = Clock::now();
      PluginHost fresh;
      if (!fresh.create(module.entry())) return fail(fresh.error());
      if (!setUpEffect(fresh, EditorOptions(), error)) return fail(error);
      built = Clock::now();
      if (const char* problem = openAndPaint(fresh, parent, opened, painted)) return fail(problem);
      fresh.dispatch(effEditClose);
      settle(parent);
      reopening = Clock::now();
      if (const char* problem = openAndPaint(fresh, parent, reopened, repainted)) return fail(problem);
      fresh.dispatch(effEditClose);
      fresh.close();
      pumpMessages();
    }
    const BaselineRun baseline = runBaseline(parent, width, height);
    if (rep == 0) continue;
    first.keepIfBest(start, built, opened, painted);
    again.keepIfBest(reopening, reopening, reopened, repainted);
    bestBaseline.total = std::min(bestBaseline.total, baseline.total);
    bestBaseline.creation = std::min(bestBaseline.creation, baseline.creation);
  }

  // The module's pictures, each decoded on its own.
  std::vector<Picture> pictures;
  const HMODULE library = GetModuleHandleA(path.substr(path.find_last_of("\\/") + 1).c_str());
  if (library) EnumResourceNamesA(library, "PNG", collectPicture, reinterpret_cast<LONG_PTR>(&pictures));
  std::vector<png_byte> pixels;
  for (Picture& picture : pictures) {
    for (long long rep = 0; rep <= reps; ++rep) {
      const Clock::time_point t0 = Clock::now();
      if (!decodePicture(library, picture, pixels)) break;
      const Clock::time_point t1 = Clock::now();
      if (rep > 0) picture.decodeMs = std::min(picture.decodeMs, milliseconds(t0, t1));
    }
  }

  // Repaints, with the editor open and painted.
  PluginHost host;
  if (!host.create(module.entry())) return fail(host.error());
  if (!setUpEffect(host, EditorOptions(), error)) return fail(error);
  if (!host.dispatch(effEditOpen, 0, 0, parent) || !paintOut(parent)) return fail("the editor did not open");
  const HWND editorWindow = GetWindow(parent, GW_CHILD);
  double full = 1e300, idle = 1e300;
  std::vector<double> ratios;
  for (long long rep = 0; rep <= reps; ++rep) {
    const Clock::time_point t0 = Clock::now();
    RedrawWindow(editorWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    const Clock::time_point t1 = Clock::now();
    host.setParameter(0, rep % 2 ? 0.25f : 0.75f);
    const Clock::time_point t2 = Clock::now();
    host.dispatch(effEditIdle);
    GdiFlush();
    const Clock::time_point t3 = Clock::now();
    pumpMessages();
    if (rep == 0) continue;
    full = std::min(full, milliseconds(t0, t1));
    idle = std::min(idle, milliseconds(t2, t3));
    if (t1 > t0) ratios.push_back(milliseconds(t2, t3) / milliseconds(t0, t1));
  }
  std::sort(ratios.begin(), ratios.end());
  const double idleRatio = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
  host.dispatch(effEditClose);
  window.destroy();
  host.close();

  std::printf("%s: editor of %d x %d, best of %lld runs\n", path.c_str(), width, height, reps);
  std::printf("%-44s %9.3f ms\n", "full repaint", full);
  std::printf("%-44s %9.3f ms   ratio to full repaint %.3f (median; goal <= %.2f)\n",
              "idle repaint after one change of parameter 0", idle, idleRatio, kIdleRepaintGoal);
  const double reopenRatio = again.total / bestBaseline.total;
  std::printf("%-44s %9.3f ms   ratio to baseline %.2f\n", "first open: new effect to its first paint", first.total,
              first.total / bestBaseline.total);
  std::printf("%-44s %9.3f ms\n", "  of which building the effect", first.build);
  std::printf("%-44s %9.3f ms\n", "  of which the effEditOpen call", first.openCall);
  std::printf("%-44s %9.3f ms\n", "  of which the first paint", first.firstPaint);
  std::printf("%-44s %9.3f ms   ratio to baseline %.2f (goal <= %.0f)\n", "re-open: effEditOpen to its first paint",
              again.total, reopenRatio, kReopenGoal);
  std::printf("%-44s %9.3f ms\n", "  of which the effEditOpen call", again.openCall);
  std::printf("%-44s %9.3f ms\n", "  of which the first paint", again.firstPaint);
  std::printf("%-44s %9.3f ms\n", "baseline: child window blitting one bitmap", bestBaseline.total);
  std::printf("%-44s %9.3f ms\n", "  of which making the bitmap and the window", bestBaseline.creation);
  double decoding = 0;
  for (const Picture& picture : pictures) {
    if (picture.decodeMs > 1e299) continue;
    char label[64];
    std::snprintf(label, sizeof(label), "decoding PNG %d (%d x %d)", picture.id, picture.width, picture.height);
    std::printf("%-44s %9.3f ms\n", label, picture.decodeMs);
    decoding += picture.decodeMs;
  }
  std::printf("%-44s %9.3f ms\n", "decoding every PNG picture of the module", decoding);
  std::printf("idle repaint ratio: %.3f (goal <= %.2f)\n", idleRatio, kIdleRepaintGoal);
  std::printf("re-open ratio to baseline: %.2f (goal <= %.0f)\n", reopenRatio, kReopenGoal);
  return 0;
}
