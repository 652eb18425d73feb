/*
 * The POSIX half starts the child with fork and execv, with the child's stdout moved onto a pipe.
 * The parent reads that pipe until end of file or the deadline, then reaps the child and describes
 * how it ended. reportCrashesOnStdout installs writeCrashLine for the fatal signals; it writes the
 * crash line and raises the signal again, so the parent still sees the child end by that signal.
 */
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "ChildProcess.h"

namespace {

// This runs as the handler for SIGSEGV, SIGBUS, SIGFPE and SIGILL in a child.
void writeCrashLine(int signalNumber, siginfo_t* info, void* context) {
  // Not async-signal-safe throughout, but the process ends right after.
  char line[512];
  const char* module = "unknown";
  long offset = 0;
  // Where the faulting instruction is: its module and offset.
  const void* instruction = nullptr;
#if defined(__x86_64__)
  // Only x86-64 reads the instruction pointer from the context. Elsewhere instruction stays null
  // and the line says unknown+0x0.
  instruction = reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
#endif
  Dl_info where;
  if (instruction && dladdr(instruction, &where) && where.dli_fname) {
    // Only the file name after the last '/' is kept.
    module = std::strrchr(where.dli_fname, '/') ? std::strrchr(where.dli_fname, '/') + 1 : where.dli_fname;
    // This is the offset from the module's load base: an instruction at base + 0x1a30 gives
    // name+0x1a30.
    offset = static_cast<const char*>(instruction) - static_cast<const char*>(where.dli_fbase);
  }
  // The leading newline makes the crash mark start its own line even if the child stopped in the
  // middle of a line.
  const int length =
      std::snprintf(line, sizeof(line), "\n%s\tsignal %d (%s), address %p\t%s+0x%lx\n", kCrashMark, signalNumber,
                    sigabbrev_np(signalNumber), info ? info->si_addr : nullptr, module, offset);
  // The empty body only consumes write's result; nothing more can be done here.
  if (length > 0 && write(STDOUT_FILENO, line, static_cast<size_t>(length)) < 0) {
  }
  // The default action is set before raise, so the raised signal ends the process instead of
  // coming back to this handler.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

}  // namespace

std::string thisProgramPath() {
  char path[4096];
  // readlink adds no terminator, so the returned length bounds the string; a failure gives an
  // empty string.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path));
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

void reportCrashesOnStdout() {
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = writeCrashLine;
  // With SA_SIGINFO, sa_sigaction receives the siginfo and the context. SA_RESETHAND resets the
  // action after one delivery.
  action.sa_flags = SA_SIGINFO | SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(s, &action, nullptr);
}

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds) {
  ChildOutcome outcome;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    outcome.description = "cannot make a pipe";
    return outcome;
  }
  // argv is built before fork, so the child only has to call execv. argv[0] is the program path
  // itself.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    outcome.description = "cannot start " + program;
    return outcome;
  }
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(program.c_str(), argv.data());
    // This is reached only if execv failed; the parent then reports "exit 127".
    _exit(127);
  }
  // The parent closes its copy of the write end, so read returns 0 once the child's end is closed.
  close(pipeEnds[1]);
  outcome.started = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  char buffer[4096];
  for (;;) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      outcome.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    struct pollfd poller = {pipeEnds[0], POLLIN, 0};
    // The +1 keeps the timeout from truncating to 0 ms while less than a millisecond is left,
    // which would make the loop spin.
    const int ready = poll(&poller, 1, static_cast<int>(left * 1000.0) + 1);
    if (ready < 0) continue;
    if (ready == 0) continue;
    const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
    // 0 is end of file, when the child has closed its stdout; a read error also ends reading.
    if (got <= 0) break;
    outcome.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  // This blocks until the child has ended; after a SIGKILL it reaps the killed child.
  waitpid(child, &status, 0);
  // The time limit is checked first, because the SIGKILL sent at the deadline would otherwise read
  // as a crash.
  if (outcome.timedOut) {
    outcome.description = "killed after the time limit";
  } else if (WIFSIGNALED(status)) {
    outcome.crashed = true;
    outcome.exitCode = WTERMSIG(status);
    // sigabbrev_np gives the name without its prefix, so signal 11 becomes "signal 11 (SIGSEGV)".
    outcome.description = "signal " + std::to_string(WTERMSIG(status)) + " (SIG" + sigabbrev_np(WTERMSIG(status)) + ")";
  } else {
    outcome.exitCode = WEXITSTATUS(status);
    outcome.description = "exit " + std::to_string(outcome.exitCode);
  }
  return outcome;
}
