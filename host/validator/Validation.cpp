/*
 * Writes and reads the line protocol between a group process and the validator, and implements the
 * run and the Check object that produce those lines. A Check writes its begin line when it is
 * constructed and its result line once, from finish or from the destructor; ValidationRun prints
 * both and flushes at once. encodeResult and decodeResult are inverses for names and details that
 * hold no tabs or line breaks, and figures keep full double precision. The run also gives each
 * check its own seeded random stream and level-scaled counts.
 */
#include "Validation.h"

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "ObjectLedger.h"
#include "StackThunk.h"

const char* const kBeginMark = "@@begin";
const char* const kResultMark = "@@result";
const char* const kDoneMark = "@@done";

namespace {

// Result lines are tab-separated; details never hold tabs or line breaks.
std::string flatten(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    parts.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return parts;
    from = tab + 1;
  }
}

// vsnprintf cuts output longer than 1023 characters and always terminates the buffer.
std::string vformat(const char* format, va_list args) {
  char buffer[1024];
  std::vsnprintf(buffer, sizeof(buffer), format, args);
  return buffer;
}

uint64_t hashName(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

const char* statusName(CheckStatus status) {
  switch (status) {
    case CheckStatus::pass:
      return "pass";
    case CheckStatus::fail:
      return "FAIL";
    case CheckStatus::skip:
      return "skip";
  }
  return "?";
}

std::string encodeResult(const CheckResult& result) {
  char seconds[32];
  std::snprintf(seconds, sizeof(seconds), "%.3f", result.seconds);
  // The fields are mark, name, status text, seconds to three decimals, flattened detail and
  // figures. The trailing tab keeps the sixth field present when there are no figures, which
  // decodeResult requires.
  std::string line = std::string(kResultMark) + "\t" + result.name + "\t" + statusName(result.status) + "\t" + seconds +
                     "\t" + flatten(result.detail) + "\t";
  bool first = true;
  for (const auto& figure : result.figures) {
    char value[48];
    // %.17g prints enough digits for strtod to read the same double back.
    std::snprintf(value, sizeof(value), "%.17g", figure.second);
    line += (first ? "" : ",") + figure.first + "=" + value;
    first = false;
  }
  return line;
}

bool decodeResult(const std::string& line, CheckResult& result) {
  const std::vector<std::string> parts = splitTabs(line);
  // Any field count other than six is rejected, and collect then ignores the line.
  if (parts.size() != 6 || parts[0] != kResultMark) return false;
  result.name = parts[1];
  if (parts[2] == "pass")
    result.status = CheckStatus::pass;
  else if (parts[2] == "FAIL")
    result.status = CheckStatus::fail;
  else if (parts[2] == "skip")
    result.status = CheckStatus::skip;
  else
    return false;
  result.seconds = std::strtod(parts[3].c_str(), nullptr);
  result.detail = parts[4];
  result.figures.clear();
  size_t from = 0;
  const std::string& figures = parts[5];
  // Figures are "key=value" items joined by commas, so "failures=2,crashed=1" gives two entries.
  // An item without '=' is skipped.
  while (from < figures.size()) {
    size_t comma = figures.find(',', from);
    if (comma == std::string::npos) comma = figures.size();
    const std::string item = figures.substr(from, comma - from);
    const size_t equals = item.find('=');
    if (equals != std::string::npos)
      result.figures[item.substr(0, equals)] = std::strtod(item.c_str() + equals + 1, nullptr);
    from = comma + 1;
  }
  return true;
}

ValidationRun::ValidationRun(const std::string& path, int level, uint64_t seed, const std::string& group)
    : modulePath(path), runLevel(level), runSeed(seed), groupName(group) {}

bool ValidationRun::load() {
  if (!module.load(modulePath)) {
    message = module.error();
    return false;
  }
  // Before the entry point runs, so that what the effect makes while it is
  // built is counted too.
  objects = ObjectLedger::attach(reinterpret_cast<void*>(module.entry()));
  misaligned = misalignedCallsAvailable();
  return true;
}

int ValidationRun::scaled(int base) const { return scaledCount(base, runLevel); }

int scaledCount(int base, int level) {
  const double value = std::ldexp(static_cast<double>(base), level - 5);
  // The result is base * 2^(level-5), rounded and at least 1. base 1000 at level 1 gives 62.5,
  // rounded to 63. At level 10 it gives 32000. base 1 at level 1 gives 0.0625, which becomes 1.
  return value < 1.0 ? 1 : static_cast<int>(value + 0.5);
}

// The stream depends only on the seed and the check's name, so adding or reordering checks does
// not change another check's numbers for the same seed.
Random ValidationRun::random(const char* checkName) const { return Random(runSeed ^ hashName(checkName)); }

void ValidationRun::announce(const std::string& name) {
  std::printf("%s\t%s\n", kBeginMark, name.c_str());
  std::fflush(stdout);
}

void ValidationRun::report(const CheckResult& result) {
  std::printf("%s\n", encodeResult(result).c_str());
  std::fflush(stdout);
}

// The begin line is written in the constructor. A crash anywhere inside the check therefore leaves
// a begin line with no result, and collect turns that into a failure named after the check.
Check::Check(ValidationRun& run, const std::string& name) : run(run), started(monotonicSeconds()) {
  result.name = name;
  run.announce(name);
}

Check::~Check() { finish(); }

void Check::fail(const char* format, ...) {
  ++failures;
  // Every failure is counted, but only the first three are formatted. The rest appear as "N more".
  if (firstFailures.size() >= 3) return;
  va_list args;
  va_start(args, format);
  firstFailures.push_back(vformat(format, args));
  va_end(args);
}

void Check::note(const char* format, ...) {
  va_list args;
  va_start(args, format);
  notes.push_back(vformat(format, args));
  va_end(args);
}

void Check::skip(const char* reason) {
  result.status = CheckStatus::skip;
  // The reason replaces any notes. Failures recorded before or after the skip still set the status
  // to fail in finish.
  notes.assign(1, reason);
}

void Check::finish() {
  // This guard means an explicit finish followed by the destructor reports only once.
  if (finished) return;
  finished = true;
  std::string text;
  // Five failures a to e with one note n give the detail "a; b; c; 2 more | n".
  if (failures > 0) {
    result.status = CheckStatus::fail;
    for (const std::string& failure : firstFailures) text += (text.empty() ? "" : "; ") + failure;
    if (failures > static_cast<int>(firstFailures.size()))
      text += "; " + std::to_string(failures - firstFailures.size()) + " more";
    text += " | ";
  }
  for (size_t i = 0; i < notes.size(); ++i) text += (i ? "; " : "") + notes[i];
  result.detail = text;
  result.seconds = monotonicSeconds() - started;
  result.figures["failures"] = failures;
  run.report(result);
}

double monotonicSeconds() {
  // steady_clock's epoch is unspecified, so only differences between these values mean anything.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
