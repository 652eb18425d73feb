// The drawing layer's value types: rectangles, points, colours and the font
// table.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "CButtonState.h"
#include "CColor.h"
#include "CFont.h"
#include "CRect.h"
#include "DrawStyles.h"

using namespace VSTGUI;

namespace {

// The left and top edges are inside and the right and bottom are not: with r at (10, 10, 20, 20),
// (19, 19) is inside but (20, 15) and (15, 20) are outside.
TEST(CRect, PointInsideExcludesTheRightColumnAndBottomRow) {
  const CRect r(10, 10, 20, 20);
  struct {
    CPoint p;
    bool inside;
  } cases[] = {{{10, 10}, true},  {{19, 19}, true}, {{20, 15}, false},
               {{15, 20}, false}, {{9, 15}, false}, {{15, 9}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.pointInside(c.p), c.inside) << c.p.h << "," << c.p.v;
}

TEST(CRect, IsEmpty) {
  struct {
    CRect r;
    bool empty;
  } cases[] = {{{5, 5, 5, 9}, true}, {{5, 5, 9, 5}, true}, {{9, 9, 5, 5}, true}, {{5, 5, 6, 6}, false}};
  for (const auto& c : cases) EXPECT_EQ(c.r.isEmpty(), c.empty) << c.r.left << "," << c.r.top;
}

// bound clips the rectangle to the other one and keeps it from inverting. In the third case the
// left edge becomes max(0, -5) = 0, the right min(10, 5) = 5 and the top 20, while the bottom,
// min(10, 30) = 10, is raised to the top, giving (0, 20, 5, 20).
TEST(CRect, BoundNeverInverts) {
  struct {
    CRect r, by, expected;
  } cases[] = {
      {{0, 0, 100, 100}, {50, -10, 80, 40}, {50, 0, 80, 40}},
      {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 20, 20}},
      {{0, 0, 10, 10}, {-5, 20, 5, 30}, {0, 20, 5, 20}},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) {
    CRect r = c.r;
    // bound both changes r in place and returns it, so the next check sees the same result.
    EXPECT_EQ(r.bound(c.by), c.expected);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(CRect, SizesOffsetAndNormalizing) {
  CRect r(1, 2, 11, 7);
  EXPECT_EQ(r.getWidth(), 10);
  EXPECT_EQ(r.getHeight(), 5);
  // offset moves all four edges and changes r itself: (1, 2, 11, 7) moved by (-3, 4) is (-2, 6, 8,
  // 11).
  EXPECT_EQ(r.offset(-3, 4), CRect(-2, 6, 8, 11));
  EXPECT_EQ(CRect(9, 9, 5, 5).getWidth(), -4);  // construction keeps the order
  // setNormalized orders each pair of edges, so a right edge of -4 becomes the left edge.
  EXPECT_EQ(r.setNormalized(0, 0, -4, 6), CRect(-4, 0, 0, 6));
  EXPECT_EQ(r.setNormalized(3, 8, 1, 2), CRect(1, 2, 3, 8));
  EXPECT_NE(CRect(0, 0, 1, 1), CRect(0, 0, 1, 2));
}

TEST(CPoint, OffsetAndEquality) {
  CPoint p(3, 4);
  EXPECT_EQ(p.offset(-5, 2), CPoint(-2, 6));
  EXPECT_NE(CPoint(1, 2), CPoint(2, 1));
}

TEST(CColor, StandardColoursAndPackedForms) {
  struct {
    CColor color;
    uint8_t r, g, b, a;
  } cases[] = {{kTransparentCColor, 255, 255, 255, 0}, {kBlackCColor, 0, 0, 0, 255},
               {kWhiteCColor, 255, 255, 255, 255},     {kGreyCColor, 127, 127, 127, 255},
               {kRedCColor, 255, 0, 0, 255},           {kGreenCColor, 0, 255, 0, 255},
               {kBlueCColor, 0, 0, 255, 255},          {kYellowCColor, 255, 255, 0, 255},
               {kCyanCColor, 0, 255, 255, 255},        {kMagentaCColor, 255, 0, 255, 255}};
  for (const auto& c : cases) EXPECT_EQ(c.color, CColor(c.r, c.g, c.b, c.a));
  static_assert(sizeof(CColor) == 4, "a colour is four bytes");
  // packed keeps red in the low byte and alpha in the high byte, so (1, 2, 3, 4) packs to
  // 0x04030201; colorReference drops the alpha byte.
  EXPECT_EQ(kRedCColor.packed(), 0xFF0000FFu);
  EXPECT_EQ(kRedCColor.colorReference(), 0x000000FFu);
  EXPECT_EQ(CColor(1, 2, 3, 4).packed(), 0x04030201u);
  EXPECT_EQ(CColor(1, 2, 3, 4).colorReference(), 0x030201u);
  // Only alpha tells these apart, and equality sees it.
  EXPECT_NE(kTransparentCColor, kWhiteCColor);
  EXPECT_EQ(kTransparentCColor.colorReference(), kWhiteCColor.colorReference());
}

TEST(CFont, TableAndIds) {
  const char* faces[] = {"Arial", "Arial", "Arial", "Arial", "Arial", "Arial", "Arial", "Symbol"};
  const int32_t heights[] = {12, 18, 14, 12, 11, 10, 9, 13};
  static_assert(kFontCount == 8, "eight rows");
  for (uint32_t id = 0; id < kFontCount; ++id) {
    EXPECT_STREQ(kFontTable[id].faceName, faces[id]);
    EXPECT_EQ(kFontTable[id].height, heights[id]);
    // Each id inside the table maps to itself.
    EXPECT_EQ(effectiveFontId(static_cast<CFontId>(id)), static_cast<CFontId>(id));
  }
  // Any id at or past kFontCount falls back to kFontSystem.
  EXPECT_EQ(effectiveFontId(kFontCount), kFontSystem);
  EXPECT_EQ(effectiveFontId(static_cast<CFontId>(9)), kFontSystem);
  EXPECT_EQ(kFontSymbol, 7u);
}

TEST(DrawingEnumerations, Values) {
  EXPECT_EQ(kTextBold | kTextItalic | kTextUnderline, 7);
  EXPECT_EQ(kAlignLeft, 0);
  EXPECT_EQ(kAlignCenter, 1);
  EXPECT_EQ(kAlignRight, 2);
  EXPECT_EQ(kShapeStroked, 0);
  EXPECT_EQ(kShapeFilled, 1);
  EXPECT_EQ(kShapeFilledAndStroked, 2);
  EXPECT_EQ(kLineSolid, 0);
  EXPECT_EQ(kLineDotted, 1);
  EXPECT_EQ(kModeCopy, 0);
  EXPECT_EQ(kModeOr, 1);
  EXPECT_EQ(kModeXor, 2);
  const CButtonState bits[] = {kButtonLeft,    kButtonMiddle,    kButtonRight,
                               kModifierShift, kModifierControl, kModifierAlt};
  // The button and modifier bits are successive powers of two, from left at 1 to alt at 32.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(bits[i], 1 << i);
  // Four 4-byte edges make a rectangle, and two make a point.
  static_assert(sizeof(CRect) == 16 && sizeof(CPoint) == 8, "32-bit fields");
}

}  // namespace
