// Tarvel's parameters and programs, seen through the module's record as a
// host sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Tarvel.h"
#include "TestPlugin.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class Parameters : public PluginTest {
 protected:
  // Reads the display text the effect gives for one parameter index, through the fixture's host.
  std::string display(VstInt32 index) { return host.text(effGetParamDisplay, index); }
};

// Parameters are checked by index 0 to 4 in this order; 0.5 is the gain law's centre, so both
// gains show 0.0 dB, the switches start on, and Mode 0 means Encoder; all 16 programs start as
// "Default" with program 0 current.
TEST_F(Parameters, NewEffectShowsItsDefaults) {
  const char* names[] = {"Middle", "Side", "MidEnable", "SideEnable", "Mode"};
  const char* labels[] = {"dB", "dB", "", "", ""};
  const char* displays[] = {"0.0 dB", "0.0 dB", "on", "on", "Encoder"};
  const float values[] = {0.5f, 0.5f, 1.0f, 1.0f, 0.0f};
  for (VstInt32 i = 0; i < 5; ++i) {
    EXPECT_EQ(host.text(effGetParamName, i), names[i]);
    EXPECT_EQ(host.text(effGetParamLabel, i), labels[i]);
    EXPECT_EQ(display(i), displays[i]);
    EXPECT_EQ(host.getParameter(i), values[i]);
  }
  EXPECT_EQ(host.dispatch(effGetProgram), 0);
  EXPECT_EQ(host.text(effGetProgramName), "Default");
  for (VstInt32 p = 0; p < 16; ++p) EXPECT_EQ(host.text(effGetProgramNameIndexed, p), "Default");
}

// Switches and Mode store 1 for any sent value of 0.5 or more and 0 below it: 0.49 gives off, 7
// gives on, -3 gives Encoder; NaN fails no comparison here and is stored as on.
TEST_F(Parameters, SwitchesSnapAtOneHalf) {
  struct {
    VstInt32 index;
    float sent, stored;
    const char* display;
  } cases[] = {
      {kMidEnable, 0.49f, 0.0f, "off"}, {kMidEnable, 0.5f, 1.0f, "on"}, {kSideEnable, 0.0f, 0.0f, "off"},
      {kSideEnable, 7.0f, 1.0f, "on"},  {kMode, 0.7f, 1.0f, "Decoder"}, {kMode, 0.2f, 0.0f, "Encoder"},
      {kMode, -3.0f, 0.0f, "Encoder"},  {kMidEnable, kNaN, 1.0f, "on"},
  };
  for (const auto& c : cases) {
    host.setParameter(c.index, c.sent);
    EXPECT_EQ(host.getParameter(c.index), c.stored) << c.index << " " << c.sent;
    EXPECT_EQ(display(c.index), c.display) << c.index << " " << c.sent;
  }
}

// Gains are stored as sent, whatever a host sends, but what they mean is
// always a finite gain within the law's range; the display shows that gain.
TEST_F(Parameters, GainDisplayFollowsTheSafeGain) {
  struct {
    float sent;
    const char* display;
  } cases[] = {{0.5f, "0.0 dB"},
               {0.25f, "-5.5 dB"},
               {0.75f, "5.5 dB"},
               {0.0f, "-24.4 dB"},
               {1.0f, "24.4 dB"},
               {-1.0f, "-24.4 dB"},
               {1.032f, "24.4 dB"},
               {2.0f, "24.4 dB"},
               {kNaN, "0.0 dB"},
               {kInf, "24.4 dB"},
               {-kInf, "-24.4 dB"},
               // Just below the centre the gain rounds to zero, which has no sign.
               {0.499f, "0.0 dB"},
               {0.4975f, "0.0 dB"}};
  // Both gain parameters get the same cases; a sent NaN is checked with isnan because NaN never
  // compares equal to itself.
  for (VstInt32 index : {kMiddle, kSide}) {
    for (const auto& c : cases) {
      host.setParameter(index, c.sent);
      const float stored = host.getParameter(index);
      if (std::isnan(c.sent))
        EXPECT_TRUE(std::isnan(stored));
      else
        EXPECT_EQ(stored, c.sent);
      EXPECT_EQ(display(index), c.display) << "value " << c.sent;
    }
  }
}

