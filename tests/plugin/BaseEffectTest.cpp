// The base classes' dispatchers and defaults, driven in-process through the
// record's dispatcher entry exactly as a host calls it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AEffEditor.h"
#include "AudioEffectX.h"

namespace {

// Every probe override writes its name here, and run clears it before each request, so an empty
// string afterwards means the request reached no override.
std::string lastCall;

// An effect that overrides nothing but what is needed to see which virtual
// operation a request reached.
class ProbeEffect : public AudioEffectX {
 public:
  // 16 programs and 3 parameters go to the base class, and RecordStartsWithTheBaseValues expects
  // these counts in the record.
  explicit ProbeEffect(audioMasterCallback host) : AudioEffectX(host, 16, 3) {}
  // Written last when the effect is destroyed; a later write shows that something else ran after
  // the destructor.
  ~ProbeEffect() override { lastCall = "destroyed"; }
  void processReplacing(float**, float**, VstInt32) override {}
  void open() override { lastCall = "open"; }
  void close() override { lastCall = "close"; }
  void suspend() override { lastCall = "suspend"; }
  void resume() override { lastCall = "resume"; }
  void setSampleRate(float rate) override { lastCall = "setSampleRate " + std::to_string(static_cast<int>(rate)); }
  void setBlockSize(VstInt32 size) override { lastCall = "setBlockSize " + std::to_string(size); }
  // The base call comes first so the current program really changes. The table expects
  // out-of-range numbers (16, -1) never to reach this override.
  void setProgram(VstInt32 program) override {
    AudioEffectX::setProgram(program);
    lastCall = "setProgram " + std::to_string(program);
  }
};

class ProbeEditor : public AEffEditor {
 public:
  explicit ProbeEditor(AudioEffect* effect) : AEffEditor(effect) {}
  ~ProbeEditor() override { lastCall = "editor destroyed"; }
  // Hands out a pointer to its own size field; EditorOpcodesReachTheEditor reads right == 752
  // through it.
  bool getRect(ERect** rect) override {
    *rect = &size;
    return true;
  }
  bool open(void* ptr) override {
    AEffEditor::open(ptr);
    lastCall = "editor open";
    return true;
  }
  void close() override { lastCall = "editor close"; }
  void idle() override { lastCall = "editor idle"; }
  bool onKeyDown(VstKeyCode& key) override {
    lastCall = "keyDown " + std::to_string(key.character) + " " + std::to_string(key.virt) + " " +
               std::to_string(key.modifier);
    return true;
  }
  bool onKeyUp(VstKeyCode& key) override {
    lastCall = "keyUp " + std::to_string(key.character);
    // Answers false, so the effEditKeyUp case expects a result of 0 while the call is still
    // recorded.
    return false;
  }
  bool setKnobMode(VstInt32 mode) override {
    lastCall = "knobMode " + std::to_string(mode);
    return true;
  }
  ERect size{0, 0, 80, 752};
};

// Answers only the version request, with 2400, and 0 for everything else, so no base query gets a
// positive answer beyond the version.
VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// One dispatcher request (opcode, index, value, opt; ptr is always null) with its expected return
// value and the override it must reach.
struct OpcodeCase {
  const char* name;
  VstInt32 opcode, index;
  VstIntPtr value;
  float opt;
  VstIntPtr result;
  const char* call;  // what the effect saw; "" for nothing
};

// Without an editor, the editor opcodes and the unknown opcodes 80, 1000 and -1 answer 0 and reach
// nothing. effMainsChanged counts any nonzero value as resume (2 included). effCanBeAutomated
// answers 1 even for index 99, beyond the 3 parameters, and effSetTotalSampleToProcess returns its
// value unchanged.
const OpcodeCase kWithoutEditor[] = {
    {"effOpen", effOpen, 0, 0, 0, 0, "open"},
    {"effSetProgram 3", effSetProgram, 0, 3, 0, 0, "setProgram 3"},
    {"effSetProgram at the count", effSetProgram, 0, 16, 0, 0, ""},
    {"effSetProgram negative", effSetProgram, 0, -1, 0, 0, ""},
    {"effSetSampleRate", effSetSampleRate, 0, 0, 48000.0f, 0, "setSampleRate 48000"},
    {"effSetBlockSize", effSetBlockSize, 0, 256, 0, 0, "setBlockSize 256"},
    {"effMainsChanged 0", effMainsChanged, 0, 0, 0, 0, "suspend"},
    {"effMainsChanged 1", effMainsChanged, 0, 1, 0, 0, "resume"},
    {"effMainsChanged 2", effMainsChanged, 0, 2, 0, 0, "resume"},
    {"effIdentify", effIdentify, 7, 9, 1.0f, 0x4E764566, ""},
    {"effGetVu", effGetVu, 0, 0, 0, 0, ""},
    {"effEditDraw", effEditDraw, 0, 0, 0, 0, ""},
    {"effEditMouse", effEditMouse, 0, 0, 0, 0, ""},
    {"effEditKey", effEditKey, 0, 0, 0, 0, ""},
    {"effEditTop", effEditTop, 0, 0, 0, 0, ""},
    {"effEditSleep", effEditSleep, 0, 0, 0, 0, ""},
    {"effEditOpen without editor", effEditOpen, 0, 0, 0, 0, ""},
    {"effEditIdle without editor", effEditIdle, 0, 0, 0, 0, ""},
    {"effEditKeyDown without editor", effEditKeyDown, 65, 0, 0, 0, ""},
    {"effSetEditKnobMode without editor", effSetEditKnobMode, 0, 2, 0, 0, ""},
    {"effCanBeAutomated", effCanBeAutomated, 99, 0, 0, 1, ""},
    {"effGetVstVersion", effGetVstVersion, 0, 0, 0, 2400, ""},
    {"effGetPlugCategory", effGetPlugCategory, 0, 0, 0, 0, ""},
    {"effSetTotalSampleToProcess", effSetTotalSampleToProcess, 0, 512, 0, 512, ""},
    {"effGetCurrentMidiProgram", effGetCurrentMidiProgram, 0, 0, 0, -1, ""},
    {"effGetTailSize", effGetTailSize, 0, 0, 0, 0, ""},
    {"effGetVendorVersion", effGetVendorVersion, 0, 0, 0, 0, ""},
    {"effSetBypass", effSetBypass, 0, 1, 0, 0, ""},
    {"effGetNumProgramCategories (base)", effGetNumProgramCategories, 0, 0, 0, 0, ""},
    {"effSetBlockSizeAndSampleRate (base)", effSetBlockSizeAndSampleRate, 0, 64, 8000.0f, 0, ""},
    {"effKeysRequired (base)", effKeysRequired, 0, 0, 0, 0, ""},
    {"opcode 80", 80, 0, 0, 0, 0, ""},
    {"opcode 1000", 1000, 0, 0, 0, 0, ""},
    {"opcode -1", -1, 0, 0, 0, 0, ""},
};

const OpcodeCase kWithEditor[] = {
    {"effEditOpen", effEditOpen, 0, 0, 0, 1, "editor open"},
    {"effEditIdle", effEditIdle, 0, 0, 0, 0, "editor idle"},
    {"effEditClose", effEditClose, 0, 0, 0, 0, "editor close"},
    {"effEditKeyDown truncates the modifier", effEditKeyDown, 65, 0x1234, 3.9f, 1, "keyDown 65 52 3"},
    {"effEditKeyDown with an absurd modifier", effEditKeyDown, 66, 13, 1e30f, 1, "keyDown 66 13 0"},
    {"effEditKeyUp", effEditKeyUp, 65, 0, 0, 0, "keyUp 65"},
    {"effSetEditKnobMode", effSetEditKnobMode, 0, 2, 0, 1, "knobMode 2"},
};

// Each test gets a fresh probe effect that it reaches only through its record, as a host would.
// TearDown destroys it with effClose unless the test already did and set record to null.
class BaseEffect : public ::testing::Test {
 protected:
  void SetUp() override {
    lastCall.clear();
    // The effect object itself is not kept; effect() finds it again through the record's object
    // field.
    record = (new ProbeEffect(silentHost))->getAeffect();
  }
  void TearDown() override {
    if (record) record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
  }
  AudioEffectX& effect() { return *static_cast<AudioEffectX*>(record->object); }
  void run(const OpcodeCase& c) {
    lastCall.clear();
    EXPECT_EQ(record->dispatcher(record, c.opcode, c.index, c.value, nullptr, c.opt), c.result) << c.name;
    EXPECT_EQ(lastCall, c.call) << c.name;
  }
  AEffect* record = nullptr;
};

TEST_F(BaseEffect, OpcodesReachTheirOperations) {
  for (const OpcodeCase& c : kWithoutEditor) run(c);
}

TEST_F(BaseEffect, EditorOpcodesReachTheEditor) {
  // The editor is owned by the effect from here on, and registering it must set effFlagsHasEditor
  // in the record.
  effect().setEditor(new ProbeEditor(&effect()));
  EXPECT_EQ(record->flags & effFlagsHasEditor, effFlagsHasEditor);
  for (const OpcodeCase& c : kWithEditor) run(c);
  ERect* rect = nullptr;
  // effEditGetRect writes the editor's rectangle pointer through ptr and answers 1.
  EXPECT_EQ(record->dispatcher(record, effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 752);
}

TEST_F(BaseEffect, RecordStartsWithTheBaseValues) {
  EXPECT_EQ(record->magic, kEffectMagic);
  EXPECT_EQ(record->numPrograms, 16);
  EXPECT_EQ(record->numParams, 3);
  // ProbeEffect sets no input or output counts, so 1 and 2 are the base class's defaults, as are
  // the flags, uniqueID and version checked here.
  EXPECT_EQ(record->numInputs, 1);
  EXPECT_EQ(record->numOutputs, 2);
  EXPECT_EQ(record->flags, effFlagsCanReplacing);
  EXPECT_EQ(record->uniqueID, 0x4E6F4566);
  EXPECT_EQ(record->version, 1);
  EXPECT_EQ(record->ioRatio, 1.0f);
  EXPECT_EQ(record->object, &effect());
  EXPECT_NE(record->processReplacing, nullptr);
  EXPECT_NE(record->processDoubleReplacing, nullptr);
  for (char c : record->future) EXPECT_EQ(c, 0);
}

TEST_F(BaseEffect, EditGetRectWithoutEditorLeavesThePointer) {
  ERect dummy{};
  ERect* rect = &dummy;
  // Without an editor the request answers 0 and the caller's pointer stays as it was.
  EXPECT_EQ(record->dispatcher(record, effEditGetRect, 0, 0, &rect, 0.0f), 0);
  EXPECT_EQ(rect, &dummy);
}

TEST_F(BaseEffect, CloseAnswersOneAndDestroysEffectAndEditor) {
  effect().setEditor(new ProbeEditor(&effect()));
  EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
  // The editor goes with the effect, after the effect's own destructor.
  EXPECT_EQ(lastCall, "editor destroyed");
  // The effect is already destroyed, so TearDown must not send effClose again.
  record = nullptr;
}

TEST_F(BaseEffect, FlagOperationsSetAndClearTheirBits) {
  struct FlagCase {
    void (AudioEffectX::*set)(bool);
    VstInt32 bit;
  } cases[] = {{&AudioEffect::canProcessReplacing, effFlagsCanReplacing},
               {&AudioEffect::canDoubleReplacing, effFlagsCanDoubleReplacing},
               {&AudioEffect::programsAreChunks, effFlagsProgramChunks},
               {&AudioEffect::hasVu, effFlagsHasVu},
               {&AudioEffect::hasClip, effFlagsHasClip},
               {&AudioEffect::canMono, effFlagsCanMono},
               {&AudioEffectX::isSynth, effFlagsIsSynth},
               {&AudioEffectX::noTail, effFlagsNoSoundInStop},
               {&AudioEffectX::wantAsyncOperation, effFlagsExtIsAsync},
               {&AudioEffectX::hasExternalBuffer, effFlagsExtHasBuffer}};
  for (const FlagCase& c : cases) {
    // The other bits are taken before each setter runs, so every case shows that the setter
    // changes its own bit and nothing else.
    const VstInt32 others = record->flags & ~c.bit;
    (effect().*c.set)(true);
    EXPECT_EQ(record->flags, others | c.bit);
    (effect().*c.set)(false);
    EXPECT_EQ(record->flags, others);
  }
  // The category, 0 in the opcode table, follows the synth flag.
  effect().isSynth(true);
  EXPECT_EQ(record->dispatcher(record, effGetPlugCategory, 0, 0, nullptr, 0.0f), kPlugCategSynth);
}

TEST(BaseEffectWithoutHost, QueriesGiveTheNeutralAnswers) {
  // With a null host each query must fall back to a fixed answer instead of calling back.
  ProbeEffect* effect = new ProbeEffect(nullptr);
  EXPECT_EQ(effect->getMasterVersion(), 1);
  EXPECT_EQ(effect->getCurrentUniqueId(), 0);
  EXPECT_TRUE(effect->isInputConnected(0));
  EXPECT_TRUE(effect->isOutputConnected(1));
  EXPECT_FALSE(effect->beginEdit(0));
  EXPECT_FALSE(effect->canHostDo(const_cast<char*>("sizeWindow")));
  EXPECT_FALSE(effect->sizeWindow(100, 100));
  // No host answers, so the base defaults of 44100 and 1024 remain.
  EXPECT_EQ(effect->updateSampleRate(), 44100.0f);
  EXPECT_EQ(effect->updateBlockSize(), 1024);
  effect->setParameterAutomated(0, 0.5f);  // must not call a missing host
  AEffect* record = effect->getAeffect();
  // Closing through the record destroys the effect, so the test ends without a leak.
  EXPECT_EQ(record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f), 1);
}

TEST(BaseEffectHostAnswers, UpdatesTakeOnlyPositiveAnswers) {
  // Static, so the lambda needs no capture and can convert to the plain function pointer the
  // constructor takes.
  static VstIntPtr sampleRateAnswer;
  auto host = [](AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) -> VstIntPtr {
    if (opcode == audioMasterGetSampleRate) return sampleRateAnswer;
    if (opcode == audioMasterGetBlockSize) return -5;
    return 0;
  };
  ProbeEffect* effect = new ProbeEffect(host);
  sampleRateAnswer = 96000;
  EXPECT_EQ(effect->updateSampleRate(), 96000.0f);
  // An answer of 0 is not taken; the previous 96000 remains.
  sampleRateAnswer = 0;
  EXPECT_EQ(effect->updateSampleRate(), 96000.0f);
  // The block size answer of -5 is refused and the default of 1024 remains.
  EXPECT_EQ(effect->updateBlockSize(), 1024);
  EXPECT_EQ(effect->getMasterVersion(), 1);  // a 0 version answer counts as 1
  // Deleted directly, which destroys the effect just as effClose does in the other tests.
  delete effect;
}

}  // namespace
