// plughost: a small command-line VST 2.4 host for trying, rendering through
// and measuring a plug-in without a DAW.
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "ValidateCommand.h"

namespace {

// One subcommand: name is matched against argv[1], run gets the remaining arguments and its result
// becomes the exit code, and usage is the text printed after "plughost ".
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
};

// main searches this list in order. Usage texts with several lines indent their continuation lines
// so that they line up under the list of commands.
const Command kCommands[] = {
    {"info", infoCommand, "info <plugin> [--json]     identity, parameters, programs and editor size"},
    {"render", renderCommand,
     "render <plugin> <in.wav> <out.wav> [--param NAME|INDEX=VALUE]... [--program N] [--double] [--block N] "
     "[--in-place]\n"
     "                           a stereo WAV file through the plug-in, into a float WAV file"},
    {"bench", benchCommand,
     "bench <plugin> [--reps N]  processing speed against memcpy of the same bytes\n"
     "  plughost bench --editor <plugin> [--reps N]\n"
     "                           the editor's repaints and opening against baselines"},
    {"gen-demo", genDemoCommand, "gen-demo <out.wav> [--seconds S] [--rate HZ]  a short stereo test signal"},
    {"compare", compareCommand, "compare <a.wav> <b.wav>    the largest sample difference between two files"},
    {"shot", shotCommand,
     "shot <plugin> <out.png> [--param NAME|INDEX=VALUE]... [--program N]\n"
     "                           a picture of the editor as a host shows it, as a PNG file"},
    {"edit", editCommand,
     "edit <plugin> [--param NAME|INDEX=VALUE]... [--program N]\n"
     "                           the editor in a window, printing its automation and gestures"},
    {"validate", validateCommand,
     "validate <plugin> [--level 1..10] [--seed N] [--json] [--group NAME]...\n"
     "                           a host's abuse, check by check: instances, dispatcher, processing, parameters, "
     "editor"},
};

// Prints every command's usage to stderr and answers 2, the exit code for a command line that was
// not understood.
int usage() {
  std::fprintf(stderr, "usage: plughost <command> ...\ncommands:\n");
  for (const Command& command : kCommands) std::fprintf(stderr, "  plughost %s\n", command.usage);
  return 2;
}

}  // namespace

// At least a command name is needed; Arguments gets argv[2] up to argv[argc], so a command never
// sees its own name or the program's.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const Command& command : kCommands) {
    // Names are matched exactly and case-sensitively, and the first match runs.
    if (std::strcmp(argv[1], command.name) == 0) return command.run(Arguments(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "plughost: unknown command '%s'\n", argv[1]);
  // An unknown name prints the usage as well and exits with 2.
  return usage();
}
