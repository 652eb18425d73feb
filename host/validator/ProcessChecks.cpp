// Processing: every sample rate and block size a host may choose, blocks
// larger than it announced, empty blocks, both precisions and the three ways
// hosts hand over buffers. Output must be finite for finite input, silent
// for silent input after a fresh start, written only inside the block, equal
// to the reference for Tarvel, and the host's floating-point mode must be as
// it was after every call.
#include <cstdio>
#include <string>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "AudioBlock.h"
#include "TarvelReference.h"
#include "ValidationGroups.h"

namespace {

// The three buffer layouts that every configuration of the grid and of the larger-than-announced
// check runs in turn, one restart each.
const Layout kLayouts[] = {Layout::separate, Layout::inPlace, Layout::crossed};

// What one configuration showed.
struct Tally {
  // Counters summed over every configuration of one check. configurations also serves as the
  // running index: chooseSetting keeps the defaults when it is 0, and grid alternates the buffer
  // offset by its parity.
  long long configurations = 0, frames = 0, nonFinite = 0, spills = 0, noisySilence = 0, mismatches = 0;
  // Passed by reference to tarvel::mismatches, which raises it to the greatest absolute output
  // difference met. It stays 0 for a module that is not Tarvel.
  double largest = 0.0;
  std::string firstProblem;

