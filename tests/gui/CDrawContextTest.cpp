// CDrawContext on real GDI: drawing checked pixel by pixel on small DIB
// sections, the state it keeps in the device context, and the mouse queries
// driven with real input.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "CDrawContext.h"
#include "DrawTestSupport.h"
#include "PlatformState_win.h"
#include "TestFrame.h"

using namespace VSTGUI;

namespace {

constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class DrawContext : public ::testing::Test {
 protected:
  TestSurface surface{40, 30};
  CDrawContext context{nullptr, surface.dc(), nullptr};
};

LOGPEN currentPen(HDC dc) {
  LOGPEN pen = {};
  GetObjectA(GetCurrentObject(dc, OBJ_PEN), sizeof(pen), &pen);
  return pen;
}

LOGFONTA currentFont(HDC dc) {
  LOGFONTA font = {};
  GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
  return font;
}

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

  HDC dc = surface.dc();
  const LOGPEN pen = currentPen(dc);
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(pen.lopnWidth.x, 1);
  EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
  LOGBRUSH brush = {};
  GetObjectA(GetCurrentObject(dc, OBJ_BRUSH), sizeof(brush), &brush);
  EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
  const LOGFONTA font = currentFont(dc);
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, -12);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 0));
}

TEST(DrawContextLife, GivesABorrowedDeviceContextItsObjectsBack) {
  TestSurface surface(4, 4);
  HDC dc = surface.dc();
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH),
                font = GetCurrentObject(dc, OBJ_FONT);
  {
    CDrawContext context(nullptr, dc, nullptr);
    context.setLineColor(kRedCColor);
    context.setFillColor(kGreenCColor);
    context.setFont(kFontBig);
    EXPECT_NE(GetCurrentObject(dc, OBJ_PEN), pen);
  }
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  // The device context itself is still there to draw on.
  EXPECT_NE(SetPixel(dc, 1, 1, RGB(1, 2, 3)), static_cast<COLORREF>(-1));
}

TEST_F(DrawContext, SettersMakePlatformObjectsOnlyForNewValues) {
  HDC dc = surface.dc();
  context.setFillColor(kRedCColor);
  const HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
  context.setFillColor(kRedCColor);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  context.setFillColor(CColor(255, 0, 0, 0));  // alpha alone makes it a new colour
  EXPECT_NE(GetCurrentObject(dc, OBJ_BRUSH), brush);

  context.setLineColor(kRedCColor);
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
  context.setLineColor(kRedCColor);
  context.setLineWidth(1);
  context.setLineStyle(kLineSolid);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);

  context.setFont(kFontNormal, 0, 0);
  const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  context.setFont(kFontNormal, 12, 0);  // 12 is kFontNormal's own height
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);

  // The font colour is applied every time, even when it is unchanged.
  context.setFontColor(kRedCColor);
  SetTextColor(dc, RGB(0, 0, 255));
  context.setFontColor(kRedCColor);
  EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
}

TEST_F(DrawContext, FontSelection) {
  struct {
    uint32_t id;
    int32_t size, style;
    const char* face;
    LONG height, weight;
    BYTE italic, underline, pitchAndFamily;
  } cases[] = {
      {12, 0, 0, "Arial", -12, 700, 0, 0, 0x22},
      {9, 0, 0, "Arial", -12, 700, 0, 0, 0x22},
      {kFontNormal, 0, kTextBold, "Arial", -12, 700, 0, 0, 0x22},
      {kFontNormal, 0, 0, "Arial", -12, 400, 0, 0, 0x22},
      {kFontSymbol, 0, 0, "Symbol", -13, 400, 0, 0, 0x50},
      {kFontNormal, 20, kTextItalic | kTextUnderline, "Arial", -20, 400, 1, 1, 0x22},
      {kFontVeryBig, 0, 8, "Arial", -18, 400, 0, 0, 0x22},
      {kFontSystem, 0, kTextItalic, "Arial", -12, 700, 1, 0, 0x22},
  };
  for (const auto& c : cases) {
    context.setFont(kFontVerySmall, 99, 0);  // something else first, so each case selects anew
    context.setFont(static_cast<CFontId>(c.id), c.size, c.style);
    const LOGFONTA font = currentFont(surface.dc());
    SCOPED_TRACE(testing::Message() << "id " << c.id << " size " << c.size << " style " << c.style);
    EXPECT_STREQ(font.lfFaceName, c.face);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, c.weight);
    EXPECT_EQ(font.lfItalic, c.italic);
    EXPECT_EQ(font.lfUnderline, c.underline);
    EXPECT_EQ(font.lfPitchAndFamily, c.pitchAndFamily);
    EXPECT_EQ(font.lfClipPrecision, CLIP_STROKE_PRECIS);
    EXPECT_EQ(font.lfOutPrecision, OUT_STRING_PRECIS);
    EXPECT_EQ(context.getFont(), c.id < kFontCount ? c.id : kFontSystem);
    EXPECT_EQ(context.getFontSize(), -c.height);
  }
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

