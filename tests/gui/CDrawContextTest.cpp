// CDrawContext pixel by pixel on small surfaces: the tables here must come
// out the same on every platform (GDI under Windows, cairo under X11); each
// platform's own behaviour (the objects selected into an HDC, the state of a
// borrowed cairo context, the pointer) is tested in the _win and _x11 files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CDrawContext.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"
#include "PixelRules.h"

using namespace VSTGUI;

namespace {

constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class DrawContext : public ::testing::Test {
 protected:
  TestSurface surface{40, 30};
  CDrawContext context{nullptr, surface.dc(), nullptr};
};

TEST_F(DrawContext, StartsWithWhiteLinesBlackFillAndBoldArial) {
  EXPECT_EQ(context.getLineColor(), kWhiteCColor);
  EXPECT_EQ(context.getLineWidth(), 1);
  EXPECT_EQ(context.getLineStyle(), kLineSolid);
  EXPECT_EQ(context.getFillColor(), kBlackCColor);
  EXPECT_EQ(context.getFontColor(), kWhiteCColor);
  EXPECT_EQ(context.getFont(), kFontSystem);
  EXPECT_EQ(context.getFontSize(), 12);
  EXPECT_EQ(context.getDrawMode(), kModeCopy);
  CRect clip;
  EXPECT_EQ(context.getClipRect(clip), CRect(0, 0, 1000, 1000));

  // And it draws so: white one-pixel lines, black fills, white text.
  surface.fill(0x808080);
  context.moveTo(CPoint(0, 1));
  context.lineTo(CPoint(10, 1));
  EXPECT_EQ(surface.countOf(kWhite), 10);
  EXPECT_EQ(surface.boundsOf(kWhite), CRect(0, 1, 10, 2));
  context.drawRect(CRect(0, 5, 10, 8), kShapeFilled);
  EXPECT_EQ(surface.countOf(kBlack), 30);
  surface.fill(0x808080);
  context.drawString("Hi", CRect(0, 0, 40, 30));
  EXPECT_GT(surface.countOf(kWhite), 10);
  EXPECT_EQ(surface.countOf(kBlack), 0);  // transparent text: no cell behind it
}

// The fills and outlines of rectangles, and where each leaves its pixels.
TEST_F(DrawContext, RectanglePixelConventions) {
  struct {
    const char* name;
    std::function<void(CDrawContext&)> draw;
    CRect bounds;
    int count;
  } cases[] = {
      {"fillRect", [](CDrawContext& c) { c.fillRect(CRect(10, 10, 20, 20)); }, {11, 11, 20, 20}, 81},
      {"filled", [](CDrawContext& c) { c.drawRect(CRect(10, 10, 20, 20), kShapeFilled); }, {10, 10, 20, 20}, 100},
      {"stroked", [](CDrawContext& c) { c.drawRect(CRect(10, 10, 20, 20), kShapeStroked); }, {10, 10, 20, 20}, 36},
      {"both",
       [](CDrawContext& c) { c.drawRect(CRect(10, 10, 20, 20), kShapeFilledAndStroked); },
       {10, 10, 20, 20},
       100},
      {"style 3", [](CDrawContext& c) { c.drawRect(CRect(10, 10, 20, 20), static_cast<CDrawStyle>(3)); }, {}, 0},
      {"two by two", [](CDrawContext& c) { c.drawRect(CRect(3, 4, 5, 6), kShapeStroked); }, {3, 4, 5, 6}, 4},
      {"outline on the last column and row",
       [](CDrawContext& c) { c.drawRect(CRect(30, 20, 40, 30), kShapeStroked); },
       {30, 20, 40, 30},
       36},
      {"fillRect empty", [](CDrawContext& c) { c.fillRect(CRect(10, 10, 11, 11)); }, {}, 0},
  };
  context.setFillColor(kRedCColor);
  context.setLineColor(kRedCColor);
  for (const CPoint offset : {CPoint(0, 0), CPoint(-3, -2)}) {
    for (const auto& c : cases) {
      surface.fill(kBlack);
      context.offset = offset;
      c.draw(context);
      CRect expected = c.bounds;
      if (!expected.isEmpty()) expected.offset(offset.h, offset.v);
      SCOPED_TRACE(testing::Message() << c.name << " offset " << offset.h << "," << offset.v
                                      << surface.picture(kBlack));
      EXPECT_EQ(surface.boundsOfOther(kBlack), expected);
      EXPECT_EQ(surface.countOf(kRed), c.count);
    }
  }
  // The stroked outline leaves the inside alone.
  surface.fill(kBlack);
  context.offset = CPoint();
  context.drawRect(CRect(10, 10, 20, 20), kShapeStroked);
  EXPECT_EQ(surface.pixel(11, 11), kBlack);
  EXPECT_EQ(surface.pixel(19, 19), kRed);
}

TEST_F(DrawContext, EllipsesAndArcsStayInTheirBoxes) {
  struct {
    const char* name;
    std::function<void(CDrawContext&)> draw;
    CRect within;    // every pixel drawn lies inside
    CPoint touched;  // and this one is drawn
  } cases[] = {
      {"fillEllipse", [](CDrawContext& c) { c.fillEllipse(CRect(10, 10, 20, 20)); }, {11, 11, 21, 21}, {15, 11}},
      {"drawEllipse", [](CDrawContext& c) { c.drawEllipse(CRect(10, 10, 20, 20)); }, {10, 10, 21, 21}, {15, 10}},
      {"fillArc",
       [](CDrawContext& c) { c.fillArc(CRect(10, 10, 20, 20), CPoint(20, 15), CPoint(15, 10)); },
       {15, 11, 20, 16},
       {17, 13}},
      {"drawArc",
       [](CDrawContext& c) { c.drawArc(CRect(10, 10, 20, 20), CPoint(20, 15), CPoint(15, 10)); },
       {15, 10, 21, 16},
       {20, 13}},
  };
  context.setFillColor(kRedCColor);
  context.setLineColor(kRedCColor);
  for (const auto& c : cases) {
    surface.fill(kBlack);
    c.draw(context);
    SCOPED_TRACE(testing::Message() << c.name << surface.picture(kBlack));
    CRect bounds = surface.boundsOfOther(kBlack);
    EXPECT_FALSE(bounds.isEmpty());
    EXPECT_EQ(bounds.bound(c.within), surface.boundsOfOther(kBlack));
    EXPECT_EQ(surface.pixel(c.touched.h, c.touched.v), kRed);
  }
}

TEST_F(DrawContext, ArcsByAngles) {
  context.setLineColor(kRedCColor);
  context.setFillColor(kRedCColor);
  TestSurface reference(40, 30);
  CDrawContext referenceContext(nullptr, reference.dc(), nullptr);
  referenceContext.setLineColor(kRedCColor);
  referenceContext.setFillColor(kRedCColor);

  // The upper half from the right end (0 degrees) to the left end (180).
  context.drawArcByAngles(CRect(0, 0, 30, 16), 0, 180, kShapeStroked);
  EXPECT_EQ(surface.boundsOfOther(kBlack), CRect(0, 0, 31, 9)) << surface.picture(kBlack);
  EXPECT_EQ(surface.pixel(15, 0), kRed);
  EXPECT_EQ(surface.pixel(15, 16), kBlack);

  // The same call on a moved rectangle, and under an offset, draws the same
  // half moved.
  for (const int how : {0, 1}) {
    reference.fill(kBlack);
    if (how == 0) {
      referenceContext.drawArcByAngles(CRect(5, 10, 35, 26), 0, 180, kShapeStroked);
    } else {
      referenceContext.offset = CPoint(5, 10);
      referenceContext.drawArcByAngles(CRect(0, 0, 30, 16), 0, 180, kShapeStroked);
      referenceContext.offset = CPoint();
    }
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 35; ++x) ASSERT_EQ(reference.pixel(x + 5, y + 10), surface.pixel(x, y)) << x << "," << y;
  }

