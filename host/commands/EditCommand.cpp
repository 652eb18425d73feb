// plughost edit: a plug-in's editor in a window for a person, hosted as a
// DAW hosts it: an event loop, effEditIdle about 30 times a second, and
// every automation and edit gesture the editor sends printed as it comes.
// Closing the window closes the editor, then the effect.
#include <chrono>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "EditorOptions.h"
#include "EditorWindow.h"

namespace {

const char* const kUsage = "usage: plughost edit <plugin> [--param NAME|INDEX=VALUE]... [--program N]\n";
// effEditIdle about 30 times a second, as hosts send it.
const std::chrono::milliseconds kIdleInterval(33);

typedef std::chrono::steady_clock Clock;

int fail(const std::string& message) {
  std::fprintf(stderr, "plughost edit: %s\n", message.c_str());
  return 1;
}

// The effect's name for parameter index, or "?".
std::string parameterName(PluginHost& host, VstInt32 index) {
  if (index < 0 || index >= host.effect()->numParams) return "?";
  return host.text(effGetParamName, index);
}

// What the editor tells the host, one line each.
void report(PluginHost& host, const PluginHost::Call& call) {
  switch (call.opcode) {
    case audioMasterAutomate:
      std::printf("automate %d %s = %.4f (%s)\n", call.index, parameterName(host, call.index).c_str(), call.opt,
                  host.text(effGetParamDisplay, call.index).c_str());
      break;
    case audioMasterBeginEdit:
      std::printf("begin edit %d %s\n", call.index, parameterName(host, call.index).c_str());
      break;
    case audioMasterEndEdit:
      std::printf("end edit %d %s\n", call.index, parameterName(host, call.index).c_str());
      break;
    default:
      return;
  }
  std::fflush(stdout);
}

void closeEditor(void* host) { static_cast<PluginHost*>(host)->dispatch(effEditClose); }

}  // namespace

int editCommand(const Arguments& args) {
  EditorOptions options;
  if (!parseEditorOptions(args, "edit", 0, kUsage, options)) return 2;
  PluginModule module;
  PluginHost host;
  if (!openPlugin(options.plugin, "edit", module, host)) return 1;
  int width = 0, height = 0;
  if (!editorSize(host, width, height)) return fail(options.plugin + " has no editor");
  std::string error;
  if (!setUpEffect(host, options, error)) return fail(error);

  const std::string title = host.text(effGetEffectName) + " - plughost edit";
  EditorWindow window;
  if (!window.create(EditorWindow::kCaptioned, title.c_str(), width, height, 60, 60))
    return fail("cannot make a window (is there a display?)");
  window.onClose = closeEditor;
  window.onCloseData = &host;
  if (!host.dispatch(effEditOpen, 0, 0, window.handle())) return fail("the editor did not open");
  host.onCall = [&host](const PluginHost::Call& call, void*) -> VstIntPtr {
    report(host, call);
    return 0;
  };
  std::printf("editing %s (%d x %d); close the window to end\n", options.plugin.c_str(), width, height);
  std::fflush(stdout);

  Clock::time_point nextIdle = Clock::now();
  while (!window.closedByUser()) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextIdle - Clock::now());
    window.handleEvents(wait.count() > 0 ? static_cast<int>(wait.count()) : 0);
    if (window.closedByUser()) break;
    if (Clock::now() >= nextIdle) {
      host.dispatch(effEditIdle);
      host.clearCalls();  // a session may run for hours
      nextIdle += kIdleInterval;
      // After a long stall (a dragged window, a busy machine) the next idle
      // is simply the next interval from now.
      if (Clock::now() - nextIdle > kIdleInterval) nextIdle = Clock::now() + kIdleInterval;
    }
  }
  host.onCall = nullptr;
  host.close();
  std::printf("closed\n");
  return 0;
}
