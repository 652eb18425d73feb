/*
 * These are helpers that plughost's commands share: strict number parsing, opening a plug-in with
 * one message on failure, and parsing of --param and --reps. EffectSettings checks --program and
 * --param against the effect in resolve and sends them in apply, so resolve has to run first. A
 * default EffectSettings makes apply send nothing.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool parseInteger(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // errno is cleared so that an ERANGE seen afterwards comes from this call. end has to reach the
  // terminator, so "12x" fails. strtoll skips leading whitespace, so " 12" passes.
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == 0;
}

bool parseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  // strtod also accepts forms such as "inf", "nan" and hexadecimal numbers.
  value = std::strtod(text.c_str(), &end);
  return errno == 0 && *end == 0;
}

bool openPlugin(const std::string& path, const char* command, PluginModule& module, PluginHost& host) {
  if (!module.load(path)) {
    std::fprintf(stderr, "plughost %s: %s\n", command, module.error().c_str());
    return false;
  }
  if (!host.create(module.entry())) {
    std::fprintf(stderr, "plughost %s: %s: %s\n", command, path.c_str(), host.error().c_str());
    return false;
  }
  return true;
}

bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& problem) {
  const size_t equals = text.find('=');
  // The text is split at the first '='. An empty name, as in "=0.5", is rejected.
  if (equals == std::string::npos || equals == 0 || !parseNumber(text.substr(equals + 1), setting.value)) {
    problem = "--param takes NAME=VALUE or INDEX=VALUE, not '" + text + "'";
    return false;
  }
  setting.name = text.substr(0, equals);
  // The test is written negated so that NaN, which fails every comparison, is rejected too.
  if (!(setting.value >= 0.0 && setting.value <= 1.0)) {
    problem = "--param " + text + ": values are normalized, from 0 to 1";
    return false;
  }
  return true;
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
  // The comparison is per byte and ignores case. The casts to unsigned char keep tolower defined
  // for bytes above 127.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

VstInt32 findParameter(PluginHost& host, const std::string& name) {
  const VstInt32 count = host.effect()->numParams;
  long long index;
  // Text that parses as an integer is always taken as an index and never as a name. An index out
  // of range gives -1 without trying the names.
  if (parseInteger(name, index)) return index >= 0 && index < count ? static_cast<VstInt32>(index) : -1;
  for (VstInt32 i = 0; i < count; ++i) {
    // Among parameters with the same name, the lowest index wins.
    if (sameName(host.text(effGetParamName, i), name)) return i;
  }
  return -1;
}

bool parsePluginAndReps(const std::vector<std::string>& args, const char* command, long long maxReps, const char* usage,
                        std::string& path, long long& reps) {
  path.clear();
  for (size_t i = 0; i < args.size(); ++i) {
    // A trailing "--reps" with no count, any other dash word, or a second path falls through to
    // usage.
    if (args[i] == "--reps" && i + 1 < args.size()) {
      if (!parseInteger(args[++i], reps) || reps < 1 || reps > maxReps) {
        std::fprintf(stderr, "plughost %s: --reps takes a count from 1 to %lld\n", command, maxReps);
        return false;
      }
    } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
      path = args[i];
    } else {
      std::fputs(usage, stderr);
      return false;
    }
  }
  if (path.empty()) {
    std::fputs(usage, stderr);
    return false;
  }
  return true;
}

bool EffectSettings::resolve(PluginHost& host, long long programNumber, const std::vector<ParameterSetting>& parameters,
                             std::string& error) {
  const VstInt32 programs = host.effect()->numPrograms;
  // Only the upper bound is checked. A negative number is kept, and apply then sends no program.
  if (programNumber >= programs) {
    error = "--program " + std::to_string(programNumber) + ": the plug-in has programs 0 to " +
            std::to_string(programs - 1);
    return false;
  }
  program = programNumber;
  // values is cleared, so resolve can be called again. A failure partway leaves the parameters
  // resolved before it.
  values.clear();
  for (const ParameterSetting& p : parameters) {
    const VstInt32 index = findParameter(host, p.name);
    if (index < 0) {
      error = "--param " + p.name + ": the plug-in has no such parameter";
      return false;
    }
    // The value is narrowed to float, the type setParameter is given.
    values.push_back({index, static_cast<float>(p.value)});
  }
  return true;
}

void EffectSettings::apply(PluginHost& host) const {
  // The program number travels in the value argument of effSetProgram.
  if (program >= 0) host.dispatch(effSetProgram, 0, static_cast<VstIntPtr>(program));
  for (const auto& value : values) host.setParameter(value.first, value.second);
}
