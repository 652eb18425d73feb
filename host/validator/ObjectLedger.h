// What a module creates and frees through the system, kind by kind, and its
// heap blocks.
//
// On Windows (ImportPatch_win.cpp) the ledger patches the module's own
// import address table: each creation and deletion function that the module
// imports from gdi32, user32, ole32 and msvcrt is replaced by a counting
// wrapper that calls the original. Only the module's calls are seen, and
// nothing is faked: every call reaches the real function. (Under Wine,
// GetGuiResources and GetProcessHandleCount answer 0, so the process-wide
// figures cannot be used.) Functions that the module looks up at run time
// with GetProcAddress are not seen.
//
// On Linux (ObjectLedger_x11.cpp) the heap is counted the same way, through
// the module's own relocations of the C library's and the C++ runtime's
// allocation functions; the module's windows, pixmaps and other X objects
// are the X server's own count (the X-Resource extension) for the
// connections of this process other than the validator's, and its open
// files are the process's descriptors. Those are what is alive at the
// moment of asking, not what was made.
//
// watches() says which kinds a platform counts; the others stay 0.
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
  kXClients,     // connections to the X server (Display), the validator's own apart
  kXWindows,     // the X server's resources of those connections, by type
  kXPixmaps,
  kXGCs,
  kXFonts,
  kXCursors,
  kXPictures,        // RENDER pictures
  kXOtherResources,  // every other type (colormaps, glyph sets, shared memory ...)
  kFileDescriptors,  // the process's open descriptors
  kHeapBlocks,       // malloc, calloc, realloc / free (and on Linux operator new / delete)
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
  // Whether this platform's ledger counts kind, and whether it sees each
  // creation (made) or only what is alive when asked.
  static bool watches(int kind);
  static bool seesCreations(int kind);

  ObjectCounts counts() const;
  // How many imports were patched, and their names, for the report; what
  // is counted, in a few words for the report's head.
  int patchedCount() const { return patched; }
  const std::string& patchedNames() const { return names; }
  std::string description() const;

 private:
  ObjectLedger() = default;
  int patched = 0;
  std::string names;
};

// "pens 2, windows 1" for the kinds whose alive counts differ between two
// snapshots (after - before), or "" when none does.
std::string objectDifferences(const ObjectCounts& before, const ObjectCounts& after, bool includeHeap);
