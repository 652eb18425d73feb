// plughost render: runs a stereo WAV file through a plug-in, offline, the
// way a host plays it: open, sample rate from the file, block size, mains
// on, program and parameters, blocks of the chosen size (the last one
// short), mains off, close.
//
// The output goes to a temporary file beside the destination, which
// replaces the destination only when everything succeeded: a failure never
// leaves a half-written file or destroys an existing one.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "FileSystem.h"
#include "WavFile.h"

namespace {

const char* const kUsage =
    "usage: plughost render <plugin> <in.wav> <out.wav> [--param NAME|INDEX=VALUE]... [--program N]\n"
    "                       [--double] [--block N] [--in-place]\n";

// Files with at least this many frames report their progress.
const uint64_t kProgressFrames = 1u << 22;
const long long kMaxBlock = 1 << 20;

struct RenderOptions {
  std::string plugin, input, output;
  std::vector<ParameterSetting> parameters;
  long long program = -1;
  long long block = 512;
  bool useDouble = false;
  bool inPlace = false;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "plughost render: %s\n", message.c_str());
  return 1;
}

// Parses the arguments; on a mistake prints it with the usage and answers
// false.
bool parseOptions(const Arguments& args, RenderOptions& options) {
  std::vector<std::string> paths;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    std::string problem;
    if (arg == "--double") {
      options.useDouble = true;
    } else if (arg == "--in-place") {
      options.inPlace = true;
    } else if (arg == "--block" || arg == "--program" || arg == "--param") {
      if (!hasValue) {
        problem = arg + " needs a value";
      } else if (arg == "--param") {
        ParameterSetting parameter;
        if (parseParameterSetting(args[++i], parameter, problem)) options.parameters.push_back(parameter);
      } else {
        long long& target = arg == "--block" ? options.block : options.program;
        if (!parseInteger(args[++i], target) || target < (arg == "--block" ? 1 : 0) ||
            (arg == "--block" && target > kMaxBlock))
          problem = arg == "--block" ? "--block takes a size from 1 to " + std::to_string(kMaxBlock) + " frames"
                                     : "--program takes a program number from 0";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option '" + arg + "'";
    } else {
      paths.push_back(arg);
    }
    if (!problem.empty()) {
      std::fprintf(stderr, "plughost render: %s\n%s", problem.c_str(), kUsage);
      return false;
    }
  }
  if (paths.size() != 3) {
    std::fputs(kUsage, stderr);
    return false;
  }
  options.plugin = paths[0];
  options.input = paths[1];
  options.output = paths[2];
  return true;
}

void callProcess(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
  e->processReplacing(e, inputs, outputs, frames);
}

void callProcess(AEffect* e, double** inputs, double** outputs, VstInt32 frames) {
  e->processDoubleReplacing(e, inputs, outputs, frames);
}

