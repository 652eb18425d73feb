// A libFuzzer target for the toolkit's PNG decoding: each input is a picture
// file's bytes, handed to the decoder that bitmaps load their pictures with
// (decodePngPicture, behind decodeResourcePicture and the shared picture
// cache), from a heap block of exactly their size.
//
// Invariants: the decoder answers either no picture and nothing made, or a
// whole picture: a cairo ARGB32 image surface of the size it reports, its
// colour premultiplied by alpha (no component above its alpha), and taken
// to be opaque exactly when every pixel is. Deleting it leaves nothing
// behind (LeakSanitizer).
//
// libpng's default handler reports every damaged picture on the standard
// error stream; fuzz.sh closes it for this target (-close_fd_mask=2), and
// the sanitizers' reports go to libFuzzer's own copy of it.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "SharedPicture.h"

namespace {

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "PNG picture fuzzer: %s\n", what);
  std::abort();
}

void checkPicture(const VSTGUI::DecodedPicture& picture) {
  cairo_surface_t* surface = static_cast<cairo_surface_t*>(picture.handle);
  if (!surface) broken("a picture without a surface");
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    broken("a picture that is not an ARGB32 image surface");
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0 || width != picture.width || height != picture.height)
    broken("a picture whose size is not its surface's");
  if (picture.noAlphaChannel) broken("a PNG picture taken to be without alpha");
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  bool opaque = true;
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < width; ++x, p += 4) {
      if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3]) broken("a colour not premultiplied by its alpha");
      opaque = opaque && p[3] == 255;
    }
  }
  if (opaque != picture.opaque) broken("a picture taken to be opaque when it is not, or the other way round");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  VSTGUI::DecodedPicture picture;
  if (!VSTGUI::decodePngPicture(bytes.get(), static_cast<uint32_t>(size), picture)) {
    if (picture.handle) broken("no picture, but something made");
    return 0;
  }
  checkPicture(picture);
  VSTGUI::deleteDecodedPicture(picture);
  if (picture.handle) broken("a deleted picture still held");
  return 0;
}
