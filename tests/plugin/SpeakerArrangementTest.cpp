/*
 * Checks the speaker-arrangement helpers of AudioEffectX on an effect with no host: allocating and
 * releasing arrangements, copying one speaker, matching one arrangement to another, and the
 * dispatcher's answer to effGetSpeakerArrangement. Each test builds its own PlainEffect, and the
 * tests that allocate release what they made through deallocateArrangement.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioEffectX.h"

namespace {

// The smallest concrete AudioEffectX these tests need: a null host, one program, one parameter and
// a processReplacing that does nothing.
class PlainEffect : public AudioEffectX {
 public:
  PlainEffect() : AudioEffectX(nullptr, 1, 1) {}
  void processReplacing(float**, float**, VstInt32) override {}
};

// Steps from speakers[0] by pointer arithmetic, so channel 9 of a 10-channel arrangement is
// reached the same way as channel 0.
VstSpeakerProperties* speaker(VstSpeakerArrangement* a, int i) { return &a->speakers[0] + i; }

TEST(SpeakerArrangement, AllocateZeroesAndCountsChannels) {
  PlainEffect effect;
  VstSpeakerArrangement* arrangement = nullptr;
  // The same pointer is reallocated for 0, then 2, then 12 channels, so each pass also checks that
  // the arrangement it replaces comes back zeroed.
  for (VstInt32 channels : {0, 2, 12}) {
    ASSERT_TRUE(effect.allocateArrangement(&arrangement, channels));
    EXPECT_EQ(arrangement->numChannels, channels);
    EXPECT_EQ(arrangement->type, 0);
    for (int i = 0; i < channels; ++i) EXPECT_EQ(speaker(arrangement, i)->name[0], 0);
  }
  EXPECT_FALSE(effect.allocateArrangement(&arrangement, -1));
  EXPECT_NE(arrangement, nullptr) << "a refused allocation keeps the old arrangement";
  EXPECT_TRUE(effect.deallocateArrangement(&arrangement));
  EXPECT_EQ(arrangement, nullptr);
}

TEST(SpeakerArrangement, CopySpeakerCutsTheNameAt63) {
  PlainEffect effect;
  VstSpeakerProperties from, to;
  // Every byte of from is 'x', so its name has no terminator; a 63-character result shows that
  // copySpeaker ends the name itself.
  std::memset(&from, 'x', sizeof(from));  // a name without terminator
  from.type = 7;
  from.azimuth = 1.5f;
  std::memset(&to, 0, sizeof(to));
  ASSERT_TRUE(effect.copySpeaker(&to, &from));
  EXPECT_EQ(std::strlen(to.name), 63u);
  EXPECT_EQ(to.type, 7);
  EXPECT_EQ(to.azimuth, 1.5f);
  EXPECT_EQ(0, std::memcmp(to.future, from.future, sizeof(to.future)));
  EXPECT_FALSE(effect.copySpeaker(nullptr, &from));
  EXPECT_FALSE(effect.copySpeaker(&to, nullptr));
}

TEST(SpeakerArrangement, MatchCopiesTypeAndEverySpeaker) {
  PlainEffect effect;
  VstSpeakerArrangement* source = nullptr;
  VstSpeakerArrangement* target = nullptr;
  ASSERT_TRUE(effect.allocateArrangement(&source, 10));
  source->type = 3;
  for (int i = 0; i < 10; ++i) std::snprintf(speaker(source, i)->name, 64, "speaker %d", i);
  ASSERT_TRUE(effect.allocateArrangement(&target, 1));
  // Target starts with one channel, so matching it to the 10-channel source must also give it room
  // for all ten, as the check on channel 9 shows.
  ASSERT_TRUE(effect.matchArrangement(&target, source));
  EXPECT_EQ(target->type, 3);
  EXPECT_EQ(target->numChannels, 10);
  EXPECT_STREQ(speaker(target, 9)->name, "speaker 9");
  EXPECT_FALSE(effect.matchArrangement(&target, nullptr));
  effect.deallocateArrangement(&source);
  effect.deallocateArrangement(&target);
}

TEST(SpeakerArrangement, GetSpeakerArrangementAnswersNone) {
  PlainEffect effect;
  AEffect* record = effect.getAeffect();
  // Both out-pointers start at a real arrangement so the test can see them overwritten with null;
  // the input's address travels in value and the output's in ptr.
  VstSpeakerArrangement dummy{};
  VstSpeakerArrangement* input = &dummy;
  VstSpeakerArrangement* output = &dummy;
  EXPECT_EQ(record->dispatcher(record, effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output, 0.0f),
            0);
  EXPECT_EQ(input, nullptr);
  EXPECT_EQ(output, nullptr);
  // A host that passes no addresses gets the same answer, without a crash.
  EXPECT_EQ(record->dispatcher(record, effGetSpeakerArrangement, 0, 0, nullptr, 0.0f), 0);
}

}  // namespace
