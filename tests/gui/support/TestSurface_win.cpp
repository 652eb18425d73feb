/*
 * The Windows half: bits points straight into a top-down 32-bit DIB section, and that section is
 * selected into the memory device context that dc() hands out.
 */
#include <windows.h>

#include "TestSurface.h"

TestSurface::TestSurface(int width, int height, uint32_t rgb) : w(width), h(height) {
  BITMAPINFO description = {};
  description.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  description.bmiHeader.biWidth = width;
  description.bmiHeader.biHeight = -height;  // top-down
  description.bmiHeader.biPlanes = 1;
  description.bmiHeader.biBitCount = 32;
  description.bmiHeader.biCompression = BI_RGB;
  void* memoryBits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &description, DIB_RGB_COLORS, &memoryBits, nullptr, 0);
  bits = static_cast<uint32_t*>(memoryBits);
  HDC memory = CreateCompatibleDC(nullptr);
  // The memory DC's previous bitmap is kept, so the destructor can put it back before deleting the
  // DC and the DIB section.
  previous = SelectObject(memory, bitmap);
  surface = bitmap;
  deviceContext = memory;
  fill(rgb);
}

TestSurface::~TestSurface() {
  HDC memory = static_cast<HDC>(deviceContext);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(surface);
}

// GDI may batch calls; flushing makes them land in bits before a read.
void TestSurface::finishDrawing() const { GdiFlush(); }

void TestSurface::pixelsWritten() {}
