// CDrawContext over GDI.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <new>

#include "CDrawContext.h"
#include "FrameAccess.h"
#include "GdiScope_win.h"
#include "PlatformState_win.h"

namespace VSTGUI {

namespace {

// Every device context is stored as void*; this only casts it back to an HDC for the GDI calls.
HDC hdc(void* dc) { return static_cast<HDC>(dc); }

// Maps the toolkit draw mode to a GDI mix mode: Or merges pen and screen, Xor uses R2_NOTXORPEN,
// the inverse of pen XOR screen, and any other mode copies the pen.
int rasterOperation(CDrawMode mode) {
  switch (mode) {
    case kModeOr:
      return R2_MERGEPEN;
    case kModeXor:
      return R2_NOTXORPEN;
    default:
      return R2_COPYPEN;
  }
}

// Points moved by an offset into the platform's form. Up to 30 fit on the
// stack; longer lists take a temporary array, and a failed allocation leaves
// the list empty so that nothing is drawn.
class DevicePoints {
 public:
  // A null list or a count of zero or less leaves data null and size 0. For example, 30 points use
  // the stack buffer and 31 use the heap.
  DevicePoints(const CPoint* points, int32_t count, const CPoint& offset) {
    if (!points || count <= 0) return;
    data = count <= kOnStack ? stack : new (std::nothrow) POINT[count];
    if (!data) return;
    // Each point is shifted by the offset: (5, 7) with offset (10, 20) becomes (15, 27).
    for (int32_t i = 0; i < count; ++i) data[i] = {points[i].h + offset.h, points[i].v + offset.v};
    // size is set only after every point is written, so a failed allocation returns earlier and
    // count() stays 0.
    size = count;
  }
  // Only a heap array is deleted; when the allocation failed, data is null and delete[] on null
  // does nothing.
  ~DevicePoints() {
    if (data != stack) delete[] data;
  }
  // Copying is disabled because a copy would either delete the same heap array twice or point into
  // another object's stack buffer.
  DevicePoints(const DevicePoints&) = delete;
  DevicePoints& operator=(const DevicePoints&) = delete;

  const POINT* get() const { return data; }
  int count() const { return size; }

