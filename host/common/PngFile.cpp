/*
 * Converts arrays of 0xRRGGBB colours to and from 8-bit RGB PNG files with libpng. writePng checks
 * the size first. It then writes into path plus ".part" through writeRows, closes the file, and
 * only after that moves it over path with replaceFile, removing the part file on any failure.
 * readPng uses libpng's simplified png_image interface, which converts whatever the file holds to
 * RGB; each three bytes are then packed into one colour.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>

#include "FileSystem.h"

namespace {

// The libpng part, with nothing that has a destructor on its stack: libpng
// reports an error with a longjmp to the setjmp below, which would skip
// them. row holds one row of RGB bytes.
bool writeRows(FILE* file, int width, int height, const uint32_t* pixels, png_bytep row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp answers nonzero when libpng later longjmps here on an error; that path and a missing
  // info struct both free what was created and answer false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // The offset is computed in size_t so that y * width cannot overflow an int for a large
    // picture.
    const uint32_t* source = pixels + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      // The cast keeps the low eight bits of each shift: 0x336699 gives the bytes 0x33, 0x66,
      // 0x99.
      row[x * 3] = static_cast<png_byte>(source[x] >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels, std::string& error) {
  // The pixel count must equal width * height exactly; the product is formed in size_t so that it
  // cannot overflow an int.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
    error = "no picture to write";
    return false;
  }
  const std::string temporary = path + ".part";
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  const bool written = writeRows(file, width, height, pixels.data(), row.data());
  // fclose is checked as well: buffered bytes reach the file only there, and a full disk may show
  // up only at that point.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    error = "cannot write " + path;
    return false;
  }
  if (!replaceFile(temporary, path, error)) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = "cannot read " + path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  // PNG_IMAGE_SIZE depends on the format, so the format must be set first; at three bytes per
  // pixel, a 10 x 4 picture needs 120 bytes.
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = "cannot read " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  pixels.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint32_t>(rgb[i * 3]) << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
  return true;
}
