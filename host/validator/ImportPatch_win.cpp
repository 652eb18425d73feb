// The ledger's Windows half: the counting wrappers and the patching of the
// module's import address table.
//
// The wrappers are plain functions that the module calls in place of the
// system's, so what they share (the originals and the records) is file
// state here, made once and kept until the process ends: a module may still
// free its objects while it is being unloaded.
#include <ole2.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ObjectLedger.h"

namespace {

// Every function the ledger wraps, by the DLL that exports it. One line a
// kind of object; the formatter would fold the lists out of that order.
// clang-format off
#define TARVEL_GDI_HOOKS(X) \
  X(CreatePen) X(CreatePenIndirect) X(ExtCreatePen) \
  X(CreateSolidBrush) X(CreateBrushIndirect) X(CreateHatchBrush) X(CreatePatternBrush) X(CreateDIBPatternBrushPt) \
  X(CreateFontA) X(CreateFontW) X(CreateFontIndirectA) X(CreateFontIndirectW) \
  X(CreateBitmap) X(CreateBitmapIndirect) X(CreateCompatibleBitmap) X(CreateDIBSection) X(CreateDIBitmap) \
  X(CreateRectRgn) X(CreateRectRgnIndirect) X(CreateEllipticRgn) X(CreateRoundRectRgn) X(CreatePolygonRgn) \
  X(ExtCreateRegion) \
  X(CreateCompatibleDC) X(CreateDCA) X(CreateDCW) \
  X(DeleteObject) X(DeleteDC)
// The user32 functions: window and paint device contexts, windows, menus, window classes, and
// bitmaps and images loaded from resources.
#define TARVEL_USER_HOOKS(X) \
  X(GetDC) X(GetDCEx) X(GetWindowDC) X(ReleaseDC) \
  X(BeginPaint) X(EndPaint) \
  X(CreateWindowExA) X(CreateWindowExW) \
  X(CreateMenu) X(CreatePopupMenu) \
  X(RegisterClassA) X(RegisterClassW) X(RegisterClassExA) X(RegisterClassExW) \
  X(LoadBitmapA) X(LoadBitmapW) X(LoadImageA) X(LoadImageW)
// The ole32 functions: the OLE and COM initialisations, which must be balanced by
// uninitialisations, and drag-and-drop targets, which are registered per window.
#define TARVEL_OLE_HOOKS(X) \
  X(OleInitialize) X(OleUninitialize) X(CoInitialize) X(CoInitializeEx) X(CoUninitialize) \
  X(RegisterDragDrop) X(RevokeDragDrop)
// The C runtime's heap functions, so that the module's own blocks can be counted by address and
// size.
#define TARVEL_CRT_HOOKS(X) X(malloc) X(calloc) X(realloc) X(free) X(_strdup)
// clang-format on

#define TARVEL_HOOK_ID(name) k_##name,
// One enumerator per wrapped function, named k_ plus the function's name, in the lists' order
// (GDI, user, OLE, CRT); kHookCount is their count and sizes both originals and kHooks, so the
// index of a function is the same in both.
enum HookId {
  TARVEL_GDI_HOOKS(TARVEL_HOOK_ID) TARVEL_USER_HOOKS(TARVEL_HOOK_ID) TARVEL_OLE_HOOKS(TARVEL_HOOK_ID)
      TARVEL_CRT_HOOKS(TARVEL_HOOK_ID) kHookCount
};

// The system's functions, as the module's import table held them.
void* originals[kHookCount];

// Casts the saved original back to a callable type; the wrappers pass decltype(&Function), the
// system header's own declaration, so the arguments and calling convention match the function that
// was replaced.
template <typename F>
F real(HookId id) {
  return reinterpret_cast<F>(originals[id]);
}

// What the module holds, by handle.
struct Records {
  CRITICAL_SECTION lock;
  // Creations per kind since the first attach; never lowered, unlike the live figures that
  // counts() derives from the containers below.
  long long made[kObjectKindCount] = {};
  std::map<uintptr_t, int> gdiObjects;  // GDI objects and memory DCs, by kind
  std::map<uintptr_t, long> windowDCs;  // times each window DC is held
  long paints = 0;
  std::set<HWND> windows;
  std::set<HMENU> menus;
  // A class is found again by its atom and the instance that registered it, so both are kept.
  std::vector<std::pair<ATOM, HINSTANCE>> classes;
  std::set<HWND> dropTargets;
  long oleInits = 0;
  std::map<uintptr_t, size_t> heap;
};

// Made by the first attach and never freed; it is set before any import is patched, so every
// wrapper finds it in place.
Records* records = nullptr;

class Locked {
 public:
  // Scoped hold on the records' lock: taken on construction, released when the scope ends,
  // including early returns.
  Locked() { EnterCriticalSection(&records->lock); }
  ~Locked() { LeaveCriticalSection(&records->lock); }
};

template <typename Handle>
Handle noteObject(int kind, Handle handle) {
  // A null handle is a failed creation and leaves no record; because the map is keyed by handle, a
  // handle value that the system hands out again after a delete is recorded once, with its latest
  // kind, while made still counts both creations.
  if (handle) {
    Locked locked;
    ++records->made[kind];
    records->gdiObjects[reinterpret_cast<uintptr_t>(handle)] = kind;
  }
  return handle;
}

void forgetObject(const void* handle) {
  Locked locked;
  // Erasing a handle that was never recorded (a stock object, or one made before the imports were
  // patched) changes nothing.
  records->gdiObjects.erase(reinterpret_cast<uintptr_t>(handle));
}

void* noteHeap(void* block, size_t size) {
  if (block) {
    Locked locked;
    ++records->made[kHeapBlocks];
    // The size is kept with the block; the live figure counts blocks, not bytes.
    records->heap[reinterpret_cast<uintptr_t>(block)] = size;
  }
  return block;
}

void forgetHeap(void* block) {
  // free(nullptr) is allowed and frees nothing, so there is nothing to forget.
  if (!block) return;
  Locked locked;
  records->heap.erase(reinterpret_cast<uintptr_t>(block));
}

HWND noteWindow(HWND window) {
  if (window) {
    Locked locked;
    ++records->made[kWindows];
    // A set, so a window handle reused after its destroy is counted once among the living.
    records->windows.insert(window);
  }
  return window;
}

ATOM noteClass(ATOM atom, HINSTANCE instance) {
  // A failed registration, such as of a class that already exists, answers atom 0 and is not
  // recorded.
  if (atom) {
    Locked locked;
    ++records->made[kClasses];
    records->classes.push_back({atom, instance});
  }
  return atom;
}

void noteOleInit(HRESULT result) {
  // SUCCEEDED includes S_FALSE, the answer for an apartment already initialised, which also needs
  // its own uninitialise; both raise the balance.
  if (SUCCEEDED(result)) {
    Locked locked;
    ++records->made[kOleInits];
    ++records->oleInits;
  }
}

void noteOleUninit() {
  Locked locked;
  // The uninitialise functions answer nothing, so each call lowers the balance; oleInits is the
  // net of inits seen minus uninits seen.
  --records->oleInits;
}

// The wrappers. Each calls the original first and records what it did.
#define TARVEL_MAKER(Type, kind, name, params, args) \
  Type WINAPI hook_##name params { return noteObject(kind, real<decltype(&name)>(k_##name) args); }

// For example this line becomes HPEN WINAPI hook_CreatePen(int style, int width, COLORREF color) {
// return noteObject(kPens, real<decltype(&CreatePen)>(k_CreatePen)(style, width, color)); }.
// Memory DCs below share the GDI map, since DeleteDC forgets them from it.
TARVEL_MAKER(HPEN, kPens, CreatePen, (int style, int width, COLORREF color), (style, width, color))
TARVEL_MAKER(HPEN, kPens, CreatePenIndirect, (const LOGPEN* pen), (pen))
TARVEL_MAKER(HPEN, kPens, ExtCreatePen,
             (DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* styles),
             (style, width, brush, count, styles))
TARVEL_MAKER(HBRUSH, kBrushes, CreateSolidBrush, (COLORREF color), (color))
TARVEL_MAKER(HBRUSH, kBrushes, CreateBrushIndirect, (const LOGBRUSH* brush), (brush))
TARVEL_MAKER(HBRUSH, kBrushes, CreateHatchBrush, (int hatch, COLORREF color), (hatch, color))
TARVEL_MAKER(HBRUSH, kBrushes, CreatePatternBrush, (HBITMAP bitmap), (bitmap))
TARVEL_MAKER(HBRUSH, kBrushes, CreateDIBPatternBrushPt, (const VOID* bits, UINT usage), (bits, usage))
TARVEL_MAKER(HFONT, kFonts, CreateFontA,
             (int h, int w, int e, int o, int weight, DWORD i, DWORD u, DWORD s, DWORD cs, DWORD op, DWORD cp, DWORD q,
              DWORD pf, LPCSTR face),
             (h, w, e, o, weight, i, u, s, cs, op, cp, q, pf, face))
TARVEL_MAKER(HFONT, kFonts, CreateFontW,
             (int h, int w, int e, int o, int weight, DWORD i, DWORD u, DWORD s, DWORD cs, DWORD op, DWORD cp, DWORD q,
              DWORD pf, LPCWSTR face),
             (h, w, e, o, weight, i, u, s, cs, op, cp, q, pf, face))
TARVEL_MAKER(HFONT, kFonts, CreateFontIndirectA, (const LOGFONTA* font), (font))
TARVEL_MAKER(HFONT, kFonts, CreateFontIndirectW, (const LOGFONTW* font), (font))
TARVEL_MAKER(HBITMAP, kBitmaps, CreateBitmap, (int w, int h, UINT planes, UINT bits, const VOID* data),
             (w, h, planes, bits, data))
TARVEL_MAKER(HBITMAP, kBitmaps, CreateBitmapIndirect, (const BITMAP* bitmap), (bitmap))
TARVEL_MAKER(HBITMAP, kBitmaps, CreateCompatibleBitmap, (HDC dc, int w, int h), (dc, w, h))
TARVEL_MAKER(HBITMAP, kBitmaps, CreateDIBSection,
             (HDC dc, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section, DWORD offset),
             (dc, info, usage, bits, section, offset))
TARVEL_MAKER(HBITMAP, kBitmaps, CreateDIBitmap,
             (HDC dc, const BITMAPINFOHEADER* header, DWORD init, const VOID* data, const BITMAPINFO* info, UINT usage),
             (dc, header, init, data, info, usage))
TARVEL_MAKER(HRGN, kRegions, CreateRectRgn, (int l, int t, int r, int b), (l, t, r, b))
TARVEL_MAKER(HRGN, kRegions, CreateRectRgnIndirect, (const RECT* rect), (rect))
TARVEL_MAKER(HRGN, kRegions, CreateEllipticRgn, (int l, int t, int r, int b), (l, t, r, b))
TARVEL_MAKER(HRGN, kRegions, CreateRoundRectRgn, (int l, int t, int r, int b, int w, int h), (l, t, r, b, w, h))
TARVEL_MAKER(HRGN, kRegions, CreatePolygonRgn, (const POINT* points, int count, int mode), (points, count, mode))
TARVEL_MAKER(HRGN, kRegions, ExtCreateRegion, (const XFORM* xform, DWORD count, const RGNDATA* data),
             (xform, count, data))
TARVEL_MAKER(HDC, kMemoryDCs, CreateCompatibleDC, (HDC dc), (dc))
TARVEL_MAKER(HDC, kMemoryDCs, CreateDCA, (LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode),
             (driver, device, port, mode))
TARVEL_MAKER(HDC, kMemoryDCs, CreateDCW, (LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* mode),
             (driver, device, port, mode))

BOOL WINAPI hook_DeleteObject(HGDIOBJ object) {
  // The original runs first so that only a deletion that succeeded forgets the object; a failed
  // one leaves it counted as alive.
  const BOOL deleted = real<decltype(&DeleteObject)>(k_DeleteObject)(object);
  if (deleted) forgetObject(object);
  return deleted;
}

BOOL WINAPI hook_DeleteDC(HDC dc) {
  const BOOL deleted = real<decltype(&DeleteDC)>(k_DeleteDC)(dc);
  if (deleted) forgetObject(dc);
  return deleted;
}

// Each GetDC, GetDCEx or GetWindowDC is a hold that a ReleaseDC must give back; two GetDC calls on
// one window may answer the same handle, so holds are counted per handle, e.g. two gets and one
// release leave 1.
HDC noteWindowDC(HDC dc) {
  if (dc) {
    Locked locked;
    ++records->made[kWindowDCs];
    ++records->windowDCs[reinterpret_cast<uintptr_t>(dc)];
  }
  return dc;
}

HDC WINAPI hook_GetDC(HWND window) { return noteWindowDC(real<decltype(&GetDC)>(k_GetDC)(window)); }

HDC WINAPI hook_GetDCEx(HWND window, HRGN clip, DWORD flags) {
  return noteWindowDC(real<decltype(&GetDCEx)>(k_GetDCEx)(window, clip, flags));
}

HDC WINAPI hook_GetWindowDC(HWND window) { return noteWindowDC(real<decltype(&GetWindowDC)>(k_GetWindowDC)(window)); }

int WINAPI hook_ReleaseDC(HWND window, HDC dc) {
  const int released = real<decltype(&ReleaseDC)>(k_ReleaseDC)(window, dc);
  Locked locked;
  auto it = records->windowDCs.find(reinterpret_cast<uintptr_t>(dc));
  // A DC that was never recorded is ignored; the entry goes once its holds reach 0, so the map
  // keeps only DCs still held.
  if (it != records->windowDCs.end() && --it->second <= 0) records->windowDCs.erase(it);
  return released;
}

HDC WINAPI hook_BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  HDC dc = real<decltype(&BeginPaint)>(k_BeginPaint)(window, paint);
  if (dc) {
    Locked locked;
    ++records->made[kPaints];
    // paints is the net of BeginPaint over EndPaint; a paint begun and never ended shows as a live
    // paint.
    ++records->paints;
  }
  return dc;
}

