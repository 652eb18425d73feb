// Parameter values shared between the thread that sets them (any host
// thread) and the audio thread that reads them while a block runs. Relaxed
// atomic loads and stores read and write each value whole, with no lock and
// no fence; a plain access against them would be a data race.
#pragma once

inline float loadShared(const float& field) {
  float value;
  __atomic_load(&field, &value, __ATOMIC_RELAXED);
  return value;
}

inline void storeShared(float& field, float value) { __atomic_store(&field, &value, __ATOMIC_RELAXED); }
