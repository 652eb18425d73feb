// plughost bench --editor: what a plug-in's editor costs to open and to
// repaint, each figure beside a baseline measured in the same run.
//
//   full repaint    the whole editor painted at once (Windows: RedrawWindow
//                   on its window; X11: its windows exposed and the
//                   effEditIdle that paints them): its frame drawn and
//                   copied to the window.
//   idle repaint    effEditIdle after one change of parameter 0 (a knob
//                   and what shows its value), as a ratio to the full
//                   repaint. An editor that repaints only what changed
//                   stays far below 1; the goal for Tarvel is 0.25. The
//                   ratio is the median of each run's pair, measured back
//                   to back: the best times of the two may come from
//                   moments when the machine ran at different speeds. Both
//                   repaints end in the bench's wait for the window system
//                   to have carried them out (X11: two round trips to the
//                   server; Windows: GdiFlush). That wait is no part of
//                   either repaint, and on X11 it takes longer than an
//                   idle's drawing, so each run measures it again with
//                   nothing left to draw, and the median of those waits
//                   comes out of both figures of every pair; the ratio
//                   with it left in is printed beside.
//   first open      what a user waits for who adds the plug-in and opens
//                   its editor: a new effect built (the only one in the
//                   process, so nothing it needs is there yet) and set up,
//                   then effEditOpen until nothing is left to paint (X11:
//                   with the idle calls in which the editor paints).
//   re-open         effEditOpen until nothing is left to paint, in an
//                   effect whose editor was open before: what every later
//                   opening costs. The goal for Tarvel is 3 times the
//                   baseline at most.
//
// Both openings are given as ratios to the baseline: a bare child window of
// the same size that draws one image of that size when it is shown (X11: on
// a Display connection of its own, as an editor's window is). Where the
// time goes: building the effect, the open call (which makes the window and
// the controls), the first paint, the decoding of each PNG picture of the
// module on its own, and the creation of the baseline's window.
//
// The window system's part of each step is in EditorBench.h.
//
// Every figure is the best of several runs.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "EditorBench.h"
#include "EditorOptions.h"
#include "EditorWindow.h"
#include "ModulePictures.h"

namespace {

const char* const kUsage = "usage: plughost bench --editor <plugin> [--reps N]\n";
// The repaint goal for Tarvel's idle step against a full repaint.
const double kIdleRepaintGoal = 0.25;
// The goal for Tarvel's re-open against the baseline.
const double kReopenGoal = 3.0;

typedef BenchClock Clock;

// The middle value (0 for none).
double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

int fail(const std::string& message) {
  std::fprintf(stderr, "plughost bench --editor: %s\n", message.c_str());
  return 1;
}

// Decodes the picture into 32-bit pixels with libpng, as an editor does
// when it loads a picture; false when it is no PNG. Sets its size.
bool decodePicture(const ModulePicture& picture, int& width, int& height, std::vector<png_byte>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, picture.bytes.data(), picture.bytes.size())) return false;
  image.format = PNG_FORMAT_BGRA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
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

