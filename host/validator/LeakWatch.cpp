/*
 * Measures leaks for one check. The constructor snapshots the ledger's object counts and takes the
 * warm-up baselines at once, so a check that never calls warmedUp is measured from its start.
 * warmedUp and halfway move the heap and memory baselines later, and verify compares objects with
 * the start, heap blocks with the warm-up and process memory with the last baseline. Without a
 * ledger only process memory is measured.
 */
#include "LeakWatch.h"

#include <string>

LeakWatch::LeakWatch(ValidationRun& run) : ledger(run.ledger()) {
  if (ledger) start = ledger->counts();
  warmedUp();
}

void LeakWatch::warmedUp() {
  if (ledger) warm = ledger->counts();
  memoryWarm = readProcessMemory();
}

void LeakWatch::halfway() { memoryWarm = readProcessMemory(); }

void LeakWatch::verify(Check& check, int cycles, bool memory) {
  const ProcessMemory figures = readProcessMemory();
  if (ledger) {
    const ObjectCounts now = ledger->counts();
    std::string made, held;
    long long total = 0;
    bool creationsSeen = false;
    for (int kind = 0; kind < kObjectKindCount; ++kind) {
      // Heap blocks are judged below against the warm-up point, and kinds the ledger does not
      // watch are left out.
      if (kind == kHeapBlocks || !ObjectLedger::watches(kind)) continue;
      check.figure(std::string("alive.") + objectKindName(kind),
                   static_cast<double>(now.alive[kind] - start.alive[kind]));
      if (!ObjectLedger::seesCreations(kind)) {
        // Only what is alive is known: say what the module has at the end
        // (the descriptors are the whole process's).
        if (now.alive[kind] && kind != kFileDescriptors)
          held +=
              (held.empty() ? "" : ", ") + std::string(objectKindName(kind)) + " " + std::to_string(now.alive[kind]);
        continue;
      }
      creationsSeen = true;
      // Creations since the start, summed across kinds into total.
      const long long count = now.made[kind] - start.made[kind];
      total += count;
      if (count) made += (made.empty() ? "" : ", ") + std::string(objectKindName(kind)) + " " + std::to_string(count);
    }
    const std::string left = objectDifferences(start, now, false);
    if (!left.empty()) check.fail("left alive: %s", left.c_str());
    if (creationsSeen) {
      check.note("objects made: %s, %s", made.empty() ? "none" : made.c_str(),
                 left.empty() ? "all freed" : "not all freed");
      check.figure("objectsMade", static_cast<double>(total));
    } else {
      check.note("held at the end: %s, %s", held.empty() ? "nothing" : held.c_str(),
                 left.empty() ? "as at the start" : "not as at the start");
    }
    if (!memory) return;
    // Measured from the warm-up, not the start, so heap blocks taken during the warm-up do not
    // count; only a positive difference fails.
    const long long heap = now.alive[kHeapBlocks] - warm.alive[kHeapBlocks];
    check.figure("heapBlocks", static_cast<double>(heap));
    if (heap > 0) check.fail("%lld heap blocks more than after the warm-up", heap);
    check.note("heap blocks %+lld (%lld allocated)", heap, now.made[kHeapBlocks] - warm.made[kHeapBlocks]);
  }
  if (!memory) return;
  // Byte deltas from whichever baseline was taken last (constructor, warmedUp or halfway); only
  // the committed figure can fail, and only above kMemorySlackBytes.
  const double committed = figures.committed - memoryWarm.committed;
  const double working = figures.workingSet - memoryWarm.workingSet;
  check.figure("memoryGrowth", committed);
  check.note("%s %+.0f KB, working set %+.0f KB over the last %d cycles", committedMemoryName(), committed / 1024.0,
             working / 1024.0, cycles);
  if (committed > kMemorySlackBytes)
    check.fail("%s grew by %.0f KB over the last %d cycles", committedMemoryName(), committed / 1024.0, cycles);
}
