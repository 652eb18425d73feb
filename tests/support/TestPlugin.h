// Loading the built plug-in module in a test, the way a host does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PluginHost.h"
#include "TarvelReference.h"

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

  // Sets the effect's five parameters to a reference setting.
  void apply(const tarvel::Setting& s) {
    host.setParameter(0, s.middle);
    host.setParameter(1, s.side);
    host.setParameter(2, s.midEnable);
    host.setParameter(3, s.sideEnable);
    host.setParameter(4, s.mode);
  }

  PluginHost host;
  AEffect* effect = nullptr;
};