// effEditOpen in window, then until everything is painted; the times after
// the open call and of the last paint. Answers null, or what went wrong.
const char* openAndPaint(PluginHost& host, EditorWindow& window, Clock::time_point& opened,
                         Clock::time_point& painted) {
  if (!host.dispatch(effEditOpen, 0, 0, window.handle())) return "the editor did not open";
  opened = Clock::now();
  if (!paintOut(window, &host, painted)) return "the editor did not finish painting";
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

  // Each round: a new effect (the only one, so that it finds nothing made
  // before it), its first open, a re-open, then the baseline; rounds
  // alternate so that all of them see the machine alike. The first round
  // warms up.
  Opening first, again;
  BaselineRun bestBaseline{1e300, 1e300, 1e300};
  for (long long rep = 0; rep <= reps; ++rep) {
    Clock::time_point start, built, opened, painted, reopening, reopened, repainted;
    {
      settle(window);
      start = Clock::now();
      PluginHost fresh;
      if (!fresh.create(module.entry())) return fail(fresh.error());
      if (!setUpEffect(fresh, EditorOptions(), error)) return fail(error);
      built = Clock::now();
      if (const char* problem = openAndPaint(fresh, window, opened, painted)) return fail(problem);
      fresh.dispatch(effEditClose);
      settle(window);
      reopening = Clock::now();
      if (const char* problem = openAndPaint(fresh, window, reopened, repainted)) return fail(problem);
      fresh.dispatch(effEditClose);
      fresh.close();
      window.handleEvents(0);
    }
    BaselineRun baseline;
    if (!runBaseline(window, width, height, baseline)) return fail("cannot make the baseline's window");
    if (rep == 0) continue;
    first.keepIfBest(start, built, opened, painted);
    again.keepIfBest(reopening, reopening, reopened, repainted);
    bestBaseline.total = std::min(bestBaseline.total, baseline.total);
    bestBaseline.creation = std::min(bestBaseline.creation, baseline.creation);
    bestBaseline.connection = std::min(bestBaseline.connection, baseline.connection);
  }

  // The module's pictures, each decoded on its own.
  struct Decoded {
    std::string label;
    double ms = 1e300;
  };
  std::vector<Decoded> decoded;
  std::vector<png_byte> pixels;
  for (const ModulePicture& picture : modulePictures(module, path)) {
    Decoded entry;
    for (long long rep = 0; rep <= reps; ++rep) {
      int pictureWidth = 0, pictureHeight = 0;
      const Clock::time_point t0 = Clock::now();
      if (!decodePicture(picture, pictureWidth, pictureHeight, pixels)) break;
      const Clock::time_point t1 = Clock::now();
      if (rep == 0)
        entry.label = "decoding " + picture.name + " (" + std::to_string(pictureWidth) + " x " +
                      std::to_string(pictureHeight) + ")";
      else
        entry.ms = std::min(entry.ms, milliseconds(t0, t1));
    }
    if (entry.ms < 1e299) decoded.push_back(entry);
  }

  // Repaints, with the editor open and painted.
  PluginHost host;
  if (!host.create(module.entry())) return fail(host.error());
  if (!setUpEffect(host, EditorOptions(), error)) return fail(error);
  Clock::time_point painted;
  if (!host.dispatch(effEditOpen, 0, 0, window.handle()) || !paintOut(window, &host, painted))
    return fail("the editor did not open");
  double full = 1e300, idle = 1e300;
  std::vector<double> fulls, idles, waits;
  for (long long rep = 0; rep <= reps; ++rep) {
    const Clock::time_point t0 = Clock::now();
    repaintEditor(window, host);
    finishDrawing(window);
    const Clock::time_point t1 = Clock::now();
    host.setParameter(0, rep % 2 ? 0.25f : 0.75f);
    const Clock::time_point t2 = Clock::now();
    host.dispatch(effEditIdle);
    finishDrawing(window);
    const Clock::time_point t3 = Clock::now();
    // The bench's own wait with nothing left to draw: it ends both figures
    // and belongs to neither repaint.
    finishDrawing(window);
    const Clock::time_point t4 = Clock::now();
    window.handleEvents(0);
    if (rep == 0) continue;
    full = std::min(full, milliseconds(t0, t1));
    idle = std::min(idle, milliseconds(t2, t3));
    fulls.push_back(milliseconds(t0, t1));
    idles.push_back(milliseconds(t2, t3));
    waits.push_back(milliseconds(t3, t4));
  }
  // One wait alone varies as much as an idle's drawing takes, so each run
  // loses the median wait rather than its own.
  const double wait = median(waits);
  std::vector<double> ratios, grossRatios;
  for (size_t run = 0; run < fulls.size(); ++run) {
    if (fulls[run] > wait) ratios.push_back(std::max(0.0, idles[run] - wait) / (fulls[run] - wait));
    if (fulls[run] > 0) grossRatios.push_back(idles[run] / fulls[run]);
  }
  const double idleRatio = median(ratios);
  const double grossRatio = median(grossRatios);
  host.dispatch(effEditClose);
  window.destroy();
  host.close();

  std::printf("%s: editor of %d x %d, best of %lld runs\n", path.c_str(), width, height, reps);
  std::printf("%-44s %9.3f ms\n", "full repaint", full);
  std::printf("%-44s %9.3f ms   ratio to full repaint %.3f (goal <= %.2f)\n",
              "idle repaint after one change of parameter 0", idle, idleRatio, kIdleRepaintGoal);
  std::printf("%-44s %9.3f ms   ratio with it left in %.3f\n", "  the bench's own wait (median), taken out", wait,
              grossRatio);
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
  const std::string baselineName = std::string("baseline: ") + kBaseline.name;
  const std::string baselineCreation = std::string("  of which ") + kBaseline.creation;
  std::printf("%-44s %9.3f ms\n", baselineName.c_str(), bestBaseline.total);
  std::printf("%-44s %9.3f ms\n", baselineCreation.c_str(), bestBaseline.creation);
  if (kBaseline.connects)
    std::printf("%-44s %9.3f ms\n", "  of which connecting to the display", bestBaseline.connection);
  double decoding = 0;
  for (const Decoded& entry : decoded) {
    std::printf("%-44s %9.3f ms\n", entry.label.c_str(), entry.ms);
    decoding += entry.ms;
  }
  std::printf("%-44s %9.3f ms\n", "decoding every PNG picture of the module", decoding);
  std::printf("idle repaint ratio: %.3f (goal <= %.2f)\n", idleRatio, kIdleRepaintGoal);
  std::printf("re-open ratio to baseline: %.2f (goal <= %.0f)\n", reopenRatio, kReopenGoal);
  return 0;
}
