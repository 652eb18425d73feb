// Running a program as a child process and collecting its standard output,
// with a time limit, and telling a crash from an exit. The validator runs
// each group of checks this way, so that a module that crashes or hangs
// ends that group, not the validator.
#pragma once

#include <string>
#include <vector>

struct ChildOutcome {
  bool started = false;
  bool timedOut = false;    // killed after the time limit
  bool crashed = false;     // ended by an exception or a signal
  long long exitCode = 0;   // the exit status, the exception code or the signal
  std::string description;  // "exit 0", "access violation (0xC0000005)", "signal 11 (SIGSEGV)", ...
  std::string output;       // everything written to stdout
};

// The path of the running program.
std::string thisProgramPath();

// Runs program with args (not including the program's own name); its stderr
// goes where ours goes.
ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds);

// The first field of a crash line (below), by which whoever reads a child's
// output tells it from the child's own lines.
inline constexpr char kCrashMark[] = "@@crash";

// In a child: an unhandled exception or a fatal signal writes one crash line
// (kCrashMark, what happened, where: module and offset when known) to stdout
// before the process ends, instead of a system error dialog or debugger.
void reportCrashesOnStdout();
