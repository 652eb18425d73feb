// CAutoAnimation: shows one frame of a vertical film strip at a time, stepped
// from outside. Its owner calls nextFrame or previousFrame (from a timer or
// its idle processing) and marks it dirty; the frame's idle redraw then shows
// the new frame. A click opens the animation (rewound to its first frame,
// the listener told) or closes it (rewound, not told); a closed animation
// draws nothing, so whatever lies beneath shows through.
//
// value is not normalised: it is the vertical pixel position of the shown
// frame within the strip, a multiple of frameHeight from 0 to
// totalHeight - frameHeight. Drawing reads the block that starts at row
// value (truncated) of the strip, so a value between two multiples shows
// the lower part of one frame above the upper part of the next. A value
// before the first frame (NaN included) shows the first frame, one past the
// start of the last frame the last. Where the picture holds fewer frames
// than the strip promises (a frame count larger than the strip, an offset
// that runs past the picture), its first and last whole frames stand in for
// the strip's; a picture narrower than the control, or holding no whole
// frame, is drawn as far as it goes. Nothing is read outside the bitmap. A
// strip without frames draws nothing.
//
// Portable: drawing goes through CBitmap.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CAutoAnimation : public CControl {
 public:
  // Frames as tall as size, as many as fit whole into background's height
  // (none without a background or with an empty size).
  CAutoAnimation(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 const CPoint& offset = CPoint(0, 0));
  // frameCount frames of frameHeight pixels each; a negative count or height
  // counts as 0.
  CAutoAnimation(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
                 CBitmap* background, const CPoint& offset = CPoint(0, 0));
  ~CAutoAnimation() override;

  // Open: the frame at value, from bitmapOffset on, into size (transparent
  // when the view's transparency is on). Closed: nothing. Then clean.
  void draw(CDrawContext* context) override;
  // The shared preamble without Control+click reset, then back to frame 0
  // and open (listener told) or closed (not told); marked dirty either way.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  bool isTypeOf(const char* name) const override;

  // Neither redraws.
  virtual void openAnimation();
  virtual void closeAnimation();
  // One frame on; from the start of the last frame on, back to 0 (so the
  // last frame itself is skipped when stepping forward).
  virtual void nextFrame();
  // One frame back; below 0, the start of the last frame.
  virtual void previousFrame();

  bool isAnimationOpen() const { return animationOpen; }

 protected:
  // Where the last frame starts: totalHeight - frameHeight, at least 0.
  int32_t lastFrameStart() const;

  CPoint bitmapOffset;
  int32_t frameCount = 0;
  int32_t frameHeight = 0;
  int32_t totalHeight = 0;
  bool animationOpen = false;
};

}  // namespace VSTGUI
