// CBitmap over cairo: pictures from the module's table (PictureResource.h)
// decoded with libpng into cairo image surfaces, and the three ways of
// drawing.
//
// A PNG becomes a CAIRO_FORMAT_ARGB32 surface: 32-bit native-endian words,
// so the bytes are blue, green, red, alpha as in the DIB section of the
// Windows half, premultiplied the same way so that the same artwork gives
// the same stored values; only the rows are stored top down. A bitmap made
// by size is CAIRO_FORMAT_RGB24 (no alpha). Linux binaries carry PNG
// pictures only, so there is no plain-bitmap fallback here.
//
// The mask of setTransparencyMask is an A8 surface of the bitmap's size that
// says where the picture shows (255) and where the destination keeps its
// pixels (0, where the picture has the transparent colour).
#include <cairo.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CairoPixels_x11.h"
#include "PictureResource.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

cairo_surface_t* surfaceOf(void* handle) { return static_cast<cairo_surface_t*>(handle); }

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

// A request past the end of the picture is a libpng error: copying nothing
// would let libpng decode whatever its buffer held.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
  MemoryReader* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (count > reader->size - reader->position) png_error(png, "read past the end of the PNG resource");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

struct PngImage {
  cairo_surface_t* surface = nullptr;  // possibly partly decoded
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

// Decodes into a new ARGB32 image surface, rows top down. Leaves by longjmp
// on any libpng error, with image->surface possibly holding a partly filled
// surface.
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
  // The same limit as the Windows half's DIB sections, so that a picture
  // loads on both platforms or on neither.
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
  image->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(image->surface) != CAIRO_STATUS_SUCCESS) png_longjmp(png, 1);

  // The transforms of the Windows half, in its order: the same bytes.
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
  if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA || colorType == PNG_COLOR_TYPE_PALETTE)
    png_set_bgr(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected row layout");

  cairo_surface_flush(image->surface);
  png_bytep bits = cairo_image_surface_get_data(image->surface);
  const png_size_t stride = static_cast<png_size_t>(cairo_image_surface_get_stride(image->surface));
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_bytep row = bits + y * stride;
      png_read_rows(png, &row, nullptr, 1);
    }
  }
  png_read_end(png, nullptr);
}

// True only when the whole image was read; on false image->surface may hold
// a surface that the caller destroys. The error return point lives in a
// frame of its own, with no locals that a longjmp could leave stale.
bool readPng(png_structp png, png_infop info, MemoryReader* reader, PngImage* image) {
  if (setjmp(png_jmpbuf(png))) return false;
  readPngBody(png, info, reader, image);
  return true;
}

// Blending wants colour premultiplied by alpha. (c * a) >> 8 keeps the
// stored values of the Windows half exactly (an opaque 255 becomes 254).
// True when every pixel is opaque.
bool premultiply(cairo_surface_t* surface) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  unsigned allAlpha = 255;
  for (int y = 0; y < height; ++y) {
    uint8_t* p = data + y * stride;
    for (int x = 0; x < width; ++x, p += 4) {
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
  }
  cairo_surface_mark_dirty(surface);
  return allAlpha == 255;
}

// A PNG in memory as a new premultiplied ARGB32 surface, or null when it
// cannot be decoded completely (libpng's default handler has then said why
// on the standard error stream). opaque tells whether every pixel is.
cairo_surface_t* decodePngSurface(const void* data, size_t size, bool& opaque) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return nullptr;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  MemoryReader reader = {static_cast<const png_byte*>(data), 0, size};
  PngImage image;
  const bool complete = readPng(png, info, &reader, &image);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!complete) {
    // A damaged picture is no picture: nothing half-decoded is kept.
    if (image.surface) cairo_surface_destroy(image.surface);
    return nullptr;
  }
  opaque = premultiply(image.surface);
  return image.surface;
}

// --- drawing ---------------------------------------------------------------------

enum class PictureBlend {
  kCopy,  // opaque copy, the picture's alpha is not looked at
  kOver,  // per-pixel alpha (if any) times a constant alpha
};

// The block of picture that starts at source with rect's size, cut to the
// picture's area: block transfers copy only what lies on their source.
CRect blockOf(cairo_surface_t* picture, const CRect& rect, const CPoint& source) {
  CRect block(source.h, source.v, source.h + rect.getWidth(), source.v + rect.getHeight());
  return block.bound(surfaceArea(picture));
}

// Draws the block of picture that starts at source into rect of cr (device
// pixels, rect's size); cr's clip applies. With show (an A8 surface whose
// pixel (0, 0) lies on the picture's pixel showOrigin), only where show is
// set.
void drawPicture(cairo_t* cr, cairo_surface_t* picture, const CRect& rect, const CPoint& source, PictureBlend blend,
                 uint8_t alpha, cairo_surface_t* show = nullptr, const CPoint& showOrigin = CPoint()) {
  if (!cr || !picture || rect.isEmpty()) return;
  const CRect block = blockOf(picture, rect, source);
  if (block.isEmpty()) return;
  // Where the picture's (0, 0) lands on cr.
  const double x = rect.left - source.h, y = rect.top - source.v;
  ScopedCairoState state(cr);
  cairo_rectangle(cr, x + block.left, y + block.top, block.getWidth(), block.getHeight());
  cairo_clip(cr);
  cairo_set_source_surface(cr, picture, x, y);
  if (show) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_mask_surface(cr, show, x + showOrigin.h, y + showOrigin.v);
  } else if (blend == PictureBlend::kCopy) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
  } else {
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr, alpha / 255.0);
  }
}

