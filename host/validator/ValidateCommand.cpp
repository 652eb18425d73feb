// plughost validate: loads a VST 2.4 module as hosts do and abuses it as
// hosts do, group by group, each group in a process of its own. One line per
// check with its figures, a summary line, exit status 1 when a check failed.
//
// A group process that crashes, hangs or ends early is reported as a failed
// check named after the check it was running; the groups after it still run.
#include "ValidateCommand.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "CommandLine.h"
#include "JsonWriter.h"
#include "ObjectLedger.h"
#include "ValidationGroups.h"

namespace {

// The usage text leaves out --child and --resume, the options the validator adds for its group
// processes. parse accepts them anyway.
const char* const kUsage =
    "usage: plughost validate <plugin> [--level 1..10] [--seed N] [--json] [--group NAME]...\n"
    "groups: instances, dispatcher, processing, parameters, editor\n";
const char* const kIdentityMark = "@@identity";
const char* const kErrorMark = "@@error";

struct Options {
  std::string path;
  long long level = 5;
  long long seed = 1;
  bool json = false;
  std::vector<std::string> groups;
  std::string child;     // the group this process runs, for a group process
  long long resume = 0;  // the group process starts at this check
};

// This is a linear search by exact name and returns null for an unknown name. parse rejects
// unknown names, so a name that has passed parse is always found.
const ValidationGroup* findGroup(const std::string& name) {
  for (const ValidationGroup& group : kValidationGroups)
    if (name == group.name) return &group;
  return nullptr;
}

bool parse(const Arguments& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option that needs a value but comes last skips the branches below that need one. Because
    // it starts with '-', it ends at the usage message.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--level" && hasValue) {
      if (!parseInteger(args[++i], options.level) || options.level < 1 || options.level > 10) {
        std::fprintf(stderr, "plughost validate: --level takes 1 to 10\n");
        return false;
      }
    } else if (arg == "--seed" && hasValue) {
      if (!parseInteger(args[++i], options.seed)) {
        std::fprintf(stderr, "plughost validate: --seed takes a whole number\n");
        return false;
      }
    } else if (arg == "--resume" && hasValue) {
      // This internal option prints no message of its own; only the validator writes it, with a
      // count it computed.
      if (!parseInteger(args[++i], options.resume) || options.resume < 0) return false;
    } else if (arg == "--json") {
      options.json = true;
    } else if ((arg == "--group" || arg == "--child") && hasValue) {
      const std::string name = args[++i];
      if (!findGroup(name)) {
        std::fprintf(stderr, "plughost validate: no group '%s'\n%s", name.c_str(), kUsage);
        return false;
      }
      // --group may repeat and collects every name given; --child keeps only the last one.
      if (arg == "--group")
        options.groups.push_back(name);
      else
        options.child = name;
    } else if (options.path.empty() && !arg.empty() && arg[0] != '-') {
      options.path = arg;
    } else {
      std::fputs(kUsage, stderr);
      return false;
    }
  }
  if (options.path.empty()) {
    std::fputs(kUsage, stderr);
    return false;
  }
  return true;
}

