// Leak figures for one check: what the module made and still holds, kind by
// kind, from the check's start, and how the process's memory moved over its
// cycles.
//
// Objects must all be back where they were when the watch began. Memory is
// compared from the end of a warm-up (first-use allocations of the module
// and of the runtime are not leaks) to the end: the module's own heap blocks
// (counted on Windows) must be back exactly, and over the second half of the
// cycles the process's figures may move by no more than page-sized noise.
#pragma once

#include "ObjectLedger.h"
#include "ProcessMemory.h"
#include "Validation.h"

class LeakWatch {
 public:
  explicit LeakWatch(ValidationRun& run);
  // The warm-up is over: heap blocks and memory are measured from here.
  void warmedUp();
  // Half the cycles are done: the process's memory is measured from here,
  // so that what the system's own caches take once (a one-time step) is
  // not taken for growth, while a leak grows in the second half as well.
  void halfway();
  // Notes the figures on the check and fails it for what is left over;
  // memory only when asked (over a span with a warm-up).
  void verify(Check& check, int cycles, bool memory = true);

 private:
  ObjectLedger* ledger;
  ObjectCounts start, warm;
  ProcessMemory memoryWarm;
};

// What the process's memory may grow by over a check without counting as
// growth: allocator and page granularity, thread stacks, Wine's own caches.
const double kMemorySlackBytes = 1024.0 * 1024.0;
