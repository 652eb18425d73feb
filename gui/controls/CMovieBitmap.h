// CMovieBitmap: shows the frame of a vertical film strip nearest to its
// value, frame 0 at bitmapOffset in the bitmap, the last frame for 1.0. It
// only displays and takes no clicks.
//
// Drawing stores a value above 1.0 back as 1.0 (without telling anyone), so
// that it stays at the last frame. Every other value is kept as it is:
// values at or below 0, NaN and -infinity show the first frame.
//
// A frame the picture does not hold (a frame count larger than the strip,
// an offset that runs past the picture's top or bottom) gives way to the
// nearest frame it holds whole; a picture narrower than the control, or
// holding no whole frame, is drawn as far as it goes, and the rest of the
// control keeps what lies under it.
//
// Portable: no platform headers.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CMovieBitmap : public CControl {
 public:
  // One frame is the size's height; the count is as many whole frames as
  // background holds. Without a background, or with a size of no height,
  // there are no frames and the first is drawn (nothing, without a
  // background).
  CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
               const CPoint& offset = CPoint(0, 0));
  CMovieBitmap(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
               CBitmap* background, const CPoint& offset = CPoint(0, 0));
  ~CMovieBitmap() override;

  void draw(CDrawContext* context) override;
  bool isTypeOf(const char* name) const override;

  int32_t getFrameCount() const { return frameCount; }
  int32_t getFrameHeight() const { return frameHeight; }
  const CPoint& getBitmapOffset() const { return bitmapOffset; }

 protected:
  CPoint bitmapOffset;
  int32_t frameCount;
  int32_t frameHeight;
};

}  // namespace VSTGUI