  // The left half, filled: a pie from the top (90) to the bottom (270).
  surface.fill(kBlack);
  context.drawArcByAngles(CRect(0, 0, 30, 16), 90, 270, kShapeFilled);
  EXPECT_EQ(surface.pixel(8, 8), kRed);
  EXPECT_EQ(surface.pixel(22, 8), kBlack);
  EXPECT_LE(surface.boundsOfOther(kBlack).right, 16) << surface.picture(kBlack);

  surface.fill(kBlack);
  context.drawArcByAngles(CRect(0, 0, 30, 16), 0, 360, static_cast<CDrawStyle>(5));
  EXPECT_EQ(surface.countOf(kBlack), 40 * 30);
}

// Polylines take a fixed buffer up to 30 points and a temporary array beyond.
TEST_F(DrawContext, PolylinesOfAnyLengthMatchSingleLines) {
  TestSurface reference(40, 30);
  CDrawContext referenceContext(nullptr, reference.dc(), nullptr);
  for (int32_t count : {0, 2, 30, 31, 45}) {
    std::vector<CPoint> points;
    for (int32_t i = 0; i < count; ++i) points.emplace_back(i * 38 / 45, (i % 3) * 9 + (i / 15));
    surface.fill(kBlack);
    reference.fill(kBlack);
    context.offset = CPoint(1, 1);
    referenceContext.offset = CPoint(1, 1);
    context.drawPolyline(points.data(), count);
    for (int32_t i = 0; i + 1 < count; ++i) {
      referenceContext.moveTo(points[i]);
      referenceContext.lineTo(points[i + 1]);
    }
    EXPECT_TRUE(surface.samePixels(reference)) << count << surface.picture(kBlack) << reference.picture(kBlack);
    EXPECT_EQ(surface.countOf(kBlack) == 40 * 30, count < 2) << count;

    // A stroked polygon is the same polyline, not closed.
    surface.fill(kBlack);
    context.drawPolygon(points.data(), count, kShapeStroked);
    EXPECT_TRUE(surface.samePixels(reference)) << count;
  }
}

