// Reading and writing stereo WAV files. The files the reader gets are built
// byte by byte here, so that the reader is checked against the format, not
// against our own writer.
#include "WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WavTestFiles.h"

namespace {

// One row of the reader's table. The fmt chunk gets tag and bits, samples are two stereo frames in
// little-endian bytes, and the reader must report encoding and the four values. The values are
// compared exactly, so each must be exact in a double.
struct FormatCase {
  const char* name;
  // The WAV format tag: 1 for integer PCM and 3 for IEEE float in the rows below.
  uint16_t tag;
  uint16_t bits;
  // When true, TestWav writes 0xFFFE as the tag and carries tag in the first byte of the
  // sub-format GUID instead.
  bool extensible;
  std::vector<uint8_t> samples;  // two frames, interleaved
  WavEncoding encoding;
  double expected[4];  // left, right, left, right
};

// Lays out the floats as a little-endian file holds them, least significant byte first, whatever
// the host's byte order. For example, 0.25f has the bits 0x3E800000 and comes out as 00 00 80 3E.
std::vector<uint8_t> floatBytes(float a, float b, float c, float d) {
  std::vector<uint8_t> out;
  for (float f : {a, b, c, d}) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  }
  return out;
}

// The same layout for doubles, eight bytes each.
std::vector<uint8_t> doubleBytes(double a, double b, double c, double d) {
  std::vector<uint8_t> out;
  for (double f : {a, b, c, d}) {
    uint64_t bits;
    std::memcpy(&bits, &f, 8);
    for (int k = 0; k < 8; ++k) out.push_back(static_cast<uint8_t>(bits >> (8 * k)));
  }
  return out;
}

// The PCM rows hold the extremes, so the reader must divide by 2^(bits-1) without clipping. In
// pcm16, FF 7F is 32767 and reads as 32767/32768, 00 80 is -32768 and reads as -1.0, and 00 40
// reads as 0.5. The float rows pass -1.5, 3.0 and 1e-300 through unchanged, and 0.1f is expected
// widened from float, not as the double 0.1.
const FormatCase kFormats[] = {
    {"pcm16",
     1,
     16,
     false,
     {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80, 0x00, 0x40},
     WavEncoding::pcm16,
     {0.0, 32767 / 32768.0, -1.0, 0.5}},
    {"pcm24",
     1,
     24,
     false,
     {0x00, 0x00, 0x00, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x00, 0xC0},
     WavEncoding::pcm24,
     {0.0, 8388607 / 8388608.0, -1.0, -0.5}},
    {"pcm32",
     1,
     32,
     false,
     {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x40, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF},
     WavEncoding::pcm32,
     {-1.0, 0.5, 1 / 2147483648.0, -1 / 2147483648.0}},
    {"float32", 3, 32, false, floatBytes(0.25f, -1.5f, 0.1f, 0.0f), WavEncoding::float32, {0.25, -1.5, 0.1f, 0.0}},
    {"float64", 3, 64, false, doubleBytes(0.1, -2.0, 1e-300, 3.0), WavEncoding::float64, {0.1, -2.0, 1e-300, 3.0}},
    {"extensible pcm24",
     1,
     24,
     true,
     {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF},
     WavEncoding::pcm24,
     {0.5, -0.5, 1 / 8388608.0, -1 / 8388608.0}},
    {"extensible float32",
     3,
     32,
     true,
     floatBytes(1.0f, -1.0f, 0.5f, -0.5f),
     WavEncoding::float32,
     {1.0, -1.0, 0.5, -0.5}},
};

