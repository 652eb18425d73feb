/*
 * Shared helpers for plughost's commands: strict number parsing, reading a --param setting,
 * finding a parameter, and opening a plug-in. parseParameterSetting depends on parseNumber for its
 * value. findParameter reads host.effect(), so openPlugin must have succeeded first.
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
  // strtoll sets errno only on failure, so a stale value left from earlier would reject valid
  // text.
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  // A nonzero end character means text was left over: "12x" stops at 'x' and is rejected.
  return errno == 0 && *end == 0;
}

bool parseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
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
  // equals == 0 rejects an empty name, as in "=0.5".
  if (equals == std::string::npos || equals == 0 || !parseNumber(text.substr(equals + 1), setting.value)) {
    problem = "--param takes NAME=VALUE or INDEX=VALUE, not '" + text + "'";
    return false;
  }
  setting.name = text.substr(0, equals);
  // The negated test also rejects NaN, which compares false both ways.
  if (!(setting.value >= 0.0 && setting.value <= 1.0)) {
    problem = "--param " + text + ": values are normalized, from 0 to 1";
    return false;
  }
  return true;
}

namespace {

bool sameName(const std::string& a, const std::string& b) {
  // The size check comes first because this std::equal reads a.size() characters of b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

VstInt32 findParameter(PluginHost& host, const std::string& name) {
  const VstInt32 count = host.effect()->numParams;
  long long index;
  // Text that parses as a number is only ever an index: with 4 parameters, "7" answers -1 even if
  // a parameter is named "7".
  if (parseInteger(name, index)) return index >= 0 && index < count ? static_cast<VstInt32>(index) : -1;
  for (VstInt32 i = 0; i < count; ++i) {
    if (sameName(host.text(effGetParamName, i), name)) return i;
  }
  return -1;
}
