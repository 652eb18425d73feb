// WAV streams from pipes, whose length shows only at their end: the reader
// reads up to where the stream or the data chunk's claim ends, whichever
// comes first, and says once what it found when the two disagree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PipeSource.h"
#include "WavFile.h"
#include "WavTestFiles.h"

namespace {

TEST(WavReader, ReadsAPipeToTheEndOfItsStreamOrItsClaim) {
  struct {
    const char* name;
    int64_t dataClaim;    // -1: the samples' size
    size_t extraBytes;    // after the 10 whole frames in the stream
    uint64_t frames;      // read in all
    const char* warning;  // a part of it, or "" for none
  } cases[] = {
      {"0xFFFFFFFF", 0xFFFFFFFF, 0, 10, "claims 4294967295 bytes but the stream ended after 40 "},
      {"0xFFFFFFFF, an unfinished last frame", 0xFFFFFFFF, 3, 10, "without the 3 bytes of an unfinished last frame"},
      {"sox's 0x7FFFF000", 0x7FFFF000, 0, 10, "read the 10 whole frames up to its end"},
      {"a claim that the stream holds exactly", -1, 0, 10, ""},
      {"a claim shorter than the stream", 24, 0, 6, ""},
      {"a claim that ends in the middle of a frame", 26, 0, 6,
       "ends in the middle of a frame; read its 6 whole frames"},
      {"an empty stream", 0xFFFFFFFF, 0, 0, "ended after 0 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWav wav;
    wav.samples = countingFrames(16, c.frames == 0 ? 0 : 10);
    wav.samples.insert(wav.samples.end(), c.extraBytes, 0x55);
    PipeSource pipe(wav.withDataSize(c.dataClaim).bytes());
    ASSERT_FALSE(pipe.path().empty());
    WavReader reader;
    ASSERT_TRUE(reader.open(pipe.path())) << reader.error();
    EXPECT_EQ(reader.frames(), kWavLengthUnknown);
    EXPECT_EQ(reader.warning(), "") << "nothing is known before the end";
    // Blocks of 4 frames: the end falls inside a block.
    std::vector<double> left, right;
    for (;;) {
      double l[4], r[4];
      size_t got = 0;
      ASSERT_TRUE(reader.readUpTo(l, r, 4, got)) << reader.error();
      if (got == 0) break;
      left.insert(left.end(), l, l + got);
      right.insert(right.end(), r, r + got);
    }
    ASSERT_EQ(left.size(), c.frames);
    for (size_t i = 0; i < left.size(); ++i) {
      EXPECT_EQ(left[i], (i + 1) * 16 / 32768.0) << "frame " << i;
      EXPECT_EQ(right[i], -(i + 1.0) * 16 / 32768.0) << "frame " << i;
    }
    const std::string& warning = reader.warning();
    if (*c.warning) {
      EXPECT_EQ(warning.find(pipe.path()), 0u) << "the warning names the file: " << warning;
      EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
    } else {
      EXPECT_EQ(warning, "");
    }
    size_t got = 1;
    double l, r;
    EXPECT_TRUE(reader.readUpTo(&l, &r, 1, got));
    EXPECT_EQ(got, 0u) << "nothing after the end";
    EXPECT_FALSE(reader.read(&l, &r, 1)) << "read() wants the frames it asks for";
  }
}

}  // namespace
