/*
 * Loads a module with dlopen, finds its entry point by name, and keeps the handle open until the
 * PluginModule is destroyed.
 */
#include <dlfcn.h>
#include <sys/stat.h>

#include "PluginModule.h"

PluginModule::~PluginModule() {
  if (handle) dlclose(handle);
}

bool PluginModule::load(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    message = "cannot load " + path + ": no such file";
    return false;
  }
  // dlopen searches the library path for names without a slash.
  const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves every symbol now, so a missing one fails here; RTLD_LOCAL keeps the module's
  // symbols from later loads.
  handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    message = "cannot load " + path + ": " + dlerror();
    return false;
  }
  void* proc = dlsym(handle, "VSTPluginMain");
  if (!proc) proc = dlsym(handle, "main");
  // The handle stays open on this failure; the destructor closes it.
  if (!proc) {
    message = path + " has no VSTPluginMain or main entry point";
    return false;
  }
  entryPoint = reinterpret_cast<PluginEntryProc>(proc);
  return true;
}

void* PluginModule::symbol(const char* name) const { return handle ? dlsym(handle, name) : nullptr; }
