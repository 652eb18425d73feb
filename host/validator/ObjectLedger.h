// What a module creates and frees through the system: GDI objects, device
// contexts, windows, menus, window classes, OLE drop targets and
// initialisations, and its C runtime heap blocks.
//
// On Windows the ledger patches the module's own import address table: each
// creation and deletion function that the module imports from gdi32, user32,
// ole32 and msvcrt is replaced by a counting wrapper that calls the original.
// Only the module's calls are seen, and nothing is faked: every call reaches
// the real function. (Under Wine, GetGuiResources and GetProcessHandleCount
// answer 0, so the process-wide figures cannot be used.) Functions that the
// module looks up at run time with GetProcAddress are not seen.
//
// Elsewhere attach() answers null and nothing is counted.
#pragma once

#include <string>

enum ObjectKind {
  kPens,
  kBrushes,
  kFonts,
  kBitmaps,
  kRegions,
  kMemoryDCs,    // CreateCompatibleDC, CreateDC / DeleteDC
  kWindowDCs,    // GetDC, GetDCEx, GetWindowDC / ReleaseDC
  kPaints,       // BeginPaint / EndPaint
  kWindows,      // CreateWindowEx / destroyed (by DestroyWindow or a parent)
  kMenus,        // CreateMenu, CreatePopupMenu / destroyed
  kClasses,      // RegisterClass(Ex) / UnregisterClass
  kDropTargets,  // RegisterDragDrop / RevokeDragDrop
  kOleInits,     // OleInitialize, CoInitialize(Ex) / OleUninitialize, CoUninitialize
  kHeapBlocks,   // malloc, calloc, realloc / free
  kObjectKindCount
};

const char* objectKindName(int kind);

// Made: creations seen; alive: what the module made and still holds.
struct ObjectCounts {
  long long made[kObjectKindCount] = {};
  long long alive[kObjectKindCount] = {};
};

class ObjectLedger {
 public:
  // Starts counting for the module that contains address (its entry
  // point). Null where counting is not possible. Lives until the process
  // ends: the module may free what it made at any time.
  static ObjectLedger* attach(void* address);

  ObjectCounts counts() const;
  // How many imports were patched, and their names, for the report.
  int patchedCount() const { return patched; }
  const std::string& patchedNames() const { return names; }

 private:
  ObjectLedger() = default;
  int patched = 0;
  std::string names;
};

// "pens 2, windows 1" for the kinds whose alive counts differ between two
// snapshots (after - before), or "" when none does.
std::string objectDifferences(const ObjectCounts& before, const ObjectCounts& after, bool includeHeap);
