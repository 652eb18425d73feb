// Small helpers of the drawing tests, neutral over the platform: surfaces
// whose pixels can be read (TestSurface.h), the platform's set-up that the
// frame would do, the pictures the tests load, what a bitmap stores, and
// film strips for the controls' tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "TestSurface.h"

namespace VSTGUI {
class CBitmap;
}

// Sets (or clears) the image library's blending functions as the frame
// sets them: on Windows msimg32's AlphaBlend and TransparentBlt. Cairo
// blends on X11, where there is nothing to set.
void useImageLibrary(bool alphaBlend, bool transparentBlt);

// Makes the test program's own pictures (the test images, numbers 200 and
// up) the ones that bitmaps load, as the module's are for the plug-in.
void useTestPictures();

// While it lives, bitmaps load the plug-in's own five pictures (numbers 128
// to 132): on Windows from a module it loads (by default the Tarvel.dll
// built beside the program); on X11 the program carries the same files in
// its own table and module is not used.
class PluginPictures {
 public:
  explicit PluginPictures(const char* module = nullptr);
  ~PluginPictures();
  PluginPictures(const PluginPictures&) = delete;
  PluginPictures& operator=(const PluginPictures&) = delete;
  bool ready() const;

 private:
  void* module = nullptr;  // the Windows module loaded for its pictures
};

// The bytes a bitmap stores for row y of its picture (the top row is 0), as
// 0xAARRGGBB words: blue, green, red, alpha in memory, as both platforms
// store them.
std::vector<uint32_t> storedRow(const VSTGUI::CBitmap& bitmap, int y);

// What an action writes on the standard error stream, where libpng's
// default handler reports a damaged image.
std::string standardErrorOf(const std::function<void()>& action);

// A film strip for the tests of film-strip controls: count frames of width x
// frameHeight stacked vertically in a bitmap without alpha, frame i filled
// with filmStripColor(i). The caller holds its one reference.
VSTGUI::CBitmap* makeFilmStrip(int width, int frameHeight, int count);
// A colour of its own for each of the first 64 frames (0xRRGGBB);
// frameOfColor gives the frame back, or -1 for any other colour.
uint32_t filmStripColor(int frame);
int frameOfColor(uint32_t rgb);
