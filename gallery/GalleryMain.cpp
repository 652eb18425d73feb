// gallery: every control of the toolkit in one window, for a person to try.
//   gallery                 opens the window; changes are printed as they
//                           happen, until the window is closed
//   gallery --shot out.png  writes the window's inside after its first
//                           complete paint as a PNG file, and exits
// The window is the platform's (GalleryWindow_win.h, GalleryWindow_x11.h,
// named by the build as GALLERY_WINDOW_HEADER); both have this interface.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Gallery.h"
#include GALLERY_WINDOW_HEADER
#include "PngFile.h"

namespace {

const char* const kUsage = "usage: gallery [--shot out.png]\n";

int shot(GalleryWindow& window, const std::string& path) {
  if (!window.waitForPaint()) {
    std::fprintf(stderr, "gallery: the window did not finish painting\n");
    return 1;
  }
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (!window.capture(pixels, width, height)) {
    std::fprintf(stderr, "gallery: cannot read the window's pixels\n");
    return 1;
  }
  std::string error;
  if (!writePng(path, width, height, pixels, error)) {
    std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d x %d\n", path.c_str(), width, height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string shotPath;
  if (argc == 3 && std::strcmp(argv[1], "--shot") == 0 && argv[2][0]) {
    shotPath = argv[2];
  } else if (argc != 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  Gallery gallery(shotPath.empty() ? stdout : nullptr);
  GalleryWindow window(gallery);
  if (!window.open(shotPath.empty())) {
    std::fprintf(stderr, "gallery: cannot make a window (is there a display?)\n");
    return 1;
  }
  // Only Windows looks for Tarvel's pictures outside the program.
  if (!window.hasTarvel()) std::fprintf(stderr, "gallery: Tarvel.dll not found beside the program\n");
  if (!shotPath.empty()) return shot(window, shotPath);
  std::printf("gallery: every control of the toolkit; changes are printed here (tag, class, value)\n");
  std::fflush(stdout);
  window.run();
  return 0;
}
