// Stereo blocks for the validator's process calls: channels with guard
// samples on both sides (a write past the block changes them), laid out as
// hosts lay them out (separate, in place, crossed), and the input kept
// aside for comparing.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "Validation.h"
#include "ValidatorHost.h"

// How the host hands over its buffers.
enum class Layout { separate, inPlace, crossed };

inline const char* layoutName(Layout layout) {
  return layout == Layout::separate ? "separate" : layout == Layout::inPlace ? "in place" : "crossed";
}

// One channel of frames between two guards of kGuard samples each; offset
// moves the channel off the cache-line start, as a host's buffer may be.
template <typename T>
class GuardedChannel {
 public:
  static const size_t kGuard = 16;

  GuardedChannel(size_t frames, size_t offset) : frameCount(frames), start(kGuard + offset) {
    storage.resize(frames + 2 * kGuard + offset + 8);
    for (T& sample : storage) sample = guardValue();
  }
  T* data() { return storage.data() + start; }
  // Whether anything outside the frames changed.
  bool guardsIntact() const {
    for (size_t i = 0; i < storage.size(); ++i) {
      if (i >= start && i < start + frameCount) continue;
      if (!isGuard(storage[i])) return false;
    }
    return true;
  }
  // Marks the frames as well, for calls that must not write at all.
  void markFrames() {
    for (size_t i = 0; i < frameCount; ++i) data()[i] = guardValue();
  }
  bool framesMarked() {
    for (size_t i = 0; i < frameCount; ++i)
      if (!isGuard(data()[i])) return false;
    return true;
  }

 private:
  // A quiet NaN with a payload of our own: no processing produces it, and
  // it survives the x87 registers that carry results on 32-bit x86.
  static T guardValue() {
    T value;
    if (sizeof(T) == 4) {
      const uint32_t bits = 0x7FE5A5A5u;
      std::memcpy(&value, &bits, 4);
    } else {
      const uint64_t bits = 0x7FFDA5A5A5A5A5A5ull;
      std::memcpy(&value, &bits, 8);
    }
    return value;
  }
  static bool isGuard(T sample) {
    const T guard = guardValue();
    return std::memcmp(&sample, &guard, sizeof(T)) == 0;
  }

  std::vector<T> storage;
  size_t frameCount;
  size_t start;
};

template <typename T>
class StereoBlock {
 public:
  StereoBlock(size_t frames, Layout layout, size_t offset)
      : frames(frames),
        layout(layout),
        a0(frames, offset),
        a1(frames, offset),
        b0(frames, offset),
        b1(frames, offset),
        in0(frames),
        in1(frames) {
    inputs[0] = a0.data();
    inputs[1] = a1.data();
    if (layout == Layout::separate) {
      outputs[0] = b0.data();
      outputs[1] = b1.data();
    } else if (layout == Layout::inPlace) {
      outputs[0] = a0.data();
      outputs[1] = a1.data();
    } else {
      outputs[0] = a1.data();
      outputs[1] = a0.data();
    }
  }

  // Loads the input (kept aside in in0 and in1) for the next call.
  void load() {
    std::memcpy(inputs[0], in0.data(), frames * sizeof(T));
    std::memcpy(inputs[1], in1.data(), frames * sizeof(T));
  }
  void process(ValidatorHost& host, VstInt32 count) { host.process(inputs, outputs, count); }
  bool guardsIntact() const { return a0.guardsIntact() && a1.guardsIntact() && b0.guardsIntact() && b1.guardsIntact(); }
  // How many output samples are not finite.
  size_t nonFinite() const {
    size_t count = 0;
    for (size_t i = 0; i < frames; ++i) count += !std::isfinite(outputs[0][i]) + !std::isfinite(outputs[1][i]);
    return count;
  }

  const size_t frames;
  const Layout layout;
  GuardedChannel<T> a0, a1, b0, b1;
  std::vector<T> in0, in1;
  T* inputs[2];
  T* outputs[2];
};

// Audio-like input: mostly noise up to +12 dBFS, with exact zeros, full
// scale, tiny normal values and subnormal ones mixed in, as a host's mix
// and a fading tail give them.
template <typename T>
T sampleValue(Random& random) {
  const uint32_t pick = random.below(64);
  if (pick == 0) return T(0);
  if (pick == 1) return T(1);
  if (pick == 2) return T(-1);
  if (pick == 3) return static_cast<T>(random.signedUnit() * 1e-30);
  if (pick == 4) return static_cast<T>(random.signedUnit()) * (std::numeric_limits<T>::min() / T(64));
  return static_cast<T>(random.signedUnit() * 4.0);
}

template <typename T>
void fillInput(StereoBlock<T>& block, Random& random) {
  for (size_t i = 0; i < block.frames; ++i) {
    block.in0[i] = sampleValue<T>(random);
    block.in1[i] = sampleValue<T>(random);
  }
}

// The validator hands over two channels each way.
inline bool fitsStereo(const AEffect* effect) { return effect->numInputs <= 2 && effect->numOutputs <= 2; }

// The module processes this precision, in blocks the validator can give it.
inline bool processes(const AEffect* effect, bool doublePrecision) {
  if (!fitsStereo(effect)) return false;
  return doublePrecision ? (effect->flags & effFlagsCanDoubleReplacing) != 0
                         : (effect->flags & effFlagsCanReplacing) != 0;
}
