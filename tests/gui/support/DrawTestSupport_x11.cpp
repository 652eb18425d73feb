#include <cairo.h>
#include <unistd.h>

#include <cstdio>

#include "CBitmap.h"
#include "DrawTestSupport.h"

void useImageLibrary(bool, bool) {}

void useTestPictures() {}

// The test programs carry the plug-in's pictures in their own tables.
PluginPictures::PluginPictures(const char*) {}

PluginPictures::~PluginPictures() = default;

// Nothing is loaded: the pictures are built in.
bool PluginPictures::ready() const { return module == nullptr; }

// A PNG picture is a cairo ARGB32 image surface: rows top down.
std::vector<uint32_t> storedRow(const VSTGUI::CBitmap& bitmap, int y) {
  cairo_surface_t* surface = static_cast<cairo_surface_t*>(bitmap.getHandle());
  if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  cairo_surface_flush(surface);
  const uint32_t* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                          y * cairo_image_surface_get_stride(surface));
  return std::vector<uint32_t>(row, row + cairo_image_surface_get_width(surface));
}

std::string standardErrorOf(const std::function<void()>& action) {
  FILE* file = std::tmpfile();
  std::fflush(stderr);
  const int saved = dup(fileno(stderr));
  dup2(fileno(file), fileno(stderr));
  action();
  std::fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  std::string text;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}
