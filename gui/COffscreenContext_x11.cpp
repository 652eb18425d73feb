// COffscreenContext over a cairo image surface: RGB24 for surfaces made for
// a window or a frame, ARGB32 for a copy of a picture with alpha (which
// keeps the premultiplied bytes a DIB section would hold). getWindow answers
// the cairo_surface_t*.
#include <cairo.h>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "CairoPixels_x11.h"
#include "FrameAccess.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

cairo_t* cairoOf(void* dc) { return static_cast<cairo_t*>(dc); }
cairo_surface_t* surfaceOf(void* surface) { return static_cast<cairo_surface_t*>(surface); }

// A new image surface, cleared to zero bytes (black, or transparent black),
// or null.
cairo_surface_t* newSurface(cairo_format_t format, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

// Copies the block of source at from (width x height) to at on target, as
// BitBlt with SRCCOPY: only the part that lies on the source is copied, and
// the target's clip applies.
void copyBlock(cairo_surface_t* source, CRect from, cairo_t* target, CPoint at) {
  if (!source || !target || from.isEmpty()) return;
  CRect inside = from;
  inside.bound(surfaceArea(source));
  if (inside.isEmpty()) return;
  at.offset(inside.left - from.left, inside.top - from.top);
  ScopedCairoState state(target);
  cairo_set_operator(target, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(target, source, at.h - inside.left, at.v - inside.top);
  cairo_rectangle(target, at.h, at.v, inside.getWidth(), inside.getHeight());
  cairo_fill(target);
}

}  // namespace

COffscreenContext::COffscreenContext(CDrawContext* context, CBitmap* bitmap, bool drawInBitmap)
    : CDrawContext(context ? context->getFrame() : nullptr, nullptr, nullptr), backgroundBitmap(bitmap) {
  if (bitmap) {
    width = bitmap->getWidth();
    height = bitmap->getHeight();
    clipRect.setNormalized(0, 0, width, height);
  }
  if (drawInBitmap && bitmap) {
    // A shared picture is copied first: drawing changes this bitmap only.
    window = bitmap->getHandleToDrawIn();
    openSurface(nullptr, window);
    return;
  }
  destroySurface = true;
  const bool alpha = bitmap && !bitmap->getNoAlphaChannel();
  window = newSurface(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
  openSurface(nullptr, window);
  const CRect whole(0, 0, width, height);
  if (bitmap) {
    bitmap->draw(this, whole, CPoint(0, 0));
  } else {
    setFillColor(kBlackCColor);
    fillRect(whole);
  }
}

COffscreenContext::COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor)
    : COffscreenContext(frame, width, height, backgroundColor, nullptr) {}

COffscreenContext* COffscreenContext::newBackBuffer(CFrame* frame, int32_t width, int32_t height,
                                                    const CColor& backgroundColor) {
  // An image like any other for drawing (pixman draws it, to the same
  // pixels), but in memory that the server reads itself: a copy to the
  // window is one small request, where an ordinary image has every pixel
  // copied into fresh shared memory first, page faults and all, at each
  // copy. Only the back buffer: the frame lets it go before the connection
  // closes, and with the connection the memory goes.
  cairo_surface_t* surface = nullptr;
  if (cairo_surface_t* screen = frame ? surfaceOf(frameWindowSurface(frame)) : nullptr) {
    if (width > 0 && height > 0)
      surface = cairo_surface_create_similar_image(screen, CAIRO_FORMAT_RGB24, width, height);
    if (surface && (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
                    cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)) {
      cairo_surface_destroy(surface);
      surface = nullptr;
    }
  }
  return new COffscreenContext(frame, width, height, backgroundColor, surface);
}

COffscreenContext::COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor,
                                     void* surface)
    : CDrawContext(frame, nullptr, nullptr),
      height(height),
      width(width),
      destroySurface(true),
      backgroundColor(backgroundColor) {
  clipRect.setNormalized(0, 0, width, height);
  window = surface ? surface : newSurface(CAIRO_FORMAT_RGB24, width, height);
  openSurface(nullptr, window);
  // fillRect leaves the left column and the top row; the outline paints them.
  const CRect whole(0, 0, width, height);
  setFillColor(backgroundColor);
  setLineColor(backgroundColor);
  fillRect(whole);
  drawRect(whole, kShapeStroked);
}

COffscreenContext::~COffscreenContext() {
  cairo_t* cr = cairoOf(deviceContext);
  releaseDeviceContext();
  if (cr) cairo_destroy(cr);
  if (destroySurface && window) cairo_surface_destroy(surfaceOf(window));
  window = nullptr;
}

void COffscreenContext::openSurface(void* /*compatibleWith*/, void* surface) {
  // A cairo context holds its surface itself: no previous surface to give
  // back at the end, as a memory device context's previous bitmap.
  previousBitmap = nullptr;
  if (!surface) return;
  cairo_t* cr = cairo_create(surfaceOf(surface));
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return;
  }
  takeOverDeviceContext(cr);
  selectObjects();
}

void COffscreenContext::copyFromContext(CDrawContext* source, const CRect& sourceRect, const CPoint& destination) {
  if (!source || !source->getDeviceContext()) return;
  CRect from = sourceRect;
  from.offset(source->offset.h, source->offset.v);
  copyBlock(cairo_get_target(cairoOf(source->getDeviceContext())), from, cairoOf(deviceContext), destination);
}

void COffscreenContext::copyToContext(CDrawContext* destination, const CRect& destinationRect,
                                      const CPoint& sourcePoint) {
  if (!destination || !deviceContext) return;
  const CRect from(sourcePoint.h, sourcePoint.v, sourcePoint.h + destinationRect.getWidth(),
                   sourcePoint.v + destinationRect.getHeight());
  copyBlock(cairo_get_target(cairoOf(deviceContext)), from, cairoOf(destination->getDeviceContext()),
            CPoint(destinationRect.left + destination->offset.h, destinationRect.top + destination->offset.v));
}

}  // namespace VSTGUI
