// Composes the editor as a person sees it, from the module's own images drawn
// through CBitmap at the editor's control positions, and writes it as a PNG:
//   editor_picture.exe Tarvel.dll out.png    (Windows: the module's pictures)
//   editor_picture out.png                   (X11: the pictures built in)
// Two states are stacked: encoder with the side path off and the knobs at
// 0.5 and 0.75, then decoder with both paths on and the knobs at their ends.
#include <cstdio>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"
#include "PngFile.h"

using namespace VSTGUI;

namespace {

struct State {
  float middle, side;
  bool midOn, sideOn, decoder;
  const char *middleText, *sideText;
};

int knobFrame(float value) { return static_cast<int>(value * 60 + 0.5f); }

void drawEditor(COffscreenContext& context, const State& state) {
  CBitmap background(128), knob(129), enable(130), mode(131), picture(132);
  background.draw(&context, CRect(0, 0, 752, 80));
  knob.drawTransparent(&context, CRect(64, 0, 144, 80), CPoint(0, knobFrame(state.middle) * 80));
  knob.drawTransparent(&context, CRect(272, 0, 352, 80), CPoint(0, knobFrame(state.side) * 80));
  enable.drawTransparent(&context, CRect(196, 13, 238, 55), CPoint(0, state.midOn ? 42 : 0));
  enable.drawTransparent(&context, CRect(404, 13, 446, 55), CPoint(0, state.sideOn ? 42 : 0));
  mode.drawTransparent(&context, CRect(483, 13, 525, 55), CPoint(0, state.decoder ? 42 : 0));
  picture.drawTransparent(&context, CRect(530, 8, 664, 64), CPoint(0, state.decoder ? 56 : 0));
  // The dB fields as the text edits will show them: green on black.
  context.setFont(kFontSmall);
  context.setFontColor(kGreenCColor);
  context.drawString(state.middleText, CRect(146, 24, 194, 48), 0, kAlignCenter);
  context.drawString(state.sideText, CRect(354, 24, 402, 48), 0, kAlignCenter);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: editor_picture [Tarvel.dll] out.png\n");
    return 2;
  }
  const char* module = argc == 3 ? argv[1] : nullptr;
  const char* out = argv[argc - 1];
  PluginPictures pictures(module);
  if (!pictures.ready()) {
    std::fprintf(stderr, "cannot load %s\n", module ? module : "the plug-in");
    return 1;
  }
  useImageLibrary(true, true);

  const State states[] = {{0.5f, 0.75f, true, false, false, "0.0 dB", "5.5 dB"},
                          {0.0f, 1.0f, true, true, true, "-24.4 dB", "24.4 dB"}};
  TestSurface whole(752, 160);
  CDrawContext target(nullptr, whole.dc(), nullptr);
  DrawFrame frame(CRect(0, 0, 752, 80));
  for (int i = 0; i < 2; ++i) {
    COffscreenContext backBuffer(frame.get(), 752, 80, kBlackCColor);
    drawEditor(backBuffer, states[i]);
    backBuffer.copyToContext(&target, CRect(0, i * 80, 752, i * 80 + 80), CPoint(0, 0));
  }
  std::vector<uint32_t> pixels;
  pixels.reserve(752 * 160);
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) pixels.push_back(whole.pixel(x, y));
  }
  std::string error;
  if (!writePng(out, whole.width(), whole.height(), pixels, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