 private:
  static constexpr int32_t kOnStack = 30;
  POINT stack[kOnStack];
  POINT* data = nullptr;
  int size = 0;
};

}  // namespace

// The clip starts as the frame's view size, or 1000 by 1000 without a frame. A given systemContext
// is taken over but not owned; otherwise the window's DC is fetched, kept in ownDeviceContext and
// released by the destructor.
CDrawContext::CDrawContext(CFrame* frame, void* systemContext, void* window) : window(window), frame(frame) {
  clipRect = frame ? frameViewSize(frame) : CRect(0, 0, 1000, 1000);
  if (systemContext) {
    takeOverDeviceContext(systemContext);
  } else if (window) {
    ownDeviceContext = GetDC(static_cast<HWND>(window));
    if (ownDeviceContext) takeOverDeviceContext(ownDeviceContext);
  }
  if (window) {
    RECT r;
    // screenOrigin is the window's top-left corner in screen coordinates; getMouseLocation
    // subtracts it. If GetWindowRect fails, it keeps its default.
    if (GetWindowRect(static_cast<HWND>(window), &r)) screenOrigin = CPoint(r.left, r.top);
  }
  // The initial state goes through the ordinary setters, which skip a value equal to the stored
  // one.
  setLineColor(kWhiteCColor);
  setLineStyle(kLineSolid);
  setLineWidth(1);
  setFillColor(kBlackCColor);
  setFontColor(kWhiteCColor);
  setFont(kFontSystem, 0, 0);
  setDrawMode(kModeCopy);
}

// releaseDeviceContext selects the saved objects back before the pen, brush and font are deleted,
// because GDI will not delete an object that is still selected into a DC. The owned window DC is
// released last.
CDrawContext::~CDrawContext() {
  if (imageDeviceContext) DeleteDC(hdc(imageDeviceContext));
  releaseDeviceContext();
  if (brush) DeleteObject(brush);
  if (pen) DeleteObject(pen);
  if (font) DeleteObject(font);
  if (ownDeviceContext) ReleaseDC(static_cast<HWND>(window), hdc(ownDeviceContext));
}

void* CDrawContext::getImageDeviceContext() {
  // The memory DC is created on first use, compatible with the current device context. It stays
  // null when there is none, and the destructor deletes it.
  if (!imageDeviceContext && deviceContext) imageDeviceContext = CreateCompatibleDC(hdc(deviceContext));
  return imageDeviceContext;
}

void CDrawContext::takeOverDeviceContext(void* dc) {
  deviceContext = dc;
  // The objects already selected are remembered so that releaseDeviceContext can give the DC back
  // to its owner unchanged.
  savedBrush = GetCurrentObject(hdc(dc), OBJ_BRUSH);
  savedPen = GetCurrentObject(hdc(dc), OBJ_PEN);
  savedFont = GetCurrentObject(hdc(dc), OBJ_FONT);
  // Transparent background mode keeps text and styled-pen gaps from painting the background,
  // except in drawString's opaque case.
  SetBkMode(hdc(dc), TRANSPARENT);
}

// Re-applies this context's pen, brush, font, colours and mix mode to the DC. Handles that were
// never created are skipped.
void CDrawContext::selectObjects() {
  HDC dc = hdc(deviceContext);
  if (!dc) return;
  if (brush) SelectObject(dc, brush);
  if (pen) SelectObject(dc, pen);
  if (font) SelectObject(dc, font);
  SetBkColor(dc, fillColor.colorReference());
  SetTextColor(dc, fontColor.colorReference());
  SetROP2(dc, rasterOperation(drawMode));
}

void CDrawContext::releaseDeviceContext() {
  HDC dc = hdc(deviceContext);
  if (dc) {
    if (savedBrush) SelectObject(dc, savedBrush);
    if (savedPen) SelectObject(dc, savedPen);
    if (savedFont) SelectObject(dc, savedFont);
  }
  // Clearing the handles makes a second release do nothing, and later drawing gets a null HDC.
  savedBrush = savedPen = savedFont = nullptr;
  deviceContext = nullptr;
}

CRect CDrawContext::toDevice(const CRect& rect) const {
  // Adds the context offset: (0, 0, 10, 10) with offset (5, 3) becomes (5, 3, 15, 13).
  CRect r = rect;
  return r.offset(offset.h, offset.v);
}

CPoint CDrawContext::toDevice(const CPoint& point) const { return CPoint(point.h + offset.h, point.v + offset.v); }

// --- state -------------------------------------------------------------------

void CDrawContext::makePen() {
  // GDI reads only the x member of the width POINT as the pen width.
  LOGPEN description = {static_cast<UINT>(penStyle), {lineWidth, lineWidth}, lineColor.colorReference()};
  HPEN newPen = CreatePenIndirect(&description);
  if (!newPen) return;  // the previous pen stays selected and owned
  // The new pen is selected before the old one is deleted, since the old pen may still be selected
  // in the DC.
  if (deviceContext) SelectObject(hdc(deviceContext), newPen);
  if (pen) DeleteObject(pen);
  pen = newPen;
}

void CDrawContext::setLineStyle(CLineStyle style) {
  if (style == lineStyle) return;
  lineStyle = style;
  // Only dotted maps to PS_DOT; every other style draws solid.
  penStyle = style == kLineDotted ? PS_DOT : PS_SOLID;
  makePen();
}

void CDrawContext::setLineWidth(int32_t width) {
  if (width == lineWidth) return;
  lineWidth = width;
  makePen();
}

void CDrawContext::setLineColor(CColor color) {
  if (color == lineColor) return;
  lineColor = color;
  makePen();
}

void CDrawContext::setFillColor(CColor color) {
  if (color == fillColor) return;
  fillColor = color;
  // The background colour is what drawString paints behind opaque text.
  SetBkColor(hdc(deviceContext), color.colorReference());
  LOGBRUSH description = {BS_SOLID, color.colorReference(), 0};
  HBRUSH newBrush = CreateBrushIndirect(&description);
  if (!newBrush) return;  // the previous brush stays selected and owned
  // As in makePen, the new brush is selected before the old one is deleted.
  if (deviceContext) SelectObject(hdc(deviceContext), newBrush);
  if (brush) DeleteObject(brush);
  brush = newBrush;
}

void CDrawContext::setFontColor(CColor color) {
  fontColor = color;
  SetTextColor(hdc(deviceContext), color.colorReference());
}

void CDrawContext::setDrawMode(CDrawMode mode) {
  if (mode == drawMode) return;
  drawMode = mode;
  SetROP2(hdc(deviceContext), rasterOperation(mode));
}

void CDrawContext::setFont(CFontId id, int32_t size, int32_t style) {
  id = effectiveFontId(id);
  // A size of 0 takes the font table's height for the id, so setFont(kFontSystem, 0, 0) uses
  // kFontTable[kFontSystem].height.
  const int32_t height = size != 0 ? size : kFontTable[id].height;
  // The comparison uses the resolved height, so an explicit size equal to the table default counts
  // as no change.
  if (id == fontId && height == fontSize && style == fontStyle) return;
  fontStyle = style;
  fontId = id;
  fontSize = height;

  LOGFONTA description = {};
  description.lfHeight = -height;  // a character height, not a cell height
  // The system font is always bold, whatever the style bits say.
  description.lfWeight = (style & kTextBold) || id == kFontSystem ? FW_BOLD : FW_NORMAL;
  description.lfItalic = (style & kTextItalic) ? TRUE : FALSE;
  description.lfUnderline = (style & kTextUnderline) ? TRUE : FALSE;
  description.lfOutPrecision = OUT_STRING_PRECIS;
  description.lfClipPrecision = CLIP_STROKE_PRECIS;
  description.lfPitchAndFamily = id == kFontSymbol ? (FF_DECORATIVE | DEFAULT_PITCH) : (FF_SWISS | VARIABLE_PITCH);
  // At most LF_FACESIZE - 1 characters are copied, so the zero-filled last byte still terminates
  // the name.
  std::strncpy(description.lfFaceName, kFontTable[id].faceName, LF_FACESIZE - 1);
  HFONT newFont = CreateFontIndirectA(&description);
  // If creation fails, the previous font stays selected and owned.
  if (!newFont) return;
  if (deviceContext) SelectObject(hdc(deviceContext), newFont);
  if (font) DeleteObject(font);
  font = newFont;
}

void CDrawContext::setClipRect(const CRect& rect) {
  const CRect device = toDevice(rect);
  // clipRect is kept in device coordinates, so the comparison is made after the offset is applied.
  if (device == clipRect) return;
  clipRect = device;
  // SelectClipRgn uses a copy of the region, so the scoped handle can delete its region after the
  // call.
  ScopedGdiObject<HRGN> region(CreateRectRgn(device.left, device.top, device.right, device.bottom));
  SelectClipRgn(hdc(deviceContext), region.get());
}

void CDrawContext::resetClipRect() {
  const CRect whole = frame ? frameViewSize(frame) : CRect(0, 0, 1000, 1000);
  setClipRect(whole);
  clipRect = whole;
}

CRect& CDrawContext::getClipRect(CRect& rect) const {
  rect = clipRect;
  // The stored device rectangle is returned in caller coordinates: clip (10, 10, 50, 50) with
  // offset (10, 0) gives (0, 10, 40, 50).
  return rect.offset(-offset.h, -offset.v);
}

// --- drawing -----------------------------------------------------------------

void CDrawContext::moveTo(const CPoint& point) {
  const CPoint p = toDevice(point);
  MoveToEx(hdc(deviceContext), p.h, p.v, nullptr);
}

void CDrawContext::lineTo(const CPoint& point) {
  const CPoint p = toDevice(point);
  LineTo(hdc(deviceContext), p.h, p.v);
}

// Reads 2 * count points as separate pairs, each drawn as one segment. The pen is left at the last
// pair's end.
void CDrawContext::drawLines(const CPoint* points, int32_t count) {
  if (!points) return;
  for (int32_t i = 0; i < 2 * count; i += 2) {
    moveTo(points[i]);
    lineTo(points[i + 1]);
  }
}

void CDrawContext::drawPolyline(const CPoint* points, int32_t count) {
  // The offset is applied once while the POINT array is built; a null list, zero count or failed
  // allocation draws nothing.
  DevicePoints device(points, count, offset);
  if (device.count() > 0) Polyline(hdc(deviceContext), device.get(), device.count());
}

void CDrawContext::fillPolygon(const CPoint* points, int32_t count) {
  DevicePoints device(points, count, offset);
  if (device.count() == 0) return;
  // The stock null pen is selected around Polygon so that only the brush interior is painted, with
  // no outline.
  ScopedSelectObject noOutline(hdc(deviceContext), GetStockObject(NULL_PEN));
  Polygon(hdc(deviceContext), device.get(), device.count());
}

void CDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style) {
  // Filling comes first so that, for filled and stroked, the outline lands on top.
  if (style == kShapeFilled || style == kShapeFilledAndStroked) fillPolygon(points, count);
  if (style == kShapeStroked || style == kShapeFilledAndStroked) drawPolyline(points, count);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
  const CRect r = toDevice(rect);
  HDC dc = hdc(deviceContext);
  if (style == kShapeFilled || style == kShapeFilledAndStroked) {
    // FillRect leaves out the right column and bottom row, so the fill covers the half-open
    // rectangle.
    const RECT area = {r.left, r.top, r.right, r.bottom};
    FillRect(dc, &area, static_cast<HBRUSH>(brush));
  }
  if (style == kShapeStroked || style == kShapeFilledAndStroked) {
    // The outline runs through the last column and row inside the rectangle: (0, 0, 10, 5) gives
    // corners (0, 0), (9, 0), (9, 4) and (0, 4). LineTo stops short of each end point, and the
    // last LineTo returns to the start.
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right - 1, r.top);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    LineTo(dc, r.left, r.top);
  }
}

