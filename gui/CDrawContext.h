// CDrawContext: the toolkit's drawing surface over one platform device
// context (a GDI HDC on Windows, a cairo_t on X11): pixel-exact lines,
// shapes, pixels and one-line texts
// in local coordinates, the drawing state they use, and the mouse queries
// of the controls.
//
// Coordinates. Every point and rectangle a drawing operation receives is
// local and is moved by `offset` (read at the moment of the call) before it
// reaches the device. Rectangles are half-open (CRect.h). The pixel
// conventions per operation:
//   drawRect filled       the whole rectangle, (left, top) to (right-1, bottom-1)
//   drawRect stroked      its border: columns left and right-1, rows top and bottom-1
//   fillRect              (left+1, top+1) to (right-1, bottom-1): the left column and
//                         the top row stay untouched
//   fillEllipse, fillArc  likewise leave the left column and top row alone
//   drawString left       starts one pixel in from the rectangle's left edge
//   lineTo                does not draw its end pixel
//
// State. The context owns one pen, one brush and one font matching its line,
// fill and font state (on X11 only the font: cairo takes the rest with each
// operation); a setter makes a new platform object only when the value
// really changes (setFontColor always applies). A new context draws
// white one-pixel solid lines, fills black, writes white bold Arial 12 and
// copies. On destruction the device context gets back the pen, brush and font
// it had before (a cairo_t: its saved state); a device context handed in is
// never released or deleted.
//
// Life: short-lived and reference counted (CReferenceCounter). The frame makes
// one per paint and per mouse action and releases it afterwards; views
// receive it as an argument and never store it. GUI thread only.
#pragma once

#include <cstdint>

#include "CButtonState.h"
#include "CColor.h"
#include "CFont.h"
#include "CPoint.h"
#include "CRect.h"
#include "CReferenceCounter.h"
#include "DrawStyles.h"

namespace VSTGUI {

class CFrame;

class CDrawContext : public CReferenceCounter {
 public:
  // Any of the three may be null. With systemContext (an HDC, or a
  // cairo_t*) the context draws on it and borrows it; else with window (an
  // HWND, or an X11 Window id on the frame's connection, which then needs a
  // frame) it takes the window's own device context and releases it at the
  // end. The clip area
  // starts as the frame's rectangle, or (0, 0, 1000, 1000) without a frame;
  // no clip region is selected yet.
  CDrawContext(CFrame* frame, void* systemContext, void* window);
  ~CDrawContext() override;

  // --- state ---------------------------------------------------------------
  void setLineStyle(CLineStyle style);
  void setLineWidth(int32_t width);
  void setLineColor(CColor color);
  // Also the background colour of opaque text.
  void setFillColor(CColor color);
  // Always applied, without comparing.
  void setFontColor(CColor color);
  void setDrawMode(CDrawMode mode);
  // size 0 means the font's default height; ids above kFontSymbol mean
  // kFontSystem; style is a set of kTextBold, kTextItalic, kTextUnderline.
  void setFont(CFontId id, int32_t size = 0, int32_t style = 0);

  // Clips all drawing to rect (local). Always a single rectangle in device
  // coordinates; it replaces, does not intersect, the previous clip.
  void setClipRect(const CRect& rect);
  // Clips to the frame's rectangle again, or (0, 0, 1000, 1000).
  void resetClipRect();
  // The clip rectangle in local coordinates.
  CRect& getClipRect(CRect& rect) const;

  CColor getLineColor() const { return lineColor; }
  CColor getFillColor() const { return fillColor; }
  CColor getFontColor() const { return fontColor; }
  int32_t getLineWidth() const { return lineWidth; }
  CLineStyle getLineStyle() const { return lineStyle; }
  CDrawMode getDrawMode() const { return drawMode; }
  CFontId getFont() const { return fontId; }
  int32_t getFontSize() const { return fontSize; }
  int32_t getFontStyle() const { return fontStyle; }

  // The HDC (cairo_t*) drawn on, the HWND (Window id) the context belongs to
  // (an off-screen context answers its surface here) and the frame; each may
  // be null.
  void* getDeviceContext() const { return deviceContext; }
  void* getWindow() const { return window; }
  CFrame* getFrame() const { return frame; }

