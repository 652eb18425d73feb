// The text controls drawn into small surfaces and their rules without a
// window: the parameter display's background, frame, 3D edges, text,
// shadow and clipping by pixels; which conversion function makes the text;
// which setters request a redraw; the label's text; the text edit's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CParamDisplay.h"
#include "CTextEdit.h"
#include "CTextLabel.h"
#include "DrawTestSupport.h"

using namespace VSTGUI;

namespace {

// Colours of the drawing cases, 0xRRGGBB as the surface answers them.
constexpr uint32_t kGround = 0x808080;  // the surface before drawing
constexpr uint32_t kWhite = 0xFFFFFF;   // text
constexpr uint32_t kBlue = 0x0000FF;    // box fill (backColor)
constexpr uint32_t kYellow = 0xFFFF00;  // frame (frameColor)
constexpr uint32_t kRed = 0xFF0000;     // shadow

// A display of 32 x 12 at (4, 4) in a surface of 40 x 20.
const CRect kBox(4, 4, 36, 16);

CParamDisplay* makeDisplay(int32_t style) {
  CParamDisplay* display = new CParamDisplay(kBox, nullptr, style);
  display->setBackColor(kBlueCColor);
  display->setFrameColor(kYellowCColor);
  return display;
}

// Each channel within 2 of the other's.
bool closeTo(uint32_t rgb, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (rgb >> shift) & 0xFF;
    const int b = (expected >> shift) & 0xFF;
    if (a - b > 2 || b - a > 2) return false;
  }
  return true;
}

// How many pixels of the white text a surface shows: GDI draws text
// without anti-aliasing, in exact white; cairo's anti-aliased glyphs are
// mostly shades, so every pixel whose channels are all 0xE0 or more counts.
int textPixels(const TestSurface& surface) {
  int count = 0;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x) count += (surface.pixel(x, y) & 0xE0E0E0) == 0xE0E0E0;
  return count;
}

void drawInto(TestSurface& surface, CParamDisplay* display) {
  CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
  display->draw(context);
  context->forget();
}

// Pixels of one colour, as a set of positions.
std::vector<std::pair<int, int>> pixelsOf(const TestSurface& surface, uint32_t rgb, int dx = 0, int dy = 0) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < surface.height(); ++y)
    for (int x = 0; x < surface.width(); ++x)
      if (surface.pixel(x, y) == rgb) found.emplace_back(x + dx, y + dy);
  return found;
}