void CDrawContext::fillRect(const CRect& rect) {
  const CRect r = toDevice(rect);
  // The left column and top row are left out: (0, 0, 10, 10) fills x 1 to 9 and y 1 to 9.
  const RECT area = {r.left + 1, r.top + 1, r.right, r.bottom};
  FillRect(hdc(deviceContext), &area, static_cast<HBRUSH>(brush));
}

void CDrawContext::drawEllipse(const CRect& rect) {
  // GDI's Arc draws a complete ellipse when the start and end points are equal; here both are the
  // top-centre point.
  const CPoint top(rect.left + (rect.right - rect.left) / 2, rect.top);
  drawArc(rect, top, top);
}

void CDrawContext::fillEllipse(const CRect& rect) {
  const CRect r = toDevice(rect);
  ScopedSelectObject noOutline(hdc(deviceContext), GetStockObject(NULL_PEN));
  // The ellipse is shifted one pixel right and down: (0, 0, 10, 10) is drawn as (1, 1, 11, 11).
  Ellipse(hdc(deviceContext), r.left + 1, r.top + 1, r.right + 1, r.bottom + 1);
}

void CDrawContext::drawArc(const CRect& rect, const CPoint& start, const CPoint& end) {
  const CRect r = toDevice(rect);
  const CPoint s = toDevice(start), e = toDevice(end);
  // The bounding box grows by one at the right and bottom, so the arc reaches the rectangle's last
  // column and row.
  Arc(hdc(deviceContext), r.left, r.top, r.right + 1, r.bottom + 1, s.h, s.v, e.h, e.v);
}

