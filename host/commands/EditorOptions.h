// The arguments that plughost's editor commands share: the plug-in, the
// files the command names, and the program and parameters to show.
#pragma once

#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"

struct EditorOptions {
  std::string plugin;
  // Paths after the plug-in's (shot: the PNG file).
  std::vector<std::string> files;
  std::vector<ParameterSetting> parameters;
  long long program = -1;
};

// Reads <plugin> [files...] [--param NAME|INDEX=VALUE]... [--program N],
// with exactly fileCount paths after the plug-in. On a mistake prints it
// with usage and answers false.
bool parseEditorOptions(const Arguments& args, const char* command, size_t fileCount, const char* usage,
                        EditorOptions& options);

// Sets the effect up as a host does before showing its editor: effOpen, a
// sample rate and block size, the program, then the parameters. False,
// with a message in error, for a program or parameter the effect does not
// have.
bool setUpEffect(PluginHost& host, const EditorOptions& options, std::string& error);
