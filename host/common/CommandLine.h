// What plughost's commands share: reading numbers from arguments and opening
// a plug-in the way every command does.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "PluginHost.h"
#include "PluginModule.h"

// A command's arguments, after its own name.
typedef std::vector<std::string> Arguments;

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

// A command line's --program (-1: none) and --param settings, checked
// against the effect's programs and parameters before anything is sent.
class EffectSettings {
 public:
  // False, with a message in error, for a program or a parameter that the
  // effect does not have.
  bool resolve(PluginHost& host, long long program, const std::vector<ParameterSetting>& parameters,
               std::string& error);
  // The program first, since loading it sets every parameter; the settings
  // given apply on top of it.
  void apply(PluginHost& host) const;

 private:
  long long program = -1;
  std::vector<std::pair<VstInt32, float>> values;
};

// Reads "<plugin> [--reps N]" with N from 1 to maxReps into path and reps
// (which keeps its default when not given). On a mistake prints it, with
// usage where the words are off, and answers false.
bool parsePluginAndReps(const std::vector<std::string>& args, const char* command, long long maxReps, const char* usage,
                        std::string& path, long long& reps);

// Loads the module and creates its effect (no effOpen yet). On failure
// prints one message, prefixed with "plughost <command>: ", and answers false.
bool openPlugin(const std::string& path, const char* command, PluginModule& module, PluginHost& host);