  // Keeps the first non-empty text and ignores later ones, so the report names the earliest
  // failure of the whole check.
  void problem(const std::string& text) {
    if (firstProblem.empty()) firstProblem = text;
  }
};

// The effect is switched off (mains 0) before the rate and block size are sent and switched on
// again afterwards, so each configuration starts from a fresh resume. The announced values are
// stored on the host before each dispatch.
void restart(ValidatorHost& host, float rate, int blockSize) {
  host.dispatch(effMainsChanged, 0, 0);
  host.announcedSampleRate = rate;
  host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  host.announcedBlockSize = blockSize;
  host.dispatch(effSetBlockSize, 0, blockSize);
  host.dispatch(effMainsChanged, 0, 1);
}

// Blocks of frames frames (the host announced announced) in one layout:
// silence first, then audio-like input.
template <typename T>
void runBlocks(ValidatorHost& host, const ModuleIdentity& identity, const tarvel::Setting& setting, Random& random,
               int frames, int blocks, Layout layout, size_t offset, Tally& tally, const char* where) {
  // One block object is reused for every call of this configuration. offset goes through to
  // StereoBlock unchanged; grid alternates it between 0 and 1, and largerBlocks passes 0.
  StereoBlock<T> block(frames, layout, offset);
  char text[200];
  // Iteration 0 is the silent block right after the restart, followed by blocks blocks of audio;
  // for example, blocks = 2 gives three process calls.
  for (int b = 0; b < blocks + 1; ++b) {
    const bool silent = b == 0;
    if (silent) {
      std::fill(block.in0.begin(), block.in0.end(), T(0));
      std::fill(block.in1.begin(), block.in1.end(), T(0));
    } else {
      fillInput(block, random);
    }
    block.load();
    block.process(host, frames);
    // Frames are counted whether or not the block passed, so the reported total covers all
    // processed audio.
    tally.frames += frames;
    if (!block.guardsIntact()) {
      ++tally.spills;
      std::snprintf(text, sizeof(text), "%s: wrote outside the block", where);
      tally.problem(text);
    }
    // nonFinite() answers a count of samples; 0 skips the branch.
    if (const size_t bad = block.nonFinite()) {
      tally.nonFinite += bad;
      std::snprintf(text, sizeof(text), "%s: %zu output samples not finite", where, bad);
      tally.problem(text);
    }
    if (silent) {
      // Stops at the first non-zero frame, so noisySilence counts blocks, not samples. The message
      // shows channel 0's value when that is non-zero, else channel 1's.
      for (int i = 0; i < frames; ++i) {
        if (block.outputs[0][i] != T(0) || block.outputs[1][i] != T(0)) {
          ++tally.noisySilence;
          std::snprintf(text, sizeof(text), "%s: silence in, %g out at frame %d", where,
                        static_cast<double>(block.outputs[0][i] != T(0) ? block.outputs[0][i] : block.outputs[1][i]),
                        i);
          tally.problem(text);
          break;
        }
      }
    } else if (identity.tarvel) {
      // Only audio blocks are compared with the reference; the silent block was held to exact zero
      // instead. largest is updated across every block of every configuration.
      const size_t wrong = tarvel::mismatches(setting, block.in0.data(), block.in1.data(), block.outputs[0],
                                              block.outputs[1], frames, tally.largest);
      if (wrong) {
        tally.mismatches += wrong;
        std::snprintf(text, sizeof(text), "%s: %zu samples differ from the reference", where, wrong);
        tally.problem(text);
      }
    }
  }
}

// Tarvel's setting for a configuration: defaults in the first, then random
// ones, so that both matrices, both switches and the whole gain range run.
tarvel::Setting chooseSetting(ValidatorHost& host, const ModuleIdentity& identity, Random& random, long long index) {
  // For a non-Tarvel module, or for the first configuration (index 0), no parameter is sent and
  // the default Setting comes back, so the defaults run once before any random values.
  tarvel::Setting s;
  if (!identity.tarvel || index == 0) return s;
  s.middle = static_cast<float>(random.unit());
  s.side = static_cast<float>(random.unit());
  // Each switch is 1 unless below(4) answers 0, so both switch states occur across configurations.
  s.midEnable = random.below(4) ? 1.0f : 0.0f;
  s.sideEnable = random.below(4) ? 1.0f : 0.0f;
  // Mode is exactly 0 or 1, which selects one of the two matrices in tarvel::frame (the branch
  // taken when mode > 0.5).
  s.mode = static_cast<float>(random.below(2));
  // The order must match the parameter indices in tarvel::kParamNames. Because the switches are
  // already 0 or 1, the returned setting equals what the effect stores after snapping.
  const float values[] = {s.middle, s.side, s.midEnable, s.sideEnable, s.mode};
  for (int p = 0; p < tarvel::kParams; ++p) host.setParameter(p, values[p]);
  return s;
}

void report(Check& check, const ModuleIdentity& identity, const Tally& tally, const char* what) {
  // Each failure kind gives at most one fail line with its total.
  if (tally.spills) check.fail("%lld blocks with writes outside the block", tally.spills);
  if (tally.nonFinite) check.fail("%lld output samples not finite", tally.nonFinite);
  if (tally.noisySilence) check.fail("%lld silent blocks gave sound after a fresh start", tally.noisySilence);
  if (tally.mismatches) check.fail("%lld samples differ from the reference", tally.mismatches);
  // The first problem is added only after some fail line has been written.
  if (!tally.firstProblem.empty() && check.failed()) check.fail("first: %s", tally.firstProblem.c_str());
  // Frames are shown in millions; for example, 3276800 frames print as 3.28M.
  check.note("%lld %s, %.2fM frames", tally.configurations, what, tally.frames / 1e6);
  check.figure("configurations", static_cast<double>(tally.configurations));
  check.figure("frames", static_cast<double>(tally.frames));
  if (identity.tarvel) {
    check.note("equal to the reference matrix (largest difference %.3g)", tally.largest);
    check.figure("largestDifference", tally.largest);
  } else {
    check.note("reference skipped: not Tarvel");
  }
}

void grid(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "processing.rates-and-blocks");
  Random random = run.random("processing.rates-and-blocks");
  ValidatorHost host;
  // Without an effect there is nothing to process, so the check fails once and returns before any
  // configuration.
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.dispatch(effOpen);
  // The frame budget per configuration; run.scaled may change it from 16384.
  const int framesPerConfiguration = run.scaled(16384);
  Tally tally;
  int precisions = 0;
  for (bool doublePrecision : {false, true}) {
    // A precision the effect does not support is skipped and left out of the precisions count in
    // the summary.
    if (!processes(host.effect(), doublePrecision)) continue;
    ++precisions;
    for (float rate : kSampleRates) {
      for (int blockSize : kBlockSizes) {
        for (Layout layout : kLayouts) {
          restart(host, rate, blockSize);
          const tarvel::Setting setting = chooseSetting(host, identity, random, tally.configurations);
          // For example, 16384 frames in blocks of 512 give 32 blocks. When the budget is smaller
          // than the block size, integer division gives 0 and max raises it to 1.
          const int blocks = std::max(1, framesPerConfiguration / blockSize);
          // Alternates the buffer offset between 0 and 1 from one configuration to the next.
          const size_t offset = tally.configurations % 2;
          char where[96];
          std::snprintf(where, sizeof(where), "%s %.0f Hz, blocks of %d, %s", doublePrecision ? "double" : "float",
                        rate, blockSize, layoutName(layout));
          if (doublePrecision)
            runBlocks<double>(host, identity, setting, random, blockSize, blocks, layout, offset, tally, where);
          else
            runBlocks<float>(host, identity, setting, random, blockSize, blocks, layout, offset, tally, where);
          // Incremented after the run, so chooseSetting sees index 0 only for the very first
          // configuration across both precisions.
          ++tally.configurations;
        }
      }
    }
  }
  host.close();
  char what[160];
  // The rate and block-size counts come from the array sizes; the ranges in the text are fixed
  // words.
  std::snprintf(what, sizeof(what),
                "configurations (%zu rates from 8000 to 384000 Hz x %zu block sizes from 1 to 8192 x %d precisions x "
                "separate, in-place and crossed buffers)",
                sizeof(kSampleRates) / sizeof(kSampleRates[0]), sizeof(kBlockSizes) / sizeof(kBlockSizes[0]),
                precisions);
  report(check, identity, tally, what);
}