TEST_F(DrawContext, LinesAreDrawnInPairsWithoutTheirEndPixel) {
  const CPoint points[] = {{2, 2}, {10, 2}, {2, 6}, {10, 6}};
  context.drawLines(points, 2);
  EXPECT_EQ(surface.countOf(kWhite), 16);
  EXPECT_EQ(surface.pixel(2, 2), kWhite);
  EXPECT_EQ(surface.pixel(9, 6), kWhite);
  EXPECT_EQ(surface.pixel(10, 2), kBlack);  // no end pixel
  EXPECT_EQ(surface.pixel(2, 4), kBlack);   // points[1] to points[2] is no segment
  surface.fill(kBlack);
  context.drawLines(points, 0);
  context.drawLines(nullptr, 2);
  EXPECT_EQ(surface.countOf(kBlack), 40 * 30);
}

TEST_F(DrawContext, FilledPolygonsHaveNoOutline) {
  const CPoint triangle[] = {{2, 2}, {30, 2}, {2, 20}};
  context.setFillColor(kRedCColor);
  context.setLineColor(kGreenCColor);
  context.drawPolygon(triangle, 3, kShapeFilled);
  EXPECT_EQ(surface.pixel(5, 5), kRed);
  EXPECT_EQ(surface.countOf(kGreen), 0);
  EXPECT_EQ(surface.pixel(25, 18), kBlack);

  surface.fill(kBlack);
  context.drawPolygon(triangle, 3, kShapeFilledAndStroked);
  EXPECT_EQ(surface.pixel(5, 5), kRed);
  EXPECT_EQ(surface.pixel(10, 2), kGreen);  // the outline comes after the fill

  surface.fill(kBlack);
  context.drawPolygon(triangle, 3, static_cast<CDrawStyle>(3));
  EXPECT_EQ(surface.countOf(kBlack), 40 * 30);
}

