/*
 * Turns ledger counts into words for the report: objectKindName names a kind, and
 * objectDifferences lists the kinds whose alive counts moved between two snapshots.
 */
#include "ObjectLedger.h"

const char* objectKindName(int kind) {
  // The names are in ObjectKind's order, so a kind's value indexes its name; the array is sized by
  // kObjectKindCount.
  static const char* const kNames[kObjectKindCount] = {"pens",
                                                       "brushes",
                                                       "fonts",
                                                       "bitmaps",
                                                       "regions",
                                                       "memory DCs",
                                                       "window DCs",
                                                       "paints",
                                                       "windows",
                                                       "menus",
                                                       "window classes",
                                                       "drop targets",
                                                       "OLE initialisations",
                                                       "X clients",
                                                       "X windows",
                                                       "pixmaps",
                                                       "GCs",
                                                       "X fonts",
                                                       "cursors",
                                                       "pictures",
                                                       "other X resources",
                                                       "file descriptors",
                                                       "heap blocks"};
  // Any other number, negative ones included, is named "?".
  return kind >= 0 && kind < kObjectKindCount ? kNames[kind] : "?";
}

std::string objectDifferences(const ObjectCounts& before, const ObjectCounts& after, bool includeHeap) {
  std::string text;
  for (int kind = 0; kind < kObjectKindCount; ++kind) {
    // Heap blocks are left out unless asked for, and kinds with no change add nothing, so
    // identical snapshots give an empty string.
    if (kind == kHeapBlocks && !includeHeap) continue;
    const long long delta = after.alive[kind] - before.alive[kind];
    if (delta == 0) continue;
    // Each change is written with its sign and separated by commas: pens going from 3 to 5 and
    // windows from 1 to 0 give "pens +2, windows -1".
    text += (text.empty() ? "" : ", ") + std::string(objectKindName(kind)) + " " + (delta > 0 ? "+" : "") +
            std::to_string(delta);
  }
  return text;
}
