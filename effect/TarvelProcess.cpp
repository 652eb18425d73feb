// The matrix itself, for single- and double-precision blocks.
//
// Once per block the two gains are computed by the gain law and the mode
// test (decoder when mode > 0.5, strictly) picks the encoder or the decoder;
// nothing is written for a block of 0 or fewer frames. No state is kept
// between blocks, nothing is allocated, no lock is taken and the host is
// never called.
//
// Speed. The loops run on vectors: 16 bytes (four floats or two doubles)
// with SSE2, which every processor that runs the plug-in has, and 32 bytes
// where the processor and the system support AVX (checked per block: one
// load and test of what the runtime found at start-up). Element-wise vector
// operations round exactly like their scalar counterparts, so every output
// is the same number on every path. Every step loads all inputs of its
// frames before it stores any of their outputs, which keeps processing in
// place (outputs equal to inputs, or crossed) exact. Plain loops would not
// do: a compiler must assume that an output store may change an input or a
// parameter field, and either stays scalar or guards its vector loop with
// overlap checks that in-place hosts fail.
//
// The enable switches: the double-precision path reads them once, before its
// loop. The single-precision path reads them again as the block goes on, so
// that a switch flipped during a long block takes effect within it. It does
// so every kSwitchFrames frames rather than for every sample: the other
// thread's store is not tied to any sample, so a change seen at the next
// group of frames is a timing that per-sample reads could have produced as
// well, and values read into locals let the loop stay vectorized. (Reading
// per sample differs only if a host made an output buffer overlap the
// effect's own parameter fields, which no host does.)
//
// Subnormal numbers. A reverb or delay tail fading into the effect feeds it
// samples below the smallest normal number, and SSE arithmetic on those is
// 30 to 40 times slower than on normal ones. Each call therefore sets
// flush-to-zero and denormals-are-zero for its own duration and gives the
// host its floating-point mode back, bit for bit, before returning: a
// subnormal input counts as zero, and a result that would be subnormal is
// stored as zero. Everything else keeps every bit.
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "GainLaw.h"
#include "SharedValue.h"
#include "Tarvel.h"

#define TARVEL_INLINE inline __attribute__((always_inline))

namespace {

// Frames between two reads of the switches in the single-precision path:
// about 5 ms at 48 kHz.
const VstInt32 kSwitchFrames = 256;

// Whether the 32-byte loops may run: the processor has AVX and the system
// saves its registers (the runtime's check includes both).
inline bool haveAvx() { return __builtin_cpu_supports("avx"); }

// A vector of Bytes bytes of samples of type T, and its moves.
template <typename T, int Bytes>
struct Lanes {
  typedef T Vector __attribute__((vector_size(Bytes)));
  static const int count = Bytes / sizeof(T);

