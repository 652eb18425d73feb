/*
 * Builds film-strip bitmaps whose frames each carry a colour that maps back to the frame's index.
 */
#include "DrawTestSupport.h"

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "DrawFrame.h"

uint32_t filmStripColor(int frame) {
  // Only the low six bits count, so frame 64 repeats frame 0; frame 5 gives step 20, colour
  // 0x14EB40.
  const uint32_t step = static_cast<uint32_t>(frame & 63) * 4;
  return step << 16 | (255 - step) << 8 | 0x40;
}

int frameOfColor(uint32_t rgb) {
  // 0x14EB40 gives 20 / 4 = 5, whose colour matches; a mismatched colour returns -1.
  const int frame = static_cast<int>(rgb >> 16) / 4;
  return filmStripColor(frame) == rgb ? frame : -1;
}

VSTGUI::CBitmap* makeFilmStrip(int width, int frameHeight, int count) {
  VSTGUI::CBitmap* strip;
  {
    DrawFrame frame;
    strip = new VSTGUI::CBitmap(*frame.get(), width, frameHeight * count);
  }
  // A 1x1 surface lends the device context that the off-screen painter needs.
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
