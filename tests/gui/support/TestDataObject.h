// A minimal OLE data object for the drag and drop tests: it offers a block of
// text (CF_TEXT), a file list (CF_HDROP with DROPFILES), both or neither, each
// as a global memory block.
//
// Two ways of handing out the blocks, as real sources do: fresh copies that
// the receiver frees (no release object), or blocks the object keeps, lent
// with a release object whose count shows how many are still out.
#pragma once

#include <ole2.h>
#include <shlobj.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tarvel_test {

// Counts the media lent out and not yet released.
class MediumOwner : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = IsEqualIID(riid, IID_IUnknown) ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++outstanding; }
  ULONG STDMETHODCALLTYPE Release() override { return --outstanding; }
  long outstanding = 0;
};

class TestDataObject : public IDataObject {
 public:
  enum class Blocks { kHandedOver, kLent };

  explicit TestDataObject(Blocks blocks = Blocks::kHandedOver) : blocks(blocks) {}
  virtual ~TestDataObject() {
    for (HGLOBAL block : kept) GlobalFree(block);
  }

  std::optional<std::string> text;
  std::optional<std::vector<std::string>> files;
  MediumOwner owner;
  long getDataCalls = 0;

  // IUnknown; the object lives on the test's stack, so the count only
  // records what OLE did.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
      *object = static_cast<IDataObject*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    ++getDataCalls;
    HRESULT result = QueryGetData(format);
    if (result != S_OK || !medium) return result != S_OK ? result : E_INVALIDARG;
    HGLOBAL block = format->cfFormat == CF_TEXT ? textBlock() : fileBlock();
    if (!block) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    if (blocks == Blocks::kLent) {
      kept.push_back(block);
      medium->pUnkForRelease = &owner;
      owner.AddRef();
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (!format) return E_INVALIDARG;
    if (format->dwAspect != DVASPECT_CONTENT || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    if (format->cfFormat == CF_TEXT && text) return S_OK;
    if (format->cfFormat == CF_HDROP && files) return S_OK;
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  static HGLOBAL copyToBlock(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    return block;
  }
  HGLOBAL textBlock() const { return copyToBlock(text->c_str(), text->size() + 1); }
  // DROPFILES followed by the ANSI paths, each zero-terminated, and one more
  // zero at the end of the list.
  HGLOBAL fileBlock() const {
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    std::memcpy(&block[0], &header, sizeof header);
    for (const std::string& path : *files) block.append(path).push_back('\0');
    block.push_back('\0');
    return copyToBlock(block.data(), block.size());
  }

  Blocks blocks;
  std::vector<HGLOBAL> kept;
  long references = 1;
};

}  // namespace tarvel_test
