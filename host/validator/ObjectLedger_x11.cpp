// The ledger's Linux half: the module's heap blocks through its own
// relocations, the X server's count of the resources of the module's
// connections, and the process's open descriptors.
//
// Heap: each slot of the module's global offset table that the dynamic
// linker filled with an allocation function of the C library or the C++
// runtime (malloc ... free, operator new and delete) gets a counting
// wrapper that calls the function the name resolves to everywhere else.
// Only the module's own calls are seen; what its libraries (Xlib, cairo)
// allocate for it is theirs, as on Windows what gdi32 allocates is.
//
// X: the X-Resource extension lists the server's clients with their process
// ids; the module's connections are this process's clients other than the
// validator's own (ValidatorDisplay_x11.h), counted type by type. A module
// that opens a connection per editor and closes it again is back at zero.
//
// The wrappers are plain functions the module calls in place of the
// library's, so what they share is file state, made once and kept until the
// process ends: a module may free its blocks while it is being unloaded.
#include <X11/Xlib.h>
// After Xlib, whose types it uses.
#include <X11/extensions/XRes.h>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "ObjectLedger.h"
#include "ValidatorDisplay_x11.h"
#include "X11RequestTrap_x11.h"

namespace {

// The allocation functions, by the names the module's relocations use.
enum HookId {
  k_malloc,
  k_calloc,
  k_realloc,
  k_free,
  k_strdup,
  k_new,              // operator new(size_t)
  k_newArray,         // operator new[](size_t)
  k_newNothrow,       // operator new(size_t, nothrow_t)
  k_newArrayNothrow,  // operator new[](size_t, nothrow_t)
  k_delete,           // operator delete(void*)
  k_deleteArray,      // operator delete[](void*)
  k_deleteSized,      // operator delete(void*, size_t)
  k_deleteArraySized,
  k_deleteNothrow,
  k_deleteArrayNothrow,
  kHookCount
};

// The functions as the rest of the process resolves them.
void* originals[kHookCount];

template <typename F>
F real(HookId id) {
  return reinterpret_cast<F>(originals[id]);
}

struct Records {
  std::mutex lock;
  long long made = 0;
  std::map<uintptr_t, size_t> heap;
  // The ledgers handed out, which live until the process ends.
  std::vector<std::unique_ptr<ObjectLedger>> ledgers;
};

Records* records = nullptr;

void* noteHeap(void* block, size_t size) {
  if (block) {
    std::lock_guard<std::mutex> locked(records->lock);
    ++records->made;
    records->heap[reinterpret_cast<uintptr_t>(block)] = size;
  }
  return block;
}

void forgetHeap(void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> locked(records->lock);
  records->heap.erase(reinterpret_cast<uintptr_t>(block));
}

typedef void* (*Allocate)(size_t);
typedef void* (*AllocateNothrow)(size_t, const std::nothrow_t&);
typedef void (*Release)(void*);
typedef void (*ReleaseSized)(void*, size_t);
typedef void (*ReleaseNothrow)(void*, const std::nothrow_t&);

void* hook_malloc(size_t size) { return noteHeap(real<Allocate>(k_malloc)(size), size); }

void* hook_calloc(size_t count, size_t size) {
  return noteHeap(real<void* (*)(size_t, size_t)>(k_calloc)(count, size), count * size);
}

void* hook_realloc(void* block, size_t size) {
  void* moved = real<void* (*)(void*, size_t)>(k_realloc)(block, size);
  // realloc(block, 0) frees the block and may answer null.
  if (moved || size == 0) forgetHeap(block);
  return noteHeap(moved, size);
}

void hook_free(void* block) {
  forgetHeap(block);
  real<Release>(k_free)(block);
}

char* hook_strdup(const char* text) {
  char* copy = real<char* (*)(const char*)>(k_strdup)(text);
  noteHeap(copy, copy ? std::strlen(copy) + 1 : 0);
  return copy;
}

// operator new may throw bad_alloc: it passes through, nothing recorded.
void* hook_new(size_t size) { return noteHeap(real<Allocate>(k_new)(size), size); }
void* hook_newArray(size_t size) { return noteHeap(real<Allocate>(k_newArray)(size), size); }
void* hook_newNothrow(size_t size, const std::nothrow_t& tag) {
  return noteHeap(real<AllocateNothrow>(k_newNothrow)(size, tag), size);
}
void* hook_newArrayNothrow(size_t size, const std::nothrow_t& tag) {
  return noteHeap(real<AllocateNothrow>(k_newArrayNothrow)(size, tag), size);
}
void hook_delete(void* block) {
  forgetHeap(block);
  real<Release>(k_delete)(block);
}
void hook_deleteArray(void* block) {
  forgetHeap(block);
  real<Release>(k_deleteArray)(block);
}
void hook_deleteSized(void* block, size_t size) {
  forgetHeap(block);
  real<ReleaseSized>(k_deleteSized)(block, size);
}
void hook_deleteArraySized(void* block, size_t size) {
  forgetHeap(block);
  real<ReleaseSized>(k_deleteArraySized)(block, size);
}
void hook_deleteNothrow(void* block, const std::nothrow_t& tag) {
  forgetHeap(block);
  real<ReleaseNothrow>(k_deleteNothrow)(block, tag);
}
void hook_deleteArrayNothrow(void* block, const std::nothrow_t& tag) {
  forgetHeap(block);
  real<ReleaseNothrow>(k_deleteArrayNothrow)(block, tag);
}

struct Hook {
  const char* name;  // as the module's symbol table has it
  void* wrapper;
};

// In the same order as HookId.
const Hook kHooks[kHookCount] = {
    {"malloc", reinterpret_cast<void*>(&hook_malloc)},
    {"calloc", reinterpret_cast<void*>(&hook_calloc)},
    {"realloc", reinterpret_cast<void*>(&hook_realloc)},
    {"free", reinterpret_cast<void*>(&hook_free)},
    {"strdup", reinterpret_cast<void*>(&hook_strdup)},
    {"_Znwm", reinterpret_cast<void*>(&hook_new)},
    {"_Znam", reinterpret_cast<void*>(&hook_newArray)},
    {"_ZnwmRKSt9nothrow_t", reinterpret_cast<void*>(&hook_newNothrow)},
    {"_ZnamRKSt9nothrow_t", reinterpret_cast<void*>(&hook_newArrayNothrow)},
    {"_ZdlPv", reinterpret_cast<void*>(&hook_delete)},
    {"_ZdaPv", reinterpret_cast<void*>(&hook_deleteArray)},
    {"_ZdlPvm", reinterpret_cast<void*>(&hook_deleteSized)},
    {"_ZdaPvm", reinterpret_cast<void*>(&hook_deleteArraySized)},
    {"_ZdlPvRKSt9nothrow_t", reinterpret_cast<void*>(&hook_deleteNothrow)},
    {"_ZdaPvRKSt9nothrow_t", reinterpret_cast<void*>(&hook_deleteArrayNothrow)},
};

int findHook(const char* name) {
  for (int id = 0; id < kHookCount; ++id)
    if (std::strcmp(kHooks[id].name, name) == 0) return id;
  return -1;
}

// The loaded object that holds an address.
struct FoundObject {
  uintptr_t address = 0;
  bool found = false;
  ElfW(Addr) base = 0;
  const ElfW(Phdr) * headers = nullptr;
  int headerCount = 0;
};

int findObject(dl_phdr_info* info, size_t, void* data) {
  auto* object = static_cast<FoundObject*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = info->dlpi_phdr[i];
    if (header.p_type != PT_LOAD) continue;
    const uintptr_t from = info->dlpi_addr + header.p_vaddr;
    if (object->address >= from && object->address < from + header.p_memsz) {
      object->found = true;
      object->base = info->dlpi_addr;
      object->headers = info->dlpi_phdr;
      object->headerCount = info->dlpi_phnum;
      return 1;
    }
  }
  return 0;
}

