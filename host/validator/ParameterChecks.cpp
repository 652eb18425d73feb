// Parameters and programs: values written and read back, the values a
// careless host sends, programs switched and renamed, and automation from
// two threads while a third processes, as a host's automation lanes, its
// control surface and its audio engine do at once.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "AudioBlock.h"
#include "TarvelReference.h"
#include "ValidationGroups.h"

namespace {

// Rejects a display text that contains any of these spellings anywhere, so "Infinite" fails as
// well as "nan"; other mixes of case, such as "nAn", pass.
bool saneText(const std::string& text) {
  for (const char* bad : {"nan", "NaN", "inf", "INF", "Inf"})
    if (text.find(bad) != std::string::npos) return false;
  return true;
}

// Writes each parameter through a fixed list of values plus run.scaled(20) random ones, and reads
// each back. Tarvel must store exactly what tarvel::storedValue predicts, and any other effect
// must answer within 0 to 1. The display text is read for every value as well.
void values(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "parameters.values");
  Random random = run.random("parameters.values");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(48000.0f, 512);
  // The values just either side of 0.5 and just below 1.0 test where switches snap and whether the
  // top of the range is kept.
  std::vector<float> tries = {0.0f, 1e-7f, 0.25f, 0.49f, 0.4999999f, 0.5f, 0.5000001f, 0.51f, 0.75f, 0.9999999f, 1.0f};
  for (int i = 0; i < run.scaled(20); ++i) tries.push_back(static_cast<float>(random.unit()));
  int checked = 0, exact = 0;
  for (int p = 0; p < identity.numParams; ++p) {
    for (float value : tries) {
      host.setParameter(p, value);
      const float back = host.getParameter(p);
      ++checked;
      if (identity.tarvel) {
        const float expected = tarvel::storedValue(p, value);
        if (back != expected)
          check.fail("parameter %d: set %.9g, read back %.9g, expected %.9g", p, value, back, expected);
      } else if (!(back >= 0.0f && back <= 1.0f)) {
        check.fail("parameter %d: set %.9g, read back %.9g (outside 0 to 1)", p, value, back);
      }
      // Exact matches are only counted for the note, never failed.
      exact += back == value;
      const std::string display = askText(host, effGetParamDisplay, p, kParameterTextRoom).text;
      if (!saneText(display)) check.fail("parameter %d at %.9g shows '%s'", p, value, display.c_str());
    }
  }
  if (identity.tarvel) {
    // What the effect shows for the values a musician sees most.
    struct Shown {
      int index;
      float value;
      const char* text;
    };
    // Each entry is an index, a value and the text Tarvel must show for it. They are set in this
    // order, so earlier entries stay set while later ones are checked.
    const Shown kShown[] = {{0, 0.5f, "0.0 dB"}, {0, 0.0f, "-24.4 dB"}, {1, 1.0f, "24.4 dB"}, {1, 0.25f, "-5.5 dB"},
                            {2, 0.0f, "off"},    {3, 1.0f, "on"},       {4, 0.0f, "Encoder"}, {4, 1.0f, "Decoder"}};
    for (const Shown& shown : kShown) {
      host.setParameter(shown.index, shown.value);
      const std::string text = askText(host, effGetParamDisplay, shown.index, kParameterTextRoom).text;
      if (text != shown.text)
        check.fail("parameter %d at %g shows '%s', not '%s'", shown.index, shown.value, text.c_str(), shown.text);
    }
    check.note("%d values written and read back exactly (switches snapped at 0.5), display texts as documented",
               checked);
  } else {
    check.note("%d values written and read back within 0 to 1 (%d exactly as sent)", checked, exact);
  }
  check.figure("values", checked);
}

