/*
 * Turns a control's value into text and draws it with a background and an optional frame or 3D
 * edge into the control's box. draw chooses the conversion: the owner's function with data first,
 * then the one without, else two decimals. It then hands the text to drawText, which callers other
 * than draw also use. The attribute setters store the new value and mark the display dirty only on
 * a change, so that the next draw repaints it.
 */
#include "CParamDisplay.h"

#include <cstdio>
#include <cstring>

#include "CDrawContext.h"

namespace VSTGUI {

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, int32_t style)
    : CControl(size, nullptr, 0, background), style(style) {
  // Nothing will ever be drawn, so nothing waits to be.
  if (style & kStyleNoDraw) setDirty(false);
}

CParamDisplay::~CParamDisplay() {}

bool CParamDisplay::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CParamDisplay") == 0) || CControl::isTypeOf(name);
}

void CParamDisplay::draw(CDrawContext* context) {
  // Starts empty, so a conversion function that writes nothing gives an empty text.
  char text[kTextBufferSize] = "";
  if (valueToTextWithData)
    valueToTextWithData(value, text, callbackData);
  else if (valueToText)
    valueToText(value, text);
  else
    std::snprintf(text, sizeof(text), "%2.2f", value);
  // An owner's function that forgot the terminator still gives a text.
  text[kTextBufferSize - 1] = '\0';
  drawText(context, text);
}

// --- attributes ---

void CParamDisplay::setFont(CFontId id) {
  if (id != fontId) setDirty(true);
  fontId = id;
}

// Shared by the four colour setters; comparing before assigning means that setting the same colour
// asks for no redraw.
void CParamDisplay::changeColor(CColor& field, CColor color) {
  if (color != field) setDirty(true);
  field = color;
}

void CParamDisplay::setFontColor(CColor color) { changeColor(fontColor, color); }
void CParamDisplay::setBackColor(CColor color) { changeColor(backColor, color); }
void CParamDisplay::setFrameColor(CColor color) { changeColor(frameColor, color); }
void CParamDisplay::setShadowColor(CColor color) { changeColor(shadowColor, color); }

void CParamDisplay::setHoriAlign(CTextAlign align) {
  if (align != horizontalAlign) setDirty(true);
  horizontalAlign = align;
}

// The early return keeps the same style bits from dirtying the display.
void CParamDisplay::setStyle(int32_t newStyle) {
  if (newStyle == style) return;
  style = newStyle;
  setDirty(true);
}

void CParamDisplay::setFontStyle(int32_t newStyle) {
  if (newStyle != fontStyle) setDirty(true);
  fontStyle = newStyle;
}

// --- drawing ---

void CParamDisplay::drawText(CDrawContext* context, const char* text, CBitmap* bitmap) {
  // Cleared before the early returns below, so that a no-draw style or a missing context does not
  // leave the display waiting to be drawn.
  setDirty(false);
  if ((style & kStyleNoDraw) || !context) return;

  if (!bitmap) bitmap = background;
  if (bitmap) {
    drawBackgroundFrom(context, size, backgroundOffset, bitmap);
  } else if (!transparencyEnabled) {
    context->setFillColor(backColor);
    context->fillRect(size);
    // A 3D style stands in for the frame, since its edge is drawn below.
    if (!(style & (kStyle3DIn | kStyle3DOut | kStyleNoFrame))) {
      context->setLineColor(frameColor);
      context->drawRect(size, kShapeStroked);
    }
  }

  if (style & (kStyle3DIn | kStyle3DOut)) {
    const bool sunken = (style & kStyle3DIn) != 0;
    // The right and bottom lines sit one pixel inside the box: for a box from x 0 to 20, the right
    // edge is drawn at x 19.
    const CPoint leftBottom(size.left, size.bottom - 1);
    const CPoint leftTop(size.left, size.top + 1);
    const CPoint rightTop(size.right - 1, size.top + 1);
    const CPoint rightBottom(size.right - 1, size.bottom - 1);
    context->setLineWidth(1);
    context->setLineColor(sunken ? backColor : frameColor);
    context->moveTo(leftBottom);
    context->lineTo(leftTop);
    context->lineTo(rightTop);
    context->setLineColor(sunken ? frameColor : backColor);
    context->moveTo(rightTop);
    context->lineTo(rightBottom);
    context->lineTo(leftBottom);
  }

  if ((style & kStyleNoText) || !text) return;

  CRect savedClip;
  context->getClipRect(savedClip);
  CRect box(size);
  // Clipping to the box cut by the caller's clip keeps the text inside both; the saved clip is put
  // back after the text.
  context->setClipRect(box.bound(savedClip));
  context->setFont(fontId, 0, fontStyle);
  // textTransparent becomes drawString's 0/1 opaque argument.
  const int16_t opaque = textTransparent ? 0 : 1;
  if (style & kStyleShadowText) {
    CRect shadow(size);
    context->setFontColor(shadowColor);
    // The shadow is drawn first so that the main text lands on top of it.
    context->drawString(text, shadow.offset(1, 1), opaque, horizontalAlign);
  }
  context->setFontColor(fontColor);
  context->drawString(text, size, opaque, horizontalAlign);
  context->setClipRect(savedClip);
}

}  // namespace VSTGUI