// The group process: loads the module, says what it is, runs the group.
int runGroupProcess(const Options& options) {
  reportCrashesOnStdout();
  // group is never null here: parse checked the --child name with findGroup.
  const ValidationGroup* group = findGroup(options.child);
  ValidationRun run(options.path, static_cast<int>(options.level), static_cast<uint64_t>(options.seed), group->name);
  // Checks before this index are passed over through ValidationRun::proceed. A restarted process
  // therefore continues after the check that ended the previous one.
  run.resumeAt(static_cast<int>(options.resume));
  if (!run.load()) {
    std::printf("%s\t%s\n", kErrorMark, run.error().c_str());
    return 1;
  }
  ModuleIdentity identity;
  if (!readIdentity(run, identity)) {
    std::printf("%s\tthe entry point gives no effect (or a record without the VST magic)\n", kErrorMark);
    return 1;
  }
  // The tab-separated fields, in order, are: mark, name, vendor, product, unique id, vendor
  // version, flags, parameter count, program count, Tarvel flag, misaligned-calls flag, patched
  // count (-1 without a ledger) and the ledger's description. printHeader and printJson read them
  // by these positions.
  std::printf("%s\t%s\t%s\t%s\t%u\t%lld\t%d\t%d\t%d\t%d\t%d\t%d\t%s\n", kIdentityMark, identity.name.c_str(),
              identity.vendor.c_str(), identity.product.c_str(), identity.uniqueId, identity.vendorVersion,
              identity.flags, identity.numParams, identity.numPrograms, identity.tarvel ? 1 : 0,
              run.misalignedCalls() ? 1 : 0, run.ledger() ? run.ledger()->patchedCount() : -1,
              run.ledger() ? run.ledger()->description().c_str() : "");
  // Flushed before any check runs, so the validator gets the identity even when the first check
  // crashes the process.
  std::fflush(stdout);
  group->run(run, identity);
  // The done mark comes only after the group returns. The module is unloaded later, when run goes
  // out of scope, so a crash during unloading shows up as done but not clean.
  std::printf("%s\n", kDoneMark);
  std::fflush(stdout);
  return 0;
}

// Always returns at least one part: "" gives {""} and "a\t\tb" gives {"a", "", "b"}, so parts[0]
// can be read without a size check.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

struct GroupOutcome {
  std::vector<CheckResult> results;
  std::string identityLine;
  std::string error;
  bool ended = false;        // the process reached the group's end
  bool interrupted = false;  // it ended during a check, and may resume after it
};

// Reads a group process's lines; a process that did not reach its end adds
// a failed check for the check it was running.
GroupOutcome collect(const ValidationGroup& group, const ChildOutcome& child, double timeout) {
  GroupOutcome outcome;
  std::string running, crashLine;
  bool done = false;
  for (std::string line : split(child.output, '\n')) {
    // Strips the carriage return that a CRLF line ending leaves behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> parts = split(line, '\t');
    if (parts[0] == kBeginMark && parts.size() > 1) {
      // A begin line records the running check and a decoded result line clears it. After the
      // loop, running therefore names a check that began and never reported.
      running = parts[1];
    } else if (parts[0] == kResultMark) {
      CheckResult result;
      if (decodeResult(line, result)) {
        outcome.results.push_back(result);
        running.clear();
      }
    } else if (parts[0] == kIdentityMark) {
      outcome.identityLine = line;
    } else if (parts[0] == kErrorMark && parts.size() > 1) {
      outcome.error = parts[1];
    } else if (parts[0] == kDoneMark) {
      done = true;
    } else if (parts[0] == kCrashMark) {
      // A crash line with at least three fields is shown as "<field 1> in <field 2>"; a shorter
      // one is shown whole.
      crashLine = parts.size() > 2 ? parts[1] + " in " + parts[2] : line;
    }
  }
  // A load or identity error carries no check results. validateCommand prints it and stops the
  // whole run.
  if (!outcome.error.empty()) return outcome;
  outcome.ended = done;
  // Clean needs all four: the done mark, no crash, no timeout and exit status 0.
  const bool clean = done && !child.crashed && !child.timedOut && child.exitCode == 0;
  if (clean) return outcome;
  CheckResult failure;
  failure.status = CheckStatus::fail;
  // With no check running, the failure is named after the group. It is "<group>.unload" when the
  // done mark arrived, and "<group>.start" when the process ended before the first begin line or
  // between two checks.
  failure.name = !running.empty() ? running : std::string(group.name) + (done ? ".unload" : ".start");
  // Only a failure inside a named check lets the caller restart the group after it.
  outcome.interrupted = !running.empty();
  // The cause is the process's own crash line if there is one, otherwise the child's description.
  // A timeout or a failed start then replaces it.
  std::string what = crashLine.empty() ? child.description : crashLine;
  if (child.timedOut) {
    char text[64];
    std::snprintf(text, sizeof(text), "did not finish within %.0f s (hung)", timeout);
    what = text;
  } else if (!child.started) {
    what = "could not start the group's process: " + child.description;
  }
  failure.detail = (done ? "the module crashed while it was unloaded: " : "crashed: ") + what;
  failure.figures["crashed"] = 1;
  outcome.results.push_back(failure);
  return outcome;
}

