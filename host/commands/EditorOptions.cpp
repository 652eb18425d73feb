/*
 * Parses the arguments the editor commands share and prepares an effect with them.
 * parseEditorOptions reads the arguments once: --param and --program each take the argument after
 * them, any other word starting with a dash is rejected, and everything else is a path. The first
 * path is the plug-in, and exactly fileCount more paths must follow it. setUpEffect resolves the
 * program and parameters before effOpen, so one the effect lacks fails before the effect is
 * opened.
 */
#include "EditorOptions.h"

#include <cstdio>
#include <utility>

bool parseEditorOptions(const Arguments& args, const char* command, size_t fileCount, const char* usage,
                        EditorOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string problem;
    // A lone "-" is not an option here, because of the size check below, so it counts as a path.
    if (arg == "--param" || arg == "--program") {
      if (i + 1 >= args.size()) {
        problem = arg + " needs a value";
      } else if (arg == "--param") {
        ParameterSetting setting;
        if (parseParameterSetting(args[++i], setting, problem)) options.parameters.push_back(setting);
      } else if (!parseInteger(args[++i], options.program) || options.program < 0) {
        problem = "--program takes a program number from 0";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option '" + arg + "'";
    } else {
      paths.push_back(arg);
    }
    if (!problem.empty()) {
      std::fprintf(stderr, "plughost %s: %s\n%s", command, problem.c_str(), usage);
      return false;
    }
  }
  // For example, with fileCount 1, "plug.dll out.png" is accepted, while a missing or extra path
  // prints only the usage.
  if (paths.size() != fileCount + 1) {
    std::fputs(usage, stderr);
    return false;
  }
  options.plugin = paths[0];
  options.files.assign(paths.begin() + 1, paths.end());
  return true;
}

bool setUpEffect(PluginHost& host, const EditorOptions& options, std::string& error) {
  EffectSettings settings;
  if (!settings.resolve(host, options.program, options.parameters, error)) return false;
  host.dispatch(effOpen);
  host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  host.dispatch(effSetBlockSize, 0, 512);
  settings.apply(host);
  return true;
}
