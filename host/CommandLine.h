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

// Loads the module and creates its effect (no effOpen yet). On failure
// prints one message, prefixed with "plughost <command>: ", and answers false.
bool openPlugin(const std::string& path, const char* command, PluginModule& module, PluginHost& host);