// The dynamic section's addresses: already relocated by glibc's loader for
// most entries, offsets from the base in the file.
uintptr_t dynamicAddress(ElfW(Addr) base, ElfW(Addr) value) { return value < base ? base + value : value; }

// Replaces the slots of one relocation table; answers how many.
int patchTable(const ElfW(Rela) * table, size_t bytes, ElfW(Addr) base, const ElfW(Sym) * symbols, const char* strings,
               uintptr_t relroFrom, uintptr_t relroTo, std::string& names) {
  const long page = sysconf(_SC_PAGESIZE);
  int count = 0;
  for (size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i) {
    const ElfW(Rela)& relocation = table[i];
    const unsigned type = ELF64_R_TYPE(relocation.r_info);
    if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT && type != R_X86_64_64) continue;
    const unsigned symbol = ELF64_R_SYM(relocation.r_info);
    if (!symbol) continue;
    const int id = findHook(strings + symbols[symbol].st_name);
    if (id < 0 || !originals[id]) continue;
    auto* slot = reinterpret_cast<void**>(base + relocation.r_offset);
    // Only a slot that holds the function everyone else gets (not one the
    // module defines for itself).
    if (*slot != originals[id]) continue;
    const uintptr_t at = reinterpret_cast<uintptr_t>(slot);
    void* pageStart = reinterpret_cast<void*>(at & ~static_cast<uintptr_t>(page - 1));
    const bool readOnly = at >= relroFrom && at < relroTo;
    if (readOnly && mprotect(pageStart, static_cast<size_t>(page), PROT_READ | PROT_WRITE) != 0) continue;
    *slot = kHooks[id].wrapper;
    if (readOnly) mprotect(pageStart, static_cast<size_t>(page), PROT_READ);
    if ((" " + names).find(std::string(" ") + kHooks[id].name + " ") == std::string::npos)
      names += std::string(kHooks[id].name) + " ";
    ++count;
  }
  return count;
}

