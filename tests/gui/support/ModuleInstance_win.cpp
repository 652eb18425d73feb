// The library's own instance handle lives in the plug-in's entry code; a
// test program stands in for the plug-in module with its own handle. Tests
// that load resources from another module point it there.
#include <windows.h>

#include "ModuleInstance.h"

void* moduleInstance = GetModuleHandleA(nullptr);