// Sends each parameter NaN, the infinities, out-of-range values and a denormal. After each one the
// display must stay free of nan and inf, and probeProcessing must find finite output. The
// parameter then goes back to 0.5, so the next value starts from a normal state.
void carelessValues(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "parameters.careless-values");
  Random random = run.random("parameters.careless-values");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(48000.0f, 512);
  const float inf = std::numeric_limits<float>::infinity();
  const float kValues[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, -1.0f, 2.0f, 1.032f, 1e30f, -0.0f,
                           std::numeric_limits<float>::denorm_min()};
  int calls = 0;
  for (int p = 0; p < identity.numParams; ++p) {
    for (float value : kValues) {
      host.setParameter(p, value);
      ++calls;
      const std::string display = askText(host, effGetParamDisplay, p, kParameterTextRoom).text;
      if (!saneText(display)) check.fail("parameter %d at %g shows '%s'", p, value, display.c_str());
      // probeProcessing restarts the host each time, so nine values per parameter cost nine
      // restarts and nine blocks.
      const std::string problem = probeProcessing(host, identity, random);
      if (!problem.empty()) check.fail("parameter %d at %g: %s", p, value, problem.c_str());
      host.setParameter(p, 0.5f);
    }
  }
  // Indices that do not exist change nothing.
  std::vector<float> before;
  // Readings of every real parameter taken before the bad indices are compared after them with !=,
  // so any change at all fails.
  for (int p = 0; p < identity.numParams; ++p) before.push_back(host.getParameter(p));
  for (VstInt32 index : {-1, identity.numParams, identity.numParams + 1, 1000, std::numeric_limits<VstInt32>::min(),
                         std::numeric_limits<VstInt32>::max()}) {
    // Each bad index, from -1 and just past the end to the extremes of VstInt32, is set once and
    // read once, hence two calls each.
    host.setParameter(index, 0.3f);
    const float read = host.getParameter(index);
    calls += 2;
    if (!std::isfinite(read)) check.fail("getParameter(%d) answered %g", index, read);
    const std::string display = askText(host, effGetParamDisplay, index, kParameterTextRoom).text;
    if (!saneText(display)) check.fail("parameter %d shows '%s'", index, display.c_str());
  }
  for (int p = 0; p < identity.numParams; ++p) {
    if (host.getParameter(p) != before[p])
      check.fail("setting a parameter that does not exist changed parameter %d", p);
  }
  check.note(
      "%d calls with NaN, infinities, values outside 0 to 1 and indices that do not exist: texts without "
      "nan or inf, processing finite after each",
      calls);
}

// Needs at least one program. Each program is selected, checked with effGetProgram, named "Check
// p" and given random parameter values. What the effect reads back, not what was sent, is stored
// for later comparison.
void programs(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "parameters.programs");
  Random random = run.random("parameters.programs");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(48000.0f, 512);
  const int count = identity.numPrograms;
  if (count <= 0) {
    check.skip("the module has no programs");
    return;
  }
  // Names and values of every program, set through the host's opcodes.
  std::vector<std::string> names(count);
  std::vector<std::vector<float>> stored(count);
  for (int p = 0; p < count; ++p) {
    host.dispatch(effSetProgram, 0, p);
    // effGetProgram is asked again only to print its answer.
    if (host.dispatch(effGetProgram) != p)
      check.fail("effSetProgram %d, effGetProgram answers %d", p, static_cast<int>(host.dispatch(effGetProgram)));
    char name[kProgramNameRoom];
    std::snprintf(name, sizeof(name), "Check %d", p);
    names[p] = name;
    host.dispatch(effSetProgramName, 0, 0, name);
    for (int i = 0; i < identity.numParams; ++i) {
      const float value = static_cast<float>(random.unit());
      host.setParameter(i, value);
      stored[p].push_back(host.getParameter(i));
    }
  }
  int switches = 0;
  // Makes run.scaled(1000) random switches. Both the current name and the indexed name must match,
  // and for Tarvel every parameter must return to its stored reading.
  for (int round = 0; round < run.scaled(1000); ++round) {
    const int p = static_cast<int>(random.below(count));
    host.dispatch(effSetProgram, 0, p);
    ++switches;
    const TextAnswer current = askText(host, effGetProgramName, 0, kProgramNameRoom);
    const TextAnswer indexed = askText(host, effGetProgramNameIndexed, p, kProgramNameRoom);
    if (current.text != names[p] || indexed.text != names[p])
      check.fail("program %d is named '%s' (indexed '%s'), not '%s'", p, current.text.c_str(), indexed.text.c_str(),
                 names[p].c_str());
    if (identity.tarvel) {
      for (int i = 0; i < identity.numParams; ++i) {
        if (host.getParameter(i) != stored[p][i])
          check.fail("program %d: parameter %d is %.9g after switching back, not %.9g", p, i, host.getParameter(i),
                     stored[p][i]);
      }
    }
  }
  // A name longer than the host's field is cut or refused, and spills into
  // no other program.
  host.dispatch(effSetProgram, 0, 0);
  std::string longName(300, 'x');
  host.dispatch(effSetProgramName, 0, 0, &longName[0]);
  const TextAnswer cut = askText(host, effGetProgramName, 0, kProgramNameRoom);
  // The 300-character name may be cut or refused, but the answer must end within kProgramNameRoom
  // bytes with a zero inside the room. askText's extra space shows how far an overrun reached.
  if (cut.written > kProgramNameRoom || !cut.terminated)
    check.fail("after a 300-character name, effGetProgramName wrote %zu bytes into a %zu-byte buffer", cut.written,
               kProgramNameRoom);
  for (int p = 1; p < count; ++p) {
    const std::string name = askText(host, effGetProgramNameIndexed, p, kProgramNameRoom).text;
    if (name != names[p]) check.fail("a long name for program 0 changed program %d's name to '%s'", p, name.c_str());
  }
  // Programs that do not exist change nothing.
  host.dispatch(effSetProgram, 0, 1);
  for (VstIntPtr bad : {static_cast<VstIntPtr>(-1), static_cast<VstIntPtr>(count), static_cast<VstIntPtr>(count + 7),
                        static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::max()),
                        static_cast<VstIntPtr>(std::numeric_limits<VstInt32>::min())}) {
    // Each bad index (negative, count, count + 7 and the VstInt32 extremes) must leave program 1
    // selected, as set just before the loop.
    host.dispatch(effSetProgram, 0, bad);
    const VstIntPtr now = host.dispatch(effGetProgram);
    if (now != 1)
      check.fail("effSetProgram %lld moved the program to %lld", static_cast<long long>(bad),
                 static_cast<long long>(now));
  }
  check.note(
      "%d programs named and set; %d switches kept names%s; a 300-character name stayed in its field; "
      "programs that do not exist were ignored",
      count, switches, identity.tarvel ? " and values" : " (values not compared: not Tarvel)");
}