// Replaces the module's slots for the allocation functions; answers how
// many were replaced, their names in names.
int patchModule(void* address, std::string& names) {
  FoundObject object;
  object.address = reinterpret_cast<uintptr_t>(address);
  dl_iterate_phdr(findObject, &object);
  if (!object.found) return 0;
  const ElfW(Dyn)* dynamic = nullptr;
  uintptr_t relroFrom = 0, relroTo = 0;
  for (int i = 0; i < object.headerCount; ++i) {
    const ElfW(Phdr)& header = object.headers[i];
    if (header.p_type == PT_DYNAMIC) dynamic = reinterpret_cast<const ElfW(Dyn)*>(object.base + header.p_vaddr);
    if (header.p_type == PT_GNU_RELRO) {
      relroFrom = object.base + header.p_vaddr;
      relroTo = relroFrom + header.p_memsz;
    }
  }
  if (!dynamic) return 0;
  const ElfW(Sym)* symbols = nullptr;
  const char* strings = nullptr;
  const ElfW(Rela)* plt = nullptr, *other = nullptr;
  size_t pltBytes = 0, otherBytes = 0;
  for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
    switch (entry->d_tag) {
      case DT_SYMTAB:
        symbols = reinterpret_cast<const ElfW(Sym)*>(dynamicAddress(object.base, entry->d_un.d_ptr));
        break;
      case DT_STRTAB:
        strings = reinterpret_cast<const char*>(dynamicAddress(object.base, entry->d_un.d_ptr));
        break;
      case DT_JMPREL:
        plt = reinterpret_cast<const ElfW(Rela)*>(dynamicAddress(object.base, entry->d_un.d_ptr));
        break;
      case DT_PLTRELSZ:
        pltBytes = entry->d_un.d_val;
        break;
      case DT_RELA:
        other = reinterpret_cast<const ElfW(Rela)*>(dynamicAddress(object.base, entry->d_un.d_ptr));
        break;
      case DT_RELASZ:
        otherBytes = entry->d_un.d_val;
        break;
    }
  }
  if (!symbols || !strings) return 0;
  int count = 0;
  if (plt) count += patchTable(plt, pltBytes, object.base, symbols, strings, relroFrom, relroTo, names);
  if (other) count += patchTable(other, otherBytes, object.base, symbols, strings, relroFrom, relroTo, names);
  if (!names.empty()) names.pop_back();
  return count;
}

// The X server's resource types the ledger tells apart, by atom.
struct ResourceTypes {
  Atom window = None, pixmap = None, gc = None, font = None, cursor = None, picture = None;
};

int kindOf(const ResourceTypes& types, Atom type) {
  if (type == types.window) return kXWindows;
  if (type == types.pixmap) return kXPixmaps;
  if (type == types.gc) return kXGCs;
  if (type == types.font) return kXFonts;
  if (type == types.cursor) return kXCursors;
  if (type == types.picture) return kXPictures;
  return kXOtherResources;
}

// Whether the server can say which process each client is (X-Resource 1.2).
bool canCountX(Display* display) {
  int event = 0, error = 0, major = 0, minor = 0;
  return display && XResQueryExtension(display, &event, &error) && XResQueryVersion(display, &major, &minor) &&
         (major > 1 || (major == 1 && minor >= 2));
}

// The client an answer is about: each answer begins with the client and
// the kind of id it gives, the client first.
XID clientOf(const XResClientIdValue& answer) { return reinterpret_cast<const XResClientIdSpec&>(answer).client; }

