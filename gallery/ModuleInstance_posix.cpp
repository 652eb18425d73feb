// The toolkit's module handle: the gallery's pictures are built into the
// program (a table of its own), which needs no handle to find them; the
// picture cache only keys its pictures by it.
#include "ModuleInstance.h"

void* moduleInstance = nullptr;
