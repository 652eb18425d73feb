// Tarvel's audio processing, through the module's record as a host calls it:
// the matrix against a reference computed here, in place against separate
// buffers, blocks that must write nothing, the two precisions against each
// other, hostile stored gains, and parameters changing during processing.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "Tarvel.h"
#include "TarvelReference.h"
#include "TestPlugin.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

using tarvel::Setting;

// Repeatable samples in [-scale, scale].
template <typename T>
std::vector<T> noise(size_t n, uint32_t seed, double scale = 1.0) {
  std::vector<T> v(n);
  for (T& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<T>(scale * (static_cast<int32_t>(seed) / 2147483648.0));
  }
  return v;
}

void process(AEffect* e, float** in, float** out, VstInt32 n) { e->processReplacing(e, in, out, n); }
void process(AEffect* e, double** in, double** out, VstInt32 n) { e->processDoubleReplacing(e, in, out, n); }

// Two input and two output channels.
template <typename T>
struct Stereo {
  std::vector<T> in0, in1, out0, out1;
  Stereo(size_t n, uint32_t seed, double scale = 1.0)
      : in0(noise<T>(n, seed, scale)), in1(noise<T>(n, seed + 1, scale)), out0(n, T(-7)), out1(n, T(-7)) {}
  // Runs the effect from the inputs into the outputs.
  void run(AEffect* e) {
    T* ins[2] = {in0.data(), in1.data()};
    T* outs[2] = {out0.data(), out1.data()};
    process(e, ins, outs, static_cast<VstInt32>(in0.size()));
  }
};

// Calls step(0), step(1), ... on another thread until destroyed.
class BackgroundLoop {
 public:
  template <typename Step>
  explicit BackgroundLoop(Step step)
      : thread([this, step] {
          for (unsigned k = 0; !stop.load(std::memory_order_relaxed); ++k) {
            step(k);
            count.store(k + 1, std::memory_order_relaxed);
          }
        }) {}
  ~BackgroundLoop() {
    stop = true;
    thread.join();
  }
  unsigned steps() const { return count.load(std::memory_order_relaxed); }
  // Waits until the loop has taken n steps.
  void awaitSteps(unsigned n) const {
    while (count.load(std::memory_order_relaxed) < n) std::this_thread::yield();
  }

 private:
  std::atomic<bool> stop{false};
  std::atomic<unsigned> count{0};
  std::thread thread;
};

class Processing : public PluginTest {
 protected:
  template <typename T>
  void expectReference(const Setting& s, size_t frames) {
    Stereo<T> b(frames, static_cast<uint32_t>(frames));
    b.run(effect);
    for (size_t i = 0; i < frames; ++i) {
      T r0, r1;
      tarvel::frame(s, b.in0[i], b.in1[i], r0, r1);
      ASSERT_EQ(b.out0[i], r0) << "frame " << i << " of " << frames;
      ASSERT_EQ(b.out1[i], r1) << "frame " << i << " of " << frames;
    }
  }
};

const Setting kSettings[] = {
    {0.5f, 0.5f, 1, 1, 0},       {0.5f, 0.5f, 1, 1, 1},        {0.5f, 0.5f, 1, 0, 0},   {0.5f, 0.5f, 0, 1, 0},
    {0.5f, 0.5f, 1, 0, 1},       {0.5f, 0.5f, 0, 1, 1},        {0.5f, 0.5f, 0, 0, 1},   {0.0f, 1.0f, 1, 1, 0},
    {1.0f, 0.0f, 1, 1, 1},       {0.25f, 0.75f, 1, 1, 0},      {0.75f, 0.25f, 1, 1, 1}, {0.1234f, 0.8765f, 1, 1, 0},
    {0.8765f, 0.1234f, 1, 0, 1}, {0.49999997f, 0.5f, 1, 1, 1},
};

// Lengths around every boundary of the loops: vector widths, pairs of
// vectors, the groups of frames between reads of the switches.
const VstInt32 kFrameCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 255, 256, 257, 1000};

TEST_F(Processing, MatchesTheMatrixInBothPrecisions) {
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(testing::Message() << "middle " << s.middle << " side " << s.side << " switches " << s.midEnable
                                    << s.sideEnable << " mode " << s.mode);
    apply(s);
    for (VstInt32 frames : kFrameCounts) {
      expectReference<float>(s, frames);
      expectReference<double>(s, frames);
    }
  }
}

