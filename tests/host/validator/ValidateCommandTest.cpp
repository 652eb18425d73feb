// plughost validate against modules built to fail: the real plughost runs
// each, in its own processes, and must catch the fault (and only it) with
// the figures that show it, and pass the sound module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestPlugin.h"

namespace {

std::string binaryDir() {
  const std::string path = pluginPath();
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string modulePath(const std::string& name) {
#if defined(_WIN32)
  return binaryDir() + name + ".dll";
#else
  return binaryDir() + name + ".so";
#endif
}

std::string plughostPath() {
#if defined(_WIN32)
  return binaryDir() + "plughost.exe";
#else
  return binaryDir() + "plughost";
#endif
}

struct Line {
  std::string status, name, detail;
};

struct Report {
  ChildOutcome outcome;
  std::vector<Line> lines;
  std::string summary;
};

// Runs plughost validate and reads its report lines back.
Report validate(const std::string& module, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"validate", modulePath(module), "--level", "1"};
  args.insert(args.end(), extra.begin(), extra.end());
  Report run;
  run.outcome = runChild(plughostPath(), args, 600);
  size_t from = 0;
  const std::string& out = run.outcome.output;
  while (from < out.size()) {
    size_t end = out.find('\n', from);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    from = end + 1;
    if (line.rfind("summary:", 0) == 0) run.summary = line;
    if (line.size() < 8 || line.compare(0, 2, "  ") != 0) continue;
    Line parsed;
    parsed.status = line.substr(2, 4);
    const size_t nameEnd = line.find(' ', 8);
    parsed.name = line.substr(8, nameEnd - 8);
    parsed.detail = line.substr(nameEnd);
    run.lines.push_back(parsed);
  }
  return run;
}

std::string failures(const Report& run) {
  std::string text;
  for (const Line& line : run.lines)
    if (line.status == "FAIL") text += line.name + ":" + line.detail + "\n";
  return text;
}

TEST(ValidateCommand, PassesASoundModule) {
  const Report run = validate("validator_good");
  EXPECT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
  EXPECT_EQ(failures(run), "");
  EXPECT_NE(run.summary.find("passed"), std::string::npos) << run.outcome.output;
  // Every group ran, and the reference checks say why they were skipped.
  for (const char* group : {"instances.", "dispatcher.", "processing.", "parameters.", "editor."}) {
    bool seen = false;
    for (const Line& line : run.lines) seen = seen || line.name.rfind(group, 0) == 0;
    EXPECT_TRUE(seen) << group;
  }
  EXPECT_NE(run.outcome.output.find("reference skipped: not Tarvel"), std::string::npos);
}

// Each fault, the check that must catch it, and what its line must say.
struct Fault {
  const char* module;
  const char* check;
  const char* evidence;
};

class ValidateFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ValidateFault, IsCaughtByItsCheck) {
  const Fault& fault = GetParam();
  const Report run = validate(fault.module);
  EXPECT_EQ(run.outcome.exitCode, 1) << run.outcome.output;
  EXPECT_NE(run.summary.find("FAILED"), std::string::npos) << run.outcome.output;
  bool caught = false;
  for (const Line& line : run.lines) {
    if (line.name == fault.check && line.status == "FAIL")
      caught = line.detail.find(fault.evidence) != std::string::npos;
  }
  EXPECT_TRUE(caught) << "expected " << fault.check << " to fail with '" << fault.evidence << "'\n"
                      << run.outcome.output;
  // The validator itself lived on: every check after the fault ran too,
  // the last one of the last group included.
  EXPECT_NE(run.outcome.output.find("editor."), std::string::npos) << run.outcome.output;
  EXPECT_NE(run.outcome.output.find("processing.host-fp-mode"), std::string::npos) << run.outcome.output;
}

