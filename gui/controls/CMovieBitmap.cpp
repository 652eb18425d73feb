/*
 * Draws one frame of a film strip picked by the control's value. The first constructor derives the
 * frame count from the background's height and the control's height; the second takes the count
 * and height as given. Drawing caps the value at 1.0, picks the nearest frame, finds that frame's
 * top in the bitmap from the offset, and copies from there into the control's rectangle.
 */
#include "CMovieBitmap.h"

#include <cstring>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "FilmStrip.h"

namespace VSTGUI {

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background),
      bitmapOffset(offset),
      frameCount(filmStripFrameCount(background ? background->getHeight() : 0, size.getHeight())),
      frameHeight(size.getHeight()) {}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                           int32_t frameHeight, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      bitmapOffset(offset),
      frameCount(frameCount),
      frameHeight(frameHeight) {}

CMovieBitmap::~CMovieBitmap() {}

bool CMovieBitmap::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CMovieBitmap") == 0) || CControl::isTypeOf(name);
}

void CMovieBitmap::draw(CDrawContext* context) {
  // The cap is stored back into value, so later reads see 1.0 too.
  if (value > 1.0f) value = 1.0f;
  const int32_t frame = filmStripFrame(value, frameCount, kFrameRoundNearest);
  const CPoint source(bitmapOffset.h, filmStripFrameTopIn(background, frame, frameHeight, bitmapOffset.v));
  drawBackgroundFrom(context, size, source);
  setDirty(false);
}

}  // namespace VSTGUI
