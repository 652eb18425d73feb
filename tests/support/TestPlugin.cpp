/*
 * Locates the plug-in module beside the running test program, loads it once per process, and gives
 * each PluginTest a fresh effect from the module's entry point.
 */
#include "TestPlugin.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

std::string pluginPath() {
#if defined(_WIN32)
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  return dir.substr(0, dir.find_last_of("\\/") + 1) + "Tarvel.dll";
#else
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof(path));
  std::string dir(path, n > 0 ? static_cast<size_t>(n) : 0);
  return dir.substr(0, dir.find_last_of('/') + 1) + "Tarvel.so";
#endif
}

PluginModule& pluginModule() {
  static PluginModule module;
  // The static bool runs load on the first call only; later calls repeat the check, so every test
  // reports a failed load with the module's error.
  static const bool loaded = module.load(pluginPath());
  EXPECT_TRUE(loaded) << module.error();
  return module;
}

void PluginTest::SetUp() {
  ASSERT_NE(pluginModule().entry(), nullptr) << pluginModule().error();
  ASSERT_TRUE(host.create(pluginModule().entry())) << host.error();
  effect = host.effect();
}
