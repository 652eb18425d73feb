// Loading the built plug-in module in a test, the way a host does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PluginHost.h"

// The plug-in module built beside the test programs (Tarvel.dll or
// Tarvel.so in the same folder as the running test).
std::string pluginPath();

// The module, loaded once per test program and kept loaded.
PluginModule& pluginModule();

// A fresh effect from the module per test, closed when the test ends.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { host.close(); }

  PluginHost host;
  AEffect* effect = nullptr;
};
