#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool parseInteger(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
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