// The states automation moves Tarvel through: a few values per parameter,
// so that every output frame can be matched to the states that were set.
const float kMiddles[] = {0.2f, 0.5f, 0.85f};
// For Tarvel, the automation threads pick parameter 0 from kMiddles and parameter 1 from kSides
// only. Because blockConsistent tries every pairing of these, any block they produce can be
// matched.
const float kSides[] = {0.1f, 0.5f, 0.7f};

// Computes one reference frame from base with the two enable switches replaced, and accepts the
// outputs when both channels are tarvel::close to it.
template <typename T>
bool frameMatches(const tarvel::Setting& base, T in0, T in1, T out0, T out1, float me, float se) {
  tarvel::Setting s = base;
  s.midEnable = me;
  s.sideEnable = se;
  T r0, r1;
  tarvel::frame<T>(s, in0, in1, r0, r1);
  return tarvel::close(out0, r0) && tarvel::close(out1, r1);
}

// Whether a block is what one state of gains and mode gives, with the
// switches constant over the block (double) or free per frame (float,
// which reads them as the block goes on).
template <typename T>
bool blockConsistent(const StereoBlock<T>& block, bool switchesPerFrame) {
  // Tries the 18 states of middle, side and mode (3 by 3 by 2) in turn, and answers true at the
  // first one that explains the whole block.
  for (float middle : kMiddles) {
    for (float side : kSides) {
      for (float mode : {0.0f, 1.0f}) {
        tarvel::Setting s;
        s.middle = middle;
        s.side = side;
        s.mode = mode;
        bool all = true;
        if (switchesPerFrame) {
          for (size_t i = 0; all && i < block.frames; ++i) {
            bool any = false;
            // sw encodes the two switches: bit 0 is midEnable and bit 1 is sideEnable, so sw = 2
            // means mid off and side on. In per-frame mode each frame may match a different sw.
            for (int sw = 0; sw < 4 && !any; ++sw)
              any = frameMatches<T>(s, block.in0[i], block.in1[i], block.outputs[0][i], block.outputs[1][i],
                                    static_cast<float>(sw & 1), static_cast<float>(sw >> 1));
            all = any;
          }
        } else {
          // In per-block mode, one sw must explain every frame.
          all = false;
          for (int sw = 0; sw < 4 && !all; ++sw) {
            bool every = true;
            for (size_t i = 0; every && i < block.frames; ++i)
              every = frameMatches<T>(s, block.in0[i], block.in1[i], block.outputs[0][i], block.outputs[1][i],
                                      static_cast<float>(sw & 1), static_cast<float>(sw >> 1));
            all = every;
          }
        }
        if (all) return true;
      }
    }
  }
  return false;
}

