// The library's own instance handle lives in the plug-in's entry code; a
// test program stands in for the plug-in module. Linux programs carry their
// pictures in a table of their own and need no handle to find them; the
// picture cache only keys its pictures by it.
#include "ModuleInstance.h"

void* moduleInstance = nullptr;