TEST(WavReader, ReadsEveryEncoding) {
  for (const FormatCase& c : kFormats) {
    // TestWav's default rate is 44100, which is why every row expects that rate.
    TestWav wav;
    wav.tag = c.tag;
    wav.bits = c.bits;
    wav.extensible = c.extensible;
    wav.samples = c.samples;
    ScratchFile file("reader.wav");
    file.write(wav.bytes());
    WavReader reader;
    ASSERT_TRUE(reader.open(file.path)) << c.name << ": " << reader.error();
    EXPECT_EQ(reader.encoding(), c.encoding) << c.name;
    EXPECT_EQ(reader.sampleRate(), 44100u) << c.name;
    ASSERT_EQ(reader.frames(), 2u) << c.name;
    // Frames are interleaved, so expected[0..3] are left and right of frame 0, then left and right
    // of frame 1.
    double left[2], right[2];
    ASSERT_TRUE(reader.read(left, right, 2)) << c.name << ": " << reader.error();
    EXPECT_EQ(left[0], c.expected[0]) << c.name;
    EXPECT_EQ(right[0], c.expected[1]) << c.name;
    EXPECT_EQ(left[1], c.expected[2]) << c.name;
    EXPECT_EQ(right[1], c.expected[3]) << c.name;
  }
}

// The LIST chunk's odd size is followed by a pad byte, so a reader that skipped only 3 bytes would
// land one byte early and miss the data chunk. The cue chunk after data must not count as samples,
// so exactly one frame is read: 00 40 gives 0.5 and 00 C0 gives -0.5.
TEST(WavReader, SkipsOtherChunksWithTheirPadding) {
  TestWav wav;
  wav.samples = {0x00, 0x40, 0x00, 0xC0};
  wav.before = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd size, one pad byte
  wav.after = {'c', 'u', 'e', ' ', 4, 0, 0, 0, 1, 2, 3, 4};
  ScratchFile file("chunks.wav");
  file.write(wav.bytes());
  WavReader reader;
  ASSERT_TRUE(reader.open(file.path)) << reader.error();
  ASSERT_EQ(reader.frames(), 1u);
  double left, right;
  ASSERT_TRUE(reader.read(&left, &right, 1));
  EXPECT_EQ(left, 0.5);
  EXPECT_EQ(right, -0.5);
}

// What the reader refuses, and the one message the user gets for it.
// The file with its fmt chunk's size replaced.
std::vector<uint8_t> withFmtSize(std::vector<uint8_t> bytes, uint32_t size) {
  // The fmt chunk's size field starts at byte 16, after "RIFF", the RIFF size, "WAVE" and "fmt ",
  // four bytes each. The new size is stored least significant byte first.
  for (int k = 0; k < 4; ++k) bytes[16 + k] = static_cast<uint8_t>(size >> (8 * k));
  return bytes;
}

TEST(WavReader, RefusesWhatItCannotRead) {
  // Each case pairs bytes with a fragment the message must contain. "half a frame inside the file"
  // claims 6 bytes, one frame and a half, all inside the file, so it is refused; a claim past the
  // end is only warned about, as the next test shows. 0xFFFFFFF0 appears in its message as
  // 4294967280.
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"mono", TestWav{}.withChannels(1).bytes(), "mono"},
      {"six channels", TestWav{}.withChannels(6).bytes(), "6 channels"},
      {"empty", {}, "not a WAV file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a WAV file"},
      {"8-bit PCM", TestWav{}.withBits(8).bytes(), "unsupported sample size"},
      {"16-bit float", TestWav{}.withTag(3).bytes(), "unsupported sample size"},
      {"ADPCM", TestWav{}.withTag(2).withBits(4).bytes(), "unsupported sample format"},
      {"odd extensible", TestWav{}.withExtensibleGuidByte(0x77).bytes(), "sub-format"},
      {"data before fmt", TestWav{}.withDataFirst().bytes(), "no fmt chunk"},
      {"half a frame inside the file", TestWav{}.withSilence(8).withDataSize(6).bytes(), "middle of a frame"},
      {"no data chunk", TestWav{}.withoutData().bytes(), "no data chunk"},
      {"bad block alignment", TestWav{}.withBlockAlign(3).bytes(), "block alignment"},
      {"cut in the fmt chunk", cut(TestWav{}.bytes(), 30), "truncated"},
      {"a fmt chunk of 4 GiB", withFmtSize(TestWav{}.bytes(), 0xFFFFFFF0), "fmt chunk is too long (4294967280 bytes)"},
  };
  // Every case reuses one name. ScratchFile removes the file when it is made and when it goes, so
  // no case reads another's bytes.
  for (const auto& c : cases) {
    ScratchFile file("refused.wav");
    file.write(c.bytes);
    WavReader reader;
    EXPECT_FALSE(reader.open(file.path)) << c.name;
    EXPECT_NE(reader.error().find(c.message), std::string::npos) << c.name << ": " << reader.error();
    // Position 0 means the message must begin with the path.
    EXPECT_EQ(reader.error().find(file.path), 0u) << "the message names the file";
  }
  // A path that does not exist fails at opening, with its own message.
  WavReader missing;
  EXPECT_FALSE(missing.open("no-such-file.wav"));
  EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
}