TEST_F(DrawContext, PixelsAndFloodFill) {
  context.offset = CPoint(2, 3);
  context.setPixel(CPoint(1, 1), CColor(10, 20, 30, 0));
  EXPECT_EQ(surface.pixel(3, 4), 0x0A141Eu);
  EXPECT_EQ(context.getPixel(CPoint(1, 1)), CColor(10, 20, 30, 255));
  // Outside the surface the platform answers its invalid colour: white.
  EXPECT_EQ(context.getPixel(CPoint(500, 500)), CColor(255, 255, 255, 255));

  context.offset = CPoint();
  context.setLineColor(kRedCColor);
  context.drawRect(CRect(5, 5, 15, 15), kShapeStroked);
  context.setFillColor(kGreenCColor);
  context.floodFill(CPoint(8, 8));
  EXPECT_EQ(surface.countOf(kGreen), 64);
  EXPECT_EQ(surface.pixel(2, 2), kBlack);
}

// The pen's draw modes combine with what is there bitwise, as GDI's
// R2_MERGEPEN and R2_NOTXORPEN, for lines, shapes, flood fills and single
// pixels; block fills (FillRect) copy whatever the mode.
TEST_F(DrawContext, DrawModes) {
  const CPoint triangle[] = {{20, 2}, {30, 2}, {20, 10}};
  struct {
    const char* name;
    CDrawMode mode;
    std::function<void(CDrawContext&)> draw;
    CPoint probe;
    uint32_t expected;        // on green, drawn with red
    bool everywhere = false;  // the whole surface changes, not only the shape
  } cases[] = {
      {"line or",
       kModeOr,
       [](CDrawContext& c) {
         c.moveTo(CPoint(0, 1));
         c.lineTo(CPoint(10, 1));
       },
       {5, 1},
       0xFFFF00},
      {"line xor",
       kModeXor,
       [](CDrawContext& c) {
         c.moveTo(CPoint(0, 1));
         c.lineTo(CPoint(10, 1));
       },
       {5, 1},
       0x0000FF},
      {"polygon xor", kModeXor, [&](CDrawContext& c) { c.fillPolygon(triangle, 3); }, {22, 4}, 0x0000FF},
      {"ellipse or", kModeOr, [](CDrawContext& c) { c.fillEllipse(CRect(2, 12, 12, 22)); }, {7, 17}, 0xFFFF00},
      {"filled rectangle xor copies",
       kModeXor,
       [](CDrawContext& c) { c.drawRect(CRect(2, 2, 8, 8), kShapeFilled); },
       {4, 4},
       kRed},
      {"fillRect or copies", kModeOr, [](CDrawContext& c) { c.fillRect(CRect(2, 2, 8, 8)); }, {4, 4}, kRed},
      {"setPixel xor", kModeXor, [](CDrawContext& c) { c.setPixel(CPoint(35, 2), kRedCColor); }, {35, 2}, 0x0000FF},
      {"flood fill xor", kModeXor, [](CDrawContext& c) { c.floodFill(CPoint(5, 5)); }, {39, 29}, 0x0000FF, true},
      {"mode 7 copies",
       static_cast<CDrawMode>(7),
       [](CDrawContext& c) {
         c.moveTo(CPoint(0, 1));
         c.lineTo(CPoint(10, 1));
       },
       {5, 1},
       kRed},
  };
  context.setLineColor(kRedCColor);
  context.setFillColor(kRedCColor);
  for (const auto& c : cases) {
    surface.fill(kGreen);
    context.setDrawMode(c.mode);
    c.draw(context);
    EXPECT_EQ(surface.pixel(c.probe.h, c.probe.v), c.expected) << c.name << surface.picture(kGreen);
    EXPECT_EQ(surface.pixel(39, 0), c.everywhere ? c.expected : kGreen) << c.name;
  }
  // Drawing the same shapes twice in the inverted-XOR mode restores the
  // background, and nothing else was touched.
  context.setDrawMode(kModeXor);
  surface.fill(kGreen);
  for (int i = 0; i < 2; ++i) {
    context.moveTo(CPoint(0, 5));
    context.lineTo(CPoint(39, 25));
    context.fillPolygon(triangle, 3);
    context.fillEllipse(CRect(2, 12, 12, 22));
    context.drawEllipse(CRect(20, 12, 38, 28));
    EXPECT_EQ(surface.countOf(kGreen) == 40 * 30, i == 1) << i << surface.picture(kGreen);
  }
}

