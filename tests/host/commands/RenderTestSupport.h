// What the render command's tests share: float input with its values, and
// plughost render run in-process with its stderr kept.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "TarvelReference.h"
#include "TestPlugin.h"
#include "WavFile.h"
#include "WavTestFiles.h"

constexpr size_t kFrames = 1000;  // not a multiple of the default block: the last block is short

// Float samples as a 32-bit float WAV stores them, with their values.
struct FloatInput {
  std::vector<float> left, right;
  std::vector<uint8_t> bytes() const { return wav().bytes(); }
  TestWav wav() const {
    TestWav wav;
    wav.tag = 3;
    wav.bits = 32;
    wav.rate = 48000;
    for (size_t i = 0; i < left.size(); ++i) {
      for (float f : {left[i], right[i]}) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int k = 0; k < 4; ++k) wav.samples.push_back(static_cast<uint8_t>(bits >> (8 * k)));
      }
    }
    return wav;
  }
};

inline FloatInput makeInput(size_t frames) {
  FloatInput input;
  uint32_t seed = 7;
  for (size_t i = 0; i < frames; ++i) {
    seed = seed * 1664525u + 1013904223u;
    input.left.push_back(static_cast<float>(static_cast<int32_t>(seed) / 2147483648.0));
    seed = seed * 1664525u + 1013904223u;
    input.right.push_back(static_cast<float>(static_cast<int32_t>(seed) / 2147483648.0));
  }
  return input;
}

// Runs plughost render with the plug-in and the given arguments after it;
// answers the exit status and keeps what it wrote to stderr.
inline int render(const std::vector<std::string>& args, std::string* errors = nullptr) {
  Arguments all{pluginPath()};
  all.insert(all.end(), args.begin(), args.end());
  testing::internal::CaptureStderr();
  const int status = renderCommand(all);
  const std::string text = testing::internal::GetCapturedStderr();
  if (errors) *errors = text;
  return status;
}

inline size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The output file holds exactly input's frames, encoded at the plug-in's
// defaults, with a header that tells its length.
inline void expectEncodedAtTheDefaults(const std::string& path, const FloatInput& input) {
  const size_t frames = input.left.size();
  WavReader reader;
  ASSERT_TRUE(reader.open(path)) << reader.error();
  EXPECT_EQ(reader.warning(), "") << "the output's header says how long it is";
  ASSERT_EQ(reader.frames(), frames);
  std::vector<double> left(frames), right(frames);
  ASSERT_TRUE(reader.read(left.data(), right.data(), frames));
  for (size_t i = 0; i < frames; ++i) {
    float r0, r1;
    tarvel::frame<float>({0.5f, 0.5f, 1, 1, 0}, input.left[i], input.right[i], r0, r1);
    ASSERT_EQ(left[i], r0) << "frame " << i;
    ASSERT_EQ(right[i], r1) << "frame " << i;
  }
}
