// COffscreenContext over a GDI memory device context.
#include <windows.h>

#include "CBitmap.h"
#include "COffscreenContext.h"
#include "FrameAccess.h"
#include "GdiScope_win.h"

namespace VSTGUI {

namespace {
HDC hdc(void* dc) { return static_cast<HDC>(dc); }
}  // namespace

COffscreenContext::COffscreenContext(CDrawContext* context, CBitmap* bitmap, bool drawInBitmap)
    : CDrawContext(context ? context->getFrame() : nullptr, nullptr, nullptr), backgroundBitmap(bitmap) {
  if (bitmap) {
    width = bitmap->getWidth();
    height = bitmap->getHeight();
    clipRect.setNormalized(0, 0, width, height);
  }
  HDC source = context ? hdc(context->getDeviceContext()) : nullptr;
  if (drawInBitmap && bitmap) {
    // Never the module's shared picture, which other bitmaps show as well.
    window = bitmap->getHandleToDrawIn();
    openSurface(source, window);
    return;
  }
  destroySurface = true;
  window = CreateCompatibleBitmap(source, width, height);
  openSurface(source, window);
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

// A bitmap compatible with the window's device context is already what
// BitBlt copies to the window fastest.
COffscreenContext* COffscreenContext::newBackBuffer(CFrame* frame, int32_t width, int32_t height,
                                                    const CColor& backgroundColor) {
  return new COffscreenContext(frame, width, height, backgroundColor);
}

COffscreenContext::COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor,
                                     void* surface)
    : CDrawContext(frame, nullptr, nullptr),
      height(height),
      width(width),
      destroySurface(true),
      backgroundColor(backgroundColor) {
  clipRect.setNormalized(0, 0, width, height);
  {
    // Compatible with the frame's window, or with the screen before it has one.
    ScopedWindowDC windowDC(static_cast<HWND>(frame ? frameWindow(frame) : nullptr));
    window = surface ? surface : CreateCompatibleBitmap(windowDC.get(), width, height);
    openSurface(windowDC.get(), window);
  }
  // fillRect leaves the left column and the top row; the outline paints them.
  const CRect whole(0, 0, width, height);
  setFillColor(backgroundColor);
  setLineColor(backgroundColor);
  fillRect(whole);
  drawRect(whole, kShapeStroked);
}

COffscreenContext::~COffscreenContext() {
  HDC memory = hdc(deviceContext);
  if (memory) {
    if (previousBitmap) SelectObject(memory, previousBitmap);
    releaseDeviceContext();
    DeleteDC(memory);
  }
  if (destroySurface && window) DeleteObject(window);
  window = nullptr;
}

void COffscreenContext::openSurface(void* compatibleWith, void* surface) {
  HDC memory = CreateCompatibleDC(hdc(compatibleWith));
  if (!memory) return;
  takeOverDeviceContext(memory);
  if (surface) previousBitmap = SelectObject(memory, surface);
  // The base made its pen, brush and font before there was a device context.
  selectObjects();
}

void COffscreenContext::copyFromContext(CDrawContext* source, const CRect& sourceRect, const CPoint& destination) {
  if (!source) return;
  BitBlt(hdc(deviceContext), destination.h, destination.v, sourceRect.getWidth(), sourceRect.getHeight(),
         hdc(source->getDeviceContext()), sourceRect.left + source->offset.h, sourceRect.top + source->offset.v,
         SRCCOPY);
}

void COffscreenContext::copyToContext(CDrawContext* destination, const CRect& destinationRect,
                                      const CPoint& sourcePoint) {
  if (!destination) return;
  BitBlt(hdc(destination->getDeviceContext()), destinationRect.left + destination->offset.h,
         destinationRect.top + destination->offset.v, destinationRect.getWidth(), destinationRect.getHeight(),
         hdc(deviceContext), sourcePoint.h, sourcePoint.v, SRCCOPY);
}

}  // namespace VSTGUI
