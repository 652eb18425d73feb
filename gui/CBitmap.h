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
// A bitmap made with kSharedPicture shows the module's one decoded copy of
// its picture (SharedPicture.h) instead of decoding its own: every editor of
// every instance then shows the same platform picture, decoded once. Such a
// bitmap is still one owner's object, like any other; only the picture
// behind it is shared, and it stays unchanged: a bitmap asked for a surface
// to draw in (getHandleToDrawIn) first makes a copy of its own.
//
// On Windows, blending uses the process-wide AlphaBlend and TransparentBlt
// references that the frame looks up (PlatformState_win.h); without
// AlphaBlend nothing is drawn by drawAlphaBlend. Drawing happens on the GUI
// thread only; a bitmap made from a resource may be made and destroyed on
// another thread (hosts build plug-in instances on worker threads), by one
// owner at a time.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CPoint.h"
#include "CRect.h"
#include "CReferenceCounter.h"
#include "SharedPicture.h"

namespace VSTGUI {

class CDrawContext;
class CFrame;

// Chooses the constructor that shares the module's decoded picture.
enum SharedPictureTag { kSharedPicture };

class CBitmap : public CReferenceCounter {
 public:
  // Loads the picture numbered resourceId (only its low 16 bits count).
  explicit CBitmap(int32_t resourceId);
  // Shows the module's shared picture numbered resourceId (low 16 bits),
  // decoding it only when no other bitmap in the module holds it. Otherwise
  // like the form above: size 0 x 0 and nothing drawn when there is no such
  // picture.
  CBitmap(int32_t resourceId, SharedPictureTag);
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
  // Deletes the picture (or gives back its share of a shared one) and the
  // mask; size 0 x 0.
  virtual void dispose();
  // Replaces the picture with its own decoding of resource id (low 16
  // bits): a PNG resource, or else a plain bitmap resource. False, with no
  // picture, when neither exists or the PNG cannot be decoded completely
  // (libpng reports why on the standard error stream).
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
  // a cairo_surface_t*), or null. To read from only: it may be the module's
  // shared picture.
  void* getHandle() const { return handle; }
  // The platform bitmap for drawing in: a shared picture is first replaced
  // by a copy of this bitmap's own. Null without a picture or when the copy
  // cannot be made. The picture is no longer taken to be opaque.
  void* getHandleToDrawIn();
  bool isLoaded() const { return handle != nullptr; }
  // True while the picture is the module's shared one.
  bool sharesPicture() const { return static_cast<bool>(sharedPicture); }
  // True for a picture without per-pixel alpha (plain bitmap resource or a
  // bitmap made by size).
  bool getNoAlphaChannel() const { return noAlphaChannel; }

 private:
  void show(const DecodedPicture& picture);
  // The platform's half: deletes a picture this bitmap owns; makes a copy of
  // one that the copy's owner deletes (null when it cannot be made).
  static void deletePicture(void* picture);
  static void* copyPicture(void* picture);

  int32_t resourceId = 0;
  int32_t width = 0;
  int32_t height = 0;
  CColor transparentColor = kTransparentCColor;
  bool noAlphaChannel = true;
  // A picture with alpha that is opaque everywhere: blended at full
  // strength it is copied instead.
  bool opaque = false;
  void* handle = nullptr;
  void* mask = nullptr;
  // Holds the module's picture that handle shows, for a shared bitmap.
  SharedPicture sharedPicture;
};

}  // namespace VSTGUI
