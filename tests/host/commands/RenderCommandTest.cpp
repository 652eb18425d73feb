// plughost render, run in-process on the built plug-in: every output sample
// against the matrix computed here, the host's call order, and the inputs it
// refuses without touching any file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "RenderTestSupport.h"
#include "TarvelReference.h"
#include "TestPlugin.h"
#include "WavFile.h"
#include "WavTestFiles.h"

namespace {

// One row of the matrix: the options passed after the two file paths, the setting the reference is
// computed with, and whether the output must be 64-bit float and checked in double.
struct RenderCase {
  const char* name;
  std::vector<std::string> options;
  tarvel::Setting setting;
  bool useDouble;
};

// The settings follow the rows: middle gain, side gain, middle on, side on, mode. "4=1" and
// "0=0.25" show that index 0 is Middle and index 4 is Mode, and the "MIDDLE" and "sideenable" rows
// show names match in any case. "Middle" ending at 0.4 after "--program 5" shows the program is
// applied before the parameters.
const RenderCase kRenderCases[] = {
    {"encoder at the defaults", {}, {0.5f, 0.5f, 1, 1, 0}, false},
    {"decoder by name", {"--param", "Mode=1"}, {0.5f, 0.5f, 1, 1, 1}, false},
    {"gains by index and name",
     {"--param", "4=1", "--param", "0=0.25", "--param", "Side=0.8"},
     {0.25f, 0.8f, 1, 1, 1},
     false},
    {"side off, names in any case", {"--param", "sideenable=0", "--param", "MIDDLE=0.9"}, {0.9f, 0.5f, 1, 0, 0}, false},
    {"middle off, double",
     {"--double", "--param", "MidEnable=0", "--param", "Mode=1", "--param", "Side=0.1"},
     {0.5f, 0.1f, 0, 1, 1},
     true},
    {"gains, double", {"--double", "--param", "Middle=0.7", "--param", "Side=0.3"}, {0.7f, 0.3f, 1, 1, 0}, true},
    {"in place in blocks of 7",
     {"--in-place", "--block", "7", "--param", "Mode=1", "--param", "Middle=0.6"},
     {0.6f, 0.5f, 1, 1, 1},
     false},
    {"in place, double, one frame per block",
     {"--in-place", "--double", "--block", "1", "--param", "Middle=0.05"},
     {0.05f, 0.5f, 1, 1, 0},
     true},
    {"a program, then parameters on top", {"--program", "5", "--param", "Middle=0.4"}, {0.4f, 0.5f, 1, 1, 0}, false},
    {"one block for everything", {"--block", "4096", "--param", "Side=1"}, {0.5f, 1.0f, 1, 1, 0}, false},
};

// Every sample is compared with ASSERT_EQ, not a tolerance, so the host must pass samples through
// at the precision chosen and change nothing beyond what the plug-in computes.
TEST(RenderCommand, EveryFrameFollowsTheMatrix) {
  const FloatInput input = makeInput(kFrames);
  // Both files are shared by all cases; the input is written once and the output is overwritten on
  // each pass.
  ScratchFile in("render-in.wav"), out("render-out.wav");
  in.write(input.bytes());
  for (const RenderCase& c : kRenderCases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a stale output in place, so a pass shows that render replaces an
    // existing file with a complete WAV.
    out.write(std::string("an older file, replaced"));
    std::vector<std::string> args{in.path, out.path};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string errors;
    // ASSERT leaves the whole test, so a failing case also skips the cases after it.
    ASSERT_EQ(render(args, &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    WavReader reader;
    ASSERT_TRUE(reader.open(out.path)) << reader.error();
    // The output encoding follows "--double" alone: float64 with it, float32 without.
    EXPECT_EQ(reader.encoding(), c.useDouble ? WavEncoding::float64 : WavEncoding::float32);
    EXPECT_EQ(reader.sampleRate(), 48000u);
    // kFrames is 1000, so "--block 7" gives 142 full blocks and a last block of 6 frames, and
    // "--block 4096" puts all 1000 frames in one block.
    ASSERT_EQ(reader.frames(), kFrames);
    std::vector<double> left(kFrames), right(kFrames);
    // Samples are read as double. A float32 sample widens exactly, so comparing it with a float
    // reference still checks for equality.
    ASSERT_TRUE(reader.read(left.data(), right.data(), kFrames));
    for (size_t i = 0; i < kFrames; ++i) {
      if (c.useDouble) {
        double r0, r1;
        tarvel::frame<double>(c.setting, input.left[i], input.right[i], r0, r1);
        ASSERT_EQ(left[i], r0) << "frame " << i;
        ASSERT_EQ(right[i], r1) << "frame " << i;
      } else {
        float r0, r1;
        tarvel::frame<float>(c.setting, input.left[i], input.right[i], r0, r1);
        ASSERT_EQ(left[i], r0) << "frame " << i;
        ASSERT_EQ(right[i], r1) << "frame " << i;
      }
    }
    // A ".part" file beside the output must not outlive a successful render.
    EXPECT_FALSE(ScratchFile("render-out.wav.part").exists());
  }
}

// Encoding and then decoding at unity gives the input back.
TEST(RenderCommand, EncoderThenDecoderGivesTheDemoBack) {
  // Half a second at 48000 Hz gives the 24000 frames checked below.
  ScratchFile demo("demo.wav"), encoded("demo-encoded.wav"), decoded("demo-decoded.wav");
  ASSERT_EQ(genDemoCommand({demo.path, "--seconds", "0.5"}), 0);
  // The first pass runs at the defaults (mode 0). The second sets Mode=1 and decodes what the
  // first one wrote.
  ASSERT_EQ(render({demo.path, encoded.path}), 0);
  ASSERT_EQ(render({encoded.path, decoded.path, "--param", "Mode=1"}), 0);
  WavReader original, roundTrip;
  ASSERT_TRUE(original.open(demo.path));
  ASSERT_TRUE(roundTrip.open(decoded.path));
  ASSERT_EQ(original.frames(), 24000u);
  ASSERT_EQ(roundTrip.frames(), 24000u);
  std::vector<double> l0(24000), r0(24000), l1(24000), r1(24000);
  ASSERT_TRUE(original.read(l0.data(), r0.data(), 24000));
  ASSERT_TRUE(roundTrip.read(l1.data(), r1.data(), 24000));
  double peak = 0;
  for (size_t i = 0; i < 24000; ++i) {
    // Two float passes round twice, so the round trip is checked within 1e-6 rather than exactly.
    EXPECT_NEAR(l1[i], l0[i], 1e-6) << i;
    EXPECT_NEAR(r1[i], r0[i], 1e-6) << i;
    peak = std::max(peak, std::max(std::fabs(l0[i]), std::fabs(r0[i])));
  }
  // Without this check, an all-zero demo would pass the comparison trivially.
  EXPECT_GT(peak, 0.3) << "the demo is not silence";
  // compare reports on stdout. The test checks only its exit status and that the report line is
  // there.
  testing::internal::CaptureStdout();
  EXPECT_EQ(compareCommand({demo.path, decoded.path}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("largest difference: "), std::string::npos);
}

// A file from a streaming writer (or cut short): its data chunk claims more
// than the file holds. The render reads the whole frames up to the end of
// the file, warns once, and writes exactly those frames.
TEST(RenderCommand, RendersAStreamingWritersFileToItsEnd) {
  const FloatInput input = makeInput(kFrames);
  struct {
    const char* name;
    size_t extraBytes;  // an unfinished last frame
    int64_t dataClaim, riffClaim;
  } cases[] = {
      {"0xFFFFFFFF in both sizes, an unfinished last frame", 5, 0xFFFFFFFF, 0xFFFFFFFF},
      {"sox's 0x7FFFF000", 0, 0x7FFFF000, 0x7FFFF02E},
      {"one frame too long", 0, 8 * (kFrames + 1), -1},
  };
  // With 8 bytes per stereo float frame, the rows cover: 5 spare bytes that cannot complete a
  // frame, so they are dropped; a claim far beyond the file; and a claim of 8 × 1001 = 8008 bytes
  // where 8000 are present.
  ScratchFile in("streamed-in.wav"), out("streamed-out.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWav wav = input.wav();
    // The padding follows the samples, so whatever the header claims, only whole frames are there
    // to render.
    wav.samples.insert(wav.samples.end(), c.extraBytes, 0x3F);
    in.write(wav.withDataSize(c.dataClaim).withRiffSize(c.riffClaim).bytes());
    std::string errors;
    ASSERT_EQ(render({in.path, out.path}, &errors), 0) << errors;
    // Exactly one line on stderr: the warning, with nothing else such as progress for these 1000
    // frames.
    EXPECT_EQ(count(errors, "\n"), 1u) << errors;
    // Position 0 means the warning is the very first text written.
    EXPECT_EQ(errors.find("plughost render: warning: " + in.path + ": the data chunk claims"), 0u) << errors;
    expectEncodedAtTheDefaults(out.path, input);
  }
}

// Each refusal: one message naming the cause, a non-zero exit, and no file
// written or overwritten.
TEST(RenderCommand, RefusesWithOneMessageAndTouchesNoFile) {
  // Status 2 goes with malformed command lines: a bad value, "--block 0", an unknown option or a
  // missing argument. Status 1 goes with inputs that parse but cannot be honoured. In "a frame cut
  // in half", the 6 claimed bytes lie inside the file, so this is an error rather than the
  // streaming case.
  struct {
    const char* name;
    std::vector<uint8_t> input;
    std::vector<std::string> args;  // after the plug-in; "IN" and "OUT" stand for the two files
    int status;
    const char* message;
  } cases[] = {
      {"mono", TestWav{}.withChannels(1).bytes(), {"IN", "OUT"}, 1, "mono"},
      {"three channels", TestWav{}.withChannels(3).bytes(), {"IN", "OUT"}, 1, "3 channels"},
      {"a frame cut in half inside the file",
       TestWav{}.withSilence(8).withDataSize(6).bytes(),
       {"IN", "OUT"},
       1,
       "middle of a frame"},
      {"not a WAV file", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 1, 0xE0}, {"IN", "OUT"}, 1, "not a WAV"},
      {"output is the input", makeInput(10).bytes(), {"IN", "IN"}, 1, "is the input file"},
      {"output is the input, spelled otherwise", makeInput(10).bytes(), {"IN", "./IN"}, 1, "is the input file"},
      {"no such parameter", makeInput(10).bytes(), {"IN", "OUT", "--param", "Width=1"}, 1, "no such parameter"},
      {"parameter index too high", makeInput(10).bytes(), {"IN", "OUT", "--param", "5=1"}, 1, "no such parameter"},
      {"value out of range", makeInput(10).bytes(), {"IN", "OUT", "--param", "Side=1.5"}, 2, "normalized"},
      {"value not a number", makeInput(10).bytes(), {"IN", "OUT", "--param", "Side=loud"}, 2, "NAME=VALUE"},
      {"no such program", makeInput(10).bytes(), {"IN", "OUT", "--program", "16"}, 1, "programs 0 to 15"},
      {"block of 0", makeInput(10).bytes(), {"IN", "OUT", "--block", "0"}, 2, "--block"},
      {"unknown option", makeInput(10).bytes(), {"IN", "OUT", "--wide"}, 2, "unknown option"},
      {"missing output", makeInput(10).bytes(), {"IN"}, 2, "usage"},
      {"no such output folder", makeInput(10).bytes(), {"IN", "no-such-folder/out.wav"}, 1, "cannot write"},
  };
  // The output is refilled with "keep me" before each case, so any write, truncation or
  // replacement by a refused run shows up.
  ScratchFile in("refused-in.wav"), out("refused-out.wav");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    in.write(c.input);
    out.write(std::string("keep me"));
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
      // "./IN" reaches the same file under another spelling, so the refusal depends on recognising
      // the file itself, not on comparing strings.
      if (a == "IN")
        args.push_back(in.path);
      else if (a == "./IN")
        args.push_back("./" + in.path);
      else if (a == "OUT")
        args.push_back(out.path);
      else
        args.push_back(a);
    }
    std::string errors;
    EXPECT_EQ(render(args, &errors), c.status);
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    // LE allows zero prefixed lines, since some messages (such as usage) may not carry the prefix,
    // but never more than one.
    EXPECT_LE(count(errors, "plughost render:"), 1u) << errors;
    // Even a refusal made after opening the input must leave its bytes unchanged.
    EXPECT_EQ(in.read(), c.input) << "the input is untouched";
    const std::vector<uint8_t> kept = out.read();
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "keep me");
    EXPECT_FALSE(ScratchFile("refused-out.wav.part").exists());
  }
}