// GDI's cosmetic dotted pen: three pixels on, three off; every lineTo starts
// the pattern anew, a polyline carries it through its corners, and a wider
// dotted pen is solid.
TEST_F(DrawContext, LineStyles) {
  context.setLineColor(kRedCColor);
  context.setLineStyle(kLineDotted);
  struct {
    const char* name;
    std::function<void(CDrawContext&)> draw;
    const char* row;  // row 1, columns 0 to 19
  } cases[] = {
      {"lineTo",
       [](CDrawContext& c) {
         c.moveTo(CPoint(0, 1));
         c.lineTo(CPoint(20, 1));
       },
       "###...###...###...##"},
      {"two lineTo",
       [](CDrawContext& c) {
         c.moveTo(CPoint(0, 1));
         c.lineTo(CPoint(7, 1));
         c.lineTo(CPoint(20, 1));
       },
       "###...####...###...#"},
      {"polyline",
       [](CDrawContext& c) {
         const CPoint points[] = {{0, 1}, {7, 1}, {20, 1}};
         c.drawPolyline(points, 3);
       },
       "###...###...###...##"},
  };
  for (const auto& c : cases) {
    surface.fill(kBlack);
    c.draw(context);
    std::string row;
    for (int x = 0; x < 20; ++x) row += surface.pixel(x, 1) == kRed ? '#' : '.';
    EXPECT_EQ(row, c.row) << c.name;
    EXPECT_EQ(surface.countOf(kRed), static_cast<int>(std::count(row.begin(), row.end(), '#'))) << c.name;
  }

  for (const int width : {2, 3}) {
    surface.fill(kBlack);
    context.setLineWidth(width);
    context.moveTo(CPoint(5, 10));
    context.lineTo(CPoint(30, 10));
    const CRect ink = surface.boundsOfOther(kBlack);
    EXPECT_EQ(ink.getHeight(), width) << surface.picture(kBlack);
    for (int x = 5; x <= 30; ++x) EXPECT_EQ(surface.pixel(x, 10), kRed) << "wide dotted pens are solid: " << x;
  }
  // Any style but dotted is solid.
  surface.fill(kBlack);
  context.setLineStyle(static_cast<CLineStyle>(4));
  context.setLineWidth(1);
  context.moveTo(CPoint(0, 1));
  context.lineTo(CPoint(20, 1));
  EXPECT_EQ(surface.countOf(kRed), 20);
}

// One-pixel lines are the pixels of GDI's line algorithm in every direction
// (PixelRules.h): on Windows this checks the rules against GDI itself.
TEST_F(DrawContext, OnePixelLinesAreGdisPixels) {
  context.setLineColor(kRedCColor);
  const CPoint centre(20, 15);
  for (int dy = -13; dy <= 13; ++dy) {
    for (int dx = -19; dx <= 19; ++dx) {
      if (std::abs(dx) != 19 && std::abs(dy) != 13 && !(dx % 5 == 0 && dy % 4 == 0)) continue;
      surface.fill(kBlack);
      context.moveTo(centre);
      context.lineTo(CPoint(centre.h + dx, centre.v + dy));
      TestSurface expected(40, 30);
      forEachLinePixel(centre, CPoint(centre.h + dx, centre.v + dy),
                       [&](int32_t x, int32_t y) { expected.setPixel(x, y, kRed); });
      ASSERT_TRUE(surface.samePixels(expected))
          << "to " << dx << "," << dy << surface.picture(kBlack) << expected.picture(kBlack);
    }
  }
}