void printHeader(const Options& options, const std::string& identityLine) {
  const std::vector<std::string> f = split(identityLine, '\t');
  std::printf("plughost validate %s (level %lld, seed %lld)\n", options.path.c_str(), options.level, options.seed);
  // Fewer than 12 fields means no identity line arrived (an empty line splits into one field), so
  // only the first line is printed.
  if (f.size() < 12) return;
  // The vendor version is shown in three parts: 1100 gives 1100 / 1000 = 1, 1100 / 100 % 10 = 1
  // and 1100 % 100 = 0, so "1.1.0".
  const long long version = std::atoll(f[5].c_str());
  std::printf("module: '%s' by '%s', version %lld.%lld.%lld, id 0x%08lX, flags 0x%lX, %s parameters, %s programs%s\n",
              f[1].c_str(), f[2].c_str(), version / 1000, version / 100 % 10, version % 100,
              std::strtoul(f[4].c_str(), nullptr, 10), std::strtoul(f[6].c_str(), nullptr, 10), f[7].c_str(),
              f[8].c_str(), f[9] == "1" ? " (Tarvel: compared with the reference)" : "");
  // Field 12 is read only when the patched count is not -1 and the line has 13 fields. The || is
  // decided before f[12] is touched.
  std::printf("calls: %s; objects: %s\n",
              f[10] == "1" ? "every call through a thunk that leaves the stack 4-byte aligned" : "direct",
              f[11] == "-1" || f.size() < 13 ? "not counted on this platform" : f[12].c_str());
}

void printResult(const CheckResult& result) {
  // Fixed-width columns keep status, name and time aligned. Each line is flushed so progress shows
  // while later groups run.
  std::printf("  %-4s  %-38s %7.2fs  %s\n", statusName(result.status), result.name.c_str(), result.seconds,
              result.detail.c_str());
  std::fflush(stdout);
}

// Written in one piece after every group has run, so --json output is a single document on stdout.
void printJson(const Options& options, const std::string& identityLine, const std::vector<CheckResult>& results,
               int passed, int failed, int skipped, double seconds) {
  std::string out;
  JsonWriter json(out);
  json.beginObject();
  json.key("plugin");
  json.value(options.path);
  json.key("level");
  json.value(options.level);
  json.key("seed");
  json.value(options.seed);
  const std::vector<std::string> f = split(identityLine, '\t');
  json.key("module");
  // The same 12-field test as in printHeader applies; without an identity, "module" is null.
  if (f.size() >= 12) {
    json.beginObject();
    json.key("effectName");
    json.value(f[1]);
    json.key("vendor");
    json.value(f[2]);
    json.key("product");
    json.value(f[3]);
    json.key("uniqueId");
    json.value(std::atoll(f[4].c_str()));
    json.key("vendorVersion");
    json.value(std::atoll(f[5].c_str()));
    json.key("flags");
    json.value(std::atoll(f[6].c_str()));
    json.key("tarvel");
    json.value(f[9] == "1");
    json.key("misalignedStack");
    json.value(f[10] == "1");
    json.key("patchedImports");
    json.value(std::atoll(f[11].c_str()));
    json.endObject();
  } else {
    json.null();
  }
  json.key("checks");
  json.beginArray();
  for (const CheckResult& result : results) {
    json.beginObject();
    json.key("name");
    json.value(result.name);
    json.key("status");
    // The JSON status is always lower case, unlike statusName's "FAIL".
    json.value(result.status == CheckStatus::pass ? "pass" : result.status == CheckStatus::fail ? "fail" : "skip");
    json.key("seconds");
    json.value(result.seconds);
    json.key("detail");
    json.value(result.detail);
    json.key("figures");
    json.beginObject();
    for (const auto& figure : result.figures) {
      json.key(figure.first.c_str());
      json.value(figure.second);
    }
    json.endObject();
    json.endObject();
  }
  json.endArray();
  json.key("summary");
  json.beginObject();
  json.key("checks");
  json.value(static_cast<int>(results.size()));
  json.key("passed");
  json.value(passed);
  json.key("failed");
  json.value(failed);
  json.key("skipped");
  json.value(skipped);
  json.key("seconds");
  json.value(seconds);
  json.key("ok");
  json.value(failed == 0);
  json.endObject();
  json.endObject();
  std::printf("%s\n", out.c_str());
}

}  // namespace