TEST_F(Processing, KnownValues) {
  struct {
    Setting setting;
    float in0, in1, out0, out1, tolerance;
  } cases[] = {
      {{0.5f, 0.5f, 1, 1, 0}, 1.0f, 0.0f, 0.5f, 0.5f, 0},
      {{0.5f, 0.5f, 1, 1, 0}, 1.0f, 1.0f, 1.0f, 0.0f, 0},
      {{0.5f, 0.5f, 1, 1, 1}, 0.5f, 0.5f, 1.0f, 0.0f, 0},
      {{0.5f, 0.5f, 1, 0, 0}, 0.3f, -0.9f, -0.3f, 0.0f, 1e-7f},
      {{0.5f, 0.5f, 1, 0, 1}, 0.25f, 0.7f, 0.25f, 0.25f, 0},     // side off: left equals right
      {{0.5f, 0.5f, 0, 1, 1}, 0.25f, 0.5f, 0.5f, -0.5f, 0},      // middle off: opposite signs
      {{1.0f, 0.5f, 1, 1, 0}, 0.06f, 0.06f, 1.0f, 0.0f, 1e-6f},  // +24.4 dB
      {{0.0f, 0.5f, 1, 1, 0}, 1.0f, 1.0f, 0.06f, 0.0f, 1e-7f},   // -24.4 dB, not silence
      // A switched-off path stays silent even where its gain would overflow
      // (infinity times the switch's 0 would be NaN).
      {{1.0f, 0.5f, 0, 1, 0}, 3e38f, 0.0f, 0.0f, 1.5e38f, 0},
      {{1.0f, 0.5f, 0, 1, 1}, 3e38f, 0.0f, 0.0f, 0.0f, 0},
  };
  for (const auto& c : cases) {
    apply(c.setting);
    float in0 = c.in0, in1 = c.in1, out0 = 99, out1 = 99;
    float* ins[2] = {&in0, &in1};
    float* outs[2] = {&out0, &out1};
    process(effect, ins, outs, 1);
    EXPECT_NEAR(out0, c.out0, c.tolerance) << c.in0 << ", " << c.in1;
    EXPECT_NEAR(out1, c.out1, c.tolerance) << c.in0 << ", " << c.in1;
  }
}

// In place (outputs are the inputs) and crossed (each output is the other
// input) give what separate buffers give.
template <typename T>
void expectInPlaceMatchesSeparate(AEffect* e) {
  for (VstInt32 frames : kFrameCounts) {
    Stereo<T> separate(frames, 99), inPlace(frames, 99), crossed(frames, 99);
    separate.run(e);
    T* same[2] = {inPlace.in0.data(), inPlace.in1.data()};
    process(e, same, same, frames);
    T* ins[2] = {crossed.in0.data(), crossed.in1.data()};
    T* outs[2] = {crossed.in1.data(), crossed.in0.data()};
    process(e, ins, outs, frames);
    EXPECT_EQ(inPlace.in0, separate.out0) << frames;
    EXPECT_EQ(inPlace.in1, separate.out1) << frames;
    EXPECT_EQ(crossed.in1, separate.out0) << frames;
    EXPECT_EQ(crossed.in0, separate.out1) << frames;
  }
}

TEST_F(Processing, InPlaceEqualsSeparateBuffers) {
  for (float mode : {0.0f, 1.0f}) {
    apply({0.3f, 0.8f, 1, 1, mode});
    expectInPlaceMatchesSeparate<float>(effect);
    expectInPlaceMatchesSeparate<double>(effect);
  }
}

template <typename T>
void expectNothingWritten(AEffect* e, VstInt32 frames, bool nullChannels) {
  std::vector<T> in0(8, T(0.25)), in1(8, T(0.5)), out0(8, T(1234)), out1(8, T(1234));
  T* ins[2] = {in0.data(), in1.data()};
  T* outs[2] = {out0.data(), out1.data()};
  if (nullChannels) {
    process(e, static_cast<T**>(nullptr), outs, frames);
    process(e, ins, static_cast<T**>(nullptr), frames);
    T* halfOuts[2] = {out0.data(), nullptr};
    T* halfIns[2] = {nullptr, in1.data()};
    process(e, ins, halfOuts, frames);
    process(e, halfIns, outs, frames);
  } else {
    process(e, ins, outs, frames);
  }
  EXPECT_EQ(out0, std::vector<T>(8, T(1234))) << frames;
  EXPECT_EQ(out1, std::vector<T>(8, T(1234))) << frames;
  EXPECT_EQ(in0, std::vector<T>(8, T(0.25))) << frames;
  EXPECT_EQ(in1, std::vector<T>(8, T(0.5))) << frames;
}

TEST_F(Processing, EmptyBlocksAndMissingBuffersTouchNothing) {
  for (float mode : {0.0f, 1.0f}) {
    apply({0.5f, 0.5f, 1, 1, mode});
    for (VstInt32 frames : {0, -1, -8, INT_MIN}) {
      expectNothingWritten<float>(effect, frames, false);
      expectNothingWritten<double>(effect, frames, false);
    }
    expectNothingWritten<float>(effect, 8, true);
    expectNothingWritten<double>(effect, 8, true);
  }
}