// Streams every frame from reader through the effect into writer.
template <typename T>
bool renderFrames(AEffect* e, const RenderOptions& options, WavReader& reader, WavWriter& writer, std::string& error) {
  const size_t block = static_cast<size_t>(options.block);
  // A host gives an effect as many channels as it declares: silence on
  // inputs beyond the file's two, and outputs beyond two are dropped.
  const size_t numInputs = std::max(2, e->numInputs), numOutputs = std::max(2, e->numOutputs);
  std::vector<std::vector<T>> inputBuffers(numInputs, std::vector<T>(block)),
      outputBuffers(numOutputs, std::vector<T>(block));
  std::vector<T*> inputs(numInputs), outputs(numOutputs);
  for (size_t k = 0; k < numInputs; ++k) inputs[k] = inputBuffers[k].data();
  for (size_t k = 0; k < numOutputs; ++k)
    outputs[k] = options.inPlace && k < numInputs ? inputs[k] : outputBuffers[k].data();
  std::vector<double> left(block), right(block);

  // A pipe's length is unknown: it ends where its stream does.
  const uint64_t total = reader.frames();
  const bool known = total != kWavLengthUnknown;
  int reported = 0;
  for (uint64_t done = 0; done < total;) {
    size_t n = 0;
    if (!reader.readUpTo(left.data(), right.data(), static_cast<size_t>(std::min<uint64_t>(block, total - done)), n)) {
      error = reader.error();
      return false;
    }
    if (n == 0) break;
    std::copy(left.begin(), left.begin() + n, inputs[0]);
    std::copy(right.begin(), right.begin() + n, inputs[1]);
    // In place, the previous block may have left output in the extra inputs.
    for (size_t k = 2; k < numInputs; ++k) std::fill(inputs[k], inputs[k] + n, T(0));
    callProcess(e, inputs.data(), outputs.data(), static_cast<VstInt32>(n));
    if (!writer.write(outputs[0], outputs[1], n)) {
      error = writer.error();
      return false;
    }
    done += n;
    const int percent = static_cast<int>(done * 100 / total);
    if (known && total >= kProgressFrames && percent / 10 > reported / 10) {
      reported = percent;
      std::fprintf(stderr, "plughost render: %d%%\n", percent);
    }
  }
  return true;
}

// Opens the effect as a host does, sets it up and renders; closes it again
// whatever happens.
bool renderThroughPlugin(const RenderOptions& options, WavReader& reader, WavWriter& writer, std::string& error) {
  PluginModule module;
  PluginHost host;
  if (!module.load(options.plugin)) {
    error = module.error();
    return false;
  }
  if (!host.create(module.entry())) {
    error = options.plugin + ": " + host.error();
    return false;
  }
  AEffect* e = host.effect();
  const VstInt32 needed = options.useDouble ? effFlagsCanDoubleReplacing : effFlagsCanReplacing;
  if (!(e->flags & needed)) {
    error = options.plugin + " cannot process " + (options.useDouble ? "double-precision" : "single-precision") +
            " blocks in replacing mode";
    return false;
  }
  EffectSettings settings;
  if (!settings.resolve(host, options.program, options.parameters, error)) return false;

  host.dispatch(effOpen);
  host.dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(reader.sampleRate()));
  host.dispatch(effSetBlockSize, 0, static_cast<VstIntPtr>(options.block));
  host.dispatch(effMainsChanged, 0, 1);
  settings.apply(host);
  const bool rendered = options.useDouble ? renderFrames<double>(e, options, reader, writer, error)
                                          : renderFrames<float>(e, options, reader, writer, error);
  host.dispatch(effMainsChanged, 0, 0);
  host.close();
  return rendered;
}

}  // namespace

int renderCommand(const Arguments& args) {
  RenderOptions options;
  if (!parseOptions(args, options)) return 2;
  WavReader reader;
  if (!reader.open(options.input)) return fail(reader.error());
  if (!reader.warning().empty()) std::fprintf(stderr, "plughost render: warning: %s\n", reader.warning().c_str());
  if (options.output == options.input || sameFile(options.input, options.output))
    return fail(options.output + " is the input file; choose another output path");

  const std::string temporary = options.output + ".part";
  WavWriter writer;
  std::string error;
  bool ok = writer.open(temporary, options.useDouble ? WavEncoding::float64 : WavEncoding::float32, reader.sampleRate(),
                        reader.frames());
  if (!ok) error = "cannot write " + options.output + " (" + writer.error() + ")";
  ok = ok && renderThroughPlugin(options, reader, writer, error);
  // A stream says only at its end whether it held what its header claimed.
  if (ok && reader.frames() == kWavLengthUnknown && !reader.warning().empty())
    std::fprintf(stderr, "plughost render: warning: %s\n", reader.warning().c_str());
  if (ok && !writer.close()) {
    ok = false;
    error = writer.error();
  }
  ok = ok && replaceFile(temporary, options.output, error);
  if (!ok) {
    writer.close();
    std::remove(temporary.c_str());
    return fail(error);
  }
  return 0;
}
