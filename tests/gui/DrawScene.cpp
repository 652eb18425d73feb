// Draws one scene with every drawing operation of the toolkit, every font
// of the table and the plug-in's five pictures (with and without constant
// alpha), so that a person can put the platforms' pictures side by side:
//   draw_scene out.png
//   draw_scene --compare windows.png x11.png [differences.png]
// The comparison prints, per area of the scene, how many pixels differ; the
// text areas are counted apart (text is anti-aliased differently on each
// platform). The differences are drawn in magenta over a dimmed copy.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"
#include "PngFile.h"

using namespace VSTGUI;

namespace {

// Draws one scene into an offscreen context and saves it as a PNG, or compares two such PNGs.
// writeScene runs the ten area functions in a fixed order on one context, copies the result onto a
// test surface and writes that surface's pixels out. Because the functions share that context,
// those that change line width, line style, draw mode, offset or clip put them back before they
// return. compare walks the rectangles of kAreas over two same-sized pictures, counts the pixels
// that differ in each, and can write a dimmed copy of the first picture with those pixels marked.
constexpr int kWidth = 760, kHeight = 540;

// One region of the scene; text sends its count to the separate text tally instead of the main
// total.
struct Area {
  const char* name;
  CRect rect;
  bool text;
};

// The rectangles tile the 760 x 540 scene without overlap: two rows of four 190-wide cells (y
// 0–100 and 100–200), then the text band (200–290) and the pictures (290–540).
const Area kAreas[] = {
    {"rectangles", CRect(0, 0, 190, 100), false},
    {"lines", CRect(190, 0, 380, 100), false},
    {"modes and styles", CRect(380, 0, 570, 100), false},
    {"polygons", CRect(570, 0, 760, 100), false},
    {"ellipses", CRect(0, 100, 190, 200), false},
    {"arcs", CRect(190, 100, 380, 200), false},
    {"pies", CRect(380, 100, 570, 200), false},
    {"flood fill and pixels", CRect(570, 100, 760, 200), false},
    {"text", CRect(0, 200, 760, 290), true},
    {"pictures", CRect(0, 290, 760, 540), false},
};

const CColor kYellowish(230, 200, 40, 255);
const CColor kTeal(20, 150, 160, 255);

void drawRectangles(CDrawContext& c) {
  c.setFillColor(kRedCColor);
  c.setLineColor(kYellowCColor);
  c.drawRect(CRect(10, 10, 40, 40), kShapeStroked);
  c.drawRect(CRect(50, 10, 80, 40), kShapeFilled);
  c.drawRect(CRect(90, 10, 120, 40), kShapeFilledAndStroked);
  c.fillRect(CRect(130, 10, 160, 40));
  // A stroked outline only 2 x 2 pixels, barely wider than its own pen.
  c.drawRect(CRect(170, 10, 172, 12), kShapeStroked);
  // Clipped, under an offset.
  c.offset = CPoint(10, 50);
  c.setClipRect(CRect(0, 0, 60, 25));
  c.setFillColor(kTeal);
  // The oversized rectangle shows only where the clip lets it through, so the picture shows how
  // the clip and the offset combine.
  c.drawRect(CRect(-20, -20, 200, 200), kShapeFilled);
  // The whole frame again, but moved by the offset of the moment: so the
  // offset goes first.
  c.offset = CPoint();
  c.resetClipRect();
  c.setLineWidth(3);
  c.drawRect(CRect(90, 55, 180, 90), kShapeStroked);
  c.setLineWidth(1);
}

void drawLines(CDrawContext& c) {
  c.setLineColor(kWhiteCColor);
  const CPoint centre(235, 50);
  for (int i = 0; i < 24; ++i) {
    // The ends lie on a 40-pixel square around the centre, so the set covers horizontal, vertical
    // and diagonal lines plus shallow and steep slopes; for example {40, 10} gives a slope of 1/4.
    static const int ends[24][2] = {{40, 0},  {40, 10},   {40, 20},   {40, 40},   {20, 40},   {10, 40},
                                    {0, 40},  {-10, 40},  {-20, 40},  {-40, 40},  {-40, 20},  {-40, 10},
                                    {-40, 0}, {-40, -10}, {-40, -20}, {-40, -40}, {-20, -40}, {-10, -40},
                                    {0, -40}, {10, -40},  {20, -40},  {40, -40},  {40, -20},  {40, -10}};
    c.moveTo(centre);
    c.lineTo(CPoint(centre.h + ends[i][0], centre.v + ends[i][1]));
  }
  const CPoint zigzag[] = {{290, 10}, {300, 30}, {310, 12}, {325, 40}, {340, 15}, {370, 30}, {300, 90}, {290, 60}};
  c.setLineColor(kGreenCColor);
  c.drawPolyline(zigzag, 8);
  const CPoint pairs[] = {{285, 90}, {375, 70}, {285, 95}, {375, 95}};
  c.setLineColor(kCyanCColor);
  // Four points with a count of 2 make two separate segments: a sloping one from (285,90) to
  // (375,70) and a level one at y 95.
  c.drawLines(pairs, 2);
}

void drawModesAndStyles(CDrawContext& c) {
  // Bands to combine with.
  c.setFillColor(kTeal);
  c.drawRect(CRect(385, 5, 565, 50), kShapeFilled);
  c.setFillColor(kYellowish);
  c.drawRect(CRect(385, 50, 565, 95), kShapeFilled);
  c.setLineColor(kRedCColor);
  c.setFillColor(kBlueCColor);
  const CDrawMode modes[] = {kModeCopy, kModeOr, kModeXor};
  // Each mode's cross and ellipse sit at x = 390, 450 and 510, and every one spans both bands, so
  // each mode is seen over teal and over yellow.
  for (int i = 0; i < 3; ++i) {
    c.setDrawMode(modes[i]);
    const int x = 390 + i * 60;
    c.moveTo(CPoint(x, 10));
    c.lineTo(CPoint(x + 50, 90));
    c.moveTo(CPoint(x, 90));
    c.lineTo(CPoint(x + 50, 10));
    c.fillEllipse(CRect(x + 10, 35, x + 40, 65));
  }
  c.setDrawMode(kModeCopy);
  c.setLineColor(kWhiteCColor);
  // The dotted style applies to both the single line and the stroked rectangle that follow it.
  c.setLineStyle(kLineDotted);
  c.moveTo(CPoint(390, 20));
  c.lineTo(CPoint(560, 20));
  c.drawRect(CRect(400, 70, 550, 92), kShapeStroked);
  c.setLineStyle(kLineSolid);
  c.setLineWidth(2);
  c.moveTo(CPoint(390, 30));
  c.lineTo(CPoint(560, 45));
  c.setLineWidth(4);
  c.moveTo(CPoint(390, 60));
  c.lineTo(CPoint(560, 60));
  c.setLineWidth(1);
}

void drawPolygons(CDrawContext& c) {
  const CPoint triangle[] = {{580, 10}, {650, 10}, {580, 90}};
  c.setFillColor(kBlueCColor);
  c.setLineColor(kWhiteCColor);
  c.drawPolygon(triangle, 3, kShapeFilledAndStroked);
  // The last point repeats the first, and the same star is filled in one call and stroked in a
  // second.
  const CPoint star[] = {{705, 10}, {725, 85}, {665, 35}, {745, 35}, {685, 85}, {705, 10}};
  c.setFillColor(kMagentaCColor);
  c.drawPolygon(star, 6, kShapeFilled);
  c.setLineColor(kGreenCColor);
  c.drawPolygon(star, 6, kShapeStroked);
}

void drawEllipses(CDrawContext& c) {
  c.setFillColor(kGreenCColor);
  c.setLineColor(kWhiteCColor);
  c.fillEllipse(CRect(10, 110, 50, 150));
  c.drawEllipse(CRect(60, 110, 100, 150));
  c.fillEllipse(CRect(110, 110, 180, 140));
  c.drawEllipse(CRect(110, 150, 180, 190));
  // Tiny (3 x 3, 7 x 7) and odd-sized (20 or 21 by 35) ellipses show how each platform rounds
  // small and uneven shapes.
  c.fillEllipse(CRect(10, 160, 13, 163));
  c.drawEllipse(CRect(20, 160, 27, 167));
  c.fillEllipse(CRect(40, 160, 60, 195));
  c.drawEllipse(CRect(70, 160, 91, 195));
}

void drawArcs(CDrawContext& c) {
  c.setLineColor(kYellowCColor);
  // Start and end points lie on the box: the middle of its right side and the middle of its top.
  c.drawArc(CRect(200, 110, 260, 170), CPoint(260, 140), CPoint(230, 110));
  c.drawArc(CRect(270, 110, 330, 170), CPoint(270, 140), CPoint(330, 140));
  c.drawArcByAngles(CRect(200, 175, 260, 195), 0, 180, kShapeStroked);
  c.drawArcByAngles(CRect(335, 110, 375, 150), 45, 315, kShapeStroked);
  c.setLineWidth(3);
  c.drawArcByAngles(CRect(270, 172, 370, 196), 200, 340, kShapeStroked);
  c.setLineWidth(1);
}

void drawPies(CDrawContext& c) {
  c.setFillColor(kRedCColor);
  c.setLineColor(kWhiteCColor);
  c.fillArc(CRect(390, 110, 450, 170), CPoint(450, 140), CPoint(420, 110));
  c.drawArcByAngles(CRect(460, 110, 520, 170), 90, 270, kShapeFilled);
  c.drawArcByAngles(CRect(525, 110, 565, 150), 30, 300, kShapeFilledAndStroked);
  c.setFillColor(kCyanCColor);
  c.drawArcByAngles(CRect(390, 175, 560, 198), 180, 360, kShapeFilled);
}

void drawFloodAndPixels(CDrawContext& c) {
  c.setLineColor(kWhiteCColor);
  c.drawRect(CRect(580, 110, 650, 190), kShapeStroked);
  c.moveTo(CPoint(580, 110));
  c.lineTo(CPoint(650, 190));
  c.setFillColor(kTeal);
  // The seed (620,120) lies above the diagonal, which crosses x = 620 near y 156, so the fill
  // stays within the upper-right triangle bounded by the outline and the diagonal.
  c.floodFill(CPoint(620, 120));
  // Forty single pixels step by 2 from (660,110) to (738,188); red rises from 0 to 234 while green
  // falls from 255 to 21.
  for (int i = 0; i < 40; ++i) c.setPixel(CPoint(660 + i * 2, 110 + i * 2), CColor(i * 6, 255 - i * 6, 128, 255));
}

void drawText(CDrawContext& c) {
  const char* names[] = {"System", "Very big", "Big", "Normal", "Small", "Smaller", "Very small", "Symbol"};
  for (int id = 0; id < 8; ++id) {
    c.setFont(static_cast<CFontId>(id));
    c.setFontColor(kWhiteCColor);
    // Four boxes per row, 185 apart and 25 apart vertically; for id 5, the column is 1 and the row
    // is 1, giving x 195–375 and y 230–252.
    const CRect box(10 + (id % 4) * 185, 205 + (id / 4) * 25, 190 + (id % 4) * 185, 227 + (id / 4) * 25);
    c.drawString((std::string(names[id]) + " 0.0 dB &").c_str(), box, 0, kAlignLeft);
  }
  c.setFont(kFontNormal, 14, kTextBold | kTextItalic | kTextUnderline);
  c.setFillColor(kBlueCColor);
  c.setFontColor(kYellowCColor);
  c.drawString("-24.4 dB", CRect(10, 258, 190, 285), 1, kAlignCenter);
  c.setFont(kFontSmall);
  c.setFontColor(kGreenCColor);
  c.drawString("24.4 dB", CRect(200, 258, 380, 285), 0, kAlignRight);
  // The string is much longer than its 80-pixel box, which shows how each platform cuts it off.
  c.drawString("cut at the edge of its box", CRect(400, 258, 480, 285), 0, kAlignLeft);
}

void drawPictures(CDrawContext& c) {
  CBitmap background(128), knob(129), enable(130), mode(131), picture(132);
  background.draw(&c, CRect(0, 290, 752, 370));
  // The source offset of 30 * 80 = 2400 starts the 80-pixel-high destination block that far down
  // the picture.
  knob.drawTransparent(&c, CRect(64, 290, 144, 370), CPoint(0, 30 * 80));
  enable.drawTransparent(&c, CRect(196, 303, 238, 345), CPoint(0, 42));
  mode.drawTransparent(&c, CRect(483, 303, 525, 345), CPoint(0, 0));
  picture.drawTransparent(&c, CRect(530, 298, 664, 354), CPoint(0, 0));
  // The same pictures blended with a constant alpha over a pattern.
  for (int x = 0; x < 760; x += 20) {
    c.setFillColor((x / 20) % 2 ? kTeal : kYellowish);
    c.drawRect(CRect(x, 375, x + 20, 540), kShapeFilled);
  }
  background.drawAlphaBlend(&c, CRect(0, 380, 752, 460), CPoint(0, 0), 128);
  knob.drawAlphaBlend(&c, CRect(10, 460, 90, 540), CPoint(0, 60 * 80), 200);
  // Alpha 255 is the fully opaque case of the blend, next to the partial values 64 to 200 used
  // around it.
  knob.drawAlphaBlend(&c, CRect(100, 460, 180, 540), CPoint(0, 0), 255);
  enable.drawAlphaBlend(&c, CRect(200, 470, 242, 512), CPoint(0, 0), 128);
  mode.drawAlphaBlend(&c, CRect(260, 470, 302, 512), CPoint(0, 42), 64);
  picture.drawAlphaBlend(&c, CRect(320, 465, 454, 521), CPoint(0, 56), 160);
  // The same picture drawn plainly, for comparison with the blended copy beside it.
  picture.draw(&c, CRect(470, 465, 604, 521), CPoint(0, 0));
}

int writeScene(const char* path) {
  PluginPictures pictures;
  // Without the pictures the scene cannot be complete, so nothing is written and the program exits
  // with 1.
  if (!pictures.ready()) {
    std::fprintf(stderr, "cannot load the plug-in's pictures\n");
    return 1;
  }
  useImageLibrary(true, true);
  TestSurface whole(kWidth, kHeight);
  {
    DrawFrame frame(CRect(0, 0, kWidth, kHeight));
    CDrawContext target(frame.get(), whole.dc(), nullptr);
    COffscreenContext scene(frame.get(), kWidth, kHeight, CColor(60, 60, 60, 255));
    for (auto draw : {drawRectangles, drawLines, drawModesAndStyles, drawPolygons, drawEllipses, drawArcs, drawPies,
                      drawFloodAndPixels, drawText, drawPictures})
      draw(scene);
    scene.copyToContext(&target, CRect(0, 0, kWidth, kHeight), CPoint(0, 0));
  }
  // Row-major order: index y * width + x, the same indexing that compare uses.
  std::vector<uint32_t> pixels;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) pixels.push_back(whole.pixel(x, y));
  std::string error;
  if (!writePng(path, kWidth, kHeight, pixels, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

int compare(const char* first, const char* second, const char* differencesPath) {
  int w1, h1, w2, h2;
  std::vector<uint32_t> a, b;
  std::string error;
  // error holds the message from whichever read failed.
  if (!readPng(first, w1, h1, a, error) || !readPng(second, w2, h2, b, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  if (w1 != w2 || h1 != h2) {
    std::fprintf(stderr, "the pictures differ in size\n");
    return 1;
  }
  std::vector<uint32_t> shown(a.size());
  // Shifting right by 2 quarters each channel; the mask drops the bits that slid into the channel
  // below, so white becomes 0x3F3F3F.
  for (size_t i = 0; i < a.size(); ++i) shown[i] = (a[i] >> 2) & 0x3F3F3F;
  int total = 0, text = 0;
  for (const Area& area : kAreas) {
    int n = 0;
    // The scene's rectangles are clamped to the picture, since the only size check is that the two
    // pictures match each other.
    for (int y = area.rect.top; y < area.rect.bottom && y < h1; ++y) {
      for (int x = area.rect.left; x < area.rect.right && x < w1; ++x) {
        const size_t i = static_cast<size_t>(y) * w1 + x;
        if (a[i] == b[i]) continue;
        ++n;
        shown[i] = 0xFF00FF;
      }
    }
    std::printf("%-22s %6d differing pixels\n", area.name, n);
    (area.text ? text : total) += n;
  }
  std::printf("%-22s %6d (text excluded; text: %d)\n", "all", total, text);
  // The picture of differences is written only when a third path was given.
  if (differencesPath && !writePng(differencesPath, w1, h1, shown, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument that is not --compare writes a scene; --compare with two or three paths
  // compares; anything else, including --compare on its own, prints usage and returns 2.
  if (argc == 2 && std::strcmp(argv[1], "--compare") != 0) return writeScene(argv[1]);
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--compare") == 0)
    return compare(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  std::fprintf(stderr, "usage: draw_scene out.png | draw_scene --compare a.png b.png [differences.png]\n");
  return 2;
}
