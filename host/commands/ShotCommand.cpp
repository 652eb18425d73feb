// plughost shot: a picture of a plug-in's editor as a host shows it. The
// editor opens in a window of the size it asks for, the window is given
// idle time until everything is painted, and its client area is written
// as a PNG file.
#include <cstdio>

#include "Commands.h"
#include "EditorOptions.h"
#include "EditorWindow.h"
#include "PngFile.h"

namespace {

const char* const kUsage = "usage: plughost shot <plugin> <out.png> [--param NAME|INDEX=VALUE]... [--program N]\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "plughost shot: %s\n", message.c_str());
  return 1;
}

}  // namespace

int shotCommand(const Arguments& args) {
  EditorOptions options;
  if (!parseEditorOptions(args, "shot", 1, kUsage, options)) return 2;
  const std::string& output = options.files[0];
  PluginModule module;
  PluginHost host;
  if (!openPlugin(options.plugin, "shot", module, host)) return 1;
  int width = 0, height = 0;
  if (!editorSize(host, width, height)) return fail(options.plugin + " has no editor");
  std::string error;
  if (!setUpEffect(host, options, error)) return fail(error);

  EditorWindow window;
  if (!window.create(EditorWindow::kPlain, "plughost shot", width, height))
    return fail("cannot make a window (is there a display?)");
  if (!host.dispatch(effEditOpen, 0, 0, window.handle())) return fail("the editor did not open");
  const bool painted = window.waitForPaint(host);
  std::vector<uint32_t> pixels;
  int capturedWidth = 0, capturedHeight = 0;
  const bool captured = painted && window.capture(pixels, capturedWidth, capturedHeight);
  host.dispatch(effEditClose);
  window.destroy();
  host.close();
  if (!painted) return fail("the editor did not finish painting");
  if (!captured) return fail("cannot read the window's pixels");
  if (!writePng(output, capturedWidth, capturedHeight, pixels, error)) return fail(error);
  std::printf("%s: %d x %d\n", output.c_str(), capturedWidth, capturedHeight);
  return 0;
}