// An A8 surface over the block of the picture: 255 where the picture does
// not have colour's red, green and blue.
cairo_surface_t* showUnlessColour(cairo_surface_t* picture, const CRect& block, const CColor& colour) {
  cairo_surface_t* show = newMask(block.getWidth(), block.getHeight());
  if (!show) return nullptr;
  const uint32_t rgb = uint32_t(colour.red) << 16 | uint32_t(colour.green) << 8 | colour.blue;
  cairo_surface_flush(show);
  for (int32_t y = 0; y < block.getHeight(); ++y)
    for (int32_t x = 0; x < block.getWidth(); ++x)
      if ((imagePixel(picture, block.left + x, block.top + y) & 0xFFFFFF) != rgb) setMaskPixel(show, x, y, 255);
  cairo_surface_mark_dirty(show);
  return show;
}

cairo_t* cairoOf(CDrawContext* context) { return static_cast<cairo_t*>(context->getDeviceContext()); }

CRect deviceRect(CDrawContext* context, const CRect& rect) {
  CRect r = rect;
  return r.offset(context->offset.h, context->offset.v);
}

}  // namespace

// --- decoding the module's pictures ------------------------------------------

bool decodeResourcePicture(int32_t id, DecodedPicture& picture) {
  // Linux binaries carry PNG pictures only: there is no plain-bitmap
  // fallback here.
  const PictureResource png = findPictureResource(id);
  return png.data && decodePngPicture(png.data, png.size, picture);
}

bool decodePngPicture(const void* data, uint32_t size, DecodedPicture& picture) {
  bool opaque = false;
  cairo_surface_t* surface = decodePngSurface(data, size, opaque);
  if (!surface) return false;
  picture.handle = surface;
  picture.width = cairo_image_surface_get_width(surface);
  picture.height = cairo_image_surface_get_height(surface);
  picture.noAlphaChannel = false;
  picture.opaque = opaque;
  return true;
}

void deleteDecodedPicture(DecodedPicture& picture) {
  if (picture.handle) cairo_surface_destroy(surfaceOf(picture.handle));
  picture.handle = nullptr;
}

// --- construction --------------------------------------------------------------

CBitmap::CBitmap(CFrame& /*frame*/, int32_t width, int32_t height) : width(width), height(height) {
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    handle = surface;
  else
    cairo_surface_destroy(surface);
}

void CBitmap::deletePicture(void* picture) { cairo_surface_destroy(surfaceOf(picture)); }

void* CBitmap::copyPicture(void* picture) { return copyOfArea(surfaceOf(picture), surfaceArea(surfaceOf(picture))); }

// --- drawing -------------------------------------------------------------------

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!noAlphaChannel) {
    drawAlphaBlend(context, rect, offset, 255);
    return;
  }
  if (!handle || !context) return;
  drawPicture(cairoOf(context), surfaceOf(handle), deviceRect(context, rect), offset, PictureBlend::kCopy, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, uint8_t alpha) {
  if (!handle || !context) return;
  // Blending an opaque picture at full strength gives the picture itself,
  // and a copy is several times faster: the background behind every control
  // is drawn at each of their updates. drawPicture copies only the block
  // that lies on the picture, where blending draws too.
  const PictureBlend blend = opaque && alpha == 255 ? PictureBlend::kCopy : PictureBlend::kOver;
  drawPicture(cairoOf(context), surfaceOf(handle), deviceRect(context, rect), offset, blend, alpha);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
  if (!noAlphaChannel) {
    drawAlphaBlend(context, rect, offset, 255);
    return;
  }
  if (!handle || !context) return;
  const CRect r = deviceRect(context, rect);
  if (mask) {
    drawPicture(cairoOf(context), surfaceOf(handle), r, offset, PictureBlend::kCopy, 255, surfaceOf(mask));
    return;
  }
  // Without a mask, one made on the spot from the transparent colour: the
  // same picture.
  const CRect block = blockOf(surfaceOf(handle), r, offset);
  if (block.isEmpty()) return;
  ScopedCairoSurface show(showUnlessColour(surfaceOf(handle), block, transparentColor));
  if (!show.get()) return;
  drawPicture(cairoOf(context), surfaceOf(handle), r, offset, PictureBlend::kCopy, 255, show.get(),
              CPoint(block.left, block.top));
}

void CBitmap::setTransparencyMask(CDrawContext* context, const CPoint& offset) {
  if (mask) cairo_surface_destroy(surfaceOf(mask));
  mask = nullptr;
  if (!context || !context->getDeviceContext()) return;
  cairo_surface_t* shown = cairo_get_target(cairoOf(context));
  cairo_surface_t* made = newMask(width, height);
  if (!made) return;
  // What the context shows at offset (device pixels); the parts of the
  // bitmap beyond its surface show the picture, as GDI leaves the mask's
  // bits there as they were made.
  const CRect area(offset.h, offset.v, offset.h + width, offset.v + height);
  CRect inside = area;
  inside.bound(surfaceArea(shown));
  ScopedCairoSurface pixels(copyOfArea(shown, area));
  const uint32_t rgb =
      uint32_t(transparentColor.red) << 16 | uint32_t(transparentColor.green) << 8 | transparentColor.blue;
  cairo_surface_flush(made);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool onSurface = inside.pointInside(CPoint(area.left + x, area.top + y));
      const bool transparent = onSurface && pixels.get() && (imagePixel(pixels.get(), x, y) & 0xFFFFFF) == rgb;
      setMaskPixel(made, x, y, transparent ? 0 : 255);
    }
  }
  cairo_surface_mark_dirty(made);
  mask = made;
}

}  // namespace VSTGUI
