// plughost bench: how fast a plug-in processes, measured against the
// physical limit of its job. Processing a block cannot take less than moving
// its bytes, so each figure is set beside a memcpy of the same bytes (both
// channels, inputs to separate outputs) timed in the same run on the same
// buffers. A ratio of 1 means the plug-in costs no more than copying.
//
// Each configuration runs repetitions of the same number of frames, taking
// the fastest repetition of each, processing and copying alternately so that
// both see the same machine state. The buffers stay in the cache: this
// measures the plug-in's loop, not the memory system.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "SubnormalBench.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

const char* const kUsage =
    "usage: plughost bench <plugin> [--reps N]\n       plughost bench --editor <plugin> [--reps N]\n";
const size_t kFramesPerRun = 1 << 19;
const int kBlockSizes[] = {32, 512, 4096};
// The last line's worst ratio counts blocks at least this long: shorter
// blocks measure the call overhead more than the loop.
const int kLongBlock = 512;

struct Row {
  const char* precision;
  int block;
  bool inPlace;
  double ns, memcpyNs;
  double ratio() const { return ns / memcpyNs; }
};

// One channel of samples, aligned to a cache line like a host's buffers.
template <typename T>
class Channel {
 public:
  explicit Channel(size_t frames) : storage(frames + 64 / sizeof(T)) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(storage.data());
    samples = storage.data() + ((64 - address % 64) % 64) / sizeof(T);
  }
  T* data() { return samples; }

 private:
  std::vector<T> storage;
  T* samples;
};

void callProcess(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
  e->processReplacing(e, inputs, outputs, frames);
}

void callProcess(AEffect* e, double** inputs, double** outputs, VstInt32 frames) {
  e->processDoubleReplacing(e, inputs, outputs, frames);
}

double nanoseconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
  return std::chrono::duration<double, std::nano>(to - from).count();
}

template <typename T>
Row measure(AEffect* e, const char* precision, int block, bool inPlace, int reps) {
  typedef std::chrono::steady_clock Clock;
  Channel<T> in0(block), in1(block), out0(block), out1(block);
  uint32_t noise = 1;
  for (int i = 0; i < block; ++i) {
    noise = noise * 1664525u + 1013904223u;
    in0.data()[i] = static_cast<T>(static_cast<int32_t>(noise) / 4294967296.0);
    noise = noise * 1664525u + 1013904223u;
    in1.data()[i] = static_cast<T>(static_cast<int32_t>(noise) / 4294967296.0);
  }
  T* inputs[2] = {in0.data(), in1.data()};
  T* separate[2] = {out0.data(), out1.data()};
  T** outputs = inPlace ? inputs : separate;
  const size_t runs = kFramesPerRun / block;
  const size_t bytes = block * sizeof(T);

  double best = 1e300, bestCopy = 1e300;
  for (int rep = 0; rep <= reps; ++rep) {  // the first round warms up
    const Clock::time_point t0 = Clock::now();
    for (size_t r = 0; r < runs; ++r) callProcess(e, inputs, outputs, block);
    const Clock::time_point t1 = Clock::now();
    for (size_t r = 0; r < runs; ++r) {
      std::memcpy(separate[0], inputs[0], bytes);
      std::memcpy(separate[1], inputs[1], bytes);
    }
    const Clock::time_point t2 = Clock::now();
    if (rep == 0) continue;
    best = std::min(best, nanoseconds(t0, t1));
    bestCopy = std::min(bestCopy, nanoseconds(t1, t2));
  }
  const double frames = static_cast<double>(runs) * block;
  return Row{precision, block, inPlace, best / frames, bestCopy / frames};
}

}  // namespace

int benchCommand(const Arguments& args) {
  const auto editor = std::find(args.begin(), args.end(), "--editor");
  if (editor != args.end()) {
    Arguments rest(args.begin(), editor);
    rest.insert(rest.end(), editor + 1, args.end());
    return editorBenchCommand(rest);
  }
  std::string path;
  long long reps = 60;
  if (!parsePluginAndReps(args, "bench", 10000, kUsage, path, reps)) return 2;
  PluginModule module;
  PluginHost host;
  if (!openPlugin(path, "bench", module, host)) return 1;
  AEffect* e = host.effect();
  if (e->numInputs > 2 || e->numOutputs > 2 || !(e->flags & effFlagsCanReplacing)) {
    std::fprintf(stderr, "plughost bench: %s is not a stereo effect that processes in replacing mode\n", path.c_str());
    return 1;
  }
  const bool canDouble = (e->flags & effFlagsCanDoubleReplacing) != 0;

#if defined(__SSE__)
  // Denormal numbers flush to zero, as audio hosts set it for their audio
  // threads: repeated processing in place may decay a block into that range,
  // where arithmetic is slow and would measure the processor, not the loop.
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
  host.dispatch(effOpen);
  host.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  host.dispatch(effSetBlockSize, 0, 4096);
  host.dispatch(effMainsChanged, 0, 1);
  std::vector<Row> rows;
  for (int precision = 0; precision < (canDouble ? 2 : 1); ++precision) {
    for (int block : kBlockSizes) {
      for (bool inPlace : {true, false}) {
        rows.push_back(precision == 0 ? measure<float>(e, "float", block, inPlace, static_cast<int>(reps))
                                      : measure<double>(e, "double", block, inPlace, static_cast<int>(reps)));
      }
    }
  }
  const std::vector<SubnormalFigure> subnormals = measureSubnormals(e, static_cast<int>(reps));
  host.dispatch(effMainsChanged, 0, 0);
  host.close();

  std::printf("%s at its defaults, %llu frames per run, best of %lld runs\n", path.c_str(),
              static_cast<unsigned long long>(kFramesPerRun), reps);
  std::printf("precision  block  buffers   ns/frame  memcpy ns/frame  ratio\n");
  double worst = 0.0;
  for (const Row& row : rows) {
    std::printf("%-9s %6d  %-8s %9.3f %16.3f %6.2f\n", row.precision, row.block, row.inPlace ? "in place" : "separate",
                row.ns, row.memcpyNs, row.ratio());
    if (row.block >= kLongBlock) worst = std::max(worst, row.ratio());
  }
  printSubnormals(subnormals);
  std::printf("worst ratio for blocks of %d frames or more: %.2f\n", kLongBlock, worst);
  return 0;
}
