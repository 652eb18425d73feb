// The module-load hook: Windows calls it when it maps and unmaps the DLL.
#include <windows.h>

#include "ModuleInstance.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD /*reason*/, LPVOID /*reserved*/) {
  moduleInstance = instance;
  return TRUE;
}