TEST(ParamDisplayDrawing, BoxFrameAndEdgesByStyle) {
  struct Probe {
    int x, y;
    uint32_t rgb;
  };
  struct Case {
    const char* name;
    int32_t style;
    bool transparent;
    std::vector<Probe> probes;
  } cases[] = {
      {"filled and framed", 0, false, {{4, 4, kYellow}, {35, 15, kYellow}, {4, 10, kYellow}, {6, 6, kBlue}}},
      {"no frame", kStyleNoFrame, false, {{35, 10, kBlue}, {20, 15, kBlue}, {6, 6, kBlue}}},
      // Sunken: top and left in the fill colour, bottom and right in the
      // frame colour, the top line one row down; no frame.
      {"3D in",
       kStyle3DIn,
       false,
       {{4, 10, kBlue}, {6, 5, kBlue}, {35, 10, kYellow}, {20, 15, kYellow}, {20, 4, kGround}}},
      {"3D out", kStyle3DOut, false, {{4, 10, kYellow}, {6, 5, kYellow}, {35, 10, kBlue}, {20, 15, kBlue}}},
      {"3D in wins over 3D out", kStyle3DIn | kStyle3DOut, false, {{4, 10, kBlue}, {35, 10, kYellow}}},
      {"transparent: no box", kStyleNoText, true, {{4, 4, kGround}, {6, 6, kGround}, {35, 15, kGround}}},
      {"a bit of another control's word", 1 | kStyleNoText, false, {{4, 4, kYellow}, {6, 6, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface surface(40, 20, kGround);
    CParamDisplay* display = makeDisplay(c.style);
    display->setTransparency(c.transparent);
    drawInto(surface, display);
    for (const Probe& p : c.probes) EXPECT_EQ(surface.pixel(p.x, p.y), p.rgb) << p.x << ", " << p.y;
    // Nothing outside the box.
    const CRect drawn = surface.boundsOfOther(kGround);
    EXPECT_TRUE(drawn.isEmpty() || CRect(drawn).bound(kBox) == drawn) << surface.picture(kGround);
    EXPECT_FALSE(display->isDirty());
    display->forget();
  }
}

// The text a display shows, drawn the way the context draws a text: the
// value 0.5 without conversion reads "0.50".
TEST(ParamDisplayDrawing, ShowsTheValueWithTwoDecimals) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.5f, "0.50"}, {-3.0f, "-3.00"}, {12.345f, "12.35"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TestSurface shown(40, 20, kGround);
    CParamDisplay* display = makeDisplay(0);
    display->setTransparency(true);
    display->setValue(c.value);
    drawInto(shown, display);
    display->forget();

    TestSurface expected(40, 20, kGround);
    CDrawContext* context = new CDrawContext(nullptr, expected.dc(), nullptr);
    context->setFont(kFontNormal);
    context->setFontColor(kWhiteCColor);
    context->drawString(c.text, kBox, 0, kAlignCenter);
    context->forget();
    EXPECT_GT(shown.countOf(kWhite), 0);
    EXPECT_TRUE(shown.samePixels(expected)) << shown.picture(kGround) << expected.picture(kGround);
  }
}

// The shadow is the text again, one pixel right and down in shadowColor,
// under the text; a long text with its shadow stays inside the box.
TEST(ParamDisplayDrawing, ShadowUnderTheTextAndLongTextClippedToTheBox) {
  struct Case {
    const char* name;
    float value;
  } cases[] = {{"short", 0.5f}, {"longer than the box", -12345678.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface plain(40, 20, kGround);
    TestSurface shadowed(40, 20, kGround);
    for (TestSurface* surface : {&plain, &shadowed}) {
      CParamDisplay* display = makeDisplay(surface == &shadowed ? kStyleShadowText : 0);
      display->setTransparency(true);
      display->setValue(c.value);
      drawInto(*surface, display);
      display->forget();
    }
    const auto text = pixelsOf(plain, kWhite);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(pixelsOf(shadowed, kWhite), text);
    // Every shadow pixel is a text pixel moved by (1, 1) that the text does
    // not cover.
    const auto moved = pixelsOf(plain, kWhite, 1, 1);
    const auto shadow = pixelsOf(shadowed, kRed);
    EXPECT_FALSE(shadow.empty());
    for (const auto& p : shadow) EXPECT_NE(std::find(moved.begin(), moved.end(), p), moved.end());
    const CRect drawn = shadowed.boundsOfOther(kGround);
    EXPECT_EQ(CRect(drawn).bound(kBox), drawn) << shadowed.picture(kGround);
  }
}

// Opaque text paints its text cell in the context's fill colour (black in a
// new context), inside the box.
TEST(ParamDisplayDrawing, OpaqueTextPaintsItsCell) {
  for (bool transparentText : {true, false}) {
    SCOPED_TRACE(transparentText ? "transparent text" : "opaque text");
    TestSurface surface(40, 20, kGround);
    CParamDisplay* display = makeDisplay(0);
    display->setTransparency(true);
    display->setTextTransparency(transparentText);
    drawInto(surface, display);
    display->forget();
    EXPECT_GT(textPixels(surface), 0);
    EXPECT_EQ(surface.countOf(0x000000) > 0, !transparentText);
    const CRect drawn = surface.boundsOfOther(kGround);
    EXPECT_EQ(CRect(drawn).bound(kBox), drawn) << surface.picture(kGround);
  }
}

TEST(ParamDisplayDrawing, NoDrawIsCleanFromTheStartAndDrawsNothing) {
  CParamDisplay* display = new CParamDisplay(kBox, nullptr, kStyleNoDraw);
  EXPECT_FALSE(display->isDirty());
  EXPECT_EQ(display->getOldValue(), display->getValue());
  display->setValue(0.7f);
  EXPECT_TRUE(display->isDirty());
  TestSurface surface(40, 20, kGround);
  drawInto(surface, display);
  EXPECT_FALSE(display->isDirty());
  EXPECT_EQ(surface.countOf(kGround), 40 * 20);
  display->forget();
}

// The background bitmap from backgroundOffset, passed or the view's own.
TEST(ParamDisplayDrawing, BackgroundBitmapFromTheOffset) {
  useImageLibrary(true, true);
  CBitmap* bitmap = new CBitmap(200);  // 4 x 2; its lower row is opaque
  ASSERT_TRUE(bitmap->isLoaded());
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "the view's background" : "a bitmap passed to drawText");
    TestSurface surface(40, 20, kGround);
    CParamDisplay* display = new CParamDisplay(CRect(4, 4, 6, 5), own ? bitmap : nullptr, 0);
    display->setBackgroundOffset(CPoint(1, 1));
    CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
    display->drawText(context, nullptr, own ? nullptr : bitmap);
    context->forget();
    // Green, then (64, 128, 192); blending may round a step down.
    EXPECT_TRUE(closeTo(surface.pixel(4, 4), 0x00FF00)) << std::hex << surface.pixel(4, 4);
    EXPECT_TRUE(closeTo(surface.pixel(5, 4), 0x4080C0)) << std::hex << surface.pixel(5, 4);
    EXPECT_EQ(surface.boundsOfOther(kGround), CRect(4, 4, 6, 5));
    display->forget();
  }
  bitmap->forget();
}