BOOL WINAPI hook_EndPaint(HWND window, const PAINTSTRUCT* paint) {
  const BOOL ended = real<decltype(&EndPaint)>(k_EndPaint)(window, paint);
  Locked locked;
  --records->paints;
  return ended;
}

HWND WINAPI hook_CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR name, DWORD style, int x, int y, int w, int h,
                                 HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  // Every window the module makes is recorded, top-level or child; counts() drops those that
  // IsWindow no longer knows, such as children destroyed with their parent.
  return noteWindow(real<decltype(&CreateWindowExA)>(k_CreateWindowExA)(exStyle, className, name, style, x, y, w, h,
                                                                        parent, menu, instance, param));
}

HWND WINAPI hook_CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int w,
                                 int h, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return noteWindow(real<decltype(&CreateWindowExW)>(k_CreateWindowExW)(exStyle, className, name, style, x, y, w, h,
                                                                        parent, menu, instance, param));
}

HMENU noteMenu(HMENU menu) {
  if (menu) {
    Locked locked;
    ++records->made[kMenus];
    records->menus.insert(menu);
  }
  return menu;
}

// Menus are pruned in counts() with IsMenu, so menus destroyed by any route stop counting.
HMENU WINAPI hook_CreateMenu() { return noteMenu(real<decltype(&CreateMenu)>(k_CreateMenu)()); }
HMENU WINAPI hook_CreatePopupMenu() { return noteMenu(real<decltype(&CreatePopupMenu)>(k_CreatePopupMenu)()); }

