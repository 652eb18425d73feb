// plughost validate: the validator's command. It takes the arguments after
// its own name and answers the process exit status (1 when a check failed, 2
// for a mistake in the arguments); the report goes to stdout, messages for
// the user to stderr.
#pragma once

#include "CommandLine.h"

int validateCommand(const Arguments& args);