// Runs run.scaled(10000) blocks on an audio thread while two threads set parameters and this
// thread reads display texts. For Tarvel, each block must be explained by one state drawn from
// kMiddles, kSides and the switch values.
void automation(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "parameters.automation-threads");
  ValidatorHost host;
  if (!host.create(run.entry(), run.misalignedCalls())) {
    check.fail("no effect");
    return;
  }
  host.start(48000.0f, 512);
  const int blocks = run.scaled(10000);
  std::atomic<bool> done{false};
  std::atomic<long> sets{0};
  // Two automation threads: each moves every parameter through its states.
  const auto automate = [&](uint64_t seed) {
    Random random(seed);
    while (!done) {
      for (int burst = 0; burst < 16; ++burst) {
        // With no parameters, the bound is 1 rather than 0.
        const int p = static_cast<int>(random.below(identity.numParams > 0 ? identity.numParams : 1));
        float value;
        if (!identity.tarvel)
          value = static_cast<float>(random.unit());
        else if (p == 0)
          value = kMiddles[random.below(3)];
        else if (p == 1)
          value = kSides[random.below(3)];
        else
          value = random.below(2) ? 1.0f : 0.2f;  // 0.2 snaps to 0
        host.setParameter(p, value);
        ++sets;
      }
      std::this_thread::yield();
    }
  };
  // Starts Tarvel in a state the checker knows before any thread moves it, so the first blocks can
  // already be matched.
  if (identity.tarvel) {
    host.setParameter(0, kMiddles[0]);
    host.setParameter(1, kSides[0]);
  }
  std::thread first(automate, run.random("parameters.automation-threads.a").next());
  std::thread second(automate, run.random("parameters.automation-threads.b").next());
  long inconsistent = 0, nonFinite = 0, displays = 0;
  std::atomic<long> processed{0};
  std::string firstProblem;
  // The audio thread, with the user-interface thread reading displays.
  std::thread audio([&] {
    Random random = run.random("parameters.automation-threads.audio");
    for (int b = 0; b < blocks; ++b) {
      const int frames = 64 + static_cast<int>(random.below(449));
      // Odd blocks use double precision, in place, when the effect supports it. The rest are float
      // with separate buffers, which blockConsistent checks with the switches free per frame.
      const bool doublePrecision = b % 2 == 1 && processes(host.effect(), true);
      const auto one = [&](auto& block) {
        for (size_t i = 0; i < block.frames; ++i) {
          // Nonzero, distinct inputs: every state gives other outputs.
          block.in0[i] =
              static_cast<typename std::remove_reference<decltype(block.in0[0])>::type>(0.25 + 0.7 * random.unit());
          block.in1[i] =
              static_cast<typename std::remove_reference<decltype(block.in1[0])>::type>(-0.2 - 0.7 * random.unit());
        }
        block.load();
        block.process(host, static_cast<VstInt32>(block.frames));
        ++processed;
        if (const size_t bad = block.nonFinite()) {
          // nonFinite, inconsistent and firstProblem are written only by the audio thread and are
          // read after it is joined.
          nonFinite += static_cast<long>(bad);
          if (firstProblem.empty()) firstProblem = "non-finite output in block " + std::to_string(b);
        }
        if (identity.tarvel && !blockConsistent(block, !doublePrecision)) {
          ++inconsistent;
          if (firstProblem.empty())
            firstProblem = std::string(doublePrecision ? "double" : "float") + " block " + std::to_string(b) +
                           " matches none of the states that were set";
        }
      };
      if (doublePrecision) {
        StereoBlock<double> block(frames, Layout::inPlace, 0);
        one(block);
      } else {
        StereoBlock<float> block(frames, Layout::separate, 0);
        one(block);
      }
    }
  });
  // Acting as the user-interface thread, this loop reads display texts until the audio thread has
  // processed every block.
  while (processed < blocks) {
    for (int p = 0; p < identity.numParams; ++p) {
      const std::string text = askText(host, effGetParamDisplay, p, kParameterTextRoom).text;
      ++displays;
      if (!saneText(text)) check.fail("parameter %d showed '%s' during automation", p, text.c_str());
    }
    std::this_thread::yield();
  }
  // The audio thread is joined before done is set, so automation runs for the whole of the
  // processing. The host is closed only after all three threads have ended.
  audio.join();
  done = true;
  first.join();
  second.join();
  host.close();
  if (nonFinite) check.fail("%ld output samples not finite", nonFinite);
  if (inconsistent) check.fail("%ld blocks consistent with no state that was set", inconsistent);
  // The first problem is added only as a detail of a check that has already failed.
  if (!firstProblem.empty() && check.failed()) check.fail("first: %s", firstProblem.c_str());
  check.note("%ld blocks processed while two threads made %ld parameter changes and %ld display texts were read",
             processed.load(), sets.load(), displays);
  check.note(identity.tarvel ? "every block matches one state of gains and mode, switches per frame (float) or per "
                               "block (double)"
                             : "outputs finite (states not compared: not Tarvel)");
  check.figure("blocks", static_cast<double>(processed.load()));
  check.figure("changes", static_cast<double>(sets.load()));
}

}  // namespace

// Runs the four groups in order, each only while run.proceed() allows; each group creates its own
// host.
void parameterChecks(ValidationRun& run, const ModuleIdentity& identity) {
  if (run.proceed()) values(run, identity);
  if (run.proceed()) carelessValues(run, identity);
  if (run.proceed()) programs(run, identity);
  if (run.proceed()) automation(run, identity);
}
