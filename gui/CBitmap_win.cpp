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
#include "SharedPicture.h"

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

// The most bytes that one byte of deflate data inflates to (a run of
// 258-byte matches coded in two bits each).
const uint64_t kMostInflatedPerByte = 1032;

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
  // Of the ancillary chunks only tRNS counts; the others are skipped
  // unread, so that none of them makes libpng allocate what its length
  // claims (a text chunk of a few bytes may claim a gigabyte).
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  // A DIB section's size must fit a 32-bit signed byte count.
  if (static_cast<uint64_t>(width) * height * 4 > 0x7FFFFFFF) png_error(png, "image too large");
  // Every pixel's bits come out of the image data, and deflate makes at
  // most 1032 bytes of one: a header that claims more pixels than the
  // file's bytes could carry belongs to a damaged picture, which is refused
  // before its surface is made (a few bytes could otherwise ask for 2 GiB).
  const uint64_t pixelBits = static_cast<uint64_t>(width) * height * png_get_channels(png, info) * bitDepth;
  if (pixelBits > 8 * kMostInflatedPerByte * (static_cast<uint64_t>(reader->size) + 1))
    png_error(png, "too little image data for the image's size");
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
// picture's stored values exactly (an opaque 255 becomes 254). Answers
// whether every pixel is opaque.
bool premultiply(void* bits, png_uint_32 width, png_uint_32 height) {
  uint8_t* p = static_cast<uint8_t*>(bits);
  const uint64_t count = static_cast<uint64_t>(width) * height;
  unsigned allAlpha = 255;
  for (uint64_t i = 0; i < count; ++i, p += 4) {
    const unsigned a = p[3];
    allAlpha &= a;
    if (a == 0) {
      p[0] = p[1] = p[2] = 0;
    } else {
      p[0] = static_cast<uint8_t>((p[0] * a) >> 8);
      p[1] = static_cast<uint8_t>((p[1] * a) >> 8);
      p[2] = static_cast<uint8_t>((p[2] * a) >> 8);
    }
  }
  return allAlpha == 255;
}

// --- decoding the module's pictures ------------------------------------------

bool decodePlainPicture(int32_t id, DecodedPicture& picture) {
  HBITMAP bitmap = LoadBitmapA(static_cast<HINSTANCE>(moduleInstance), resourceName(id));
  if (!bitmap) return false;
  BITMAP description;
  if (!GetObjectA(bitmap, sizeof(description), &description)) {
    DeleteObject(bitmap);
    return false;
  }
  picture.handle = bitmap;
  picture.width = description.bmWidth;
  picture.height = description.bmHeight;
  picture.noAlphaChannel = true;
  return true;
}

// A copy of a picture that its holder may draw in: a DIB section of the same
// format with the same bytes, or else the platform's copy of a plain bitmap.
HBITMAP copyBitmap(HBITMAP source) {
  DIBSECTION dib = {};
  if (GetObjectA(source, sizeof(dib), &dib) != static_cast<int>(sizeof(dib)) || !dib.dsBm.bmBits)
    return static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0));
  BITMAPINFO description = {};
  description.bmiHeader = dib.dsBmih;
  void* bits = nullptr;
  HBITMAP copy = CreateDIBSection(nullptr, &description, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!copy || !bits) {
    if (copy) DeleteObject(copy);
    return nullptr;
  }
  const size_t rows = static_cast<size_t>(dib.dsBm.bmHeight);
  std::memcpy(bits, dib.dsBm.bmBits, rows * static_cast<size_t>(dib.dsBm.bmWidthBytes));
  return copy;
}

}  // namespace

// Decoded completely and premultiplied; nothing is kept of a damaged one.
bool decodePngPicture(const void* data, uint32_t size, DecodedPicture& picture) {
  PngImage image;
  if (!decodePng(data, size, &image)) {
    if (image.bitmap) DeleteObject(image.bitmap);
    return false;
  }
  picture.opaque = premultiply(image.bits, image.width, image.height);
  picture.handle = image.bitmap;
  picture.width = static_cast<int32_t>(image.width);
  picture.height = static_cast<int32_t>(image.height);
  picture.noAlphaChannel = false;
  return true;
}

bool decodeResourcePicture(int32_t id, DecodedPicture& picture) {
  // A damaged picture is no picture: nothing half-decoded is kept.
  const PictureResource png = findPictureResource(id);
  if (png.data) return decodePngPicture(png.data, png.size, picture);
  return decodePlainPicture(id, picture);
}

void deleteDecodedPicture(DecodedPicture& picture) {
  if (picture.handle) DeleteObject(picture.handle);
  picture.handle = nullptr;
}

// --- construction --------------------------------------------------------------

CBitmap::CBitmap(CFrame& /*frame*/, int32_t width, int32_t height) : width(width), height(height) {
  ScopedWindowDC screen(nullptr);
  handle = CreateCompatibleBitmap(screen.get(), width, height);
}

void CBitmap::deletePicture(void* picture) { DeleteObject(picture); }

void* CBitmap::copyPicture(void* picture) { return copyBitmap(static_cast<HBITMAP>(picture)); }

// --- drawing -------------------------------------------------------------------

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!noAlphaChannel) {
    drawAlphaBlend(context, rect, offset, 255);
    return;
  }
  if (!handle || !context) return;
  HDC dc = hdc(context);
  HDC image = static_cast<HDC>(context->getImageDeviceContext());
  ScopedSelectObject selectImage(image, handle);
  const int x = rect.left + context->offset.h, y = rect.top + context->offset.v;
  BitBlt(dc, x, y, rect.getWidth(), rect.getHeight(), image, offset.h, offset.v, SRCCOPY);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, uint8_t alpha) {
  if (!handle || !context || !alphaBlendFunction) return;
  HDC dc = hdc(context);
  HDC image = static_cast<HDC>(context->getImageDeviceContext());
  ScopedSelectObject selectImage(image, handle);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(noAlphaChannel ? 0 : AC_SRC_ALPHA)};
  const int x = rect.left + context->offset.h, y = rect.top + context->offset.v;
  const int w = rect.getWidth(), h = rect.getHeight();
  // Blending an opaque picture at full strength gives the picture itself,
  // and a plain copy is many times faster (the background, as large as the
  // editor, is drawn at every full paint). Only for a block inside the
  // picture: blending draws nothing for any other, where a copy would
  // invent pixels.
  const bool insidePicture =
      w > 0 && h > 0 && offset.h >= 0 && offset.v >= 0 && offset.h + w <= width && offset.v + h <= height;
  if (opaque && alpha == 255 && insidePicture) {
    BitBlt(dc, x, y, w, h, image, offset.h, offset.v, SRCCOPY);
    return;
  }
  if (isWindows98()) {
    // Windows 98's AlphaBlend reads its source wrongly from inside a larger
    // bitmap; it gets the block in a bitmap of its own size.
    ScopedMemoryDC block(image);
    ScopedGdiObject<HBITMAP> blockBitmap(CreateCompatibleBitmap(image, w, h));
    ScopedSelectObject selectBlock(block.get(), blockBitmap.get());
    BitBlt(block.get(), 0, 0, w, h, image, offset.h, offset.v, SRCCOPY);
    alphaBlendFunction(dc, x, y, w, h, block.get(), 0, 0, w, h, blend);
  } else {
    alphaBlendFunction(dc, x, y, w, h, image, offset.h, offset.v, w, h, blend);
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
