#include "CMovieBitmap.h"

#include <cstring>
#include <limits>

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
  if (value > 1.0f) value = 1.0f;
  CPoint source = bitmapOffset;
  const int32_t frame = filmStripFrame(value, frameCount, kFrameRoundNearest);
  if (frame > 0 && frameHeight > 0) {
    // Held inside the integer range whatever counts the owner gave.
    const int64_t top = static_cast<int64_t>(source.v) + static_cast<int64_t>(frame) * frameHeight;
    source.v =
        top > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(top);
  }
  if (background && context) {
    if (transparencyEnabled)
      background->drawTransparent(context, size, source);
    else
      background->draw(context, size, source);
  }
  setDirty(false);
}

}  // namespace VSTGUI