int validateCommand(const Arguments& args) {
  Options options;
  // Exit status 2 marks an argument mistake, kept apart from 1 for a failed check.
  if (!parse(args, options)) return 2;
  // With --child, this process is a group process started by the loop below, and it does nothing
  // else.
  if (!options.child.empty()) return runGroupProcess(options);

  const double started = monotonicSeconds();
  // Each group process is this same program, run again with the internal options.
  const std::string self = thisProgramPath();
  std::vector<CheckResult> results;
  std::string identityLine;
  bool headerPrinted = false;
  for (const ValidationGroup& group : kValidationGroups) {
    // Without --group every group runs; otherwise only the named ones, in the order of
    // kValidationGroups rather than the order on the command line.
    if (!options.groups.empty()) {
      bool wanted = false;
      for (const std::string& name : options.groups) wanted = wanted || name == group.name;
      if (!wanted) continue;
    }
    // The time allowance scales like the counts, plus 60 s. A group of 300 s at level 5 gets 300 *
    // 1000 / 1000 + 60 = 360 s. At level 7, scaledCount(1000, 7) is 4000, so it gets 300 * 4 + 60
    // = 1260 s.
    const double timeout = group.secondsAtLevel5 * scaledCount(1000, static_cast<int>(options.level)) / 1000.0 + 60.0;
    // A group whose process crashed or hung starts again in a new process
    // at the check after the one that failed.
    int resume = 0;
    // At most 40 processes are started per group, even for a module that crashes in check after
    // check.
    for (int attempt = 0; attempt < 40; ++attempt) {
      const std::vector<std::string> childArgs = {
          "validate", options.path, "--level",  std::to_string(options.level), "--seed", std::to_string(options.seed),
          "--child",  group.name,   "--resume", std::to_string(resume)};
      const ChildOutcome child = runChild(self, childArgs, timeout);
      const GroupOutcome outcome = collect(group, child, timeout);
      if (!outcome.error.empty()) {
        std::fprintf(stderr, "plughost validate: %s\n", outcome.error.c_str());
        return 1;
      }
      // Only the first identity line received is kept, for the header and the JSON.
      if (identityLine.empty()) identityLine = outcome.identityLine;
      // The header is printed once, after the first group process, even when that process gave no
      // identity.
      if (!options.json && !headerPrinted) {
        printHeader(options, identityLine);
        headerPrinted = true;
      }
      for (const CheckResult& result : outcome.results) {
        results.push_back(result);
        if (!options.json) printResult(result);
      }
      // Stops when the group reached its end, or when it failed outside any check and so has no
      // check to resume after.
      if (outcome.ended || !outcome.interrupted) break;
      // The next process starts past every result this one gave, crash failure included. Two
      // passes and a crash failure with resume 0 give resume 3.
      resume += static_cast<int>(outcome.results.size());
    }
  }
  int passed = 0, failed = 0, skipped = 0;
  for (const CheckResult& result : results) {
    // Each comparison adds 1 when true and 0 when false.
    passed += result.status == CheckStatus::pass;
    failed += result.status == CheckStatus::fail;
    skipped += result.status == CheckStatus::skip;
  }
  const double seconds = monotonicSeconds() - started;
  if (options.json) {
    printJson(options, identityLine, results, passed, failed, skipped, seconds);
  } else {
    std::printf("summary: %s: %zu checks, %d passed, %d failed, %d skipped in %.1f s (level %lld, seed %lld)\n",
                failed ? "FAILED" : "passed", results.size(), passed, failed, skipped, seconds, options.level,
                options.seed);
  }
  // Crash failures count here like any other failed check.
  return failed ? 1 : 0;
}
