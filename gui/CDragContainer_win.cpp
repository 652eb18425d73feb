#include "CDragContainer.h"

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>

namespace VSTGUI {

CDragContainer* currentDragContainer = nullptr;

namespace {

constexpr int kPathCapacity = 1024;
constexpr int kWidePathCapacity = 2048;
// SLR_NO_UI | SLR_ANY_MATCH, with the time-out for the search of a moved
// target (500 ms) in the high word, as SLR_NO_UI requires.
constexpr DWORD kResolveFlags = (500u << 16) | SLR_NO_UI | SLR_ANY_MATCH;

FORMATETC textFormat() { return {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }
FORMATETC fileFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// One medium fetched from the data object, released when it goes: through
// its release object when it has one, else by freeing the global block, which
// GetData handed over to us.
class Medium {
 public:
  Medium(IDataObject* data, FORMATETC format) {
    if (data) ok = data->GetData(&format, &medium) == S_OK;
  }
  ~Medium() {
    if (ok) ReleaseStgMedium(&medium);
  }
  Medium(const Medium&) = delete;
  Medium& operator=(const Medium&) = delete;

  bool fetched() const { return ok; }
  // The global block, or null when there is none (or it is no global block).
  HGLOBAL global() const { return ok && medium.tymed == TYMED_HGLOBAL ? medium.hGlobal : nullptr; }

 private:
  STGMEDIUM medium{};
  bool ok = false;
};

bool hasShortcutExtension(const char* path) {
  const char* dot = std::strrchr(path, '.');
  return dot && lstrcmpiA(dot, ".lnk") == 0;
}

// Replaces the path of a shortcut file with the short path of its target.
// Any step that fails leaves the path as it is, so a shortcut that cannot be
// loaded or resolved is delivered as itself.
void resolveShortcut(char (&path)[kPathCapacity]) {
  IShellLinkA* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(&link))) ||
      !link)
    return;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) && file) {
    WCHAR widePath[kWidePathCapacity];
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, kWidePathCapacity) > 0 &&
        SUCCEEDED(file->Load(widePath, 0)) && SUCCEEDED(link->Resolve(nullptr, kResolveFlags))) {
      // GetPath answers S_FALSE with an empty text for a link to something
      // that is not a file, and some shell implementations resolve a link
      // whose target is gone without complaint: only an existing file
      // replaces the shortcut's own path.
      char target[kPathCapacity] = {};
      WIN32_FIND_DATAA found;
      if (link->GetPath(target, kPathCapacity, &found, SLGP_SHORTPATH) == S_OK && target[0] &&
          GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES)
        std::memcpy(path, target, sizeof target);
    }
    file->Release();
  }
  link->Release();
}

}  // namespace

CDragContainer::CDragContainer(IDataObject* platformDrag) : platformDrag(platformDrag) {
  if (Medium(platformDrag, textFormat()).fetched()) {
    itemCount = 1;
    return;
  }
  Medium files(platformDrag, fileFormat());
  if (files.global()) itemCount = DragQueryFileA(static_cast<HDROP>(files.global()), 0xFFFFFFFF, nullptr, 0);
}

CDragContainer::~CDragContainer() { delete[] lastItem; }

void* CDragContainer::first(long& size, long& type) {
  iterator = 0;
  return next(size, type);
}

void* CDragContainer::next(long& size, long& type) {
  delete[] lastItem;
  lastItem = nullptr;
  size = 0;
  type = kDragItemUnknown;

  Medium text(platformDrag, textFormat());
  if (text.fetched()) {
    HGLOBAL block = text.global();
    if (!block) return nullptr;
    // The text is one item: delivered again only after first.
    if (iterator != 0) {
      ++iterator;
      return nullptr;
    }
    iterator = 1;
    const void* bytes = GlobalLock(block);
    SIZE_T blockSize = GlobalSize(block);
    if (bytes && blockSize) {
      lastItem = new char[blockSize + 1];
      std::memcpy(lastItem, bytes, blockSize);
      lastItem[blockSize] = 0;
      size = static_cast<long>(blockSize);
      type = kDragItemText;
    }
    if (bytes) GlobalUnlock(block);
    return lastItem;
  }

  char path[kPathCapacity];
  {
    Medium files(platformDrag, fileFormat());
    if (!files.global()) return nullptr;
    UINT index = static_cast<UINT>(iterator++);
    if (DragQueryFileA(static_cast<HDROP>(files.global()), index, path, kPathCapacity) == 0) return nullptr;
  }
  if (hasShortcutExtension(path)) resolveShortcut(path);

  size_t length = std::strlen(path);
  lastItem = new char[length + 1];
  std::memcpy(lastItem, path, length + 1);
  size = static_cast<long>(length);
  type = kDragItemFile;
  return lastItem;
}

long CDragContainer::getType(long /*index*/) const {
  if (Medium(platformDrag, textFormat()).fetched()) return kDragItemText;
  return kDragItemFile;
}

}  // namespace VSTGUI
