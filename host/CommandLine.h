// What plughost's commands share: reading numbers from arguments and opening
// a plug-in the way every command does.
#pragma once

#include <string>

#include "PluginHost.h"
#include "PluginModule.h"

// The whole text as a decimal integer or a number; false if anything is
// left over or the value does not fit.
bool parseInteger(const std::string& text, long long& value);
bool parseNumber(const std::string& text, double& value);

// One --param setting: a parameter name (any case) or index, and a
// normalized value.
struct ParameterSetting {
  std::string name;
  double value = 0.0;
};

// Reads "NAME=VALUE" or "INDEX=VALUE" with a value from 0 to 1; on a
// mistake answers false with a message in problem.
bool parseParameterSetting(const std::string& text, ParameterSetting& setting, std::string& problem);

// The index of a parameter given by name (any case) or number, or -1.
VstInt32 findParameter(PluginHost& host, const std::string& name);

// Loads the module and creates its effect (no effOpen yet). On failure
// prints one message, prefixed with "plughost <command>: ", and answers false.
bool openPlugin(const std::string& path, const char* command, PluginModule& module, PluginHost& host);
