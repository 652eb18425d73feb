// CBitmap over GDI: loading from the module's resources, decoding PNG with
// libpng, and the three ways of drawing.
#include <windows.h>

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "GdiScope_win.h"
#include "ModuleInstance.h"
#include "PictureResource.h"
#include "PlatformState_win.h"

namespace VSTGUI {

namespace {

HDC hdc(CDrawContext* context) { return static_cast<HDC>(context->getDeviceContext()); }

// Resource names are 16-bit numbers; MAKEINTRESOURCE of anything wider would
// be taken for a string pointer.
LPCSTR resourceName(int32_t id) { return MAKEINTRESOURCEA(static_cast<WORD>(id & 0xFFFF)); }

// --- PNG decoding ---------------------------------------------------------------
//
// libpng reports errors by longjmp back to the setjmp in readPng, so the
// decoding functions hold no C++ objects with destructors; what must survive
// an error lives in the caller's PngImage.

struct MemoryReader {
  const png_byte* data;
  png_size_t position;
  png_size_t size;
};

// A request past the end of the resource is a libpng error: copying nothing
// would let libpng decode whatever its buffer held.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "read past the end of the PNG resource");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

struct PngImage {
  HBITMAP bitmap = nullptr;  // the surface, possibly partly decoded
  void* bits = nullptr;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Decodes into a new bottom-up 32-bit DIB section, bytes blue, green, red,
// alpha. Leaves by longjmp on any libpng error, with image->bitmap possibly
// holding a partly filled surface.
void readPngBody(png_structp png, png_infop info, MemoryReader* reader, PngImage* image) {
  png_set_read_fn(png, reader, readFromMemory);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // A DIB section's size must fit a 32-bit signed byte count.
  if (static_cast<uint64_t>(width) * height * 4 > 0x7FFFFFFF) png_error(png, "image too large");
  image->width = width;
  image->height = height;

  BITMAPINFO description = {};
  description.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  description.bmiHeader.biWidth = static_cast<LONG>(width);
  description.bmiHeader.biHeight = static_cast<LONG>(height);  // positive: rows stored bottom-up
  description.bmiHeader.biPlanes = 1;
  description.bmiHeader.biBitCount = 32;
  description.bmiHeader.biCompression = BI_RGB;
  image->bitmap = CreateDIBSection(nullptr, &description, DIB_RGB_COLORS, &image->bits, nullptr, 0);
  if (!image->bitmap || !image->bits) png_longjmp(png, 1);  // no memory: nothing to report about the image

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_tRNS_to_alpha(png);
  else
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // alpha 255 where the image has none
  if (bitDepth == 16) {
    png_set_swap(png);
    png_set_strip_16(png);
  }
  // Palette images are expanded to red, green, blue first, so they need the
  // same reordering as truecolour ones.
  if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_PALETTE)
    png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_size_t stride = static_cast<png_size_t>(width) * 4;
  if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row layout");

  // The first image row is the top of the picture, stored last.
  png_bytep bits = static_cast<png_bytep>(image->bits);
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_bytep row = bits + (height - 1 - y) * stride;
      png_read_rows(png, &row, nullptr, 1);
    }
  }
  png_read_end(png, nullptr);
}

// True only when the whole image was read; on false image->bitmap may hold a
// surface that the caller deletes. The error return point lives in a frame
// of its own, with no locals that a longjmp could leave stale.
bool readPng(png_structp png, png_infop info, MemoryReader* reader, PngImage* image) {
  if (setjmp(png_jmpbuf(png))) return false;
  readPngBody(png, info, reader, image);
  return true;
}

bool decodePng(const void* data, png_size_t size, PngImage* image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  MemoryReader reader = {static_cast<const png_byte*>(data), 0, size};
  const bool complete = readPng(png, info, &reader, image);
  png_destroy_read_struct(&png, &info, nullptr);
  return complete;
}