  // Vectors travel by reference only: passed by value, 32-byte vectors
  // would depend on the caller's instruction set for their ABI.
  static TARVEL_INLINE void splat(T value, Vector& v) { v = Vector{} + value; }
  // Host buffers need not be aligned.
  static TARVEL_INLINE void load(const T* from, Vector& v) { std::memcpy(&v, from, sizeof(v)); }
  static TARVEL_INLINE void store(T* to, const Vector& v) { std::memcpy(to, &v, sizeof(v)); }
};

// The factor of each path for one block (or, in the single-precision path,
// one group of frames).
//
// The matrix multiplies each path by constants only: 0.5 in the encoder, the
// path's gain and its switch. They are combined into one factor per path
// before the loop, which halves the work per sample and gives the same
// numbers as the products in the order written: the switch is exactly 0 or
// 1, so multiplying by it last or first is the same, and multiplying by 0.5
// is exact, so (x * 0.5) * g and x * (0.5 * g) are the one exact product
// x * g / 2 rounded once. (The only exception: a sum below the smallest
// normal number, where halving first would round once more; the single
// rounding is what carrying intermediates at a wider precision gives.) Where
// the written order would overflow to infinity and then multiply by a
// switched-off 0, giving NaN, the combined factor gives 0.
template <typename T>
struct PathFactors {
  T middle, side;
};

template <typename T>
PathFactors<T> encoderFactors(T gm, T gs, T midEnable, T sideEnable) {
  return PathFactors<T>{(T(0.5) * gm) * midEnable, (T(0.5) * gs) * sideEnable};
}

template <typename T>
PathFactors<T> decoderFactors(T gm, T gs, T midEnable, T sideEnable) {
  return PathFactors<T>{gm * midEnable, gs * sideEnable};
}

// Encoder: middle = (L + R) * km, side = (L - R) * ks.
template <typename T, int Bytes>
struct Encode {
  typedef Lanes<T, Bytes> L;
  typename L::Vector km, ks;
  explicit TARVEL_INLINE Encode(PathFactors<T> f) {
    L::splat(f.middle, km);
    L::splat(f.side, ks);
  }
  TARVEL_INLINE void operator()(const typename L::Vector& l, const typename L::Vector& r, typename L::Vector& middle,
                                typename L::Vector& side) const {
    middle = (l + r) * km;
    side = (l - r) * ks;
  }
};

// Decoder: a = M * km, b = S * ks, left = a + b, right = a - b.
template <typename T, int Bytes>
struct Decode {
  typedef Lanes<T, Bytes> L;
  typename L::Vector km, ks;
  explicit TARVEL_INLINE Decode(PathFactors<T> f) {
    L::splat(f.middle, km);
    L::splat(f.side, ks);
  }
  TARVEL_INLINE void operator()(const typename L::Vector& m, const typename L::Vector& s, typename L::Vector& left,
                                typename L::Vector& right) const {
    const typename L::Vector a = m * km, b = s * ks;
    left = a + b;
    right = a - b;
  }
};

// Runs the matrix over whole pairs of vectors from frame begin on, as far as
// end allows; answers the first frame left over.
template <typename T, int Bytes, template <typename, int> class Step>
TARVEL_INLINE VstInt32 runPairs(T** inputs, T** outputs, VstInt32 begin, VstInt32 end, PathFactors<T> f) {
  typedef Lanes<T, Bytes> L;
  typedef typename L::Vector V;
  const int n = L::count;
  const Step<T, Bytes> step(f);
  const T* in0 = inputs[0];
  const T* in1 = inputs[1];
  T* out0 = outputs[0];
  T* out1 = outputs[1];
  VstInt32 i = begin;
  for (; end - i >= 2 * n; i += 2 * n) {
    V x0, y0, x1, y1, u0, v0, u1, v1;
    L::load(in0 + i, x0);
    L::load(in1 + i, y0);
    L::load(in0 + i + n, x1);
    L::load(in1 + i + n, y1);
    step(x0, y0, u0, v0);
    step(x1, y1, u1, v1);
    L::store(out0 + i, u0);
    L::store(out1 + i, v0);
    L::store(out0 + i + n, u1);
    L::store(out1 + i + n, v1);
  }
  return i;
}

// The 32-byte loop. Kept to whole vectors with nothing on the stack: 64-bit
// Windows only aligns the stack to 16 bytes, which AVX spills would assume
// to be 32.
template <typename T, template <typename, int> class Step>
__attribute__((target("avx"))) VstInt32 runPairsAvx(T** inputs, T** outputs, VstInt32 begin, VstInt32 end,
                                                    PathFactors<T> f) {
  return runPairs<T, 32, Step>(inputs, outputs, begin, end, f);
}

// Frames [begin, end): the widest loop the processor allows, then 16-byte
// vectors, then the last few frames through the same step on zero-padded
// copies, so that they are computed exactly like the others.
template <typename T, template <typename, int> class Step>
void runMatrix(T** inputs, T** outputs, VstInt32 begin, VstInt32 end, PathFactors<T> f) {
  typedef Lanes<T, 16> L;
  const int n = L::count;
  VstInt32 i = haveAvx() ? runPairsAvx<T, Step>(inputs, outputs, begin, end, f) : begin;
  i = runPairs<T, 16, Step>(inputs, outputs, i, end, f);
  const Step<T, 16> step(f);
  while (i < end) {
    const size_t frames = end - i < n ? end - i : n;
    T x[n] = {}, y[n] = {}, u[n], v[n];
    std::memcpy(x, inputs[0] + i, frames * sizeof(T));
    std::memcpy(y, inputs[1] + i, frames * sizeof(T));
    typename L::Vector xv, yv, uv, vv;
    L::load(x, xv);
    L::load(y, yv);
    step(xv, yv, uv, vv);
    L::store(u, uv);
    L::store(v, vv);
    std::memcpy(outputs[0] + i, u, frames * sizeof(T));
    std::memcpy(outputs[1] + i, v, frames * sizeof(T));
    i += static_cast<VstInt32>(frames);
  }
}

// Flush-to-zero and denormals-are-zero for the life of the guard; the
// host's MXCSR comes back whole. Processors without SSE3 may lack the
// denormals-are-zero bit, whose setting would fault there; they get
// flush-to-zero alone.
class SubnormalsAsZero {
 public:
#if defined(__SSE__)
  SubnormalsAsZero() : hostMode(_mm_getcsr()) {
    const unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
    static const unsigned modeBits = kFlushToZero | (__builtin_cpu_supports("sse3") ? kDenormalsAreZero : 0);
    _mm_setcsr(hostMode | modeBits);
  }
  ~SubnormalsAsZero() { _mm_setcsr(hostMode); }

 private:
  const unsigned hostMode;
#endif
};

// A host may hand over null arrays or channels; there is nothing to do then.
template <typename T>
bool haveChannels(T** inputs, T** outputs) {
  return inputs && outputs && inputs[0] && inputs[1] && outputs[0] && outputs[1];
}

}  // namespace

void Tarvel::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  if (sampleFrames <= 0 || !haveChannels(inputs, outputs)) return;
  const SubnormalsAsZero subnormalsAsZero;
  const float gm = normalizedToGain<float>(loadShared(middle));
  const float gs = normalizedToGain<float>(loadShared(side));
  const bool decoder = loadShared(mode) > 0.5f;
  for (VstInt32 begin = 0; begin < sampleFrames;) {
    const VstInt32 end = sampleFrames - begin > kSwitchFrames ? begin + kSwitchFrames : sampleFrames;
    const float me = loadShared(midEnable), se = loadShared(sideEnable);
    if (decoder)
      runMatrix<float, Decode>(inputs, outputs, begin, end, decoderFactors(gm, gs, me, se));
    else
      runMatrix<float, Encode>(inputs, outputs, begin, end, encoderFactors(gm, gs, me, se));
    begin = end;
  }
}

void Tarvel::processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
  if (sampleFrames <= 0 || !haveChannels(inputs, outputs)) return;
  const SubnormalsAsZero subnormalsAsZero;
  const double gm = normalizedToGain<double>(loadShared(middle));
  const double gs = normalizedToGain<double>(loadShared(side));
  const double me = loadShared(midEnable), se = loadShared(sideEnable);
  const bool decoder = loadShared(mode) > 0.5f;
  if (decoder)
    runMatrix<double, Decode>(inputs, outputs, 0, sampleFrames, decoderFactors(gm, gs, me, se));
  else
    runMatrix<double, Encode>(inputs, outputs, 0, sampleFrames, encoderFactors(gm, gs, me, se));
}
