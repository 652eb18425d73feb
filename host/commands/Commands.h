// The plughost commands other than validate (ValidateCommand.h). Each takes
// the arguments after its own name and answers the process exit status;
// messages for the user go to stderr.
#pragma once

#include "CommandLine.h"

int infoCommand(const Arguments& args);
int renderCommand(const Arguments& args);
int benchCommand(const Arguments& args);
int genDemoCommand(const Arguments& args);
int compareCommand(const Arguments& args);
// The editor commands, in a Win32 window or an X11 window.
int shotCommand(const Arguments& args);
int editCommand(const Arguments& args);
// bench --editor, with the arguments other than --editor.
int editorBenchCommand(const Arguments& args);