  // --- drawing ---------------------------------------------------------------
  void moveTo(const CPoint& point);
  void lineTo(const CPoint& point);
  // count segments: points[0]-points[1], points[2]-points[3], ...
  void drawLines(const CPoint* points, int32_t count);
  void drawPolyline(const CPoint* points, int32_t count);
  // Filled with the fill colour, no outline.
  void fillPolygon(const CPoint* points, int32_t count);
  // The stroked outline is closed only if the caller repeats the first point.
  void drawPolygon(const CPoint* points, int32_t count, CDrawStyle style = kShapeStroked);
  void drawRect(const CRect& rect, CDrawStyle style = kShapeStroked);
  void fillRect(const CRect& rect);
  void drawEllipse(const CRect& rect);
  void fillEllipse(const CRect& rect);
  // From the radial through start to the radial through end, counter-clockwise.
  void drawArc(const CRect& rect, const CPoint& start, const CPoint& end);
  void fillArc(const CRect& rect, const CPoint& start, const CPoint& end);
  // Angles in degrees, counter-clockwise from the right end of the ellipse
  // (90 is the top).
  void drawArcByAngles(const CRect& rect, float startAngle, float endAngle, CDrawStyle style = kShapeStroked);
  void setPixel(const CPoint& point, const CColor& color);
  // Alpha is always 255; a point outside the surface answers white.
  CColor getPixel(const CPoint& point);
  // Fills the connected area of exactly the colour at point with the brush.
  void floodFill(const CPoint& point);

  // Width in pixels of text in the selected font.
  int32_t getStringWidth(const char* text);
  // One line, centred vertically, cut at the rectangle's edges; an ampersand
  // is printed as it is. Opaque (non-zero) paints the text cell with the fill
  // colour. A null text draws nothing.
  void drawString(const char* text, const CRect& rect, int16_t opaque = 0, CTextAlign align = kAlignCenter);

  // --- pictures ------------------------------------------------------------
  // A memory device context compatible with this one, for a bitmap to
  // select its picture into while it draws it here (each draw selects its
  // picture and deselects it again). Made at the first use and deleted with
  // the context, so that a paint of many pictures makes one. Null without a
  // device context.
  void* getImageDeviceContext();

  // --- mouse ---------------------------------------------------------------
  // The buttons and modifiers held at this moment (CButtonState bits).
  CButtonState getMouseButtons();
  // The cursor's position relative to screenOrigin (offset is not applied).
  void getMouseLocation(CPoint& point);
  // Waits for a second press of the primary button within the system's
  // double-click time, the pointer staying within two pixels; true if it came
  // (the press message is consumed).
  bool waitDoubleClick();
  // While the primary button is held, runs the frame's idle step and answers
  // true once the pointer leaves a two-pixel square; false when the button
  // is released inside it, or without a frame.
  bool waitDrag();

  // Screen position of the window's top-left corner, taken at construction.
  CPoint screenOrigin;
  // Translation added to every coordinate a drawing operation receives.
  // Containers shift it while their children draw and put it back.
  CPoint offset;

 protected:
  // Takes over dc: records its current brush, pen and font and makes its
  // background mode transparent. An off-screen context also selects the
  // context's current objects into it (selectObjects).
  void takeOverDeviceContext(void* dc);
  // Selects this context's pen, brush, font, raster mode and colours into the
  // device context.
  void selectObjects();
  // Gives the device context back its recorded objects and forgets it.
  void releaseDeviceContext();

  void* deviceContext = nullptr;
  void* window = nullptr;
  CFrame* frame = nullptr;
  CRect clipRect;

 private:
  void makePen();
  // A rectangle or point moved by offset.
  CRect toDevice(const CRect& rect) const;
  CPoint toDevice(const CPoint& point) const;

  int32_t fontSize = -1;
  int32_t fontStyle = 0;
  CFontId fontId = kFontCount;
  CColor fontColor;
  int32_t lineWidth = 0;
  CColor lineColor;
  CColor fillColor;
  CLineStyle lineStyle = kLineDotted;
  CDrawMode drawMode = static_cast<CDrawMode>(3);
  void* imageDeviceContext = nullptr;
  void* brush = nullptr;
  void* pen = nullptr;
  void* font = nullptr;
  void* savedBrush = nullptr;
  void* savedPen = nullptr;
  void* savedFont = nullptr;
  int32_t penStyle = 0;
  void* ownDeviceContext = nullptr;
};

}  // namespace VSTGUI