void CDrawContext::fillArc(const CRect& rect, const CPoint& start, const CPoint& end) {
  const CRect r = toDevice(rect);
  const CPoint s = toDevice(start), e = toDevice(end);
  ScopedSelectObject noOutline(hdc(deviceContext), GetStockObject(NULL_PEN));
  // Unlike drawArc, the pie box is inset by one at the left and top and not grown.
  Pie(hdc(deviceContext), r.left + 1, r.top + 1, r.right, r.bottom, s.h, s.v, e.h, e.v);
}

void CDrawContext::drawArcByAngles(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
  const bool filled = style == kShapeFilled || style == kShapeFilledAndStroked;
  const bool stroked = style == kShapeStroked || style == kShapeFilledAndStroked;
  if (!filled && !stroked) return;
  // The half-sizes are divided as integers before conversion, so a width of 11 gives 5.
  const float w = static_cast<float>((rect.right - rect.left) / 2);
  const float r = static_cast<float>((rect.bottom - rect.top) / 2);
  auto radial = [&](float degrees) {
    // Degrees become radians. The sine is subtracted because y grows downward, so 90 degrees is
    // the top. In (0, 0, 20, 20), 90 degrees gives (10, 0).
    const float a = static_cast<float>(degrees * 6.283185307179586 / 360.0);
    return toDevice(CPoint(static_cast<int32_t>(rect.left + w + w * std::cos(a)),
                           static_cast<int32_t>(rect.top + r - r * std::sin(a))));
  };
  const CPoint s = radial(startAngle), e = radial(endAngle);
  const CRect box = toDevice(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1));
  HDC dc = hdc(deviceContext);
  if (filled) {
    // The null pen is scoped to the Pie call only, so the following Arc uses the current pen.
    ScopedSelectObject noOutline(dc, GetStockObject(NULL_PEN));
    Pie(dc, box.left, box.top, box.right, box.bottom, s.h, s.v, e.h, e.v);
  }
  if (stroked) Arc(dc, box.left, box.top, box.right, box.bottom, s.h, s.v, e.h, e.v);
}

void CDrawContext::setPixel(const CPoint& point, const CColor& color) {
  const CPoint p = toDevice(point);
  SetPixel(hdc(deviceContext), p.h, p.v, color.colorReference());
}