// A display wider than what the bitmap holds from its offset shows the part
// the bitmap holds; the rest keeps what lies under it. (The platform's
// blending draws nothing at all for a block that leaves its bitmap.)
TEST(ParamDisplayDrawing, ABackgroundSmallerThanTheDisplayIsDrawnAsFarAsItGoes) {
  useImageLibrary(true, true);
  CBitmap* bitmap = new CBitmap(200);  // 4 x 2; its lower row is opaque
  ASSERT_TRUE(bitmap->isLoaded());
  for (bool own : {true, false}) {
    SCOPED_TRACE(own ? "the view's background" : "a bitmap passed to drawText");
    TestSurface surface(40, 20, kGround);
    CParamDisplay* display = new CParamDisplay(CRect(4, 4, 10, 6), own ? bitmap : nullptr, 0);
    display->setBackgroundOffset(CPoint(1, 1));
    CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
    display->drawText(context, nullptr, own ? nullptr : bitmap);
    context->forget();
    // Green, (64, 128, 192) and black from the lower row.
    EXPECT_TRUE(closeTo(surface.pixel(4, 4), 0x00FF00)) << std::hex << surface.pixel(4, 4);
    EXPECT_TRUE(closeTo(surface.pixel(5, 4), 0x4080C0)) << std::hex << surface.pixel(5, 4);
    EXPECT_EQ(surface.pixel(6, 4), 0x000000u);
    EXPECT_EQ(surface.boundsOfOther(kGround), CRect(4, 4, 7, 5));
    display->forget();
  }
  bitmap->forget();
}

// --- which function makes the text ---

struct ConversionLog {
  std::vector<std::string> calls;
};
ConversionLog* conversionLog = nullptr;

void plainValueToText(float, char* text) {
  conversionLog->calls.push_back("plain");
  std::snprintf(text, kTextBufferSize, "plain");
}
void dataValueToText(float, char* text, void* data) {
  conversionLog->calls.push_back(static_cast<const char*>(data));
  std::snprintf(text, kTextBufferSize, "with data");
}
void plainEditText(char* stored, char* shown) {
  conversionLog->calls.push_back("edit plain");
  std::snprintf(shown, kTextBufferSize, "<%s>", stored);
}
void dataEditText(char* stored, char* shown, void* data) {
  conversionLog->calls.push_back(std::string("edit ") + static_cast<const char*>(data));
  std::snprintf(shown, kTextBufferSize, "[%s]", stored);
}

