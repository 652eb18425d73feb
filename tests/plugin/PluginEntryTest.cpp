// The module as a host finds it: its exports, the entry point's checks, the
// record it answers and its end with effClose.
#include <gtest/gtest.h>

#include "TestPlugin.h"

namespace {

TEST(PluginEntry, ExportsOneEntryUnderTwoNames) {
  PluginModule& module = pluginModule();
  void* vstPluginMain = module.symbol("VSTPluginMain");
  ASSERT_NE(vstPluginMain, nullptr);
  EXPECT_EQ(module.symbol("main"), vstPluginMain);
}

TEST(PluginEntry, NullHostGetsNoEffect) { EXPECT_EQ(pluginModule().entry()(nullptr), nullptr); }

TEST(PluginEntry, HostWithoutVersionGetsNoEffect) {
  PluginHost host;
  host.versionAnswer = 0;
  EXPECT_FALSE(host.create(pluginModule().entry()));
  EXPECT_EQ(host.effect(), nullptr);
  // It asked exactly once, and nothing else.
  ASSERT_EQ(host.calls().size(), 1u);
  EXPECT_EQ(host.calls()[0].opcode, audioMasterVersion);
}

TEST(PluginEntry, EachCallBuildsAnIndependentEffect) {
  PluginHost first, second;
  ASSERT_TRUE(first.create(pluginModule().entry()));
  ASSERT_TRUE(second.create(pluginModule().entry()));
  EXPECT_NE(first.effect(), second.effect());
  first.setParameter(0, 0.25f);
  EXPECT_EQ(first.getParameter(0), 0.25f);
  EXPECT_EQ(second.getParameter(0), 0.5f);
  EXPECT_EQ(first.close(), 1);
  EXPECT_EQ(second.getParameter(0), 0.5f);
}

class TarvelRecord : public PluginTest {};

TEST_F(TarvelRecord, HoldsTheEffectsIdentity) {
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->numPrograms, 16);
  EXPECT_EQ(effect->numParams, 5);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  EXPECT_EQ(effect->flags, effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsHasEditor);
  EXPECT_EQ(static_cast<uint32_t>(effect->uniqueID), 0xFF231100u);
  EXPECT_EQ(effect->version, 1);
  EXPECT_EQ(effect->initialDelay, 0);
  EXPECT_EQ(effect->ioRatio, 1.0f);
  EXPECT_EQ(effect->resvd1, 0);
  EXPECT_EQ(effect->resvd2, 0);
  EXPECT_NE(effect->object, nullptr);
  EXPECT_NE(effect->processReplacing, nullptr);
  EXPECT_NE(effect->processDoubleReplacing, nullptr);
}

struct TextCase {
  VstInt32 opcode;
  const char* text;
};

TEST_F(TarvelRecord, AnswersTheIdentityQueries) {
  const TextCase texts[] = {
      {effGetEffectName, "Tarvel"}, {effGetVendorString, "Velkano"}, {effGetProductString, "Tarvel"}};
  for (const TextCase& c : texts) {
    EXPECT_EQ(host.text(c.opcode), c.text);
    char buffer[64] = {};
    EXPECT_EQ(host.dispatch(c.opcode, 0, 0, buffer), 1);
  }
  struct {
    VstInt32 opcode;
    VstIntPtr result;
  } numbers[] = {
      {effGetVendorVersion, 1100},    {effGetVstVersion, 2400},       {effGetPlugCategory, 5}, {effGetTailSize, 0},
      {effIdentify, 0x4E764566},      {effGetCurrentMidiProgram, -1}, {effGetChunk, 0},        {effSetChunk, 0},
      {effGetNumMidiInputChannels, 0}};
  for (const auto& c : numbers) EXPECT_EQ(host.dispatch(c.opcode), c.result) << "opcode " << c.opcode;
  char anything[] = "receiveVstMidiEvent";
  EXPECT_EQ(host.dispatch(effCanDo, 0, 0, anything), 0);
  EXPECT_EQ(host.dispatch(effCanBeAutomated, 4), 1);
}

// Both modules have their editor: a host learns its size from the flags
// and the editor opcodes.
TEST_F(TarvelRecord, EditorOpcodesMatchTheEditorFlag) {
  ERect* rect = nullptr;
  EXPECT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->top, 0);
  EXPECT_EQ(rect->left, 0);
  EXPECT_EQ(rect->bottom, 80);
  EXPECT_EQ(rect->right, 752);
  // Without a parent window no editor opens, on either; closing and idling
  // an editor that is not open do nothing.
  EXPECT_EQ(host.dispatch(effEditOpen), 0);
  EXPECT_EQ(host.dispatch(effEditIdle), 0);
  EXPECT_EQ(host.dispatch(effEditClose), 0);
  EXPECT_EQ(host.dispatch(effEditClose), 0);
  EXPECT_EQ(host.dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 0);  // the wheel
}

TEST_F(TarvelRecord, SurvivesNullBuffersAndOddOpcodes) {
  for (VstInt32 opcode = -2; opcode < 100; ++opcode) {
    if (opcode == effClose) continue;
    host.dispatch(opcode, 0, 0, nullptr, 0.0f);
    // These two carry a pointer in value; any other value is fair game.
    if (opcode == effSetSpeakerArrangement || opcode == effGetSpeakerArrangement) continue;
    host.dispatch(opcode, -1, -1, nullptr, -1.0f);
  }
  EXPECT_EQ(host.getParameter(99), 0.0f);
  host.setParameter(-1, 0.3f);
  EXPECT_EQ(effect->dispatcher(nullptr, effIdentify, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(TarvelRecord, CloseAnswersOne) { EXPECT_EQ(host.close(), 1); }

}  // namespace
