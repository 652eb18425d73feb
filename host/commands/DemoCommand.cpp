// plughost gen-demo: writes a short stereo test signal, made here rather than
// downloaded, for trying the plug-in out (./run encodes and decodes it).
//
// Left and right differ, so that both the middle and the side path carry
// sound: a chord on the left, a rising tone on the right, and a little noise
// shared by both, each faded in and out. 24-bit PCM, the format most
// recordings arrive in.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "WavFile.h"

namespace {

const char* const kUsage = "usage: plughost gen-demo <out.wav> [--seconds S] [--rate HZ]\n";
const double kPi = 3.14159265358979323846;

// Fills left and right with the demo signal.
void makeDemo(std::vector<double>& left, std::vector<double>& right, double rate) {
  const size_t frames = left.size();
  uint32_t noise = 22222;
  double phase = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    const double progress = frames > 1 ? static_cast<double>(i) / (frames - 1) : 0.0;
    // 20 ms fades, so that the ends do not click.
    const double fade = std::min(1.0, std::min(t, (frames - 1 - i) / rate) / 0.02);
    noise = noise * 1664525u + 1013904223u;
    const double shared = 0.02 * (static_cast<int32_t>(noise) / 2147483648.0);
    const double chord = 0.2 * std::sin(2 * kPi * 220.0 * t) + 0.15 * std::sin(2 * kPi * 277.18 * t) +
                         0.1 * std::sin(2 * kPi * 329.63 * t);
    phase += 2 * kPi * (330.0 + 330.0 * progress) / rate;
    const double glide = 0.3 * std::sin(phase);
    left[i] = fade * (chord + shared);
    right[i] = fade * (glide + shared);
  }
}

}  // namespace

int genDemoCommand(const Arguments& args) {
  std::string path;
  double seconds = 2.0, rate = 48000.0;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--seconds" || args[i] == "--rate") && i + 1 < args.size()) {
      double& target = args[i] == "--seconds" ? seconds : rate;
      if (!parseNumber(args[++i], target) || !(target > 0.0) ||
          target > (args[i - 1] == "--rate" ? 768000.0 : 3600.0)) {
        std::fprintf(stderr, "plughost gen-demo: %s %s is out of range\n%s", args[i - 1].c_str(), args[i].c_str(),
                     kUsage);
        return 2;
      }
    } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
      path = args[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (path.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const size_t frames = static_cast<size_t>(seconds * rate);
  std::vector<double> left(frames), right(frames);
  makeDemo(left, right, rate);
  WavWriter writer;
  if (!writer.open(path, WavEncoding::pcm24, static_cast<uint32_t>(rate), frames) ||
      !writer.write(left.data(), right.data(), frames) || !writer.close()) {
    std::fprintf(stderr, "plughost gen-demo: %s\n", writer.error().c_str());
    return 1;
  }
  return 0;
}