// Middle 0.8 and Mode 1 go into program 0; program 3 still shows the defaults, its Side 0.1 does
// not reach program 0, and program 16, past the last of 0 to 15, is ignored, so 3 stays current.
TEST_F(Parameters, EditsLiveInTheProgramThatWasCurrent) {
  host.setParameter(kMiddle, 0.8f);
  host.setParameter(kMode, 1.0f);
  host.dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(host.dispatch(effGetProgram), 3);
  EXPECT_EQ(host.getParameter(kMiddle), 0.5f);
  EXPECT_EQ(host.getParameter(kMode), 0.0f);
  host.setParameter(kSide, 0.1f);
  host.dispatch(effSetProgram, 0, 0);
  EXPECT_EQ(host.getParameter(kMiddle), 0.8f);
  EXPECT_EQ(host.getParameter(kMode), 1.0f);
  EXPECT_EQ(host.getParameter(kSide), 0.5f);
  host.dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(host.getParameter(kSide), 0.1f);
  host.dispatch(effSetProgram, 0, 16);
  EXPECT_EQ(host.dispatch(effGetProgram), 3);
}

TEST_F(Parameters, ProgramNamesStayInTheirField) {
  // Only the first 23 characters are kept, both for the current program's name and in the indexed
  // list; program 5 shows the write stayed within program 4.
  char name[] = "Wide stereo for the drum bus";  // 28 characters
  host.dispatch(effSetProgram, 0, 4);
  host.dispatch(effSetProgramName, 0, 0, name);
  EXPECT_EQ(host.text(effGetProgramName), std::string(name).substr(0, 23));
  EXPECT_EQ(host.text(effGetProgramNameIndexed, 4), std::string(name).substr(0, 23));
  EXPECT_EQ(host.text(effGetProgramNameIndexed, 5), "Default");
  EXPECT_EQ(host.getParameter(kMiddle), 0.5f) << "the next record's first field is untouched";
  char shortName[] = "Vocals";
  host.dispatch(effSetProgramName, 0, 0, shortName);
  EXPECT_EQ(host.text(effGetProgramName), "Vocals");
}

// Each buffer is filled with '#' so that any write shows in its first byte; parameter indices
// outside 0 to 4 and program indices outside 0 to 15 must leave it untouched, and getParameter
// answers 0 for them.
TEST_F(Parameters, OutOfRangeIndicesWriteNothing) {
  for (VstInt32 index : {-1, 5, 100}) {
    for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
      char text[16];
      std::memset(text, '#', sizeof(text));
      host.dispatch(opcode, index, 0, text);
      EXPECT_EQ(text[0], '#') << "opcode " << opcode << " index " << index;
    }
    EXPECT_EQ(host.getParameter(index), 0.0f);
  }
  for (VstInt32 index : {-1, 16}) {
    char text[32];
    std::memset(text, '#', sizeof(text));
    EXPECT_EQ(host.dispatch(effGetProgramNameIndexed, index, 0, text), 0);
    EXPECT_EQ(text[0], '#');
  }
}

// In-process: the effect stores the value before the host hears of it.
TEST(Automation, EffectStoresBeforeTheHostHears) {
  PluginHost host;
  // The factory gets the host's callback and returns the effect's record, or null when no instance
  // was made.
  ASSERT_TRUE(host.create([](audioMasterCallback audioMaster) -> AEffect* {
    AudioEffect* effect = createEffectInstance(audioMaster);
    return effect ? effect->getAeffect() : nullptr;
  }));
  // The record's object field leads to the Tarvel instance, so setParameterAutomated can be called
  // directly rather than through the dispatcher.
  auto* tarvel = static_cast<Tarvel*>(host.effect()->object);
  // Drops the callbacks made while creating, so only the two automation calls are counted.
  host.clearCalls();
  tarvel->setParameterAutomated(kSide, 0.3f);
  tarvel->setParameterAutomated(kMode, 0.9f);
  const auto calls = host.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].opcode, audioMasterAutomate);
  EXPECT_EQ(calls[0].index, kSide);
  EXPECT_EQ(calls[0].opt, 0.3f);
  // parameterNow matching the sent value shows the effect had stored it by the time the host was
  // called.
  EXPECT_EQ(calls[0].parameterNow, 0.3f);
  EXPECT_EQ(calls[1].index, kMode);
  EXPECT_EQ(calls[1].opt, 0.9f) << "the host hears the value as set";
  // Mode 0.9 snaps to 1 in the effect, but the host is told 0.9.
  EXPECT_EQ(calls[1].parameterNow, 1.0f) << "while the effect already holds the snapped value";
}

}  // namespace