const Fault kFaults[] = {
    {"validator_long_text", "dispatcher.texts", "parameter 0 label: wrote 36 bytes into a 24-byte buffer"},
#if defined(_WIN32)
    {"validator_big_block", "processing.larger-than-announced", "crashed: access violation (0xC0000005)"},
    {"validator_leaky_pen", "editor.open-idle-close", "left alive: pens +"},
#else
    {"validator_big_block", "processing.larger-than-announced", "crashed: signal 11 (SEGV)"},
    {"validator_leaky_pixmap", "editor.open-idle-close", "left alive: pixmaps +"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Modules, ValidateFault, ::testing::ValuesIn(kFaults));

// The leak comes once per open (a pen on Windows, a pixmap on the kept
// connection of the Linux twin), and the count says so: exactly one per
// counted cycle, and nothing but that kind is left alive.
struct Leak {
  const char* module;
  const char* kind;
};
#if defined(_WIN32)
const Leak kLeak = {"validator_leaky_pen", "pens +"};
#else
const Leak kLeak = {"validator_leaky_pixmap", "pixmaps +"};
#endif

TEST(ValidateCommand, CountsTheLeakedObjectsExactly) {
  const Report run = validate(kLeak.module, {"--group", "editor"});
  for (const Line& line : run.lines) {
    if (line.status != "FAIL") continue;
    const size_t from = line.detail.find("left alive: ");
    ASSERT_NE(from, std::string::npos) << line.name << line.detail;
    const std::string left = line.detail.substr(from, line.detail.find_first_of(";|", from) - from);
    EXPECT_EQ(left.find(','), std::string::npos) << line.name << ": " << left;
    EXPECT_NE(left.find(kLeak.kind), std::string::npos) << line.name << ": " << left;
  }
  bool exact = false;
  for (const Line& line : run.lines)
    if (line.name == "editor.open-idle-close")
      exact = line.detail.find(std::string("left alive: ") + kLeak.kind + "3") != std::string::npos;
  EXPECT_TRUE(exact) << run.outcome.output;  // level 1: 2 warm-up cycles and 1 counted
}

#if !defined(_WIN32)
// A sound editor on X11 passes, and the line shows what one open editor
// holds in the server, the module's connection alone: its own client with
// one window and two graphics contexts (Xlib's default one of the
// connection and the editor's); the host's windows, on the validator's
// connection, are not the module's.
TEST(ValidateCommand, CountsASoundX11EditorsConnection) {
  const Report run = validate("validator_editor", {"--group", "editor"});
  EXPECT_EQ(run.outcome.exitCode, 0) << run.outcome.output;
  EXPECT_EQ(failures(run), "");
  EXPECT_NE(run.outcome.output.find("the X server's resources of the module's connections"), std::string::npos)
      << run.outcome.output;
  bool counted = false;
  for (const Line& line : run.lines)
    if (line.name == "editor.open-idle-close")
      counted = line.detail.find("with the editor open: X clients +1, X windows +1, GCs +2,") != std::string::npos;
  EXPECT_TRUE(counted) << run.outcome.output;
}
#endif

TEST(ValidateCommand, SameSeedSameRun) {
  const auto figures = [](const Report& run) {
    std::string text;
    for (const Line& line : run.lines)
      if (line.name == "processing.rates-and-blocks") text = line.detail.substr(line.detail.find("s  ") + 3);
    return text;
  };
  // Tarvel: its line carries the largest difference from the reference,
  // which depends on every random input and setting.
  const Report first = validate("Tarvel", {"--group", "processing", "--seed", "7"});
  const Report second = validate("Tarvel", {"--group", "processing", "--seed", "7"});
  EXPECT_NE(figures(first).find("largest difference"), std::string::npos) << first.outcome.output;
  EXPECT_EQ(figures(first), figures(second));
}

TEST(ValidateCommand, JsonHoldsEveryCheck) {
  const Report run = validate("validator_good", {"--group", "dispatcher", "--json"});
  EXPECT_EQ(run.outcome.exitCode, 0);
  const std::string& json = run.outcome.output;
  EXPECT_EQ(json.find('{'), 0u) << json;
  for (const char* check : {"identity", "texts", "editor-rect", "opcodes-careful", "opcodes-careless"})
    EXPECT_NE(json.find(std::string("\"name\":\"dispatcher.") + check + "\",\"status\":\"pass\""), std::string::npos)
        << check << "\n"
        << json;
  EXPECT_NE(json.find("\"ok\":true"), std::string::npos) << json;
}

TEST(ValidateCommand, RefusesWhatItCannotLoad) {
  const Report run = validate("no_such_module");
  EXPECT_EQ(run.outcome.exitCode, 1);
  EXPECT_TRUE(run.lines.empty());
}

}  // namespace
