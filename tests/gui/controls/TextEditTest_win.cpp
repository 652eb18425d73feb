// The text edit's native Windows field: where and how it opens (its
// place, alignment style, selection, limit and font), the colours the frame
// gives it, and its font for each field height; and what a closed field
// leaves of its window, font and brush.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "CTextEdit.h"
#include "EditorHarness.h"
#include "InputDriver.h"
#include "TextEditFixture.h"

namespace VSTGUI {

FieldHandles::FieldHandles(const FieldEdit* edit) : handles{edit->field(), edit->font(), edit->brush()} {}

void FieldHandles::expectGone() const {
  EXPECT_FALSE(IsWindow(static_cast<HWND>(handles[0])));
  EXPECT_EQ(GetObjectType(handles[1]), 0u);
  EXPECT_EQ(GetObjectType(handles[2]), 0u);
}

// The brush comes with the field's first paint, when it asks the frame for
// its colours.
bool fieldShown(const FieldEdit* edit) { return edit->field() && edit->brush(); }

namespace {

HWND fieldOf(const FieldEdit* edit) { return static_cast<HWND>(edit->field()); }
HFONT fontOf(const FieldEdit* edit) { return static_cast<HFONT>(edit->font()); }
HBRUSH brushOf(const FieldEdit* edit) { return static_cast<HBRUSH>(edit->brush()); }

TEST_F(TextEditTest, AClickOpensTheFieldOverTheControlWithItsAlignment) {
  struct Case {
    const char* name;
    CTextAlign align;
    LONG alignmentStyle;
  } cases[] = {
      {"right", kAlignRight, ES_RIGHT},
      {"an undefined alignment is centred", static_cast<CTextAlign>(5), ES_CENTER},
      {"left", kAlignLeft, ES_LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->setHoriAlign(c.align);
    openByClick();
    HWND field = fieldOf(edit);
    RECT placed;
    GetWindowRect(field, &placed);
    MapWindowPoints(HWND_DESKTOP, harness.frameWindow(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(CRect(placed.left, placed.top, placed.right, placed.bottom), CRect(30, 30, 130, 54));
    EXPECT_EQ(GetWindowLongPtrA(field, GWL_STYLE) & (ES_CENTER | ES_RIGHT), c.alignmentStyle);
    EXPECT_EQ(GetFocus(), field);
    DWORD from = 1, to = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 3u);  // "1.0", all of it
    EXPECT_EQ(SendMessageA(field, EM_GETLIMITTEXT, 0, 0), 255);
    LOGFONTA font{};
    ASSERT_EQ(reinterpret_cast<HFONT>(SendMessageA(field, WM_GETFONT, 0, 0)), fontOf(edit));
    GetObjectA(fontOf(edit), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, -11);  // kFontSmall fits a field of 24
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(harness.frame()->getFocusView(), edit);
    ASSERT_TRUE(typeKeys("\n"));
    EXPECT_EQ(edit->field(), nullptr);
  }
}

// The frame answers the field's colour request with the control's colours:
// green text on black while the user types, not black on white.
TEST_F(TextEditTest, TheFieldShowsTheControlsColours) {
  openByClick();
  ASSERT_TRUE(typeKeys("888"));
  ASSERT_TRUE(pumpUntil([this] { return fieldShown(edit); }));
  HWND field = fieldOf(edit);
  HideCaret(field);  // drawn inverted: white on black
  InvalidateRect(field, nullptr, TRUE);
  UpdateWindow(field);
  RECT client;
  GetClientRect(field, &client);
  int black = 0, green = 0, white = 0, all = 0;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) {
      const CColor pixel = windowPixel(field, x, y);
      ++all;
      black += pixel == kBlackCColor;
      white += pixel == kWhiteCColor;
      green += pixel.green > 128 && pixel.red < 64 && pixel.blue < 64;
    }
  }
  EXPECT_GT(black, all / 2);
  EXPECT_GT(green, 10);
  EXPECT_EQ(white, 0);
  LOGBRUSH brush{};
  ASSERT_EQ(GetObjectA(brushOf(edit), sizeof(brush), &brush), static_cast<int>(sizeof(brush)));
  EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
  ASSERT_TRUE(typeKeys("\n"));
  EXPECT_EQ(text(), "888");
}

// The field's font: the font's own height, or the field's height - 2 when
// the font would not fit; a font id outside the table uses its first row.
TEST_F(TextEditTest, TheFieldFontFitsTheField) {
  struct Case {
    CFontId font;
    int32_t fieldHeight;
    LONG height;  // character height, given negative
    const char* face;
  } cases[] = {
      {kFontVeryBig, 12, -10, "Arial"}, {kFontNormal, 24, -12, "Arial"},  {kFontNormal, 14, -12, "Arial"},
      {kFontNormal, 13, -11, "Arial"},  {kFontSymbol, 30, -13, "Symbol"}, {static_cast<CFontId>(42), 24, -12, "Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.font) + " in " + std::to_string(c.fieldHeight));
    edit->setFont(c.font);
    edit->setViewSize(CRect(10, 10, 110, 10 + c.fieldHeight));
    edit->takeFocus(nullptr);
    ASSERT_NE(edit->field(), nullptr);
    RECT client;
    GetClientRect(fieldOf(edit), &client);
    EXPECT_EQ(client.bottom, c.fieldHeight);
    LOGFONTA font{};
    GetObjectA(fontOf(edit), sizeof(font), &font);
    EXPECT_EQ(font.lfHeight, c.height);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_STREQ(font.lfFaceName, c.face);
    const FieldHandles handles(edit);
    SetFocus(harness.hostWindow());  // the keyboard focus leaves: it closes
    handles.expectGone();
  }
  EXPECT_EQ(gesture(), "");  // opened without a click: no gesture
}

}  // namespace
}  // namespace VSTGUI