// The process id of every client of the server, by resource base.
std::map<XID, pid_t> clientProcesses(Display* display) {
  std::map<XID, pid_t> processes;
  XResClientIdSpec query;
  query.client = None;  // every client
  query.mask = XRES_CLIENT_ID_PID_MASK;
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (XResQueryClientIds(display, 1, &query, &count, &ids) != Success) return processes;
  for (long i = 0; i < count; ++i) {
    if (XResGetClientIdType(&ids[i]) == XRES_CLIENT_ID_PID) processes[clientOf(ids[i])] = XResGetClientPid(&ids[i]);
  }
  XResClientIdsDestroy(count, ids);
  return processes;
}

void countX(Display* display, const ResourceTypes& types, ObjectCounts& counts) {
  X11RequestTrap trap(display);
  int clientCount = 0;
  XResClient* clients = nullptr;
  if (!XResQueryClients(display, &clientCount, &clients)) return;
  const std::map<XID, pid_t> processes = clientProcesses(display);
  const XID own = validatorResourceId();
  const pid_t self = getpid();
  for (int i = 0; i < clientCount; ++i) {
    const XID base = clients[i].resource_base;
    if ((own & ~clients[i].resource_mask) == base) continue;
    // The client's id as the pid query names it: its base, or an id in it.
    pid_t process = -1;
    for (const auto& entry : processes)
      if ((entry.first & ~clients[i].resource_mask) == base) process = entry.second;
    if (process != self) continue;
    ++counts.alive[kXClients];
    int typeCount = 0;
    XResType* list = nullptr;
    // A client may go between the list and this question (an editor
    // closed by another thread): the trap keeps the error.
    if (!XResQueryClientResources(display, base, &typeCount, &list)) continue;
    for (int t = 0; t < typeCount; ++t) counts.alive[kindOf(types, list[t].resource_type)] += list[t].count;
    if (list) XFree(list);
  }
  if (clients) XFree(clients);
}

long long openDescriptors() {
  DIR* directory = opendir("/proc/self/fd");
  if (!directory) return 0;
  long long count = 0;
  while (const dirent* entry = readdir(directory))
    if (entry->d_name[0] != '.') ++count;
  closedir(directory);
  return count - 1;  // the directory's own
}

struct XState {
  bool counting = false;
  ResourceTypes types;
};

XState xState;

}  // namespace

ObjectLedger* ObjectLedger::attach(void* address) {
  if (!records) {
    records = new Records;
    for (int id = 0; id < kHookCount; ++id) originals[id] = dlsym(RTLD_DEFAULT, kHooks[id].name);
  }
  records->ledgers.emplace_back(new ObjectLedger);
  ObjectLedger* ledger = records->ledgers.back().get();
  ledger->patched = patchModule(address, ledger->names);
  // The validator's connection exists before anything is counted, so that
  // it is never taken for one of the module's.
  Display* display = validatorDisplay();
  xState.counting = canCountX(display);
  if (xState.counting) {
    xState.types.window = XInternAtom(display, "WINDOW", False);
    xState.types.pixmap = XInternAtom(display, "PIXMAP", False);
    xState.types.gc = XInternAtom(display, "GC", False);
    xState.types.font = XInternAtom(display, "FONT", False);
    xState.types.cursor = XInternAtom(display, "CURSOR", False);
    xState.types.picture = XInternAtom(display, "PICTURE", False);
  }
  return ledger;
}

bool ObjectLedger::watches(int kind) {
  return kind == kHeapBlocks || kind == kFileDescriptors || (kind >= kXClients && kind <= kXOtherResources);
}

bool ObjectLedger::seesCreations(int kind) { return kind == kHeapBlocks; }

std::string ObjectLedger::description() const {
  return "heap blocks through " + std::to_string(patched) +
         " patched relocations of the C and C++ allocation functions; open file descriptors; " +
         (xState.counting ? "the X server's resources of the module's connections (X-Resource)"
                          : "no X resources (no display, or no X-Resource 1.2 to name the clients' processes)");
}

ObjectCounts ObjectLedger::counts() const {
  ObjectCounts counts;
  {
    std::lock_guard<std::mutex> locked(records->lock);
    counts.made[kHeapBlocks] = records->made;
    counts.alive[kHeapBlocks] = static_cast<long long>(records->heap.size());
  }
  counts.alive[kFileDescriptors] = openDescriptors();
  if (xState.counting) countX(validatorDisplay(), xState.types, counts);
  return counts;
}
