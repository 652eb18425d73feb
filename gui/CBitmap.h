// CBitmap: the toolkit's image, one platform bitmap loaded from a resource of
// the module (moduleInstance) by number, reference counted.
//
// PNG resources (type "PNG"; on X11 the module's built-in table, see
// PictureResource.h) are decoded with libpng into a 32-bit surface: bytes
// blue, green, red, alpha; colour premultiplied by alpha; rows stored bottom
// row first in a DIB section on Windows, top down in a cairo ARGB32 image
// surface on X11. They are drawn by per-pixel alpha blending, so draw
// and drawTransparent give the same picture. A plain bitmap resource of the
// same number is the fallback on Windows; it is drawn opaque, or leaving out
// its transparent colour.
//
// Drawing copies the block of the image that starts at offset (image pixels)
// into rect of a draw context (local coordinates, moved by the context's
// offset), with rect's width and height. A bitmap without a picture (missing
// or damaged resource) has size 0 x 0 and draws nothing.
//
// On Windows, blending uses the process-wide AlphaBlend and TransparentBlt
// references that the frame looks up (PlatformState_win.h); without
// AlphaBlend nothing is drawn by drawAlphaBlend. GUI thread only.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CPoint.h"
#include "CRect.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;

class CBitmap : public CReferenceCounter {
 public:
  // Loads the picture numbered resourceId (only its low 16 bits count).
  explicit CBitmap(int32_t resourceId);
  // A bitmap compatible with the screen, of undefined content and without
  // alpha. The frame is not used.
  CBitmap(CFrame& frame, int32_t width, int32_t height);
  // No picture.
  CBitmap();
  ~CBitmap() override;

  // Opaque copy; a bitmap with alpha is blended instead.
  virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
  // Leaves out the transparency mask's pixels, or else the transparent
  // colour's; a bitmap with alpha is blended instead.
  virtual void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0));
  // Blends with the per-pixel alpha (if any), times alpha / 255.
  virtual void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(0, 0),
                              uint8_t alpha = 255);
  // Deletes the picture and the mask; size 0 x 0.
  virtual void dispose();
  // Replaces the picture with resource id (low 16 bits): a PNG resource, or
  // else a plain bitmap resource. False, with no picture, when neither exists
  // or the PNG cannot be decoded completely (libpng reports why on the
  // standard error stream).
  virtual bool loadFromResource(int32_t id);
  // Not supported: disposes the picture and answers false.
  virtual bool loadFromPath(const char* path);

  // Makes the one-bit mask that drawTransparent uses from what context
  // shows at offset (device pixels): 1 where it has the transparent colour.
  // context is expected to show this bitmap's picture there.
  void setTransparencyMask(CDrawContext* context, const CPoint& offset = CPoint(0, 0));
  // Only red, green and blue count; the mask is not rebuilt.
  void setTransparentColor(const CColor& color) { transparentColor = color; }
  CColor getTransparentColor() const { return transparentColor; }

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  int32_t getResourceId() const { return resourceId; }
  // The platform bitmap (an HBITMAP, a DIB section for PNG pictures; on X11
  // a cairo_surface_t*), or null.
  void* getHandle() const { return handle; }
  bool isLoaded() const { return handle != nullptr; }
  // True for a picture without per-pixel alpha (plain bitmap resource or a
  // bitmap made by size).
  bool getNoAlphaChannel() const { return noAlphaChannel; }

 private:
  bool loadPng(const void* data, uint32_t size);
  bool loadPlainBitmap(int32_t id);

  int32_t resourceId = 0;
  int32_t width = 0;
  int32_t height = 0;
  CColor transparentColor = kTransparentCColor;
  bool noAlphaChannel = true;
  void* handle = nullptr;
  void* mask = nullptr;
};

}  // namespace VSTGUI
