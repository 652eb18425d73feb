// A small effect for tests that need a real AudioEffectX behind a recording
// PluginHost without the product's module: parameters that only store their
// values, no audio. Editor tests attach their own editor to it.
#pragma once

#include <functional>
#include <vector>

#include "AudioEffectX.h"
#include "PluginHost.h"

class TestEffect : public AudioEffectX {
 public:
  explicit TestEffect(audioMasterCallback host, VstInt32 numParams = 8);

  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void processReplacing(float**, float**, VstInt32) override {}

 private:
  std::vector<float> values;
};

// Builds a TestEffect behind host, through host.create as a module's entry
// point would, so that every callback of the effect reaches the host and is
// recorded. attach, when given, runs inside the entry point with the new
// effect, for example to build its editor (which registers itself). Answers
// the effect, or null when the host refused it.
TestEffect* createTestEffect(PluginHost& host, const std::function<void(TestEffect*)>& attach = {});