TEST(TextConversion, WithDataTakesPrecedence) {
  ConversionLog log;
  conversionLog = &log;
  char data[] = "data";
  struct Case {
    const char* name;
    bool plain, withData, editPlain, editWithData;
    std::vector<std::string> displayCalls;  // a parameter display's draw
    std::vector<std::string> editCalls;     // a text edit's draw
    const char* editText;                   // the edit's text after drawing
  } cases[] = {
      {"none", false, false, false, false, {}, {}, "typed"},
      {"value to text", true, false, false, false, {"plain"}, {"plain"}, "plain"},
      {"both value to text", true, true, false, false, {"data"}, {"data"}, "with data"},
      {"edit text convert over value to text", true, true, true, false, {"data"}, {"edit plain"}, "typed"},
      {"all four", true, true, true, true, {"data"}, {"edit data"}, "typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSurface surface(40, 20, kGround);
    CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
    CParamDisplay* display = new CParamDisplay(kBox);
    CTextEdit* edit = new CTextEdit(kBox, nullptr, 0, "typed");
    for (CParamDisplay* d : {display, static_cast<CParamDisplay*>(edit)}) {
      if (c.plain) d->setValueToText(plainValueToText);
      if (c.withData) d->setValueToTextWithData(dataValueToText, data);
    }
    if (c.editPlain) edit->setEditTextConvert(plainEditText);
    if (c.editWithData) edit->setEditTextConvertWithData(dataEditText, data);
    log.calls.clear();
    display->draw(context);
    EXPECT_EQ(log.calls, c.displayCalls);
    log.calls.clear();
    edit->draw(context);
    EXPECT_EQ(log.calls, c.editCalls);
    char text[kTextBufferSize];
    edit->getText(text);
    EXPECT_STREQ(text, c.editText);
    EXPECT_FALSE(edit->isDirty());
    edit->forget();
    display->forget();
    context->forget();
  }
  conversionLog = nullptr;
}

// --- redraw requests ---

TEST(ParamDisplayAttributes, SettersMarkDirtyOnlyOnARealChange) {
  const CColor almostWhite{255, 255, 255, 254};
  struct Case {
    const char* name;
    std::function<void(CParamDisplay&)> set;
    bool dirty;
  } cases[] = {
      {"same font", [](CParamDisplay& d) { d.setFont(kFontNormal); }, false},
      {"other font", [](CParamDisplay& d) { d.setFont(kFontBig); }, true},
      {"same font colour", [](CParamDisplay& d) { d.setFontColor(kWhiteCColor); }, false},
      {"font colour differing in alpha", [&](CParamDisplay& d) { d.setFontColor(almostWhite); }, true},
      {"same back colour", [](CParamDisplay& d) { d.setBackColor(kBlackCColor); }, false},
      {"other back colour", [](CParamDisplay& d) { d.setBackColor(kGreenCColor); }, true},
      {"same frame colour", [](CParamDisplay& d) { d.setFrameColor(kBlackCColor); }, false},
      {"other frame colour", [](CParamDisplay& d) { d.setFrameColor(kGreyCColor); }, true},
      {"same shadow colour", [](CParamDisplay& d) { d.setShadowColor(kRedCColor); }, false},
      {"shadow colour differing in alpha",
       [](CParamDisplay& d) {
         d.setShadowColor(CColor{255, 0, 0, 0});
       },
       true},
      {"same alignment", [](CParamDisplay& d) { d.setHoriAlign(kAlignCenter); }, false},
      {"other alignment", [](CParamDisplay& d) { d.setHoriAlign(kAlignRight); }, true},
      {"same style", [](CParamDisplay& d) { d.setStyle(kStyleNoFrame); }, false},
      {"other style", [](CParamDisplay& d) { d.setStyle(kStyle3DIn); }, true},
      {"same font style", [](CParamDisplay& d) { d.setFontStyle(0); }, false},
      {"other font style", [](CParamDisplay& d) { d.setFontStyle(kTextBold); }, true},
      {"text transparency", [](CParamDisplay& d) { d.setTextTransparency(false); }, false},
      {"value to text", [](CParamDisplay& d) { d.setValueToText(plainValueToText); }, false},
      {"value to text with data", [](CParamDisplay& d) { d.setValueToTextWithData(dataValueToText, &d); }, false},
      {"text to value", [](CParamDisplay& d) { d.setTextToValue([](const char*) { return 0.0f; }); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CParamDisplay* display = new CParamDisplay(kBox, nullptr, kStyleNoFrame);
    display->setDirty(false);
    c.set(*display);
    EXPECT_EQ(display->isDirty(), c.dirty);
    display->forget();
  }
}

// --- the texts of a label and a text edit ---

TEST(TextLabel, KeepsItsOwnCopyAndDrawsNoTextWithoutOne) {
  std::string source = "Mid";
  CTextLabel* label = new CTextLabel(kBox, source.c_str());
  source = "changed";
  EXPECT_STREQ(label->getText(), "Mid");
  label->setDirty(false);
  label->setText("Side");
  EXPECT_STREQ(label->getText(), "Side");
  EXPECT_FALSE(label->isDirty());
  label->setText(label->getText());  // its own text, freed and copied
  EXPECT_STREQ(label->getText(), "Side");

  for (const char* text : {"Side", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(text ? text : "no text");
    label->setText(text);
    label->setBackColor(kBlueCColor);
    TestSurface surface(40, 20, kGround);
    CDrawContext* context = new CDrawContext(nullptr, surface.dc(), nullptr);
    label->draw(context);
    context->forget();
    EXPECT_EQ(textPixels(surface) > 0, text != nullptr);
    EXPECT_GT(surface.countOf(kBlue), 0);
    EXPECT_FALSE(label->isDirty());
  }
  EXPECT_EQ(label->getText(), nullptr);
  label->forget();
}

TEST(TextEditText, SetTextMarksDirtyOnlyOnAChange) {
  const std::string tooLong(300, 'x');
  struct Case {
    const char* name;
    const char* initial;
    const char* set;
    bool dirty;
    std::string after;
  } cases[] = {
      {"same text", "1.0", "1.0", false, "1.0"},
      {"other text", "1.0", "2.5", true, "2.5"},
      {"null on an empty text", nullptr, nullptr, false, ""},
      {"null on a text", "1.0", nullptr, true, ""},
      {"too long: 255 kept", "", tooLong.c_str(), true, std::string(255, 'x')},
      {"the same too long text again", tooLong.c_str(), tooLong.c_str(), false, std::string(255, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTextEdit* edit = new CTextEdit(kBox, nullptr, 9, c.initial);
    edit->setDirty(false);
    edit->setText(c.set);
    EXPECT_EQ(edit->isDirty(), c.dirty);
    char text[kTextBufferSize];
    edit->getText(text);
    EXPECT_EQ(text, c.after);
    edit->getText(nullptr);
    edit->forget();
  }
}

TEST(TextControls, ClassNamesAndConstruction) {
  CParamDisplay* display = new CParamDisplay(kBox);
  CTextLabel* label = new CTextLabel(kBox, "x");
  CTextEdit* edit = new CTextEdit(kBox, nullptr, 66, nullptr, nullptr, kStyleDoubleClick);
  struct Case {
    CView* view;
    std::vector<const char*> yes, no;
  } cases[] = {
      {display, {"CParamDisplay", "CControl", "CView"}, {"CTextLabel", "CTextEdit", "cparamdisplay"}},
      {label, {"CTextLabel", "CParamDisplay", "CControl", "CView"}, {"CTextEdit"}},
      {edit, {"CTextEdit", "CParamDisplay", "CControl", "CView"}, {"CTextLabel", "CViewContainer"}},
  };
  for (const Case& c : cases) {
    for (const char* name : c.yes) EXPECT_TRUE(c.view->isTypeOf(name)) << name;
    for (const char* name : c.no) EXPECT_FALSE(c.view->isTypeOf(name)) << name;
  }
  // A display: no listener, tag 0, centred white Arial 12 on black, framed
  // in black, red shadow, transparent text; a text edit takes the focus.
  EXPECT_EQ(display->getListener(), nullptr);
  EXPECT_EQ(display->getTag(), 0);
  EXPECT_EQ(display->getHoriAlign(), kAlignCenter);
  EXPECT_EQ(display->getFont(), kFontNormal);
  EXPECT_EQ(display->getFontColor(), kWhiteCColor);
  EXPECT_EQ(display->getBackColor(), kBlackCColor);
  EXPECT_EQ(display->getFrameColor(), kBlackCColor);
  EXPECT_EQ(display->getShadowColor(), kRedCColor);
  EXPECT_TRUE(display->getTextTransparency());
  EXPECT_TRUE(display->isDirty());
  EXPECT_FALSE(display->wantsFocus());
  EXPECT_TRUE(edit->wantsFocus());
  EXPECT_EQ(edit->getTag(), 66);
  EXPECT_EQ(edit->getStyle(), kStyleDoubleClick);
  EXPECT_EQ(edit->getEditWindow(), nullptr);
  // Not attached: a click opens nothing.
  CPoint where(5, 5);
  edit->mouse(nullptr, where, kButtonLeft);
  display->mouse(nullptr, where, kButtonLeft);
  EXPECT_EQ(edit->getEditWindow(), nullptr);
  display->forget();
  label->forget();
  edit->forget();
}

}  // namespace