// Hosts announce a block size and then send more, at the end of a loop or
// after a tempo change; the effect must not rely on the announcement.
void largerBlocks(ValidationRun& run, const ModuleIdentity& identity) {
  // Each case restarts at 48000 Hz announcing c.announced, then sends blocks of c.sent frames,
  // with buffers sized to c.sent. There is one silent block and then run.scaled(2) audio blocks
  // per layout.
  Check check(run, "processing.larger-than-announced");
  Random random = run.random("processing.larger-than-announced");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.dispatch(effOpen);
  struct Case {
    int announced, sent;
  };
  // The sizes sent range from one frame past the announcement to several times it, up to 32768
  // frames.
  const Case kCases[] = {{1, 2},     {1, 17},     {16, 17},     {64, 65},     {64, 256},
                         {512, 513}, {512, 4096}, {4096, 8192}, {8192, 8193}, {8192, 32768}};
  Tally tally;
  for (bool doublePrecision : {false, true}) {
    if (!processes(host.effect(), doublePrecision)) continue;
    for (const Case& c : kCases) {
      for (Layout layout : kLayouts) {
        restart(host, 48000.0f, c.announced);
        const tarvel::Setting setting = chooseSetting(host, identity, random, tally.configurations);
        char where[96];
        std::snprintf(where, sizeof(where), "%s, %d frames after announcing %d, %s",
                      doublePrecision ? "double" : "float", c.sent, c.announced, layoutName(layout));
        if (doublePrecision)
          runBlocks<double>(host, identity, setting, random, c.sent, run.scaled(2), layout, 0, tally, where);
        else
          runBlocks<float>(host, identity, setting, random, c.sent, run.scaled(2), layout, 0, tally, where);
        ++tally.configurations;
      }
    }
  }
  host.close();
  report(check, identity, tally, "cases of blocks up to 32768 frames sent after announcing fewer");
}

// A block of 0 frames (hosts send them while transport starts) and negative
// counts from a careless host: nothing may be written.
void emptyBlocks(ValidationRun& run) {
  Check check(run, "processing.empty-blocks");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  // The rate and block size stay fixed; only the frame count passed to process varies.
  host.start(48000.0f, 512);
  int calls = 0;
  for (bool doublePrecision : {false, true}) {
    if (!processes(host.effect(), doublePrecision)) continue;
    // 0x80000000 converted to VstInt32 is the most negative 32-bit count.
    for (VstInt32 frames : {0, -1, -512, static_cast<VstInt32>(0x80000000u)}) {
      // A generic lambda, so one body serves the float and double blocks. Output buffers b0 and b1
      // are marked before the call and must still carry the marks after it, with the guards
      // intact.
      const auto runEmpty = [&](auto& block) {
        block.a0.markFrames();
        block.a1.markFrames();
        block.b0.markFrames();
        block.b1.markFrames();
        // The buffers hold 64 frames, yet the count passed is 0 or negative.
        block.process(host, frames);
        ++calls;
        if (!block.b0.framesMarked() || !block.b1.framesMarked() || !block.guardsIntact())
          check.fail("%s block of %d frames wrote output", doublePrecision ? "double" : "float", frames);
      };
      if (doublePrecision) {
        StereoBlock<double> block(64, Layout::separate, 0);
        runEmpty(block);
      } else {
        StereoBlock<float> block(64, Layout::separate, 0);
        runEmpty(block);
      }
    }
  }
  host.close();
  check.note("%d calls with 0 or negative frame counts wrote nothing", calls);
}