ATOM WINAPI hook_RegisterClassA(const WNDCLASSA* windowClass) {
  // The instance is read from the caller's structure, guarded against null, because counts() looks
  // the class up by atom and instance.
  return noteClass(real<decltype(&RegisterClassA)>(k_RegisterClassA)(windowClass),
                   windowClass ? windowClass->hInstance : nullptr);
}

ATOM WINAPI hook_RegisterClassW(const WNDCLASSW* windowClass) {
  return noteClass(real<decltype(&RegisterClassW)>(k_RegisterClassW)(windowClass),
                   windowClass ? windowClass->hInstance : nullptr);
}

ATOM WINAPI hook_RegisterClassExA(const WNDCLASSEXA* windowClass) {
  return noteClass(real<decltype(&RegisterClassExA)>(k_RegisterClassExA)(windowClass),
                   windowClass ? windowClass->hInstance : nullptr);
}

ATOM WINAPI hook_RegisterClassExW(const WNDCLASSEXW* windowClass) {
  return noteClass(real<decltype(&RegisterClassExW)>(k_RegisterClassExW)(windowClass),
                   windowClass ? windowClass->hInstance : nullptr);
}

HBITMAP WINAPI hook_LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  // Loaded bitmaps are the module's to delete with DeleteObject, so they join the GDI objects.
  return noteObject(kBitmaps, real<decltype(&LoadBitmapA)>(k_LoadBitmapA)(instance, name));
}