// Ellipses: the filled interior is GDI's exactly; the outline is GDI's but
// for one pixel, which GDI leaves out beside the top of an ellipse of an odd
// width (the outline starts and ends there).
TEST_F(DrawContext, EllipsesAreGdisPixels) {
  context.setLineColor(kRedCColor);
  context.setFillColor(kRedCColor);
  for (const CRect& r : {CRect(1, 1, 11, 11), CRect(13, 1, 20, 9), CRect(0, 10, 38, 19), CRect(3, 20, 8, 29),
                         CRect(20, 20, 31, 28), CRect(1, 2, 4, 5)}) {
    // fillEllipse of r fills GDI's ellipse in r moved by one pixel.
    surface.fill(kBlack);
    context.fillEllipse(r);
    TestSurface expected(40, 30);
    for (const CRect& span : ellipseSpans(CRect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1)))
      for (int x = span.left; x < span.right; ++x) expected.setPixel(x, span.top, kRed);
    EXPECT_TRUE(surface.samePixels(expected)) << surface.picture(kBlack) << expected.picture(kBlack);

    // drawEllipse of r outlines r with its right column and bottom row.
    surface.fill(kBlack);
    context.drawEllipse(r);
    const std::vector<CPoint> outline = ellipseOutline(CRect(r.left, r.top, r.right + 1, r.bottom + 1));
    int missing = 0;
    for (const CPoint& p : outline) missing += surface.pixel(p.h, p.v) != kRed;
    EXPECT_LE(missing, 1) << surface.picture(kBlack);
    EXPECT_EQ(surface.countOf(kRed) + missing, static_cast<int>(outline.size())) << "nothing beside the outline";
  }
}

TEST_F(DrawContext, ClipRectangleFollowsTheOffsetOfItsTime) {
  context.setFillColor(kRedCColor);
  const CRect local(0, 0, 5, 4);
  const CRect everything(-50, -50, 100, 100);
  for (const CPoint offset : {CPoint(0, 0), CPoint(10, 20), CPoint(30, 5)}) {
    surface.fill(kBlack);
    context.offset = offset;
    context.setClipRect(local);
    CRect clip;
    EXPECT_EQ(context.getClipRect(clip), local);
    context.drawRect(everything, kShapeFilled);
    CRect expected = local;
    EXPECT_EQ(surface.boundsOfOther(kBlack), expected.offset(offset.h, offset.v));
  }
  // Back to the whole area: (0, 0, 1000, 1000) without a frame.
  context.offset = CPoint();
  context.resetClipRect();
  surface.fill(kBlack);
  context.drawRect(everything, kShapeFilled);
  EXPECT_EQ(surface.countOf(kRed), 40 * 30);
}

TEST(DrawContextFrame, ClipsToTheFramesRectangle) {
  TestSurface surface(40, 30);
  DrawFrame frame(CRect(0, 0, 25, 12));
  CDrawContext context(frame.get(), surface.dc(), nullptr);
  CRect clip;
  EXPECT_EQ(context.getClipRect(clip), CRect(0, 0, 25, 12));
  EXPECT_EQ(context.getFrame(), frame.get());
  context.setClipRect(CRect(0, 0, 5, 5));
  context.resetClipRect();
  EXPECT_EQ(context.getClipRect(clip), CRect(0, 0, 25, 12));
  context.setFillColor(kRedCColor);
  context.drawRect(CRect(0, 0, 40, 30), kShapeFilled);
  EXPECT_EQ(surface.boundsOfOther(kBlack), CRect(0, 0, 25, 12));
}

TEST_F(DrawContext, TextAlignment) {
  const CRect box(4, 5, 36, 25);
  const char* text = "Hi";
  context.setFont(kFontNormal);
  context.setFontColor(kWhiteCColor);
  const int32_t width = context.getStringWidth(text);
  ASSERT_GT(width, 0);
  EXPECT_GT(context.getStringWidth("Hi there"), width);
  EXPECT_EQ(context.getStringWidth(nullptr), 0);

  struct {
    CTextAlign align;
    int32_t start;  // where the text's cell starts
  } cases[] = {{kAlignLeft, box.left + 1},
               {static_cast<CTextAlign>(5), box.left + 1},
               {kAlignRight, box.right - width},
               {kAlignCenter, box.left + (box.getWidth() - width) / 2}};
  context.drawString(text, box, 0, kAlignLeft);
  const CRect leftInk = surface.boundsOfOther(kBlack);
  ASSERT_FALSE(leftInk.isEmpty());
  for (const CPoint offset : {CPoint(0, 0), CPoint(2, -1)}) {
    for (const auto& c : cases) {
      surface.fill(kBlack);
      context.offset = offset;
      context.drawString(text, box, 0, c.align);
      const CRect ink = surface.boundsOfOther(kBlack);
      SCOPED_TRACE(testing::Message() << "align " << c.align << surface.picture(kBlack));
      EXPECT_NEAR(ink.left - leftInk.left, c.start - (box.left + 1) + offset.h, 1);
      EXPECT_EQ(ink.getWidth(), leftInk.getWidth());
      EXPECT_EQ(ink.top - leftInk.top, offset.v);
      // Vertically centred: as much room above as below, within a pixel or two.
      EXPECT_NEAR((ink.top - offset.v - box.top) - (box.bottom - ink.bottom + offset.v), 0, 3);
    }
  }
}

