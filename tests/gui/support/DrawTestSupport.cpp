#include "DrawTestSupport.h"

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "PlatformState_win.h"
#include "TestFrame.h"

TestSurface::TestSurface(int width, int height, uint32_t rgb) : w(width), h(height) {
  BITMAPINFO description = {};
  description.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  description.bmiHeader.biWidth = width;
  description.bmiHeader.biHeight = -height;  // top-down
  description.bmiHeader.biPlanes = 1;
  description.bmiHeader.biBitCount = 32;
  description.bmiHeader.biCompression = BI_RGB;
  void* memoryBits = nullptr;
  bitmap = CreateDIBSection(nullptr, &description, DIB_RGB_COLORS, &memoryBits, nullptr, 0);
  bits = static_cast<uint32_t*>(memoryBits);
  memory = CreateCompatibleDC(nullptr);
  previous = SelectObject(memory, bitmap);
  fill(rgb);
}

TestSurface::~TestSurface() {
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

void TestSurface::fill(uint32_t rgb) {
  GdiFlush();
  for (int i = 0; i < w * h; ++i) bits[i] = rgb;
}

uint32_t TestSurface::raw(int x, int y) const {
  GdiFlush();
  return bits[y * w + x];
}

uint32_t TestSurface::pixel(int x, int y) const { return raw(x, y) & 0xFFFFFF; }

VSTGUI::CRect TestSurface::boundsOfOther(uint32_t rgb) const { return bounds(rgb, false); }

VSTGUI::CRect TestSurface::boundsOf(uint32_t rgb) const { return bounds(rgb, true); }

VSTGUI::CRect TestSurface::bounds(uint32_t rgb, bool wanted) const {
  VSTGUI::CRect r(w, h, 0, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((pixel(x, y) == rgb) != wanted) continue;
      if (x < r.left) r.left = x;
      if (y < r.top) r.top = y;
      if (x + 1 > r.right) r.right = x + 1;
      if (y + 1 > r.bottom) r.bottom = y + 1;
    }
  }
  return r.isEmpty() ? VSTGUI::CRect() : r;
}

int TestSurface::countOf(uint32_t rgb) const {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += pixel(x, y) == rgb;
  return n;
}

std::string TestSurface::picture(uint32_t rgb) const {
  std::string s = "\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) s += pixel(x, y) == rgb ? '.' : '#';
    s += '\n';
  }
  return s;
}

bool TestSurface::samePixels(const TestSurface& other) const {
  if (w != other.w || h != other.h) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (pixel(x, y) != other.pixel(x, y)) return false;
  return true;
}

namespace {
// GetProcAddress's generic type goes through void (*)(), the type that
// function pointers are cast through without a warning.
template <typename Function>
Function lookUp(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}
}  // namespace

void useImageLibrary(bool alphaBlend, bool transparentBlt) {
  static HMODULE library = LoadLibraryA("msimg32.dll");
  VSTGUI::alphaBlendFunction =
      alphaBlend && library ? lookUp<VSTGUI::AlphaBlendFunction>(library, "AlphaBlend") : nullptr;
  VSTGUI::transparentBltFunction =
      transparentBlt && library ? lookUp<VSTGUI::TransparentBltFunction>(library, "TransparentBlt") : nullptr;
}

uint32_t filmStripColor(int frame) {
  const uint32_t step = static_cast<uint32_t>(frame & 63) * 4;
  return step << 16 | (255 - step) << 8 | 0x40;
}

int frameOfColor(uint32_t rgb) {
  const int frame = static_cast<int>(rgb >> 16) / 4;
  return filmStripColor(frame) == rgb ? frame : -1;
}

VSTGUI::CBitmap* makeFilmStrip(int width, int frameHeight, int count) {
  TestFrame* frame = new TestFrame();
  VSTGUI::CBitmap* strip = new VSTGUI::CBitmap(*frame, width, frameHeight * count);
  frame->forget();
  TestSurface screen(1, 1);
  VSTGUI::CDrawContext context(nullptr, screen.dc(), nullptr);
  VSTGUI::COffscreenContext painter(&context, strip, true);
  for (int i = 0; i < count; ++i) {
    const uint32_t rgb = filmStripColor(i);
    painter.setFillColor(VSTGUI::CColor(rgb >> 16, rgb >> 8 & 0xFF, rgb & 0xFF, 255));
    painter.drawRect(VSTGUI::CRect(0, i * frameHeight, width, (i + 1) * frameHeight), VSTGUI::kShapeFilled);
  }
  return strip;
}
