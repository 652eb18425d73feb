// A plug-in module loaded from disk, and its entry point.
#pragma once

#include <string>

#include "AEffect.h"

typedef AEffect*(VSTCALLBACK* PluginEntryProc)(audioMasterCallback audioMaster);

class PluginModule {
 public:
  PluginModule() = default;
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // Loads the module at path and finds "VSTPluginMain" (or "main"). On
  // failure answers false and leaves a message for the user in error().
  bool load(const std::string& path);
  PluginEntryProc entry() const { return entryPoint; }
  // The address of an exported name, or null.
  void* symbol(const char* name) const;
  const std::string& error() const { return message; }

 private:
  void* handle = nullptr;
  PluginEntryProc entryPoint = nullptr;
  std::string message;
};
