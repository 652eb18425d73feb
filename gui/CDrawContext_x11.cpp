// CDrawContext over cairo, on X11 windows and cairo image surfaces.
//
// The panel is drawn to the pixel and must look as it does on GDI: shapes
// are drawn without anti-aliasing, one-pixel lines and ellipse outlines are
// the pixels GDI draws (PixelRules.h) filled as one-pixel rectangles, and
// polygons are filled by GDI's rule (a pixel belongs to the polygon when its
// top-left corner lies inside, so the path is moved by half a pixel onto
// the pixel centres that cairo samples). What GDI does not decide to the
// pixel (wide pens, pies) is stroked and filled by cairo and may differ from
// GDI by a pixel at the edges. Text is anti-aliased.
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CDrawContext.h"
#include "CairoPixels_x11.h"
#include "FrameAccess.h"
#include "PixelRules.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

cairo_t* cairoOf(void* dc) { return static_cast<cairo_t*>(dc); }
Display* displayOf(CFrame* frame) { return frame ? static_cast<Display*>(frameDisplay(frame)) : nullptr; }
Window xWindow(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// What a context made on a window owns: the cairo context on an Xlib
// surface of the window, and an error trap for the frame's connection for
// as long as it draws there, since the host may destroy the window at any
// moment and cairo's requests would then fail.
struct WindowDrawing {
  explicit WindowDrawing(Display* display) : trap(display) {}
  X11ErrorTrap trap;
  cairo_t* cr = nullptr;
};

// Where window's top-left corner is on the screen, (0, 0) when the window
// is gone (the request fails under trap); alive says which.
CPoint windowOrigin(Display* display, Window window, X11ErrorTrap& trap, bool* alive = nullptr) {
  int x = 0, y = 0;
  Window child;
  const bool found =
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) && !trap.failed();
  if (alive) *alive = found;
  return found ? CPoint(x, y) : CPoint();
}

// A cairo context on window: through the surface the frame keeps for its own
// window, or on a surface made for this one (another window asks the server
// for its visual first). Null on failure.
cairo_t* newWindowCairo(CFrame* frame, Display* display, Window window, X11ErrorTrap& trap) {
  cairo_surface_t* surface = nullptr;
  if (xWindow(frameWindow(frame)) == window) surface = static_cast<cairo_surface_t*>(frameWindowSurface(frame));
  if (surface) {
    cairo_surface_reference(surface);
  } else {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || trap.failed()) return nullptr;
    surface = cairo_xlib_surface_create(display, window, attributes.visual, attributes.width, attributes.height);
  }
  const ScopedCairoSurface hold(surface);
  cairo_t* cr = cairo_create(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  return cr;
}

// The font selected in a context: the scaled font drawn with, and its
// ascent and descent in whole pixels as GDI rounds them.
struct ContextFont {
  cairo_scaled_font_t* scaled = nullptr;
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t size = 0;
  bool underline = false;
};
ContextFont* fontOf(void* font) { return static_cast<ContextFont*>(font); }

// GDI keeps the pen position in the device context, so it lives in the
// cairo context here: contexts sharing one cairo context share it, as
// contexts sharing an HDC do.
const cairo_user_data_key_t penPositionKey = {};

CPoint penPosition(cairo_t* cr) {
  const CPoint* position = static_cast<const CPoint*>(cairo_get_user_data(cr, &penPositionKey));
  return position ? *position : CPoint();
}

void setPenPosition(cairo_t* cr, const CPoint& p) {
  if (CPoint* position = static_cast<CPoint*>(cairo_get_user_data(cr, &penPositionKey))) {
    *position = p;
    return;
  }
  CPoint* position = new (std::nothrow) CPoint(p);
  if (!position) return;
  if (cairo_set_user_data(cr, &penPositionKey, position, [](void* data) { delete static_cast<CPoint*>(data); }) !=
      CAIRO_STATUS_SUCCESS)
    delete position;
}

// The pixels of one-pixel lines and spans, gathered into as few rectangles
// as their runs allow and filled in one go.
class PixelRuns {
 public:
  void add(int32_t x, int32_t y) { add(CRect(x, y, x + 1, y + 1)); }
  void add(const CRect& r) {
    if (!runs.empty()) {
      CRect& last = runs.back();
      if (last.top == r.top && last.bottom == r.bottom && last.right == r.left) {
        last.right = r.right;
        return;
      }
      if (last.left == r.left && last.right == r.right && last.bottom == r.top) {
        last.bottom = r.bottom;
        return;
      }
    }
    runs.push_back(r);
  }
  bool empty() const { return runs.empty(); }
  void fill(cairo_t* cr) const {
    for (const CRect& r : runs) cairo_rectangle(cr, r.left, r.top, r.getWidth(), r.getHeight());
    cairo_fill(cr);
  }

