// Instances: how hosts make and end effects. A scanning host opens and
// closes hundreds; a session keeps several alive, each processing on its own
// thread; hosts call the set-up opcodes in orders the protocol allows and in
// some it does not.
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "AudioBlock.h"
#include "LeakWatch.h"
#include "StackThunk.h"
#include "TarvelReference.h"
#include "ValidationGroups.h"

namespace {

// Processes one block of each precision the module has; false when the
// output was not finite or spilled over the block.
bool processOnce(ValidatorHost& host, Random& random, int frames) {
  // The result starts true and each precision the module supports can only clear it, so a module
  // that processes neither precision returns true without any processing.
  bool fine = true;
  if (processes(host.effect(), false)) {
    // The float pass uses separate buffers and the double pass works in place, so a module with
    // both precisions is exercised in both layouts by one call.
    StereoBlock<float> block(frames, Layout::separate, 0);
    fillInput(block, random);
    block.load();
    block.process(host, frames);
    // A pass is bad if any output sample is non-finite or a guard around the block was
    // overwritten; `fine &&` keeps an earlier failure from being cleared by a later pass.
    fine = fine && block.nonFinite() == 0 && block.guardsIntact();
  }
  if (processes(host.effect(), true)) {
    StereoBlock<double> block(frames, Layout::inPlace, 0);
    fillInput(block, random);
    block.load();
    block.process(host, frames);
    fine = fine && block.nonFinite() == 0 && block.guardsIntact();
  }
  return fine;
}

void stackThunk(ValidationRun& run) {
  Check check(run, "instances.stack-alignment");
  // Without misaligned calls the probe would prove nothing, so the check is skipped rather than
  // run.
  if (!run.misalignedCalls()) {
    check.skip("calls are made with the stack as the compiler leaves it (the 4-byte thunk is for 32-bit x86 only)");
    return;
  }
  // Each offset is a misaligned position modulo 16; the probe reports the stack offset it observed
  // through the thunk, and this must equal the one it was asked for.
  for (int offset : {4, 8, 12}) {
    const int seen = misalignedStackProbe(offset);
    if (seen != offset) check.fail("a call through the thunk saw the stack at %d modulo 16, not %d", seen, offset);
  }
  check.note("every call into the module is made with the stack at 4, 8 or 12 modulo 16 (checked on a probe)");
}

void sequential(ValidationRun& run) {
  Check check(run, "instances.sequential");
  Random random = run.random("instances.sequential");
  // The three warm-up instances come on top of the scaled count, so the loop runs warmUp + cycles
  // times, e.g. 503 when scaled leaves 500.
  const int cycles = run.scaled(500);
  const int warmUp = 3;
  LeakWatch watch(run);
  int refused = 0, broken = 0;
  for (int i = 0; i < warmUp + cycles; ++i) {
    // Heap and memory baselines are taken only after three full instance lives, so first-use
    // allocations are not taken for leaks.
    if (i == warmUp) watch.warmedUp();
    // With 500 cycles this fires at i = 253, leaving 250 iterations; this equals the cycles -
    // cycles / 2 passed to verify, also for odd counts (501 leaves 251).
    if (i == warmUp + cycles / 2) watch.halfway();
    ValidatorHost host;
    // A refused entry call is counted and skipped, so the loop still makes the full number of
    // attempts.
    if (!host.create(run.entry(), run.misalignedCalls())) {
      ++refused;
      continue;
    }
    // Rate and block size are drawn from the tables, with sizeof over one element giving each
    // table's length.
    host.start(kSampleRates[random.below(sizeof(kSampleRates) / sizeof(kSampleRates[0]))],
               kBlockSizes[random.below(sizeof(kBlockSizes) / sizeof(kBlockSizes[0]))]);
    if (!processOnce(host, random, 64)) ++broken;
    // Value 0 suspends the instance before close, completing the life that the final note
    // describes.
    host.dispatch(effMainsChanged, 0, 0);
    host.close();
  }
  if (refused) check.fail("%d of %d entry calls gave no effect", refused, warmUp + cycles);
  if (broken) check.fail("%d instances processed badly (non-finite output or writes outside the block)", broken);
  check.note("%d instances opened, set up, resumed, processed, suspended and closed", warmUp + cycles);
  check.figure("instances", warmUp + cycles);
  // Memory is compared only over the second half, so the cycle count reported is that half.
  watch.verify(check, cycles - cycles / 2);
}

// The orders of calls real hosts use around the normal one, and the
// careless ones: each instance must survive it and then process normally.
void hostOrders(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "instances.call-orders");
  Random random = run.random("instances.call-orders");
  // Each order pairs a name for messages with a lambda without captures, which converts to the
  // plain function pointer; the lambda drives a fresh instance before the normal life is probed.
  struct Order {
    const char* name;
    void (*run)(ValidatorHost& host, Random& random);
  };
  const Order kOrders[] = {
      {"closed right after creation (a scan)", [](ValidatorHost&, Random&) {}},
      {"opened and closed without resume", [](ValidatorHost& h, Random&) { h.dispatch(effOpen); }},
      {"resumed without effOpen", [](ValidatorHost& h, Random&) { h.dispatch(effMainsChanged, 0, 1); }},
      {"processed before resume",
       [](ValidatorHost& h, Random& r) {
         h.dispatch(effOpen);
         processOnce(h, r, 32);
       }},
      {"resumed twice, suspended twice",
       [](ValidatorHost& h, Random& r) {
         // start plus a second effMainsChanged 1 gives the double resume, and the two 0 values the
         // double suspend.
         h.start(48000.0f, 512);
         h.dispatch(effMainsChanged, 0, 1);
         processOnce(h, r, 32);
         h.dispatch(effMainsChanged, 0, 0);
         h.dispatch(effMainsChanged, 0, 0);
       }},
      {"suspended without resume",
       [](ValidatorHost& h, Random&) {
         h.dispatch(effOpen);
         h.dispatch(effMainsChanged, 0, 0);
       }},
      {"closed while resumed",
       [](ValidatorHost& h, Random& r) {
         // There is no suspend here, so the instance reaches close still resumed.
         h.start(44100.0f, 256);
         processOnce(h, r, 256);
       }},
      {"effOpen twice",
       [](ValidatorHost& h, Random&) {
         h.dispatch(effOpen);
         h.dispatch(effOpen);
       }},
      {"rate and block size changed while resumed",
       [](ValidatorHost& h, Random& r) {
         h.start(44100.0f, 512);
         // The new rate travels in the float argument and the new block size in the value; the 64
         // processed frames match that new size.
         h.dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
         h.dispatch(effSetBlockSize, 0, 64);
         processOnce(h, r, 64);
       }},
      {"value 2 for effMainsChanged",
       [](ValidatorHost& h, Random& r) {
         h.dispatch(effOpen);
         // 2 is neither the 0 nor the 1 the other orders send.
         h.dispatch(effMainsChanged, 0, 2);
         processOnce(h, r, 16);
       }},
  };
  LeakWatch watch(run);
  // The full processing probe runs only in round 0; later rounds repeat the orders so the leak
  // watch sees more instances.
  const int rounds = run.scaled(4);
  int count = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const Order& order : kOrders) {
      ValidatorHost host;
      if (!host.create(run.entry(), run.misalignedCalls())) {
        check.fail("no effect for '%s'", order.name);
        continue;
      }
      order.run(host, random);
      if (round == 0) {
        // And then the normal life, in the same instance.
        const std::string problem = probeProcessing(host, identity, random);
        if (!problem.empty()) check.fail("after '%s': %s", order.name, problem.c_str());
      }
      host.close();
      // Only created instances are counted, so verify is given the number actually exercised.
      ++count;
    }
  }
  check.note(
      "%d instances through %zu call orders (scan, no resume, process before resume, double resume and "
      "suspend, close while resumed, rate change while resumed, ...)",
      count, sizeof(kOrders) / sizeof(kOrders[0]));
  watch.verify(check, count);
}