// A data chunk that claims more than the file holds: the mark a streaming
// writer leaves (it cannot go back to fill in the size), or a file cut
// short. The reader reads the whole frames up to the end of the file, leaves
// out an unfinished last frame, and says so once.
TEST(WavReader, ReadsAStreamingWritersFileToItsEnd) {
  // dataClaim always exceeds the samples present. With 16-bit stereo, 10 frames are 40 bytes, so
  // 44 is one frame too many. With 24-bit frames of 6 bytes, 60 plus 2 extra bytes are 62, against
  // a claim of 66.
  struct {
    const char* name;
    uint16_t bits;
    bool extensible;
    size_t extraBytes;  // after 10 whole frames: a last frame the writer did not finish
    int64_t dataClaim;
    int64_t riffClaim;  // -1: correct
  } cases[] = {
      {"0xFFFFFFFF, in the RIFF size too", 16, false, 0, 0xFFFFFFFF, 0xFFFFFFFF},
      {"0xFFFFFFFF, an unfinished last frame", 16, false, 3, 0xFFFFFFFF, -1},
      {"0x7FFFFFFF, 24-bit", 24, false, 0, 0x7FFFFFFF, 0x7FFFFFFF},
      {"0x7FFFFFFF, 24-bit, an unfinished last frame", 24, false, 4, 0x7FFFFFFF, -1},
      {"sox's 0x7FFFF000", 16, false, 0, 0x7FFFF000, 0x7FFFF024},
      {"sox's 0x7FFFEFFC, extensible 24-bit", 24, true, 0, 0x7FFFEFFC, 0x7FFFF044},
      {"one frame too long", 16, false, 0, 44, -1},
      {"a few bytes too long, an unfinished last frame", 24, false, 2, 66, -1},
      {"half a frame past the end, a RIFF size of 0", 16, false, 2, 45, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWav wav;
    wav.bits = c.bits;
    wav.extensible = c.extensible;
    // Counting frames make a frame read from the wrong offset fail the value checks further on.
    wav.samples = countingFrames(c.bits, 10);
    // The 0x55 bytes are fewer than a frame, so they form the unfinished last frame the reader
    // must drop.
    wav.samples.insert(wav.samples.end(), c.extraBytes, 0x55);
    ScratchFile file("streamed.wav");
    // Once dataSize is set, TestWav adds no pad byte, even when the sample bytes are odd (40 + 3 =
    // 43), just as a streaming writer leaves them.
    file.write(wav.withDataSize(c.dataClaim).withRiffSize(c.riffClaim).bytes());
    WavReader reader;
    ASSERT_TRUE(reader.open(file.path)) << reader.error();
    ASSERT_EQ(reader.frames(), 10u);
    const std::string& warning = reader.warning();
    EXPECT_EQ(warning.find(file.path), 0u) << "the warning names the file: " << warning;
    // The claim is quoted in decimal, so 0xFFFFFFFF must appear as "claims 4294967295 bytes".
    EXPECT_NE(warning.find("claims " + std::to_string(c.dataClaim) + " bytes"), std::string::npos) << warning;
    EXPECT_NE(warning.find("the 10 whole frames"), std::string::npos) << warning;
    // The phrase must appear exactly when extra bytes were added, and never otherwise.
    EXPECT_EQ(warning.find("unfinished last frame") != std::string::npos, c.extraBytes > 0) << warning;
    double left[10], right[10];
    ASSERT_TRUE(reader.read(left, right, 10)) << reader.error();
    // The scale is 2^15 or 2^23, so frame 0 reads 16/32768 on the left for 16-bit.
    const double scale = c.bits == 16 ? 32768.0 : 8388608.0;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(left[i], (i + 1) * 16 / scale) << "frame " << i;
      EXPECT_EQ(right[i], -(i + 1) * 16 / scale) << "frame " << i;
    }
    // The partial frame is never handed out: a read past the 10 frames fails.
    EXPECT_FALSE(reader.read(left, right, 1)) << "nothing past the frames read";
  }
}