HBITMAP WINAPI hook_LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return noteObject(kBitmaps, real<decltype(&LoadBitmapW)>(k_LoadBitmapW)(instance, name));
}

// Only bitmaps the module owns: shared images belong to the system.
HANDLE noteImage(HANDLE image, UINT type, UINT flags) {
  // Icons, cursors and other image types are not recorded; the image is answered unchanged
  // whatever noteObject does.
  if (type == IMAGE_BITMAP && !(flags & LR_SHARED)) noteObject(kBitmaps, image);
  return image;
}

HANDLE WINAPI hook_LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int w, int h, UINT flags) {
  return noteImage(real<decltype(&LoadImageA)>(k_LoadImageA)(instance, name, type, w, h, flags), type, flags);
}

HANDLE WINAPI hook_LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int w, int h, UINT flags) {
  return noteImage(real<decltype(&LoadImageW)>(k_LoadImageW)(instance, name, type, w, h, flags), type, flags);
}

HRESULT WINAPI hook_OleInitialize(LPVOID reserved) {
  const HRESULT result = real<decltype(&OleInitialize)>(k_OleInitialize)(reserved);
  noteOleInit(result);
  return result;
}

void WINAPI hook_OleUninitialize() {
  real<decltype(&OleUninitialize)>(k_OleUninitialize)();
  noteOleUninit();
}

