// What every check group of plughost validate shares: the run's settings,
// the seeded random numbers, one Check per line of the report, and the lines
// a group process writes for the validator that started it.
//
// A run (ValidateCommand.cpp) starts one process per group, so that a module
// that crashes or hangs takes down that group only. The group process loads
// the module, runs its checks and writes, for each check, a begin line and a
// result line to stdout; the validator reads them back, and learns from the
// last begin line without a result which check a crash interrupted.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "PluginModule.h"

class ObjectLedger;

// printf-style checking of the formats, with the C99 formats that mingw's
// own stdio (which C++ programs use there) understands.
#if defined(__MINGW32__)
#define TARVEL_PRINTF_FORMAT(string, first) __attribute__((format(gnu_printf, string, first)))
#else
#define TARVEL_PRINTF_FORMAT(string, first) __attribute__((format(printf, string, first)))
#endif

// SplitMix64: small, fast and the same on every platform, so that the same
// seed gives the same run everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in [-1, 1).
  double signedUnit() { return unit() * 2.0 - 1.0; }
  // Uniform in [0, count).
  uint32_t below(uint32_t count) { return static_cast<uint32_t>(unit() * count); }

 private:
  uint64_t state;
};

enum class CheckStatus { pass, fail, skip };

const char* statusName(CheckStatus status);

// One line of the report.
struct CheckResult {
  std::string name;  // "group.check"
  CheckStatus status = CheckStatus::pass;
  std::string detail;
  double seconds = 0.0;
  std::map<std::string, double> figures;
};

// The text form of a result as a group process writes it, and back.
std::string encodeResult(const CheckResult& result);
bool decodeResult(const std::string& line, CheckResult& result);

// Marks the group process writes besides results: the check that starts,
// and the end of the group. A crash line starts with ChildProcess.h's
// kCrashMark.
extern const char* const kBeginMark;
extern const char* const kResultMark;
extern const char* const kDoneMark;

// The settings and the loaded module of one group process.
class ValidationRun {
 public:
  ValidationRun(const std::string& path, int level, uint64_t seed, const std::string& group);

  // Loads the module (and on Windows starts counting what it creates). False
  // with a message in error() when it cannot be loaded.
  bool load();
  const std::string& error() const { return message; }

  const std::string& path() const { return modulePath; }
  PluginEntryProc entry() const { return module.entry(); }
  int level() const { return runLevel; }
  // A count that grows with the level (see scaledCount).
  int scaled(int base) const;
  // A random stream of its own for each check, from the seed and the name.
  Random random(const char* checkName) const;
  // Whether calls into the module go through the misaligned-stack thunk.
  bool misalignedCalls() const { return misaligned; }
  ObjectLedger* ledger() const { return objects; }

  // Whether the group's next check runs: false for the checks before the
  // one a restarted group resumes at (after a crash in an earlier process).
  bool proceed() { return checkIndex++ >= resumeIndex; }
  void resumeAt(int index) { resumeIndex = index; }

  // Writes a check's begin and result lines (flushed at once: the next
  // call into the module may never return).
  void announce(const std::string& name);
  void report(const CheckResult& result);

 private:
  std::string modulePath;
  int runLevel;
  uint64_t runSeed;
  std::string groupName;
  PluginModule module;
  ObjectLedger* objects = nullptr;
  bool misaligned = false;
  std::string message;
  int checkIndex = 0;
  int resumeIndex = 0;
};

// One check: announced when made, reported when finished. Failures are
// counted; the first few are kept for the report line.
class Check {
 public:
  Check(ValidationRun& run, const std::string& name);
  ~Check();
  Check(const Check&) = delete;
  Check& operator=(const Check&) = delete;

  // Records a failure; printf-style.
  void fail(const char* format, ...) TARVEL_PRINTF_FORMAT(2, 3);
  // Adds a piece of text to the line; printf-style.
  void note(const char* format, ...) TARVEL_PRINTF_FORMAT(2, 3);
  // A number for --json (also a figure of the line where note() says so).
  void figure(const std::string& key, double value) { result.figures[key] = value; }
  // The check does not apply; the reason is the line's text.
  void skip(const char* reason);
  bool failed() const { return failures > 0; }
  int failureCount() const { return failures; }

  // Reports now (the destructor does otherwise).
  void finish();

 private:
  ValidationRun& run;
  CheckResult result;
  std::vector<std::string> notes;
  std::vector<std::string> firstFailures;
  int failures = 0;
  bool finished = false;
  double started;
};

// Counts double with each level: base at level 5 (what the test suite
// runs), 32 times base at 10 (the soak), at least 1.
int scaledCount(int base, int level);

// Seconds from a monotonic clock.
double monotonicSeconds();