// What sox writes when its output cannot seek (sox -n -c 2 -r 48000 -b 24 -t
// wav - synth 8s sine 440 sine 660 | cat): WAVE_FORMAT_EXTENSIBLE, a fact
// chunk and its streaming sizes in the RIFF and data headers.
TEST(WavReader, ReadsWhatSoxStreams) {
  const std::vector<uint8_t> bytes = {
      0x52, 0x49, 0x46, 0x46, 0x44, 0xf0, 0xff, 0x7f, 0x57, 0x41, 0x56, 0x45, 0x66, 0x6d, 0x74, 0x20, 0x28, 0x00, 0x00,
      0x00, 0xfe, 0xff, 0x02, 0x00, 0x80, 0xbb, 0x00, 0x00, 0x00, 0x65, 0x04, 0x00, 0x06, 0x00, 0x18, 0x00, 0x16, 0x00,
      0x18, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00,
      0x38, 0x9b, 0x71, 0x66, 0x61, 0x63, 0x74, 0x04, 0x00, 0x00, 0x00, 0xaa, 0x52, 0x55, 0x15, 0x64, 0x61, 0x74, 0x61,
      0xfc, 0xef, 0xff, 0x7f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0x5e, 0x07, 0x6e, 0x0b, 0x0b, 0x43, 0xb6, 0x0e,
      0xc6, 0x01, 0x16, 0xc6, 0x01, 0x16, 0x17, 0xce, 0x20, 0x9a, 0x3a, 0x1d, 0xc3, 0x5b, 0x2b, 0x9d, 0x5a, 0x24, 0xa4,
      0x96, 0x35, 0xc3, 0x5b, 0x2b, 0x30, 0x6b, 0x3f, 0x1a, 0x38, 0x32, 0xa2, 0xc6, 0x48};
  // The bytes are used as sox wrote them; only what the assertions below name is checked.
  ScratchFile file("sox.wav");
  file.write(bytes);
  WavReader reader;
  ASSERT_TRUE(reader.open(file.path)) << reader.error();
  EXPECT_EQ(reader.encoding(), WavEncoding::pcm24);
  EXPECT_EQ(reader.sampleRate(), 48000u);
  ASSERT_EQ(reader.frames(), 8u);
  // 2147479548 is 0x7FFFEFFC, the data claim. 48 is 8 frames of 2 channels at 3 bytes each.
  EXPECT_NE(reader.warning().find("claims 2147479548 bytes but only 48"), std::string::npos) << reader.warning();
  double left[8], right[8];
  ASSERT_TRUE(reader.read(left, right, 8)) << reader.error();
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 8; ++i) {
    // The tolerance is one 24-bit step, allowing for the quantization of each sine value.
    EXPECT_NEAR(left[i], std::sin(2 * pi * 440 * i / 48000), 1 / 8388608.0) << "frame " << i;
    EXPECT_NEAR(right[i], std::sin(2 * pi * 660 * i / 48000), 1 / 8388608.0) << "frame " << i;
  }
}