HRESULT WINAPI hook_CoInitialize(LPVOID reserved) {
  const HRESULT result = real<decltype(&CoInitialize)>(k_CoInitialize)(reserved);
  noteOleInit(result);
  return result;
}

HRESULT WINAPI hook_CoInitializeEx(LPVOID reserved, DWORD model) {
  const HRESULT result = real<decltype(&CoInitializeEx)>(k_CoInitializeEx)(reserved, model);
  noteOleInit(result);
  return result;
}

void WINAPI hook_CoUninitialize() {
  real<decltype(&CoUninitialize)>(k_CoUninitialize)();
  noteOleUninit();
}

HRESULT WINAPI hook_RegisterDragDrop(HWND window, LPDROPTARGET target) {
  const HRESULT result = real<decltype(&RegisterDragDrop)>(k_RegisterDragDrop)(window, target);
  // Keyed by window: RevokeDragDrop on the same window removes the record, and the live figure is
  // how many windows still have a target.
  if (SUCCEEDED(result)) {
    Locked locked;
    ++records->made[kDropTargets];
    records->dropTargets.insert(window);
  }
  return result;
}

HRESULT WINAPI hook_RevokeDragDrop(HWND window) {
  const HRESULT result = real<decltype(&RevokeDragDrop)>(k_RevokeDragDrop)(window);
  if (SUCCEEDED(result)) {
    Locked locked;
    records->dropTargets.erase(window);
  }
  return result;
}

// A non-null answer to malloc(0) is recorded too, with size 0.
void* __cdecl hook_malloc(size_t size) { return noteHeap(real<decltype(&malloc)>(k_malloc)(size), size); }

void* __cdecl hook_calloc(size_t count, size_t size) {
  // The recorded size is the product, e.g. calloc(4, 16) records 64 bytes.
  return noteHeap(real<decltype(&calloc)>(k_calloc)(count, size), count * size);
}

