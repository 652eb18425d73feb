// The editor commands outside Windows: plug-in editors here are Windows
// windows, so these commands need the Windows plughost (under Wine on
// Linux).
#include <cstdio>

#include "Commands.h"

namespace {

int needsWindows(const char* command) {
  std::fprintf(stderr,
               "plughost %s: editors are Windows windows; run the Windows plughost (on Linux: "
               "scripts/wine-run dist/x64/plughost.exe %s ...)\n",
               command, command);
  return 1;
}

}  // namespace

int shotCommand(const Arguments&) { return needsWindows("shot"); }
int editCommand(const Arguments&) { return needsWindows("edit"); }
int editorBenchCommand(const Arguments&) { return needsWindows("bench --editor"); }