// Blending wants colour premultiplied by alpha. (c * a) >> 8 keeps the
// picture's stored values exactly (an opaque 255 becomes 254).
void premultiply(void* bits, png_uint_32 width, png_uint_32 height) {
  uint8_t* p = static_cast<uint8_t*>(bits);
  const uint64_t count = static_cast<uint64_t>(width) * height;
  for (uint64_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    if (a == 0) {
      p[0] = p[1] = p[2] = 0;
    } else {
      p[0] = static_cast<uint8_t>((p[0] * a) >> 8);
      p[1] = static_cast<uint8_t>((p[1] * a) >> 8);
      p[2] = static_cast<uint8_t>((p[2] * a) >> 8);
    }
  }
}

}  // namespace

// --- construction --------------------------------------------------------------

CBitmap::CBitmap(int32_t resourceId) : resourceId(resourceId) {
  loadFromResource(resourceId);
  transparentColor = kTransparentCColor;
}

CBitmap::CBitmap(CFrame& /*frame*/, int32_t width, int32_t height) : width(width), height(height) {
  ScopedWindowDC screen(nullptr);
  handle = CreateCompatibleBitmap(screen.get(), width, height);
}

CBitmap::CBitmap() = default;

CBitmap::~CBitmap() { dispose(); }

void CBitmap::dispose() {
  if (handle) DeleteObject(handle);
  if (mask) DeleteObject(mask);
  handle = mask = nullptr;
  noAlphaChannel = false;
  width = height = 0;
}

// --- loading -------------------------------------------------------------------

bool CBitmap::loadFromResource(int32_t id) {
  dispose();
  const PictureResource picture = findPictureResource(id);
  if (picture.data) return loadPng(picture.data, picture.size);
  return loadPlainBitmap(id);
}

bool CBitmap::loadPng(const void* data, uint32_t size) {
  PngImage image;
  if (!decodePng(data, size, &image)) {
    // A damaged picture is no picture: nothing half-decoded is kept.
    if (image.bitmap) DeleteObject(image.bitmap);
    return false;
  }
  premultiply(image.bits, image.width, image.height);
  handle = image.bitmap;
  width = static_cast<int32_t>(image.width);
  height = static_cast<int32_t>(image.height);
  noAlphaChannel = false;
  return true;
}

bool CBitmap::loadPlainBitmap(int32_t id) {
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(moduleInstance), resourceName(id));
  if (!bitmap) return false;
  BITMAP description;
  if (!GetObjectA(bitmap, sizeof(description), &description)) {
    DeleteObject(bitmap);
    return false;
  }
  handle = bitmap;
  width = description.bmWidth;
  height = description.bmHeight;
  noAlphaChannel = true;
  return true;
}

bool CBitmap::loadFromPath(const char* /*path*/) {
  dispose();
  return false;
}