void* __cdecl hook_realloc(void* block, size_t size) {
  // Traces: realloc(p, 100) answering q forgets p and records q with 100; realloc(nullptr, 50)
  // forgets nothing and records the new block; realloc(p, 200) answering null keeps p recorded, as
  // p is still allocated.
  void* moved = real<decltype(&realloc)>(k_realloc)(block, size);
  // realloc(block, 0) frees the block and answers null.
  if (moved || size == 0) forgetHeap(block);
  return noteHeap(moved, size);
}

void __cdecl hook_free(void* block) {
  // The record goes before the block is freed: if another thread's malloc got the same address
  // back between the free and the erase, its new record would be lost.
  forgetHeap(block);
  real<decltype(&free)>(k_free)(block);
}

char* __cdecl hook__strdup(const char* text) {
  typedef char*(__cdecl * StrdupFunction)(const char*);
  char* copy = real<StrdupFunction>(k__strdup)(text);
  // The copy holds the text and its terminator, e.g. "abc" records 4 bytes; a null copy records
  // nothing.
  noteHeap(copy, copy ? std::strlen(copy) + 1 : 0);
  return copy;
}

// One row per wrapped function: the DLL it is imported from, its import name, and the wrapper that
// takes its place.
struct Hook {
  const char* dll;
  const char* name;
  void* wrapper;
};

// #name turns the listed name into the import name, so X(CreatePen) gives {"gdi32.dll",
// "CreatePen", &hook_CreatePen}.
#define TARVEL_GDI_ENTRY(name) {"gdi32.dll", #name, reinterpret_cast<void*>(&hook_##name)},
#define TARVEL_USER_ENTRY(name) {"user32.dll", #name, reinterpret_cast<void*>(&hook_##name)},
#define TARVEL_OLE_ENTRY(name) {"ole32.dll", #name, reinterpret_cast<void*>(&hook_##name)},
#define TARVEL_CRT_ENTRY(name) {"msvcrt.dll", #name, reinterpret_cast<void*>(&hook_##name)},
// In the same order as HookId.
const Hook kHooks[kHookCount] = {TARVEL_GDI_HOOKS(TARVEL_GDI_ENTRY) TARVEL_USER_HOOKS(TARVEL_USER_ENTRY)
                                     TARVEL_OLE_HOOKS(TARVEL_OLE_ENTRY) TARVEL_CRT_HOOKS(TARVEL_CRT_ENTRY)};

// The C runtime's heap also comes under the names of the universal runtime.
bool sameDll(const char* imported, const char* wanted) {
  // DLL names are compared without case, as import tables may spell them either way; the 20
  // characters are the length of the heap prefix.
  if (_stricmp(imported, wanted) == 0) return true;
  return _stricmp(wanted, "msvcrt.dll") == 0 && _strnicmp(imported, "api-ms-win-crt-heap-", 20) == 0;
}

int findHook(const char* dll, const char* name) {
  for (int id = 0; id < kHookCount; ++id) {
    // Function names must match exactly; the DLL only has to match by sameDll. -1 when the
    // function is not wrapped.
    if (std::strcmp(kHooks[id].name, name) == 0 && sameDll(dll, kHooks[id].dll)) return id;
  }
  return -1;
}

// Replaces the module's import address table entries for the hooked
// functions; answers how many were replaced and their names.
int patchImports(HMODULE module, std::string& names) {
  BYTE* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // Both signatures are checked before the headers are trusted; a module without them, or without
  // an import directory, gets nothing patched.
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return 0;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE) return 0;
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return 0;
  int count = 0;
  // The descriptor array ends with an entry whose Name is 0.
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name; ++entry) {
    const char* dll = reinterpret_cast<const char*>(base + entry->Name);
    // OriginalFirstThunk lists the imports by name and is left alone by the loader, while
    // FirstThunk holds the resolved addresses; when there is no separate name list, the names are
    // read from FirstThunk itself.
    const DWORD lookup = entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk;
    auto* name = reinterpret_cast<IMAGE_THUNK_DATA*>(base + lookup);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; name->u1.AddressOfData; ++name, ++slot) {
      // Imports by ordinal carry no name to look up, so they are never wrapped.
      if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal)) continue;
      const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name->u1.AddressOfData);
      const int id = findHook(dll, reinterpret_cast<const char*>(byName->Name));
      if (id < 0) continue;
      DWORD oldProtection;
      // The table may be read-only; a slot that cannot be made writable is left unpatched and not
      // counted.
      if (!VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), PAGE_READWRITE, &oldProtection)) continue;
      // The slot's current address is the system function the wrapper must call; a function the
      // module does not import keeps a null original, but its wrapper is never installed, so it is
      // never called.
      originals[id] = reinterpret_cast<void*>(slot->u1.Function);
      slot->u1.Function = reinterpret_cast<ULONG_PTR>(kHooks[id].wrapper);
      // The earlier protection is put back once the wrapper's address is written.
      VirtualProtect(&slot->u1.Function, sizeof(slot->u1.Function), oldProtection, &oldProtection);
      names += (count ? " " : "") + std::string(kHooks[id].name);
      ++count;
    }
  }
  return count;
}

}  // namespace