TEST(WavReader, AFileAsItSaysGivesNoWarning) {
  ScratchFile file("plain.wav");
  // 40 bytes are exactly 10 frames of 16-bit stereo, and the data chunk claims exactly them, so no
  // warning is due.
  file.write(TestWav{}.withSilence(40).bytes());
  WavReader reader;
  ASSERT_TRUE(reader.open(file.path)) << reader.error();
  EXPECT_EQ(reader.frames(), 10u);
  EXPECT_EQ(reader.warning(), "");
}

// The size of the file is taken when it is opened; a file cut shorter after
// that fails the read that reaches its new end.
TEST(WavReader, SamplesCutAfterOpeningFailTheRead) {
  // 100000 frames of 4 bytes make 400000 bytes, so the read past the new end cannot be served from
  // data buffered before the cut.
  const size_t frames = 100000;  // far more than the C library reads ahead
  ScratchFile file("cut.wav");
  file.write(TestWav{}.withSilence(4 * frames).bytes());
  WavReader reader;
  ASSERT_TRUE(reader.open(file.path)) << reader.error();
  EXPECT_EQ(reader.frames(), frames);
  // Reopening with "wb" empties the same path and leaves a 10-frame file, while the reader still
  // holds the frame count it took at open.
  file.write(TestWav{}.withSilence(4 * 10).bytes());
  std::vector<double> left(frames), right(frames);
  // The first 10 frames still exist after the cut, so this read succeeds.
  EXPECT_TRUE(reader.read(left.data(), right.data(), 10));
  EXPECT_FALSE(reader.read(left.data(), right.data(), frames - 10));
  EXPECT_NE(reader.error().find("truncated"), std::string::npos) << reader.error();
}

// Values such as 1.5 and -2.0 lie outside full scale and test clipping. Writing 4 frames and then
// 2 checks that writes add up to the 6 declared at open.
TEST(WavWriter, RoundTripsEveryEncoding) {
  const double left[] = {0.0, 0.5, -0.25, 1.5, -2.0, 0.1};
  const double right[] = {-1.0, 0.999, 0.75, -1.5, 1e-9, -0.1};
  struct {
    WavEncoding encoding;
    double step;  // the quantization step, 0 for float
  } cases[] = {{WavEncoding::pcm16, 1 / 32768.0},
               {WavEncoding::pcm24, 1 / 8388608.0},
               {WavEncoding::pcm32, 1 / 2147483648.0},
               {WavEncoding::float32, 0},
               {WavEncoding::float64, 0}};
  for (const auto& c : cases) {
    ScratchFile file("written.wav");
    WavWriter writer;
    ASSERT_TRUE(writer.open(file.path, c.encoding, 96000, 6)) << writer.error();
    ASSERT_TRUE(writer.write(left, right, 4));
    ASSERT_TRUE(writer.write(left + 4, right + 4, 2));
    ASSERT_TRUE(writer.close()) << writer.error();
    WavReader reader;
    ASSERT_TRUE(reader.open(file.path)) << reader.error();
    EXPECT_EQ(reader.encoding(), c.encoding);
    EXPECT_EQ(reader.sampleRate(), 96000u);
    ASSERT_EQ(reader.frames(), 6u);
    double l[6], r[6];
    ASSERT_TRUE(reader.read(l, r, 6));
    for (int i = 0; i < 6; ++i) {
      if (c.step == 0) {
        // float32 stores each sample as a float, so the expected value is the input rounded to
        // float. float64 keeps it exactly.
        const double expectedLeft = c.encoding == WavEncoding::float32 ? static_cast<float>(left[i]) : left[i];
        const double expectedRight = c.encoding == WavEncoding::float32 ? static_cast<float>(right[i]) : right[i];
        EXPECT_EQ(l[i], expectedLeft);
        EXPECT_EQ(r[i], expectedRight);
      } else {
        // PCM clips to full scale and rounds to the nearest step.
        auto clip = [&](double v) { return std::min(std::max(v, -1.0), 1.0 - c.step); };
        EXPECT_NEAR(l[i], clip(left[i]), c.step / 2) << i;
        EXPECT_NEAR(r[i], clip(right[i]), c.step / 2) << i;
      }
    }
  }
}