 private:
  std::vector<CRect> runs;
};

// Paints a shape in colour with the draw mode: render adds the shape's path
// to the cairo context it is given and fills or strokes it with the source
// already set. The bitwise modes render into a mask first.
void paint(cairo_t* cr, const CColor& color, CDrawMode mode, const std::function<void(cairo_t*)>& render) {
  if (!cr) return;
  if (mode != kModeOr && mode != kModeXor) {
    ScopedCairoState state(cr);
    cairo_set_source_rgb(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
    render(cr);
    return;
  }
  const CRect area = reachableArea(cr);
  ScopedCairoSurface mask(newMask(area.getWidth(), area.getHeight()));
  if (!mask.get()) return;
  {
    ScopedCairo maskCr(cairo_create(mask.get()));
    cairo_set_antialias(maskCr.get(), CAIRO_ANTIALIAS_NONE);
    cairo_translate(maskCr.get(), -area.left, -area.top);
    cairo_set_source_rgb(maskCr.get(), 1, 1, 1);
    render(maskCr.get());
  }
  paintThroughMask(cr, color, mode, mask.get(), area.left, area.top);
}

// GDI's dotted cosmetic pen: three pixels on, three off. Wider pens are
// always solid (GDI makes wide dotted pens solid).
constexpr int32_t kDotLength = 3;

// The toolkit's strings are single-byte Windows text (code page 1252);
// cairo wants UTF-8.
std::string utf8Of(const char* text) {
  static const uint16_t kHighControls[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                             0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    const uint32_t c = (*p >= 0x80 && *p < 0xA0) ? kHighControls[*p - 0x80] : *p;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

int32_t advanceOf(const ContextFont* font, const std::string& utf8) {
  if (!font || !font->scaled) return 0;
  cairo_text_extents_t extents;
  cairo_scaled_font_text_extents(font->scaled, utf8.c_str(), &extents);
  return static_cast<int32_t>(std::lround(extents.x_advance));
}

// Milliseconds of a clock that never jumps.
uint64_t monotonicMilliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

// X11 has no system setting for the double-click time; 400 ms is the common
// desktop default (GTK's and Qt's).
constexpr uint64_t kDoubleClickMilliseconds = 400;

}  // namespace

CDrawContext::CDrawContext(CFrame* frame, void* systemContext, void* window) : window(window), frame(frame) {
  clipRect = frame ? frameViewSize(frame) : CRect(0, 0, 1000, 1000);
  Display* display = displayOf(frame);
  if (systemContext) {
    takeOverDeviceContext(systemContext);
    if (window && display) {
      X11ErrorTrap trap(display);
      screenOrigin = windowOrigin(display, xWindow(window), trap);
    }
  } else if (window && display) {
    WindowDrawing* own = new (std::nothrow) WindowDrawing(display);
    // Asking where the window is also finds out whether it is still there:
    // one round trip to make a context, where asking for its visual and
    // size, and checking the answers, took five.
    bool alive = false;
    if (own) screenOrigin = windowOrigin(display, xWindow(window), own->trap, &alive);
    if (alive) own->cr = newWindowCairo(frame, display, xWindow(window), own->trap);
    if (own && own->cr) {
      ownDeviceContext = own;
      takeOverDeviceContext(own->cr);
    } else {
      delete own;
    }
  }
  setLineColor(kWhiteCColor);
  setLineStyle(kLineSolid);
  setLineWidth(1);
  setFillColor(kBlackCColor);
  setFontColor(kWhiteCColor);
  setFont(kFontSystem, 0, 0);
  setDrawMode(kModeCopy);
}

CDrawContext::~CDrawContext() {
  releaseDeviceContext();
  if (ContextFont* own = fontOf(font)) {
    if (own->scaled) cairo_scaled_font_destroy(own->scaled);
    delete own;
  }
  font = nullptr;
  if (WindowDrawing* own = static_cast<WindowDrawing*>(ownDeviceContext)) {
    // Sends what is still buffered (the surface may be the frame's, which
    // stays); the trap then waits for the answers.
    cairo_surface_flush(cairo_get_target(own->cr));
    cairo_destroy(own->cr);
    delete own;
  }
  ownDeviceContext = nullptr;
}

void CDrawContext::takeOverDeviceContext(void* dc) {
  deviceContext = dc;
  cairo_t* cr = cairoOf(dc);
  // The owner gets its state back when the context lets go.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void CDrawContext::selectObjects() {
  // The state lives in this context and is applied by each operation.
}

void CDrawContext::releaseDeviceContext() {
  if (deviceContext) cairo_restore(cairoOf(deviceContext));
  deviceContext = nullptr;
}

CRect CDrawContext::toDevice(const CRect& rect) const {
  CRect r = rect;
  return r.offset(offset.h, offset.v);
}

CPoint CDrawContext::toDevice(const CPoint& point) const { return CPoint(point.h + offset.h, point.v + offset.v); }

// --- state -------------------------------------------------------------------
//
// Lines, fills and colours need no platform objects: each operation reads
// them from the context. Only the font is made in advance.

void CDrawContext::setLineStyle(CLineStyle style) { lineStyle = style; }

void CDrawContext::setLineWidth(int32_t width) { lineWidth = width; }

void CDrawContext::setLineColor(CColor color) { lineColor = color; }

void CDrawContext::setFillColor(CColor color) { fillColor = color; }

void CDrawContext::setFontColor(CColor color) { fontColor = color; }

void CDrawContext::setDrawMode(CDrawMode mode) { drawMode = mode; }

void CDrawContext::setFont(CFontId id, int32_t size, int32_t style) {
  id = effectiveFontId(id);
  const int32_t height = size != 0 ? size : kFontTable[id].height;
  if (id == fontId && height == fontSize && style == fontStyle) return;
  fontStyle = style;
  fontId = id;
  fontSize = height;

  // fontconfig resolves the table's faces: Arial to Liberation Sans, which
  // has Arial's metrics. The size is the character height, as GDI's
  // negative font height.
  const bool bold = (style & kTextBold) || id == kFontSystem;
  cairo_font_face_t* face = cairo_toy_font_face_create(
      kFontTable[id].faceName, (style & kTextItalic) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_matrix_t scale, identity;
  cairo_matrix_init_scale(&scale, height, height);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Whole-pixel advances, as GDI's; grey anti-aliasing, never coloured.
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &scale, &identity, options);
  // GDI rounds the unhinted ascent and descent to whole pixels.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* unhinted = cairo_scaled_font_create(face, &scale, &identity, options);
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(unhinted, &extents);
  cairo_scaled_font_destroy(unhinted);
  cairo_font_options_destroy(options);
  cairo_font_face_destroy(face);
  if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_scaled_font_destroy(scaled);
    return;  // the previous font stays
  }
  ContextFont* own = fontOf(font);
  if (!own) {
    own = new (std::nothrow) ContextFont;
    if (!own) {
      cairo_scaled_font_destroy(scaled);
      return;
    }
    font = own;
  }
  if (own->scaled) cairo_scaled_font_destroy(own->scaled);
  own->scaled = scaled;
  own->ascent = static_cast<int32_t>(std::lround(extents.ascent));
  own->descent = static_cast<int32_t>(std::lround(extents.descent));
  own->size = height;
  own->underline = (style & kTextUnderline) != 0;
}

void CDrawContext::setClipRect(const CRect& rect) {
  const CRect device = toDevice(rect);
  if (device == clipRect) return;
  clipRect = device;
  cairo_t* cr = cairoOf(deviceContext);
  if (!cr) return;
  cairo_reset_clip(cr);
  CRect area;
  area.setNormalized(device.left, device.top, device.right, device.bottom);
  cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
  cairo_clip(cr);
}

void CDrawContext::resetClipRect() {
  const CRect whole = frame ? frameViewSize(frame) : CRect(0, 0, 1000, 1000);
  setClipRect(whole);
  clipRect = whole;
}

CRect& CDrawContext::getClipRect(CRect& rect) const {
  rect = clipRect;
  return rect.offset(-offset.h, -offset.v);
}

// --- drawing -----------------------------------------------------------------

namespace {

// The pixels of one-pixel lines through device points, as GDI's dotted or
// solid cosmetic pen draws them; dots carries the pattern's position from
// one segment to the next.
void addLinePixels(PixelRuns& runs, const CPoint& from, const CPoint& to, bool dotted, int32_t& dots) {
  forEachLinePixel(from, to, [&](int32_t x, int32_t y) {
    if (!dotted || (dots / kDotLength) % 2 == 0) runs.add(x, y);
    ++dots;
  });
}

// A path through device points for cairo's stroker, on the pixel centres.
void addPolylinePath(cairo_t* cr, const CPoint* points, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (i == 0)
      cairo_move_to(cr, points[i].h + 0.5, points[i].v + 0.5);
    else
      cairo_line_to(cr, points[i].h + 0.5, points[i].v + 0.5);
  }
}

void strokeWide(cairo_t* cr, int32_t width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// What lines are drawn with: the context's line state.
struct Pen {
  CColor color;
  int32_t width;
  bool dotted;
  CDrawMode mode;
};
Pen penOf(const CDrawContext& context) {
  return {context.getLineColor(), context.getLineWidth(), context.getLineStyle() == kLineDotted, context.getDrawMode()};
}

// Lines through device points (a polyline: one dot pattern through all its
// segments, as GDI's Polyline; lineTo starts the pattern anew each time).
void drawDeviceLines(cairo_t* cr, const Pen& pen, const CPoint* points, int32_t count) {
  if (!cr || count < 2) return;
  if (pen.width > 1) {
    paint(cr, pen.color, pen.mode, [&](cairo_t* target) {
      addPolylinePath(target, points, count);
      strokeWide(target, pen.width);
    });
    return;
  }
  int32_t dots = 0;
  for (int32_t i = 0; i + 1 < count; ++i) {
    // One segment at a time: in the bitwise modes a pixel where segments
    // cross is combined twice, as on GDI.
    PixelRuns runs;
    addLinePixels(runs, points[i], points[i + 1], pen.dotted, dots);
    if (!runs.empty()) paint(cr, pen.color, pen.mode, [&](cairo_t* target) { runs.fill(target); });
  }
}

// FillRect copies the brush whatever the draw mode.
void fillDeviceRect(cairo_t* cr, const CColor& color, const CRect& r) {
  if (r.isEmpty()) return;
  paint(cr, color, kModeCopy, [&](cairo_t* target) {
    cairo_rectangle(target, r.left, r.top, r.getWidth(), r.getHeight());
    cairo_fill(target);
  });
}

// GDI's Arc in device coordinates: box is the GDI rectangle (its right
// column and bottom row outside).
void drawDeviceArc(cairo_t* cr, const Pen& pen, const CRect& box, const CPoint& start, const CPoint& end) {
  if (!cr) return;
  const std::vector<CPoint> arc = arcOfOutline(ellipseOutline(box), box, start, end);
  if (arc.empty()) return;
  if (pen.width > 1) {
    paint(cr, pen.color, pen.mode, [&](cairo_t* target) {
      addPolylinePath(target, arc.data(), static_cast<int32_t>(arc.size()));
      strokeWide(target, pen.width);
    });
    return;
  }
  PixelRuns runs;
  int32_t dots = 0;
  for (const CPoint& p : arc) {
    if (!pen.dotted || (dots / kDotLength) % 2 == 0) runs.add(p.h, p.v);
    ++dots;
  }
  paint(cr, pen.color, pen.mode, [&](cairo_t* target) { runs.fill(target); });
}

// GDI's Pie without an outline, box as for drawDeviceArc: the polygon of
// the centre and the arc's pixels, by GDI's polygon rule.
void fillDevicePie(cairo_t* cr, const CColor& color, CDrawMode mode, const CRect& box, const CPoint& start,
                   const CPoint& end) {
  if (!cr) return;
  const std::vector<CPoint> arc = arcOfOutline(ellipseOutline(box), box, start, end);
  if (arc.empty()) return;
  const double cx = (box.left + box.right - 1) / 2.0 + 0.5, cy = (box.top + box.bottom - 1) / 2.0 + 0.5;
  paint(cr, color, mode, [&](cairo_t* target) {
    cairo_move_to(target, cx, cy);
    for (const CPoint& p : arc) cairo_line_to(target, p.h + 0.5, p.v + 0.5);
    cairo_close_path(target);
    cairo_fill(target);
  });
}

}  // namespace

void CDrawContext::moveTo(const CPoint& point) {
  if (cairo_t* cr = cairoOf(deviceContext)) setPenPosition(cr, toDevice(point));
}

void CDrawContext::lineTo(const CPoint& point) {
  cairo_t* cr = cairoOf(deviceContext);
  if (!cr) return;
  const CPoint segment[] = {penPosition(cr), toDevice(point)};
  drawDeviceLines(cr, penOf(*this), segment, 2);
  setPenPosition(cr, segment[1]);
}

void CDrawContext::drawLines(const CPoint* points, int32_t count) {
  if (!points) return;
  for (int32_t i = 0; i < 2 * count; i += 2) {
    moveTo(points[i]);
    lineTo(points[i + 1]);
  }
}

void CDrawContext::drawPolyline(const CPoint* points, int32_t count) {
  if (!points || count <= 0) return;
  std::vector<CPoint> device;
  device.reserve(count);
  for (int32_t i = 0; i < count; ++i) device.push_back(toDevice(points[i]));
  drawDeviceLines(cairoOf(deviceContext), penOf(*this), device.data(), count);
}

void CDrawContext::fillPolygon(const CPoint* points, int32_t count) {
  cairo_t* cr = cairoOf(deviceContext);
  if (!cr || !points || count <= 0) return;
  std::vector<CPoint> device;
  device.reserve(count);
  for (int32_t i = 0; i < count; ++i) device.push_back(toDevice(points[i]));
  paint(cr, fillColor, drawMode, [&](cairo_t* target) {
    // GDI's default polygon fill mode is alternate: even-odd.
    cairo_set_fill_rule(target, CAIRO_FILL_RULE_EVEN_ODD);
    addPolylinePath(target, device.data(), count);
    cairo_close_path(target);
    cairo_fill(target);
  });
}

void CDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style) {
  if (style == kShapeFilled || style == kShapeFilledAndStroked) fillPolygon(points, count);
  if (style == kShapeStroked || style == kShapeFilledAndStroked) drawPolyline(points, count);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
  const CRect r = toDevice(rect);
  if (style == kShapeFilled || style == kShapeFilledAndStroked) fillDeviceRect(cairoOf(deviceContext), fillColor, r);
  if (style == kShapeStroked || style == kShapeFilledAndStroked) {
    cairo_t* cr = cairoOf(deviceContext);
    if (!cr) return;
    // Four lines from the pen's new position, as MoveToEx and four LineTo.
    const CPoint corners[] = {
        {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
    for (int i = 0; i < 4; ++i) drawDeviceLines(cr, penOf(*this), &corners[i], 2);
    setPenPosition(cr, corners[4]);
  }
}

void CDrawContext::fillRect(const CRect& rect) {
  const CRect r = toDevice(rect);
  fillDeviceRect(cairoOf(deviceContext), fillColor, CRect(r.left + 1, r.top + 1, r.right, r.bottom));
}

void CDrawContext::drawEllipse(const CRect& rect) {
  const CPoint top(rect.left + (rect.right - rect.left) / 2, rect.top);
  drawArc(rect, top, top);
}

void CDrawContext::fillEllipse(const CRect& rect) {
  const CRect r = toDevice(rect);
  const std::vector<CRect> spans = ellipseSpans(CRect(r.left + 1, r.top + 1, r.right + 1, r.bottom + 1));
  if (spans.empty()) return;
  paint(cairoOf(deviceContext), fillColor, drawMode, [&](cairo_t* target) {
    for (const CRect& s : spans) cairo_rectangle(target, s.left, s.top, s.getWidth(), s.getHeight());
    cairo_fill(target);
  });
}

void CDrawContext::drawArc(const CRect& rect, const CPoint& start, const CPoint& end) {
  const CRect r = toDevice(rect);
  drawDeviceArc(cairoOf(deviceContext), penOf(*this), CRect(r.left, r.top, r.right + 1, r.bottom + 1), toDevice(start),
                toDevice(end));
}

void CDrawContext::fillArc(const CRect& rect, const CPoint& start, const CPoint& end) {
  const CRect r = toDevice(rect);
  fillDevicePie(cairoOf(deviceContext), fillColor, drawMode, CRect(r.left + 1, r.top + 1, r.right, r.bottom),
                toDevice(start), toDevice(end));
}

void CDrawContext::drawArcByAngles(const CRect& rect, float startAngle, float endAngle, CDrawStyle style) {
  const bool filled = style == kShapeFilled || style == kShapeFilledAndStroked;
  const bool stroked = style == kShapeStroked || style == kShapeFilledAndStroked;
  if (!filled && !stroked) return;
  const float w = static_cast<float>((rect.right - rect.left) / 2);
  const float r = static_cast<float>((rect.bottom - rect.top) / 2);
  auto radial = [&](float degrees) {
    const float a = static_cast<float>(degrees * 6.283185307179586 / 360.0);
    return toDevice(CPoint(static_cast<int32_t>(rect.left + w + w * std::cos(a)),
                           static_cast<int32_t>(rect.top + r - r * std::sin(a))));
  };
  const CPoint s = radial(startAngle), e = radial(endAngle);
  const CRect box = toDevice(CRect(rect.left, rect.top, rect.right + 1, rect.bottom + 1));
  cairo_t* cr = cairoOf(deviceContext);
  if (filled) fillDevicePie(cr, fillColor, drawMode, box, s, e);
  if (stroked) drawDeviceArc(cr, penOf(*this), box, s, e);
}

void CDrawContext::setPixel(const CPoint& point, const CColor& color) {
  cairo_t* cr = cairoOf(deviceContext);
  if (!cr) return;
  const CPoint p = toDevice(point);
  paint(cr, color, drawMode, [&](cairo_t* target) {
    cairo_rectangle(target, p.h, p.v, 1, 1);
    cairo_fill(target);
  });
}

CColor CDrawContext::getPixel(const CPoint& point) {
  cairo_t* cr = cairoOf(deviceContext);
  const CPoint p = toDevice(point);
  // Outside the surface the answer is GDI's invalid colour, white. The clip
  // does not apply, as GDI's GetPixel under Wine.
  if (!cr || !surfaceArea(cairo_get_target(cr)).pointInside(p)) return CColor(255, 255, 255, 255);
  ScopedCairoSurface one(copyOfArea(cairo_get_target(cr), CRect(p.h, p.v, p.h + 1, p.v + 1)));
  const uint32_t pixel = imagePixel(one.get(), 0, 0);
  return CColor(pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF, 255);
}

void CDrawContext::floodFill(const CPoint& point) {
  cairo_t* cr = cairoOf(deviceContext);
  if (!cr) return;
  const CPoint p = toDevice(point);
  const CRect area = reachableArea(cr);
  if (!area.pointInside(p)) return;
  ScopedCairoSurface pixels(copyOfArea(cairo_get_target(cr), area));
  ScopedCairoSurface mask(newMask(area.getWidth(), area.getHeight()));
  if (!pixels.get() || !mask.get()) return;
  // The four-connected area of exactly the start pixel's colour, row by row.
  const int32_t width = area.getWidth(), height = area.getHeight();
  auto colorAt = [&](int32_t x, int32_t y) { return imagePixel(pixels.get(), x, y) & 0xFFFFFF; };
  const uint32_t seed = colorAt(p.h - area.left, p.v - area.top);
  std::vector<bool> done(static_cast<size_t>(width) * height, false);
  std::vector<CPoint> pending{CPoint(p.h - area.left, p.v - area.top)};
  cairo_surface_flush(mask.get());
  while (!pending.empty()) {
    const CPoint at = pending.back();
    pending.pop_back();
    const size_t index = static_cast<size_t>(at.v) * width + at.h;
    if (done[index] || colorAt(at.h, at.v) != seed) continue;
    done[index] = true;
    setMaskPixel(mask.get(), at.h, at.v, 255);
    if (at.h > 0) pending.emplace_back(at.h - 1, at.v);
    if (at.h + 1 < width) pending.emplace_back(at.h + 1, at.v);
    if (at.v > 0) pending.emplace_back(at.h, at.v - 1);
    if (at.v + 1 < height) pending.emplace_back(at.h, at.v + 1);
  }
  // ExtFloodFill paints with the brush in the draw mode.
  paintThroughMask(cr, fillColor, drawMode, mask.get(), area.left, area.top);
}

int32_t CDrawContext::getStringWidth(const char* text) {
  if (!text) return 0;
  return advanceOf(fontOf(font), utf8Of(text));
}

void CDrawContext::drawString(const char* text, const CRect& rect, int16_t opaque, CTextAlign align) {
  cairo_t* cr = cairoOf(deviceContext);
  const ContextFont* own = fontOf(font);
  if (!text || !cr || !own || !own->scaled) return;
  const std::string utf8 = utf8Of(text);
  const int32_t width = advanceOf(own, utf8), cellHeight = own->ascent + own->descent;
  CRect area = toDevice(rect);
  int32_t x;
  if (align == kAlignCenter) {
    x = area.left + (area.getWidth() - width) / 2;
  } else if (align == kAlignRight) {
    x = area.right - width;
  } else {
    area.left += 1;
    x = area.left;
  }
  // Centred as DrawText's DT_VCENTER centres the font's cell, cut at the
  // rectangle's edges.
  const int32_t top = area.top + (area.getHeight() - cellHeight) / 2;
  ScopedCairoState state(cr);
  cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
  cairo_clip(cr);
  if (opaque) {
    cairo_set_source_rgb(cr, fillColor.red / 255.0, fillColor.green / 255.0, fillColor.blue / 255.0);
    cairo_rectangle(cr, x, top, width, cellHeight);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, fontColor.red / 255.0, fontColor.green / 255.0, fontColor.blue / 255.0);
  cairo_set_scaled_font(cr, own->scaled);
  cairo_move_to(cr, x, top + own->ascent);
  cairo_show_text(cr, utf8.c_str());
  if (own->underline) {
    // Where Arial's (and Liberation Sans') own underline lies: a tenth of
    // the size below the baseline, about a fourteenth of it thick.
    const int32_t below = std::max<int32_t>(1, static_cast<int32_t>(std::lround(own->size * 0.106)));
    const int32_t thickness = std::max<int32_t>(1, static_cast<int32_t>(std::lround(own->size * 0.073)));
    cairo_rectangle(cr, x, top + own->ascent + below, width, thickness);
    cairo_fill(cr);
  }
}

// --- mouse -------------------------------------------------------------------
//
// The pointer's state comes from the frame's connection (XQueryPointer on
// the root window, which never fails). The server applies the user's button
// mapping, so button 1 is always the primary button.

CButtonState CDrawContext::getMouseButtons() {
  Display* display = displayOf(frame);
  if (!display) return 0;
  Window root, child;
  int rootX, rootY, x, y;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)) return 0;
  CButtonState state = 0;
  if (mask & Button1Mask) state |= kButtonLeft;
  if (mask & Button2Mask) state |= kButtonMiddle;
  if (mask & Button3Mask) state |= kButtonRight;
  if (mask & ShiftMask) state |= kModifierShift;
  if (mask & ControlMask) state |= kModifierControl;
  if (mask & Mod1Mask) state |= kModifierAlt;
  return state;
}