ObjectLedger* ObjectLedger::attach(void* address) {
  HMODULE module = nullptr;
  // Finds the module that contains the address without taking a reference on it, so the ledger
  // does not keep the module loaded; an address outside any module gives no ledger.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(address), &module))
    return nullptr;
  if (!records) {
    records = new Records;
    InitializeCriticalSection(&records->lock);
  }
  auto* ledger = new ObjectLedger;
  // patched is the number of slots replaced and names their function names, separated by spaces,
  // for description() and the check's lines.
  ledger->patched = patchImports(module, ledger->names);
  return ledger;
}

// The Windows system's objects and the heap; no X server, and the process's
// handle count reads 0 under Wine.
bool ObjectLedger::watches(int kind) { return kind >= 0 && (kind < kXClients || kind == kHeapBlocks); }

// Every watched kind has a made counter that a wrapper raises at each creation.
bool ObjectLedger::seesCreations(int kind) { return watches(kind); }

std::string ObjectLedger::description() const {
  // For example 12 replaced slots read "counted through 12 patched imports of gdi32, user32, ole32
  // and msvcrt".
  return "counted through " + std::to_string(patched) + " patched imports of gdi32, user32, ole32 and msvcrt";
}

ObjectCounts ObjectLedger::counts() const {
  ObjectCounts counts;
  Locked locked;
  // made is copied as is; the alive figures are recomputed on each call from the records, which
  // are pruned here under the lock.
  for (int kind = 0; kind < kObjectKindCount; ++kind) counts.made[kind] = records->made[kind];
  // Objects freed by another route (a window destroyed with its parent, a
  // GDI object deleted by someone else) are gone as well.
  for (auto it = records->gdiObjects.begin(); it != records->gdiObjects.end();) {
    // GetObjectType answers 0 for a handle that is no longer a GDI object, which then leaves the
    // record for good.
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(it->first)) == 0) {
      it = records->gdiObjects.erase(it);
    } else {
      ++counts.alive[it->second];
      ++it;
    }
  }
  // Window DCs count holds, not handles: one DC held twice counts 2.
  for (const auto& dc : records->windowDCs) counts.alive[kWindowDCs] += dc.second;
  counts.alive[kPaints] = records->paints;
  for (auto it = records->windows.begin(); it != records->windows.end();)
    it = IsWindow(*it) ? (++counts.alive[kWindows], std::next(it)) : records->windows.erase(it);
  for (auto it = records->menus.begin(); it != records->menus.end();)
    it = IsMenu(*it) ? (++counts.alive[kMenus], std::next(it)) : records->menus.erase(it);
  for (auto it = records->classes.begin(); it != records->classes.end();) {
    WNDCLASSEXA info;
    info.cbSize = sizeof(info);
    // A class unregistered by any route no longer answers GetClassInfoExA for its atom and
    // instance and is dropped.
    if (GetClassInfoExA(it->second, MAKEINTATOM(it->first), &info)) {
      ++counts.alive[kClasses];
      ++it;
    } else {
      it = records->classes.erase(it);
    }
  }
  counts.alive[kDropTargets] = static_cast<long long>(records->dropTargets.size());
  counts.alive[kOleInits] = records->oleInits;
  counts.alive[kHeapBlocks] = static_cast<long long>(records->heap.size());
  return counts;
}
