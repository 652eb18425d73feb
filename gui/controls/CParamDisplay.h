// CParamDisplay: a control that shows its value as one line of text in a
// box. The owner decides how the value becomes text by installing a
// conversion function; without one the value is printed with two decimals
// ("%2.2f": 0.5 shows as 0.50).
//
// Drawing (drawText, shared by CTextLabel, CTextEdit and the option menu):
//   1. the background: a bitmap from backgroundOffset (as far as the bitmap
//      goes: a part of the box it does not cover keeps what lies under the
//      display), or, for an opaque display without one, the box filled in
//      backColor and framed in frameColor (no frame with kStyleNoFrame or a
//      3D style);
//   2. a one-pixel 3D edge for kStyle3DIn (sunken: top and left in
//      backColor, bottom and right in frameColor) or kStyle3DOut (the
//      colours swapped); 3D-in wins when both are set;
//   3. the text in fontId, fontStyle and fontColor, aligned by
//      horizontalAlign, clipped to the box; with kStyleShadowText a copy in
//      shadowColor one pixel right and down comes first, under it.
// kStyleNoDraw draws nothing at all (a display made with it starts clean);
// every draw still clears the dirty state.
//
// The setters of fonts, colours, alignment and styles mark the display dirty
// only when the value really changes (colours compare all four bytes, alpha
// included); the function setters and setTextTransparency never do.
//
// A parameter display does not react to the mouse. Portable: no platform
// headers.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"
#include "CFont.h"
#include "DrawStyles.h"

namespace VSTGUI {

// Style bits of the text controls. They share one word with the option
// menu's bits; bits not listed here do nothing to a display, a label or a
// text edit.
constexpr int32_t kStyleShadowText = 4;
constexpr int32_t kStyle3DIn = 128;
constexpr int32_t kStyle3DOut = 256;
constexpr int32_t kStyleNoText = 2048;
constexpr int32_t kStyleNoDraw = 4096;
constexpr int32_t kStyleDoubleClick = 8192;  // CTextEdit: editing starts on a double click
constexpr int32_t kStyleNoFrame = 16384;

// Size of every text buffer of the text controls: at most 255 characters
// and the terminating zero.
constexpr int kTextBufferSize = 256;

// Conversion functions write a zero-terminated text of at most 255
// characters into a buffer of kTextBufferSize bytes.
using CValueToTextFunction = void (*)(float value, char* text);
using CValueToTextWithDataFunction = void (*)(float value, char* text, void* data);
// Kept for the owner; the toolkit never calls it.
using CTextToValueFunction = float (*)(const char* text);

class CParamDisplay : public CControl {
 public:
  // No listener and tag 0; a text edit sets both itself.
  CParamDisplay(const CRect& size, CBitmap* background = nullptr, int32_t style = 0);
  ~CParamDisplay() override;

  // The value as text (see the top of this file), then drawText.
  void draw(CDrawContext* context) override;
  bool isTypeOf(const char* name) const override;

  virtual void setFont(CFontId id);
  virtual void setFontColor(CColor color);
  virtual void setBackColor(CColor color);
  virtual void setFrameColor(CColor color);
  virtual void setShadowColor(CColor color);
  virtual void setHoriAlign(CTextAlign align);
  // With data takes precedence over without.
  virtual void setValueToText(CValueToTextFunction function) { valueToText = function; }
  virtual void setValueToTextWithData(CValueToTextWithDataFunction function, void* data) {
    valueToTextWithData = function;
    callbackData = data;
  }
  virtual void setTextToValue(CTextToValueFunction function) { textToValue = function; }
  virtual void setStyle(int32_t newStyle);
  virtual void setFontStyle(int32_t newStyle);
  // Shows at the next draw; requests none.
  virtual void setTextTransparency(bool transparent) { textTransparent = transparent; }

  CFontId getFont() const { return fontId; }
  CColor getFontColor() const { return fontColor; }
  CColor getBackColor() const { return backColor; }
  CColor getFrameColor() const { return frameColor; }
  CColor getShadowColor() const { return shadowColor; }
  CTextAlign getHoriAlign() const { return horizontalAlign; }
  int32_t getStyle() const { return style; }
  int32_t getFontStyle() const { return fontStyle; }
  bool getTextTransparency() const { return textTransparent; }
  CTextToValueFunction getTextToValue() const { return textToValue; }

  // Background, edges and text (null: none) as described at the top;
  // bitmap, when given, replaces the view's background. Ends the dirty
  // state first.
  void drawText(CDrawContext* context, const char* text, CBitmap* bitmap = nullptr);

 protected:
  CValueToTextFunction valueToText = nullptr;
  CValueToTextWithDataFunction valueToTextWithData = nullptr;
  CTextToValueFunction textToValue = nullptr;
  void* callbackData = nullptr;
  CTextAlign horizontalAlign = kAlignCenter;
  int32_t style;
  CFontId fontId = kFontNormal;
  int32_t fontStyle = 0;
  CColor fontColor = kWhiteCColor;
  CColor backColor = kBlackCColor;
  CColor frameColor = kBlackCColor;
  CColor shadowColor = kRedCColor;
  bool textTransparent = true;

 private:
  // Stores color in field, marking the display dirty when it differs.
  void changeColor(CColor& field, CColor color);
};

}  // namespace VSTGUI