TEST(WavWriter, WritesAPlainFloatHeader) {
  ScratchFile file("header.wav");
  WavWriter writer;
  // With 0 frames declared and close right after, the file is a header alone.
  ASSERT_TRUE(writer.open(file.path, WavEncoding::float32, 48000, 0));
  ASSERT_TRUE(writer.close());
  const std::vector<uint8_t> bytes = file.read();
  const uint8_t expected[] = {'R',  'I', 'F', 'F', 50, 0,   0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                              ' ',  18,  0,   0,   0,  3,   0,   2,   0,   0x80, 0xBB, 0,   0,   0x00, 0xDC,
                              0x05, 0,   8,   0,   32, 0,   0,   0,   'f', 'a',  'c',  't', 4,   0,    0,
                              0,    0,   0,   0,   0,  'd', 'a', 't', 'a', 0,    0,    0,   0};
  // The file must be no longer than the table and equal to it byte for byte, so any extra chunk,
  // field or padding fails.
  ASSERT_EQ(bytes.size(), sizeof(expected));
  EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);
}

TEST(WavWriter, ClosingShortOfTheDeclaredFramesFails) {
  ScratchFile file("incomplete.wav");
  WavWriter writer;
  // The writer is declared 10 frames.
  ASSERT_TRUE(writer.open(file.path, WavEncoding::float32, 48000, 10));
  const double zeros[4] = {};
  ASSERT_TRUE(writer.write(zeros, zeros, 4));
  // 4 written plus 7 would make 11, more than the 10 declared, so the write is refused.
  EXPECT_FALSE(writer.write(zeros, zeros, 7)) << "more than declared";
  // Close then finds only 4 of the 10 declared frames written.
  EXPECT_FALSE(writer.close());
  EXPECT_NE(writer.error().find("fewer frames"), std::string::npos) << writer.error();
}

// A length not known when the file is made (a render from a pipe): close
// fills in the header, which then reads exactly as a writer told the length
// would have written it.
TEST(WavWriter, AnUnknownLengthIsFilledInAtClose) {
  for (WavEncoding encoding : {WavEncoding::pcm16, WavEncoding::float32}) {
    // The trace labels each failure with the encoding's sample size.
    SCOPED_TRACE(wavSampleBytes(encoding));
    ScratchFile streamed("unknown-length.wav"), told("known-length.wav");
    WavWriter streaming, knowing;
    ASSERT_TRUE(streaming.open(streamed.path, encoding, 44100, kWavLengthUnknown));
    ASSERT_TRUE(knowing.open(told.path, encoding, 44100, 15));
    const double left[5] = {0.5, -0.5, 0.25, 0, -1}, right[5] = {0.125, 0.75, -0.25, 0.5, 0};
    // Three blocks of 5 make 15 frames, the count the knowing writer was told.
    for (int block = 0; block < 3; ++block) {
      ASSERT_TRUE(streaming.write(left, right, 5));
      ASSERT_TRUE(knowing.write(left, right, 5));
    }
    ASSERT_TRUE(streaming.close()) << streaming.error();
    ASSERT_TRUE(knowing.close()) << knowing.error();
    // The files must match byte for byte, so close must fill in every size the header carries just
    // as a writer told 15 frames would have.
    EXPECT_EQ(streamed.read(), told.read());
  }
}

}  // namespace
