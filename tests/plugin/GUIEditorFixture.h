// The editor base's test fixture: an editor that records its idle calls,
// behind a recording host, for the portable tests and each platform's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "AEffGUIEditor.h"
#include "PluginHost.h"
#include "TestEffect.h"

struct HostCall {
  VstInt32 opcode, index;
  bool operator==(const HostCall& other) const { return opcode == other.opcode && index == other.index; }
};

// Records each idle() and whether the host's idle was running at the time.
class Editor : public AEffGUIEditor {
 public:
  explicit Editor(AudioEffect* effect) : AEffGUIEditor(effect) {}
  void idle() override {
    idleCalls.push_back(inIdleStuff);
    AEffGUIEditor::idle();
  }
  uint32_t& ticks() { return lastTicks; }
  // From now on the idle step reads its tick count from *now.
  void injectTicks(const uint32_t* now) {
    tickSource = [now] { return *now; };
  }
  ERect* ownRect() { return &rect; }
  std::vector<bool> idleCalls;
};

class GUIEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    create([](TestEffect* effect) { return new Editor(effect); });
  }
  void TearDown() override {
    host.close();  // the effect, and with it the editor
    knobMode = 0;
  }
  // The effect behind the recording host, with the editor that makeEditor
  // builds; the calls made while it was built are not kept.
  template <typename MakeEditor>
  void create(MakeEditor makeEditor) {
    host.onCall = [this](const PluginHost::Call& call, void*) -> VstIntPtr {
      if (call.opcode == audioMasterIdle && onHostIdle) onHostIdle();
      return 0;
    };
    effect = createTestEffect(host, [&](TestEffect* created) { editor = makeEditor(created); });
    ASSERT_NE(effect, nullptr);
    host.clearCalls();
  }

  std::vector<HostCall> hostCalls() const {
    std::vector<HostCall> calls;
    for (const PluginHost::Call& call : host.calls()) calls.push_back({call.opcode, call.index});
    return calls;
  }
  size_t hostIdles() const {
    size_t count = 0;
    for (const HostCall& call : hostCalls()) count += call.opcode == audioMasterIdle;
    return count;
  }

  PluginHost host;
  // What the host does when the effect gives it idle time.
  std::function<void()> onHostIdle;
  TestEffect* effect = nullptr;
  Editor* editor = nullptr;
};
