// Subnormal samples through the module's record: they count as zero and
// results below the normal range are stored as zero; normal results keep every bit whatever
// mode the host runs in, and the host's floating-point mode is the same
// after every call as before it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Tarvel.h"
#include "TarvelReference.h"
#include "TestPlugin.h"

#if defined(__SSE__)
#include <xmmintrin.h>

namespace {

void process(AEffect* e, float** in, float** out, VstInt32 n) { e->processReplacing(e, in, out, n); }
void process(AEffect* e, double** in, double** out, VstInt32 n) { e->processDoubleReplacing(e, in, out, n); }

// MXCSR values a host may run its audio thread with.
struct HostMode {
  const char* name;
  unsigned mxcsr;
};
const HostMode kHostModes[] = {{"default", 0x1F80},
                               {"flush-to-zero", 0x9F80},
                               {"denormals-are-zero", 0x1FC0},
                               {"both", 0x9FC0},
                               {"rounding toward zero", 0x7F80}};

// Runs one block in the given host mode; answers the MXCSR after the call.
template <typename T>
unsigned runIn(AEffect* e, unsigned mxcsr, std::vector<T>& in0, std::vector<T>& in1, std::vector<T>& out0,
               std::vector<T>& out1) {
  T* ins[2] = {in0.data(), in1.data()};
  T* outs[2] = {out0.data(), out1.data()};
  const unsigned saved = _mm_getcsr();
  _mm_setcsr(mxcsr);
  process(e, ins, outs, static_cast<VstInt32>(in0.size()));
  const unsigned after = _mm_getcsr();
  _mm_setcsr(saved);
  return after;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Subnormals : public PluginTest {
 protected:
  // Normal inputs over a wide span of exponents whose results are normal
  // too: every output bit as the reference gives it in the default mode,
  // whatever mode the host is in.
  template <typename T>
  void expectNormalResultsUnchanged(const tarvel::Setting& s) {
    const size_t n = 600;
    std::vector<T> in0(n), in1(n), out0(n), out1(n), ref0(n), ref1(n);
    uint32_t seed = 11;
    for (size_t i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const T magnitude = static_cast<T>(std::pow(10.0, -30.0 + 33.0 * (seed >> 8) / 16777216.0));
      in0[i] = (seed & 1) ? magnitude : -magnitude;
      in1[i] = (seed & 2) ? magnitude / T(3) : -magnitude * T(2);
      tarvel::frame(s, in0[i], in1[i], ref0[i], ref1[i]);
    }
    for (const HostMode& mode : kHostModes) {
      if (mode.mxcsr & 0x6000) continue;  // another rounding gives other (correct) bits
      runIn(effect, mode.mxcsr, in0, in1, out0, out1);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_TRUE(sameBits(out0[i], ref0[i]) && sameBits(out1[i], ref1[i]))
            << mode.name << " frame " << i << ": " << out0[i] << " " << out1[i] << " for " << in0[i] << " " << in1[i];
      }
    }
  }

  // Subnormal inputs count as zero, beside normal ones and alone.
  template <typename T>
  void expectSubnormalsAsZero(const tarvel::Setting& s) {
    const T tiny = std::numeric_limits<T>::denorm_min() * T(1000);
    const struct {
      T in0, in1, as0, as1;  // inputs, and the inputs they count as
    } kCases[] = {{tiny, T(0.5), T(0), T(0.5)}, {T(-0.25), -tiny, T(-0.25), T(0)}, {tiny, -tiny, T(0), T(0)}};
    std::vector<T> in0, in1;
    for (const auto& c : kCases) {
      in0.push_back(c.in0);
      in1.push_back(c.in1);
    }
    std::vector<T> out0(in0.size()), out1(in0.size());
    runIn(effect, 0x1F80, in0, in1, out0, out1);
    for (size_t i = 0; i < in0.size(); ++i) {
      T r0, r1;
      tarvel::frame(s, kCases[i].as0, kCases[i].as1, r0, r1);
      EXPECT_EQ(out0[i], r0) << "case " << i;
      EXPECT_EQ(out1[i], r1) << "case " << i;
    }
  }

  // Inputs just above the normal range, whose products fall below it: no
  // output is subnormal (such results are stored as zero).
  template <typename T>
  void expectNoSubnormalOutput() {
    const T smallest = std::numeric_limits<T>::min();
    std::vector<T> in0, in1;
    for (int k = 1; k <= 64; ++k) {
      in0.push_back(smallest * T(k));
      in1.push_back(-smallest * T(65 - k) / T(3));
    }
    std::vector<T> out0(in0.size()), out1(in0.size());
    runIn(effect, 0x1F80, in0, in1, out0, out1);
    for (size_t i = 0; i < in0.size(); ++i) {
      EXPECT_TRUE(out0[i] == T(0) || std::fabs(out0[i]) >= smallest) << out0[i];
      EXPECT_TRUE(out1[i] == T(0) || std::fabs(out1[i]) >= smallest) << out1[i];
    }
  }
};

const tarvel::Setting kSettings[] = {{0.5f, 0.5f, 1, 1, 0},
                                     {0.5f, 0.5f, 1, 1, 1},
                                     {0.0f, 1.0f, 1, 1, 0},
                                     {1.0f, 0.0f, 1, 0, 1},
                                     {0.1234f, 0.8765f, 1, 1, 1}};

TEST_F(Subnormals, NormalResultsKeepEveryBitInEveryHostMode) {
  for (const tarvel::Setting& s : kSettings) {
    apply(s);
    expectNormalResultsUnchanged<float>(s);
    expectNormalResultsUnchanged<double>(s);
  }
}

TEST_F(Subnormals, CountAsZero) {
  for (const tarvel::Setting& s : kSettings) {
    apply(s);
    expectSubnormalsAsZero<float>(s);
    expectSubnormalsAsZero<double>(s);
    expectNoSubnormalOutput<float>();
    expectNoSubnormalOutput<double>();
  }
}

TEST_F(Subnormals, TheHostModeComesBackWhole) {
  std::vector<float> f0(300, 1e-40f), f1(300, 0.5f), fo0(300), fo1(300);
  std::vector<double> d0(300, 1e-310), d1(300, 0.5), do0(300), do1(300);
  for (const HostMode& mode : kHostModes) {
    EXPECT_EQ(runIn(effect, mode.mxcsr, f0, f1, fo0, fo1), mode.mxcsr) << mode.name << ", float";
    EXPECT_EQ(runIn(effect, mode.mxcsr, d0, d1, do0, do1), mode.mxcsr) << mode.name << ", double";
  }
}

}  // namespace
#endif