TEST_F(Processing, SingleAndDoublePrecisionAgreeToSingleRounding) {
  for (const Setting& s : kSettings) {
    apply(s);
    Stereo<float> f(1000, 5);
    Stereo<double> d(1000, 5);
    for (size_t i = 0; i < 1000; ++i) {
      d.in0[i] = f.in0[i];
      d.in1[i] = f.in1[i];
    }
    f.run(effect);
    d.run(effect);
    const double gain = std::max(tarvel::gain<double>(s.middle), tarvel::gain<double>(s.side));
    for (size_t i = 0; i < 1000; ++i) {
      // A few roundings of a float, relative to the largest value involved.
      const double tolerance =
          4 * std::numeric_limits<float>::epsilon() * gain * (std::fabs(d.in0[i]) + std::fabs(d.in1[i]));
      ASSERT_NEAR(f.out0[i], d.out0[i], tolerance) << i;
      ASSERT_NEAR(f.out1[i], d.out1[i], tolerance) << i;
    }
  }
}

// Hosts may store anything in a gain parameter; the gain law holds it to its
// range, so finite input always gives finite output, the output of the
// nearest legal value.
TEST_F(Processing, HostileStoredGainsGiveFiniteOutput) {
  struct {
    float stored, meaning;
  } cases[] = {{-1.0f, 0.0f}, {1.032f, 1.0f}, {2.0f, 1.0f}, {kNaN, 0.5f}, {kInf, 1.0f}, {-kInf, 0.0f}};
  for (const auto& c : cases) {
    for (float mode : {0.0f, 1.0f}) {
      apply({c.stored, c.stored, 1, 1, mode});
      const Setting meaning{c.meaning, c.meaning, 1, 1, mode};
      Stereo<float> f(300, 11, 1000.0);
      Stereo<double> d(300, 11, 1000.0);
      f.run(effect);
      d.run(effect);
      for (size_t i = 0; i < 300; ++i) {
        float r0, r1;
        tarvel::frame(meaning, f.in0[i], f.in1[i], r0, r1);
        ASSERT_TRUE(std::isfinite(f.out0[i]) && std::isfinite(f.out1[i])) << "stored " << c.stored;
        ASSERT_TRUE(std::isfinite(d.out0[i]) && std::isfinite(d.out1[i])) << "stored " << c.stored;
        ASSERT_EQ(f.out0[i], r0) << "stored " << c.stored;
        ASSERT_EQ(f.out1[i], r1) << "stored " << c.stored;
      }
    }
  }
}

// One thread keeps changing every parameter while another processes. Each
// output frame must be what some combination of the values being set gives:
// the gains and the mode are read once per block; the switches once per
// block in double precision and possibly several times in single precision.
TEST_F(Processing, ParametersChangingDuringProcessingGiveOnlyLegalFrames) {
  const float middles[2] = {0.2f, 0.9f}, sides[2] = {0.35f, 0.7f};
  apply({middles[0], sides[0], 1, 1, 0});
  // Each switch is on three times out of four, so that most frames show
  // both gains.
  BackgroundLoop setter([&](unsigned k) {
    host.setParameter(kMiddle, middles[k & 1]);
    host.setParameter(kSide, sides[(k >> 1) & 1]);
    host.setParameter(kMidEnable, ((k >> 2) & 3) != 0 ? 1.0f : 0.0f);
    host.setParameter(kSideEnable, ((k >> 4) & 3) != 0 ? 1.0f : 0.0f);
    host.setParameter(kMode, static_cast<float>((k >> 6) & 1));
  });
  setter.awaitSteps(1000);

  const size_t frames = 1024;
  Stereo<float> f(frames, 21);
  Stereo<double> d(frames, 22);
  for (int block = 0; block < 400; ++block) {
    // On a busy machine the two threads may share one processor: let the
    // setter move on between blocks, by a varying number of steps.
    setter.awaitSteps(setter.steps() + 1 + block % 13);
    const bool useDouble = block & 1;
    if (useDouble)
      d.run(effect);
    else
      f.run(effect);
    // Candidates: mode, gains and (for doubles) switches that fit every
    // frame so far. In single precision the switches may differ per frame.
    auto fits = [&](const Setting& c, size_t i) {
      if (useDouble) {
        double r0, r1;
        tarvel::frame(c, d.in0[i], d.in1[i], r0, r1);
        return r0 == d.out0[i] && r1 == d.out1[i];
      }
      for (float me : {0.0f, 1.0f}) {
        for (float se : {0.0f, 1.0f}) {
          float r0, r1;
          tarvel::frame({c.middle, c.side, me, se, c.mode}, f.in0[i], f.in1[i], r0, r1);
          if (r0 == f.out0[i] && r1 == f.out1[i]) return true;
        }
      }
      return false;
    };
    std::vector<Setting> candidates;
    for (float mode : {0.0f, 1.0f})
      for (float m : middles)
        for (float s : sides)
          for (float me : {0.0f, 1.0f})
            for (float se : {0.0f, 1.0f})
              if (useDouble || (me == 0 && se == 0)) candidates.push_back({m, s, me, se, mode});
    for (size_t i = 0; i < frames; ++i) {
      std::vector<Setting> kept;
      for (const Setting& c : candidates)
        if (fits(c, i)) kept.push_back(c);
      candidates.swap(kept);
      ASSERT_FALSE(candidates.empty()) << (useDouble ? "double" : "float") << " block " << block << " frame " << i;
    }
  }
}

}  // namespace
