/*
 * The Windows half builds one quoted command line and starts the child with its stdout on an
 * inherited pipe. A thread drains that pipe while the caller waits up to the time limit. For a
 * child ended by an unhandled exception, the exit code is the exception code, and exceptionName
 * tells such a code from an ordinary exit. reportCrashesOnStdout installs writeCrashLine, which
 * writes the crash line and ends the process with the exception code; that is how the parent's
 * runChild sees the crash.
 */
#include <windows.h>

#include <cstdio>
#include <thread>

#include "ChildProcess.h"

namespace {

// Quoting by the rules CommandLineToArgvW and the C runtime read back.
std::string quoted(const std::string& arg) {
  // An argument with no space, tab or quote goes as it is; an empty one becomes "".
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  // Backslashes are counted and written only once the next character is known. Before a quote they
  // are doubled plus one to escape it; otherwise they are literal. So a\"b becomes "a\\\"b".
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    if (c == '"')
      out.append(slashes * 2 + 1, '\\');
    else
      out.append(slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, '\\');
  return out + "\"";
}

std::string exceptionName(DWORD code) {
  const char* name = nullptr;
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      name = "access violation";
      break;
    case EXCEPTION_STACK_OVERFLOW:
      name = "stack overflow";
      break;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      name = "illegal instruction";
      break;
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      name = "integer division by zero";
      break;
    case EXCEPTION_PRIV_INSTRUCTION:
      name = "privileged instruction";
      break;
    case EXCEPTION_DATATYPE_MISALIGNMENT:
      name = "misaligned data";
      break;
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
      name = "array bounds exceeded";
      break;
    case 0xC0000409:
      name = "stack buffer overrun";
      break;
    default:
      // Codes below 0xC0000000 give an empty name and count as ordinary exit codes. Any other code
      // at or above it is called "exception", so an exit code in that range also reads as a crash.
      if (code < 0xC0000000u) return "";
      name = "exception";
  }
  char text[96];
  std::snprintf(text, sizeof(text), "%s (0x%08lX)", name, static_cast<unsigned long>(code));
  return text;
}

LONG WINAPI writeCrashLine(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  char where[MAX_PATH + 64] = "unknown";
  HMODULE module = nullptr;
  // This finds the module that contains the faulting address. UNCHANGED_REFCOUNT leaves that
  // module's reference count as it is.
  if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         static_cast<LPCSTR>(record->ExceptionAddress), &module)) {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    const char* name = path;
    // This keeps the part after the last backslash or slash.
    for (DWORD i = 0; i < n; ++i)
      if (path[i] == '\\' || path[i] == '/') name = path + i + 1;
    std::snprintf(where, sizeof(where), "%s+0x%lx", name,
                  static_cast<unsigned long>(static_cast<const char*>(record->ExceptionAddress) -
                                             reinterpret_cast<const char*>(module)));
  }
  char line[MAX_PATH + 256];
  const int length = std::snprintf(line, sizeof(line), "\n%s\t%s\t%s\n", kCrashMark,
                                   exceptionName(record->ExceptionCode).c_str(), where);
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
  // Ending the process with the exception code lets the parent's GetExitCodeProcess read that code
  // and classify it through exceptionName.
  TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

std::string thisProgramPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A failure returns 0, which gives an empty string.
  return std::string(path, n);
}

void reportCrashesOnStdout() {
  // No system error dialog can appear, so a crashing child does not sit waiting for a click until
  // the time limit.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(writeCrashLine);
}

ChildOutcome runChild(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds) {
  ChildOutcome outcome;
  std::string commandLine = quoted(program);
  for (const std::string& arg : args) commandLine += " " + quoted(arg);

  // Both pipe handles are made inheritable; the read end is then made non-inheritable, so the
  // child holds only the write end.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    outcome.description = "cannot make a pipe";
    return outcome;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  // CreateProcessA may write into the command line, so it gets a writable, terminated copy.
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back(0);
  // bInheritHandles is TRUE, so the child receives writeEnd as its stdout.
  const BOOL created =
      CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
  // The parent's copy of the write end is closed, so the reader sees end of file once the child's
  // copy goes away.
  CloseHandle(writeEnd);
  if (!created) {
    CloseHandle(readEnd);
    outcome.description = "cannot start " + program;
    return outcome;
  }
  outcome.started = true;
  // The pipe is read on its own thread, so that a child that writes much
  // never blocks while we wait for it to end.
  std::thread reader([&] {
    char buffer[4096];
    DWORD got;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &got, nullptr) && got > 0) outcome.output.append(buffer, got);
  });
  // Any result other than WAIT_OBJECT_0, a failed wait included, is treated as the time limit.
  const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds * 1000.0));
  if (waited != WAIT_OBJECT_0) {
    outcome.timedOut = true;
    TerminateProcess(process.hProcess, 1);
    // Waiting for the terminated process makes sure its pipe end closes, so the reader thread can
    // finish.
    WaitForSingleObject(process.hProcess, INFINITE);
  }
  // outcome.output is written by the reader thread and must not be touched until it has joined.
  reader.join();
  CloseHandle(readEnd);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  outcome.exitCode = code;
  const std::string exception = exceptionName(code);
  // After a timeout the exit code is the 1 given to TerminateProcess, so the timeout is checked
  // first.
  if (outcome.timedOut) {
    outcome.description = "killed after the time limit";
  } else if (!exception.empty()) {
    outcome.crashed = true;
    outcome.description = exception;
  } else {
    outcome.description = "exit " + std::to_string(code);
  }
  return outcome;
}
