// Scope guards for GDI: every object, device context and selection the
// drawing layer makes is released or undone when its guard goes out of
// scope. A guard over a failed creation (null handle) does nothing.
#pragma once

#include <windows.h>

namespace VSTGUI {

// Selects object into dc and selects the previous object back at the end.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC dc, HGDIOBJ object) : dc(dc), previous(dc && object ? SelectObject(dc, object) : nullptr) {}
  ~ScopedSelectObject() {
    if (previous && previous != HGDI_ERROR) SelectObject(dc, previous);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC dc;
  HGDIOBJ previous;
};

// Owns a pen, brush, font, bitmap or region and deletes it at the end.
template <typename Handle>
class ScopedGdiObject {
 public:
  explicit ScopedGdiObject(Handle object) : object(object) {}
  ~ScopedGdiObject() {
    if (object) DeleteObject(object);
  }
  ScopedGdiObject(const ScopedGdiObject&) = delete;
  ScopedGdiObject& operator=(const ScopedGdiObject&) = delete;

  Handle get() const { return object; }
  explicit operator bool() const { return object != nullptr; }

 private:
  Handle object;
};

// A memory device context compatible with another one, deleted at the end.
class ScopedMemoryDC {
 public:
  explicit ScopedMemoryDC(HDC compatibleWith) : dc(CreateCompatibleDC(compatibleWith)) {}
  ~ScopedMemoryDC() {
    if (dc) DeleteDC(dc);
  }
  ScopedMemoryDC(const ScopedMemoryDC&) = delete;
  ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

  HDC get() const { return dc; }
  explicit operator bool() const { return dc != nullptr; }

 private:
  HDC dc;
};

// A window's device context (or the screen's, for no window), released at
// the end.
class ScopedWindowDC {
 public:
  explicit ScopedWindowDC(HWND window) : window(window), dc(GetDC(window)) {}
  ~ScopedWindowDC() {
    if (dc) ReleaseDC(window, dc);
  }
  ScopedWindowDC(const ScopedWindowDC&) = delete;
  ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

  HDC get() const { return dc; }

 private:
  HWND window;
  HDC dc;
};

}  // namespace VSTGUI