CColor CDrawContext::getPixel(const CPoint& point) {
  const CPoint p = toDevice(point);
  const COLORREF c = GetPixel(hdc(deviceContext), p.h, p.v);
  // A pixel outside the clip reads as CLR_INVALID, which decodes here as white. Alpha is always
  // 255.
  return CColor(GetRValue(c), GetGValue(c), GetBValue(c), 255);
}

void CDrawContext::floodFill(const CPoint& point) {
  const CPoint p = toDevice(point);
  HDC dc = hdc(deviceContext);
  // Fills the area that has the seed pixel's current colour, using the selected brush.
  ExtFloodFill(dc, p.h, p.v, GetPixel(dc, p.h, p.v), FLOODFILLSURFACE);
}

int32_t CDrawContext::getStringWidth(const char* text) {
  if (!text) return 0;
  SIZE size = {0, 0};
  // The width is that of the whole string in the selected font; a failed call leaves it 0.
  GetTextExtentPoint32A(hdc(deviceContext), text, static_cast<int>(std::strlen(text)), &size);
  return size.cx;
}

void CDrawContext::drawString(const char* text, const CRect& rect, int16_t opaque, CTextAlign align) {
  if (!text) return;
  HDC dc = hdc(deviceContext);
  // The opaque background uses the colour set by setFillColor. Afterwards the mode goes back to
  // transparent so later drawing does not paint a background.
  SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
  const CRect r = toDevice(rect);
  RECT area = {r.left, r.top, r.right, r.bottom};
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (align == kAlignCenter) {
    format |= DT_CENTER;
  } else if (align == kAlignRight) {
    format |= DT_RIGHT;
  } else {
    // Left-aligned text starts one pixel inside the rectangle.
    area.left += 1;
  }
  DrawTextA(dc, text, static_cast<int>(std::strlen(text)), &area, format);
  SetBkMode(dc, TRANSPARENT);
}

// --- mouse -------------------------------------------------------------------

CButtonState CDrawContext::getMouseButtons() {
  // GetAsyncKeyState reports the physical buttons; the primary one is the
  // right button when the user swapped them.
  auto down = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
  CButtonState state = 0;
  // With swapped buttons, the physical left button is reported as right, and the right as left.
  if (down(VK_LBUTTON)) state |= swappedMouseButtons ? kButtonRight : kButtonLeft;
  if (down(VK_MBUTTON)) state |= kButtonMiddle;
  if (down(VK_RBUTTON)) state |= swappedMouseButtons ? kButtonLeft : kButtonRight;
  if (down(VK_SHIFT)) state |= kModifierShift;
  if (down(VK_CONTROL)) state |= kModifierControl;
  if (down(VK_MENU)) state |= kModifierAlt;
  return state;
}

void CDrawContext::getMouseLocation(CPoint& point) {
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  // Screen position minus window origin: cursor (300, 200) with origin (100, 50) gives (200, 150).
  point = CPoint(cursor.x - screenOrigin.h, cursor.y - screenOrigin.v);
}

namespace {
// The tolerance square around where the pointer was: it may move two pixels
// left or up but only one right or down (the square is half-open).
CRect toleranceAround(const CPoint& p) { return CRect(p.h - 2, p.v - 2, p.h + 2, p.v + 2); }
}  // namespace

// Polls without sleeping until a left-button press is removed from this thread's queue (true), the
// pointer leaves the square, or the double-click time after the current message's time runs out
// (false).
bool CDrawContext::waitDoubleClick() {
  CPoint where;
  getMouseLocation(where);
  const CRect square = toleranceAround(where);
  const DWORD deadline = static_cast<DWORD>(GetMessageTime()) + GetDoubleClickTime();
  if (GetTickCount() >= deadline) return false;
  for (;;) {
    getMouseLocation(where);
    // The square is half-open: around (100, 100) it is (98, 98, 102, 102), so 101 is inside and
    // 102 is not.
    if (!square.pointInside(where)) return false;
    MSG message;
    if (PeekMessageA(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE | PM_NOYIELD)) return true;
    if (GetTickCount() >= deadline) return false;
  }
}

// Lets the frame idle while the primary button is held. It returns true once the pointer leaves
// the square and false when the button is released first or there is no frame.
bool CDrawContext::waitDrag() {
  if (!frame) return false;
  CPoint where;
  getMouseLocation(where);
  const CRect square = toleranceAround(where);
  while (getMouseButtons() & kButtonLeft) {
    frameDoIdleStuff(frame);
    getMouseLocation(where);
    if (!square.pointInside(where)) return true;
  }
  return false;
}

}  // namespace VSTGUI