TEST_F(DrawContext, TextIsCutAtItsRectangleAndOpaqueTextFillsItsCell) {
  context.setFillColor(kRedCColor);
  context.drawString("WWWWWWWWWWWW", CRect(10, 10, 20, 20), 0, kAlignLeft);
  EXPECT_EQ(surface.countOf(kRed), 0);
  CRect ink = surface.boundsOfOther(kBlack);
  EXPECT_EQ(ink.bound(CRect(10, 10, 20, 20)), surface.boundsOfOther(kBlack));

  // An opaque text paints its cell (the text's width, the font's height,
  // centred), and the next text is transparent again.
  surface.fill(kBlack);
  context.drawString("Hi", CRect(0, 0, 40, 30), 1, kAlignCenter);
  const CRect cell = surface.boundsOfOther(kBlack);
  EXPECT_GT(surface.countOf(kRed), 20);  // the cell behind the letters
  EXPECT_EQ(cell.getWidth(), context.getStringWidth("Hi"));
  EXPECT_NEAR(cell.getHeight(), 14, 1);  // bold Arial 12: ascent 11 and descent 3
  EXPECT_NEAR(cell.top + cell.bottom, 30, 1);
  surface.fill(kBlack);
  context.drawString("Hi", CRect(0, 0, 40, 30), 0, kAlignCenter);
  EXPECT_EQ(surface.countOf(kRed), 0);
  // An ampersand is printed, not taken for a mnemonic.
  surface.fill(kBlack);
  context.drawString("&", CRect(0, 0, 40, 30), 0, kAlignCenter);
  EXPECT_GT(surface.countOf(kWhite), 0);

  // No text: nothing drawn.
  surface.fill(kBlack);
  context.drawString(nullptr, CRect(0, 0, 40, 30), 0, kAlignLeft);
  EXPECT_EQ(surface.countOf(kBlack), 40 * 30);
}

// Text in every font of the table, measured as GDI measures it with the
// faces this machine has (Liberation Sans for Arial): whole-pixel widths
// that grow with size and weight, and bytes above 127 taken as Windows text.
TEST_F(DrawContext, TextWidthsFollowTheFont) {
  int32_t previous = 0;
  for (const CFontId id : {kFontVerySmall, kFontSmaller, kFontSmall, kFontNormal, kFontBig, kFontVeryBig}) {
    context.setFont(id);
    const int32_t width = context.getStringWidth("Hi there");
    EXPECT_GT(width, previous) << id;
    previous = width;
  }
  context.setFont(kFontNormal, 12, 0);
  const int32_t normal = context.getStringWidth("Hi there");
  context.setFont(kFontNormal, 12, kTextBold);
  EXPECT_GT(context.getStringWidth("Hi there"), normal);
  context.setFont(kFontSymbol);
  EXPECT_GT(context.getStringWidth("abc"), 0);
  // "\xB0" is the degree sign in Windows text; cairo, which takes UTF-8, would
  // refuse the lone byte and stop drawing altogether.
  context.setFont(kFontNormal);
  EXPECT_GT(context.getStringWidth("1\xB0"), context.getStringWidth("1"));
  surface.fill(kBlack);
  context.drawString("\x80\xB0\xFF", CRect(0, 0, 40, 15));
  const int first = surface.countOf(kBlack);
  EXPECT_LT(first, 40 * 30);
  context.drawString("Hi", CRect(0, 15, 40, 30));
  EXPECT_LT(surface.countOf(kBlack), first);
}

}  // namespace