void CDrawContext::getMouseLocation(CPoint& point) {
  Display* display = displayOf(frame);
  Window root, child;
  int rootX = 0, rootY = 0, x, y;
  unsigned int mask;
  if (!display || !XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask)) {
    rootX = rootY = 0;
  }
  point = CPoint(rootX - screenOrigin.h, rootY - screenOrigin.v);
}

namespace {
// The tolerance square around where the pointer was: it may move two pixels
// left or up but only one right or down (the square is half-open).
CRect toleranceAround(const CPoint& p) { return CRect(p.h - 2, p.v - 2, p.h + 2, p.v + 2); }

// A press of the primary button on the window whose id arg points to.
Bool isPrimaryPress(Display*, XEvent* event, XPointer arg) {
  return event->type == ButtonPress && event->xbutton.button == Button1 &&
         event->xbutton.window == *reinterpret_cast<Window*>(arg);
}
}  // namespace

bool CDrawContext::waitDoubleClick() {
  Display* display = displayOf(frame);
  Window target = frame ? xWindow(frameWindow(frame)) : 0;
  if (!display || !target) return false;
  CPoint where;
  getMouseLocation(where);
  const CRect square = toleranceAround(where);
  // X servers give no time that can be compared with ours without a round
  // trip, so the interval counts from the first press's handling.
  const uint64_t deadline = monotonicMilliseconds() + kDoubleClickMilliseconds;
  for (;;) {
    getMouseLocation(where);
    if (!square.pointInside(where)) return false;
    XEvent event;
    if (XCheckIfEvent(display, &event, isPrimaryPress, reinterpret_cast<XPointer>(&target))) return true;
    if (monotonicMilliseconds() >= deadline) return false;
    const timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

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
