/*
 * Times how fast an effect processes normal and subnormal input, once for each sample precision it
 * supports, and prints the ratio. measureSubnormals saves the caller's MXCSR and sets the default
 * mode. It runs measure for float through processReplacing and for double through
 * processDoubleReplacing, each only when the effect's flags offer it, and then restores MXCSR.
 * printSubnormals reports each figure and the worst ratio.
 */
#include "SubnormalBench.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// Each timing covers kBlocksPerRun calls of kBlock frames: 1024 × 512 = 524288 frames.
const int kBlock = 512;
const int kBlocksPerRun = 1024;

// These two overloads choose the entry point by sample type, so one measure<T> serves both
// precisions.
void callProcess(AEffect* e, float** inputs, float** outputs, VstInt32 frames) {
  e->processReplacing(e, inputs, outputs, frames);
}

void callProcess(AEffect* e, double** inputs, double** outputs, VstInt32 frames) {
  e->processDoubleReplacing(e, inputs, outputs, frames);
}

template <typename T>
SubnormalFigure measure(AEffect* e, const char* precision, int reps) {
  typedef std::chrono::steady_clock Clock;
  // Separate outputs: processed in place, subnormal input would turn to
  // zeros after the first pass and measure nothing.
  std::vector<T> normal0(kBlock), normal1(kBlock), tiny0(kBlock), tiny1(kBlock), out0(kBlock), out1(kBlock);
  // A fixed seed gives every run and every precision the same input sequence.
  uint32_t noise = 1;
  const T smallest = std::numeric_limits<T>::min();
  for (int i = 0; i < kBlock; ++i) {
    // A linear congruential step; its 32 bits, read as signed and divided by 2^32, give a value
    // from -0.5 up to just under 0.5.
    noise = noise * 1664525u + 1013904223u;
    const T a = static_cast<T>(static_cast<int32_t>(noise) / 4294967296.0);
    noise = noise * 1664525u + 1013904223u;
    const T b = static_cast<T>(static_cast<int32_t>(noise) / 4294967296.0);
    normal0[i] = a;
    normal1[i] = b;
    // Between a thousandth of the smallest normal number and just below it.
    tiny0[i] = a * smallest;
    tiny1[i] = b * smallest;
  }
  T* normalIn[2] = {normal0.data(), normal1.data()};
  T* tinyIn[2] = {tiny0.data(), tiny1.data()};
  T* outputs[2] = {out0.data(), out1.data()};
  // The starting values are larger than any real timing, so the first counted round replaces them,
  // and each later round can only lower them.
  double bestNormal = 1e300, bestTiny = 1e300;
  // There are reps + 1 rounds in all, and round 0 is discarded. Normal and subnormal input are
  // timed back to back within each round, so both see the same conditions.
  for (int rep = 0; rep <= reps; ++rep) {  // the first round warms up
    const Clock::time_point t0 = Clock::now();
    for (int r = 0; r < kBlocksPerRun; ++r) callProcess(e, normalIn, outputs, kBlock);
    const Clock::time_point t1 = Clock::now();
    for (int r = 0; r < kBlocksPerRun; ++r) callProcess(e, tinyIn, outputs, kBlock);
    const Clock::time_point t2 = Clock::now();
    if (rep == 0) continue;
    bestNormal = std::min(bestNormal, std::chrono::duration<double, std::nano>(t1 - t0).count());
    bestTiny = std::min(bestTiny, std::chrono::duration<double, std::nano>(t2 - t1).count());
  }
  // Dividing the best run's nanoseconds by its frame count gives nanoseconds per frame.
  const double frames = static_cast<double>(kBlocksPerRun) * kBlock;
  return SubnormalFigure{precision, bestNormal / frames, bestTiny / frames};
}

}  // namespace

std::vector<SubnormalFigure> measureSubnormals(AEffect* e, int reps) {
  std::vector<SubnormalFigure> figures;
#if defined(__SSE__)
  // Kept so that it can be restored after both precisions are measured.
  const unsigned hostMode = _mm_getcsr();
  _mm_setcsr(0x1F80);  // the processor's default: subnormals are computed in full
#endif
  // An effect with neither flag gives an empty vector.
  if (e->flags & effFlagsCanReplacing) figures.push_back(measure<float>(e, "float", reps));
  if (e->flags & effFlagsCanDoubleReplacing) figures.push_back(measure<double>(e, "double", reps));
#if defined(__SSE__)
  _mm_setcsr(hostMode);
#endif
  return figures;
}

void printSubnormals(const std::vector<SubnormalFigure>& figures) {
  std::printf("subnormal input beside normal input (host without flush-to-zero, blocks of %d, separate buffers)\n",
              kBlock);
  double worst = 0.0;
  for (const SubnormalFigure& figure : figures) {
    std::printf("%-9s normal %8.3f ns/frame  subnormal %8.3f ns/frame  ratio %6.2f\n", figure.precision,
                figure.normalNs, figure.subnormalNs, figure.ratio());
    // With no figures, worst stays at 0 and prints as 0.00.
    worst = std::max(worst, figure.ratio());
  }
  std::printf("worst subnormal ratio: %.2f (goal: 1.5 at most)\n", worst);
}