// Several instances alive at once, each on its own thread. Tarvel's get
// different settings and must each match the reference; any other module's
// get the same input and must give the same output, which shows that they
// share no state.
void together(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "instances.together");
  Random random = run.random("instances.together");
  // At least two instances, one more per run level, e.g. four at level 2.
  const int count = 2 + run.level();
  const int blocks = run.scaled(1000);
  const int frames = 256;
  LeakWatch watch(run);
  double largest = 0.0;
  // Twice: the first round is the warm-up (thread start-up and stacks).
  for (int round = 0; round < 2; ++round) {
    // Only the second round is measured for heap blocks and memory; object counts are still
    // compared with the watch's start.
    if (round == 1) watch.warmedUp();
    // Hosts are held by pointer, so each keeps a fixed address while the vector grows and while
    // its thread uses it.
    std::vector<std::unique_ptr<ValidatorHost>> hosts;
    std::vector<tarvel::Setting> settings(count);
    for (int i = 0; i < count; ++i) {
      hosts.emplace_back(new ValidatorHost);
      if (!hosts.back()->create(run.entry(), run.misalignedCalls())) {
        check.fail("instance %d: no effect", i);
        return;
      }
      hosts.back()->start(48000.0f, frames);
      // values is laid out in parameter-index order and must hold at least tarvel::kParams
      // entries.
      if (identity.tarvel) {
        tarvel::Setting& s = settings[i];
        s.middle = static_cast<float>(random.unit());
        s.side = static_cast<float>(random.unit());
        // below(2) gives 0 or 1, used as the off or on value of a switch parameter.
        s.midEnable = static_cast<float>(random.below(2));
        s.sideEnable = static_cast<float>(random.below(2));
        s.mode = static_cast<float>(random.below(2));
        const float values[] = {s.middle, s.side, s.midEnable, s.sideEnable, s.mode};
        for (int p = 0; p < tarvel::kParams; ++p) hosts.back()->setParameter(p, values[p]);
      }
    }
    // The same input for every instance.
    std::vector<float> input0(frames * blocks), input1(frames * blocks);
    // Each input channel holds blocks * frames samples, e.g. 256000 for 1000 blocks, filled before
    // any thread starts so the threads only read it.
    for (size_t i = 0; i < input0.size(); ++i) {
      input0[i] = sampleValue<float>(random);
      input1[i] = sampleValue<float>(random);
    }
    // Each thread writes only its own index of out0, out1 and bad, so the outer vectors are sized
    // before the threads start and must not be resized while they run.
    std::vector<std::vector<float>> out0(count), out1(count);
    std::vector<size_t> bad(count, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
      // i is captured by value and the rest by reference; each thread owns its own block and host.
      threads.emplace_back([&, i] {
        StereoBlock<float> block(frames, Layout::separate, 0);
        out0[i].resize(input0.size());
        out1[i].resize(input1.size());
        for (int b = 0; b < blocks; ++b) {
          // Block b covers samples b * frames up to (b + 1) * frames, e.g. block 2 is 512 to 767.
          std::copy(input0.begin() + b * frames, input0.begin() + (b + 1) * frames, block.in0.begin());
          std::copy(input1.begin() + b * frames, input1.begin() + (b + 1) * frames, block.in1.begin());
          block.load();
          block.process(*hosts[i], frames);
          // Adds the non-finite samples plus one for each block whose guards were damaged.
          bad[i] += block.nonFinite() + (block.guardsIntact() ? 0 : 1);
          std::copy(block.outputs[0], block.outputs[0] + frames, out0[i].begin() + b * frames);
          std::copy(block.outputs[1], block.outputs[1] + frames, out1[i].begin() + b * frames);
        }
      });
    }
    // Every thread must finish before its outputs are read or its host is closed.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < count; ++i) {
      if (bad[i]) check.fail("instance %d: %zu bad samples or writes outside its blocks", i, bad[i]);
      if (identity.tarvel) {
        // Checks this instance's whole output against the reference for its own setting.
        const size_t wrong = tarvel::mismatches(settings[i], input0.data(), input1.data(), out0[i].data(),
                                                out1[i].data(), input0.size(), largest);
        if (wrong) check.fail("instance %d: %zu samples differ from the reference for its own setting", i, wrong);
      } else if (out0[i] != out0[0] || out1[i] != out1[0]) {
        check.fail("instance %d gave other output than instance 0 for the same input", i);
      }
    }
    for (auto& host : hosts) host->close();
  }
  check.note("%d instances alive at once, each processing %d blocks of %d frames on its own thread", count, blocks,
             frames);
  if (identity.tarvel)
    check.note("each with its own setting, equal to the reference (largest difference %.3g)", largest);
  else
    check.note("same input, same output in every instance (reference skipped: not Tarvel)");
  check.figure("instances", count);
  watch.verify(check, count);
}

}  // namespace

void instanceChecks(ValidationRun& run, const ModuleIdentity& identity) {
  // The checks run in this fixed order, each only while run.proceed() allows.
  if (run.proceed()) stackThunk(run);
  if (run.proceed()) sequential(run);
  if (run.proceed()) hostOrders(run, identity);
  if (run.proceed()) together(run, identity);
}
