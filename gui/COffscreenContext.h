// COffscreenContext: a draw context whose device context is a memory device
// context holding a surface bitmap of its own, so that a picture can be
// composed out of sight and copied to the window in one block transfer.
//
// Everything a CDrawContext can do works on it, with (0, 0) at the surface's
// top-left corner; the context's pen, brush, font, colours and raster mode are
// selected into the memory device context, so a new surface draws like a new
// window context (white lines, black fill, white text). getWindow answers the
// surface bitmap (an HBITMAP; on X11 a cairo_surface_t*, an image surface),
// since the surface belongs to no window.
//
// Life: reference counted like every draw context. Containers and the frame
// make one per paint; the level meter keeps one. GUI thread only.
#pragma once

#include <cstdint>

#include "CDrawContext.h"

namespace VSTGUI {

class CBitmap;

class COffscreenContext : public CDrawContext {
 public:
  // A surface compatible with context's device context, for bitmap. With
  // drawInBitmap it draws into bitmap's own platform bitmap (which it never
  // deletes; a bitmap must be given; a bitmap that shows the module's shared
  // picture gets a copy of its own first). Otherwise it makes a new surface of
  // bitmap's size that starts as a copy of the picture, or without a bitmap a
  // 20 x 20 surface filled black except its left column and top row.
  COffscreenContext(CDrawContext* context, CBitmap* bitmap, bool drawInBitmap = false);
  // A new width x height surface compatible with the frame's window, wholly
  // cleared to backgroundColor.
  COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor = kBlackCColor);
  ~COffscreenContext() override;

  // The frame's back buffer (CFrame::getBackBuffer): a surface as the
  // constructor above makes, of the kind that the window system copies to
  // the frame's window fastest (X11: memory shared with the server when it
  // offers that, so that a copy to the window is not a transfer of every
  // pixel through the connection). It belongs to the frame's window and
  // connection: the frame releases it before they go (X11: closing the
  // connection unmaps the shared memory). The caller owns the reference.
  static COffscreenContext* newBackBuffer(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor);

  // Copies sourceRect of source (moved by source's offset) to destination on
  // this surface (this context's offset is not applied).
  void copyFromContext(CDrawContext* source, const CRect& sourceRect, const CPoint& destination);
  // Copies the block of this surface at sourcePoint (no offset applied) into
  // destinationRect of destination (moved by destination's offset).
  void copyToContext(CDrawContext* destination, const CRect& destinationRect, const CPoint& sourcePoint);

  int32_t getWidth() const { return width; }
  int32_t getHeight() const { return height; }
  CBitmap* getBackgroundBitmap() const { return backgroundBitmap; }

 private:
  // The frame constructor's work on surface (a platform surface, taken
  // over), or on a new one when it is null.
  COffscreenContext(CFrame* frame, int32_t width, int32_t height, const CColor& backgroundColor, void* surface);
  // Makes a memory device context compatible with compatibleWith, selects
  // surface into it and this context's drawing objects.
  void openSurface(void* compatibleWith, void* surface);

  CBitmap* backgroundBitmap = nullptr;  // not owned, not counted
  int32_t height = 20;
  int32_t width = 20;
  bool destroySurface = false;
  CColor backgroundColor;
  void* previousBitmap = nullptr;
};

}  // namespace VSTGUI