// renderCommand is called directly, because render() always places the built plug-in first.
TEST(RenderCommand, MissingPluginIsOneMessage) {
  ScratchFile in("noplugin-in.wav"), out("noplugin-out.wav");
  in.write(makeInput(10).bytes());
  testing::internal::CaptureStderr();
  EXPECT_EQ(renderCommand({"no-such-plugin.dll", in.path, out.path}), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("cannot load"), std::string::npos) << errors;
  // The output did not exist beforehand and must not be created either.
  EXPECT_FALSE(out.exists());
}

// 2^22 frames in blocks of 4096 make 1024 blocks, enough to produce progress lines.
TEST(RenderCommand, LongFilesShowTheirProgress) {
  TestWav wav;
  wav.samples.assign((size_t(1) << 22) * 4, 0);  // 2^22 frames of 16-bit stereo silence
  ScratchFile in("long-in.wav"), out("long-out.wav");
  in.write(wav.bytes());
  std::string errors;
  ASSERT_EQ(render({in.path, out.path, "--block", "4096"}, &errors), 0) << errors;
  // Ten prefixed lines, all progress, since this header tells the true length and no warning is
  // due; the last one reads 100%.
  EXPECT_EQ(count(errors, "plughost render: "), 10u) << errors;
  EXPECT_NE(errors.find("plughost render: 100%"), std::string::npos) << errors;
  WavReader reader;
  ASSERT_TRUE(reader.open(out.path));
  EXPECT_EQ(reader.frames(), size_t(1) << 22);
}

}  // namespace
