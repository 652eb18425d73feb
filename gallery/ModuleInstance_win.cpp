// The toolkit names its window class after the module and finds its
// resources there: for the gallery, the program itself.
#include <windows.h>

#include "ModuleInstance.h"

void* moduleInstance = GetModuleHandleA(nullptr);