// --- drawing -------------------------------------------------------------------

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!noAlphaChannel) {
    drawAlphaBlend(context, rect, offset, 255);
    return;
  }
  if (!handle || !context) return;
  HDC dc = hdc(context);
  ScopedMemoryDC image(dc);
  ScopedSelectObject selectImage(image.get(), handle);
  const int x = rect.left + context->offset.h, y = rect.top + context->offset.v;
  BitBlt(dc, x, y, rect.getWidth(), rect.getHeight(), image.get(), offset.h, offset.v, SRCCOPY);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, uint8_t alpha) {
  if (!handle || !context || !alphaBlendFunction) return;
  HDC dc = hdc(context);
  ScopedMemoryDC image(dc);
  ScopedSelectObject selectImage(image.get(), handle);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(noAlphaChannel ? 0 : AC_SRC_ALPHA)};
  const int x = rect.left + context->offset.h, y = rect.top + context->offset.v;
  const int w = rect.getWidth(), h = rect.getHeight();
  if (isWindows98()) {
    // Windows 98's AlphaBlend reads its source wrongly from inside a larger
    // bitmap; it gets the block in a bitmap of its own size.
    ScopedMemoryDC block(image.get());
    ScopedGdiObject<HBITMAP> blockBitmap(CreateCompatibleBitmap(image.get(), w, h));
    ScopedSelectObject selectBlock(block.get(), blockBitmap.get());
    BitBlt(block.get(), 0, 0, w, h, image.get(), offset.h, offset.v, SRCCOPY);
    alphaBlendFunction(dc, x, y, w, h, block.get(), 0, 0, w, h, blend);
  } else {
    alphaBlendFunction(dc, x, y, w, h, image.get(), offset.h, offset.v, w, h, blend);
  }
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!noAlphaChannel) {
    drawAlphaBlend(context, rect, offset, 255);
    return;
  }
  if (!handle || !context) return;
  HDC dc = hdc(context);
  ScopedMemoryDC image(dc);
  ScopedSelectObject selectImage(image.get(), handle);
  const int x = rect.left + context->offset.h, y = rect.top + context->offset.v;
  const int w = rect.getWidth(), h = rect.getHeight();
  const int sx = offset.h, sy = offset.v;

  if (mask) {
    // Composed in a work area and copied once, so the screen does not
    // flicker: (destination ^ image) & mask ^ image keeps the destination
    // where the mask is 1 and shows the image where it is 0.
    ScopedMemoryDC maskDC(dc);
    ScopedSelectObject selectMask(maskDC.get(), mask);
    ScopedMemoryDC work(dc);
    ScopedGdiObject<HBITMAP> workBitmap(CreateCompatibleBitmap(dc, w, h));
    ScopedSelectObject selectWork(work.get(), workBitmap.get());
    BitBlt(work.get(), 0, 0, w, h, dc, x, y, SRCCOPY);
    BitBlt(work.get(), 0, 0, w, h, image.get(), sx, sy, SRCINVERT);
    BitBlt(work.get(), 0, 0, w, h, maskDC.get(), sx, sy, SRCAND);
    BitBlt(work.get(), 0, 0, w, h, image.get(), sx, sy, SRCINVERT);
    BitBlt(dc, x, y, w, h, work.get(), 0, 0, SRCCOPY);
  } else if (transparentBltFunction) {
    transparentBltFunction(dc, x, y, w, h, image.get(), sx, sy, w, h, transparentColor.colorReference());
  } else {
    // A one-bit mask made on the spot: copying colour to one bit gives 1
    // where the source has its background colour, and copying one bit to
    // colour turns 1 into the destination's background colour (white) and 0
    // into its text colour (black).
    const COLORREF previousBack = SetBkColor(dc, RGB(255, 255, 255));
    const COLORREF previousText = SetTextColor(dc, RGB(0, 0, 0));
    {
      ScopedMemoryDC maskDC(dc);
      ScopedGdiObject<HBITMAP> oneBit(CreateBitmap(w, h, 1, 1, nullptr));
      ScopedSelectObject selectMask(maskDC.get(), oneBit.get());
      SetBkColor(image.get(), transparentColor.colorReference());
      BitBlt(maskDC.get(), 0, 0, w, h, image.get(), sx, sy, SRCCOPY);
      BitBlt(dc, x, y, w, h, image.get(), sx, sy, SRCINVERT);
      BitBlt(dc, x, y, w, h, maskDC.get(), 0, 0, SRCAND);
      BitBlt(dc, x, y, w, h, image.get(), sx, sy, SRCINVERT);
    }
    SetBkColor(dc, previousBack);
    SetTextColor(dc, previousText);
  }
}

void CBitmap::setTransparencyMask(CDrawContext* context, const CPoint& offset) {
  if (mask) DeleteObject(mask);
  mask = nullptr;
  if (!context) return;
  HDC dc = hdc(context);
  HBITMAP oneBit = CreateBitmap(width, height, 1, 1, nullptr);
  {
    ScopedMemoryDC memory(dc);
    ScopedSelectObject selectMask(memory.get(), oneBit);
    const COLORREF previousBack = SetBkColor(dc, transparentColor.colorReference());
    BitBlt(memory.get(), 0, 0, width, height, dc, offset.h, offset.v, SRCCOPY);
    SetBkColor(dc, previousBack);
  }
  mask = oneBit;
}

}  // namespace VSTGUI
