/*
 * Loads a plug-in DLL with the Windows loader and keeps its module handle until the destructor
 * frees it. load resolves the entry point, trying VSTPluginMain before main, and symbol looks up
 * further exports from the same handle.
 */
#include <windows.h>

#include "PluginModule.h"

PluginModule::~PluginModule() {
  if (handle) FreeLibrary(static_cast<HMODULE>(handle));
}

bool PluginModule::load(const std::string& path) {
  // No error boxes from the loader: a command-line host must fail quietly.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryA(path.c_str());
  SetErrorMode(oldMode);
  if (!module) {
    const DWORD code = GetLastError();
    message = "cannot load " + path +
              (code == ERROR_MOD_NOT_FOUND || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                   ? ": no such file"
                   : ": not a loadable module (error " + std::to_string(code) + ")");
    return false;
  }
  // The handle is stored before the entry point is looked up, so the destructor frees the module
  // even when load then fails.
  handle = module;
  FARPROC proc = GetProcAddress(module, "VSTPluginMain");
  // A module without VSTPluginMain is still accepted if it exports main.
  if (!proc) proc = GetProcAddress(module, "main");
  if (!proc) {
    message = path + " has no VSTPluginMain or main entry point";
    return false;
  }
  entryPoint = reinterpret_cast<PluginEntryProc>(reinterpret_cast<void*>(proc));
  return true;
}

void* PluginModule::symbol(const char* name) const {
  if (!handle) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