#if defined(__SSE__)
// fnstcw stores the x87 control word to memory without raising pending exceptions. The function is
// compiled only where SSE is defined.
unsigned x87ControlWord() {
  unsigned short word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}
#endif

// A host sets its own floating-point mode for its audio thread (or leaves
// the default); an effect may change it while it processes but must give it
// back, or the host's own mixing and every later plug-in changes behaviour.
void floatingPointMode(ValidationRun& run) {
  Check check(run, "processing.host-fp-mode");
#if defined(__SSE__)
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(48000.0f, 512);
  Random random = run.random("processing.host-fp-mode");
  // Saved so it can be restored after every call. Each mode then starts from its own value, and
  // the validator's own arithmetic runs in its usual mode.
  const unsigned original = _mm_getcsr();
  // The control bits only: the status flags record what arithmetic met.
  const unsigned kControl = 0xFFC0;
  struct Mode {
    const char* name;
    unsigned mxcsr;
  };
  const Mode kModes[] = {{"default", 0x1F80},
                         {"flush-to-zero and denormals-are-zero", 0x9FC0},
                         {"rounding toward zero", 0x7F80},
                         {"rounding up, flush-to-zero", 0xDF80}};
  int calls = 0;
  // Read once before any call and compared once after all modes, so the check detects a net change
  // but not which call caused it.
  const unsigned x87 = x87ControlWord();
  for (const Mode& mode : kModes) {
    for (bool doublePrecision : {false, true}) {
      if (!processes(host.effect(), doublePrecision)) continue;
      // Set just before processing so that the effect starts in the host's mode.
      _mm_setcsr(mode.mxcsr);
      if (doublePrecision) {
        StereoBlock<double> block(256, Layout::separate, 0);
        fillInput(block, random);
        block.load();
        block.process(host, 256);
      } else {
        StereoBlock<float> block(256, Layout::separate, 0);
        fillInput(block, random);
        block.load();
        block.process(host, 256);
      }
      // Read immediately after the effect returns, before the restore overwrites it.
      const unsigned after = _mm_getcsr();
      _mm_setcsr(original);
      ++calls;
      // Only the control bits are compared, because the status flags may legitimately change
      // during arithmetic.
      if ((after & kControl) != (mode.mxcsr & kControl))
        check.fail("%s processing in the host's %s mode (MXCSR 0x%04X) returned with MXCSR 0x%04X",
                   doublePrecision ? "double" : "float", mode.name, mode.mxcsr, after);
    }
  }
  if (x87ControlWord() != x87) check.fail("the x87 control word changed from 0x%04X to 0x%04X", x87, x87ControlWord());
  host.close();
  check.note(
      "%d calls in 4 host modes (default, FTZ+DAZ, round toward zero, round up): MXCSR and x87 control word "
      "as the host left them",
      calls);
#else
  // Without SSE there is no MXCSR, so the check is reported as skipped rather than passed.
  check.skip("no SSE control register on this processor");
#endif
}

}  // namespace

// Each check below runs only if run.proceed() allows it. A module with more than two channels
// either way skips them all under a single check name.
void processingChecks(ValidationRun& run, const ModuleIdentity& identity) {
  if (identity.numInputs > 2 || identity.numOutputs > 2) {
    Check check(run, "processing.all");
    check.skip("the validator processes two channels each way; the module has more");
    return;
  }
  if (run.proceed()) grid(run, identity);
  if (run.proceed()) largerBlocks(run, identity);
  if (run.proceed()) emptyBlocks(run);
  if (run.proceed()) floatingPointMode(run);
}