TEST_F(DrawContext, DrawModesAndLineStyles) {
  surface.fill(kGreen);
  context.setLineColor(kRedCColor);
  context.setDrawMode(kModeOr);
  context.moveTo(CPoint(0, 1));
  context.lineTo(CPoint(10, 1));
  EXPECT_EQ(surface.pixel(5, 1), 0xFFFF00u);

  // Drawing the same line twice in the inverted-XOR mode restores the background.
  context.setDrawMode(kModeXor);
  for (int i = 0; i < 2; ++i) {
    context.moveTo(CPoint(0, 5));
    context.lineTo(CPoint(20, 5));
    EXPECT_EQ(surface.pixel(5, 5) == kGreen, i == 1);
  }
  context.setDrawMode(static_cast<CDrawMode>(7));
  EXPECT_EQ(GetROP2(surface.dc()), R2_COPYPEN);

  surface.fill(kBlack);
  context.setLineStyle(kLineDotted);
  context.moveTo(CPoint(0, 10));
  context.lineTo(CPoint(30, 10));
  const int dotted = surface.countOf(kRed);
  EXPECT_GT(dotted, 5);
  EXPECT_LT(dotted, 25);

  surface.fill(kBlack);
  context.setLineStyle(static_cast<CLineStyle>(4));  // anything else is solid
  context.setLineWidth(3);
  context.moveTo(CPoint(5, 10));
  context.lineTo(CPoint(30, 10));
  EXPECT_EQ(surface.boundsOfOther(kBlack).getHeight(), 3) << surface.picture(kBlack);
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
  TestFrame frame(CRect(0, 0, 25, 12));
  CDrawContext context(&frame, surface.dc(), nullptr);
  CRect clip;
  EXPECT_EQ(context.getClipRect(clip), CRect(0, 0, 25, 12));
  EXPECT_EQ(context.getFrame(), &frame);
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

  surface.fill(kBlack);
  context.drawString("Hi", CRect(0, 0, 40, 30), 1, kAlignCenter);
  EXPECT_GT(surface.countOf(kRed), 20);  // the cell behind the letters
  EXPECT_EQ(GetBkMode(surface.dc()), TRANSPARENT);
  // An ampersand is printed, not taken for a mnemonic.
  surface.fill(kBlack);
  context.drawString("&", CRect(0, 0, 40, 30), 0, kAlignCenter);
  EXPECT_GT(surface.countOf(kWhite), 0);

  // No text: nothing drawn and the background mode untouched.
  surface.fill(kBlack);
  SetBkMode(surface.dc(), OPAQUE);
  context.drawString(nullptr, CRect(0, 0, 40, 30), 0, kAlignLeft);
  EXPECT_EQ(GetBkMode(surface.dc()), OPAQUE);
  EXPECT_EQ(surface.countOf(kBlack), 40 * 30);
}

// --- mouse -------------------------------------------------------------------

void sendMouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

void sendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof(input));
}

TEST(DrawContextMouse, LocationIsRelativeToTheWindow) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 50, 60, 40, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr) << "windows need a display";
  {
    CDrawContext context(nullptr, nullptr, window);
    EXPECT_EQ(context.screenOrigin, CPoint(100, 50));
    EXPECT_NE(context.getDeviceContext(), nullptr);
    ASSERT_TRUE(SetCursorPos(130, 70));
    CPoint where;
    context.getMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 20));
    context.offset = CPoint(7, 7);  // not applied
    context.getMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 20));
  }
  DestroyWindow(window);
}

TEST(DrawContextMouse, ButtonsAndModifiers) {
  CDrawContext context(nullptr, nullptr, nullptr);
  struct {
    DWORD down, up;  // a mouse button, or 0
    WORD key;        // a modifier key, or 0
    bool swapped;
    CButtonState expected;
  } cases[] = {
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, false, kButtonLeft},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, false, kButtonRight},
      {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, false, kButtonMiddle},
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, true, kButtonRight},
      {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0, true, kButtonLeft},
      {0, 0, VK_SHIFT, false, kModifierShift},
      {0, 0, VK_CONTROL, false, kModifierControl},
      {0, 0, VK_MENU, false, kModifierAlt},
      {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, VK_SHIFT, false, kButtonLeft | kModifierShift},
  };
  EXPECT_EQ(context.getMouseButtons(), 0);
  for (const auto& c : cases) {
    swappedMouseButtons = c.swapped;
    if (c.key) sendKey(c.key, false);
    if (c.down) sendMouse(c.down);
    EXPECT_EQ(context.getMouseButtons(), c.expected) << c.down << " " << c.key << " " << c.swapped;
    if (c.down) sendMouse(c.up);
    if (c.key) sendKey(c.key, true);
    EXPECT_EQ(context.getMouseButtons(), 0);
  }
  swappedMouseButtons = false;
}

// Double clicks wait against the time of the last message taken from the
// queue; the tests make that message themselves.
class DoubleClick : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTime = GetDoubleClickTime();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    ASSERT_TRUE(SetCursorPos(200, 200));
  }
  void TearDown() override {
    SetDoubleClickTime(savedTime);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  // A message taken now makes "now" the time of the first press.
  void pressNow() {
    PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0);
    MSG message;
    PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_REMOVE);
  }
  static bool pressPending() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE) != 0;
  }

  UINT savedTime = 0;
  CDrawContext context{nullptr, nullptr, nullptr};
};

TEST_F(DoubleClick, TooLateAnswersFalseAtOnce) {
  SetDoubleClickTime(50);
  pressNow();
  Sleep(120);
  PostThreadMessageA(GetCurrentThreadId(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_FALSE(context.waitDoubleClick());
  EXPECT_TRUE(pressPending());  // it did not even look
}

TEST_F(DoubleClick, SecondPressInTimeIsTaken) {
  SetDoubleClickTime(10000);
  pressNow();
  PostThreadMessageA(GetCurrentThreadId(), WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(context.waitDoubleClick());
  EXPECT_FALSE(pressPending());
}

TEST_F(DoubleClick, PointerMayMoveTwoPixelsLeftButOnlyOneRight) {
  SetDoubleClickTime(10000);
  struct {
    int dx, dy;
    bool expected;
  } cases[] = {{2, 0, false}, {0, 2, false}, {-2, 0, true}, {1, 1, true}, {-3, 0, false}};
  const DWORD mainThread = GetCurrentThreadId();
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCursorPos(200, 200));
    pressNow();
    // Another thread moves the pointer while the wait runs, then presses.
    std::thread mover([&] {
      Sleep(30);
      SetCursorPos(200 + c.dx, 200 + c.dy);
      Sleep(150);
      PostThreadMessageA(mainThread, WM_LBUTTONDOWN, 0, 0);
    });
    EXPECT_EQ(context.waitDoubleClick(), c.expected) << c.dx << "," << c.dy;
    mover.join();
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 200 + c.dx);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
}

// waitDrag runs the frame's idle step between its looks at the pointer; the
// test's idle step moves the pointer or lets the button go.
struct DragScript {
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  void run() {
    if (next < steps.size()) steps[next++]();
  }
};

TEST(DrawContextMouse, WaitDragFollowsThePointerWhileTheButtonIsHeld) {
  auto moveBy = [](int dx, int dy) { return [=] { SetCursorPos(300 + dx, 300 + dy); }; };
  auto release = [] { sendMouse(MOUSEEVENTF_LEFTUP); };
  struct {
    std::vector<std::function<void()>> steps;
    bool expected;
  } cases[] = {
      {{moveBy(1, 0), moveBy(2, 0)}, true},
      {{moveBy(-2, -2), release}, false},
      {{moveBy(0, -3)}, true},
      {{release}, false},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SetCursorPos(300, 300));
    DragScript script{c.steps};
    TestFrame frame;
    frame.idleHook = [&script] { script.run(); };
    CDrawContext context(&frame, nullptr, nullptr);
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    EXPECT_EQ(context.waitDrag(), c.expected);
    sendMouse(MOUSEEVENTF_LEFTUP);
  }
  // Without a frame there is no drag, button or not.
  CDrawContext context(nullptr, nullptr, nullptr);
  sendMouse(MOUSEEVENTF_LEFTDOWN);
  EXPECT_FALSE(context.waitDrag());
  sendMouse(MOUSEEVENTF_LEFTUP);
}

}  // namespace
