/*
 * Plays a vertical film strip frame by frame. The constructors fix frame count, frame height and
 * strip height once. nextFrame and previousFrame move value through the strip in steps of
 * frameHeight, and draw turns value into a source row of the background. A click opens or closes
 * the animation, which draw checks first.
 */
#include "CAutoAnimation.h"

#include <cstring>
#include <limits>

#include "BitmapBlock.h"
#include "CBitmap.h"
#include "FilmStrip.h"

namespace VSTGUI {

namespace {

int32_t atLeastZero(int32_t n) { return n < 0 ? 0 : n; }

// n (not negative), limited to the 32-bit range.
int32_t atMostInt32(int64_t n) {
  constexpr int64_t largest = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n > largest ? largest : n);
}

// frameCount x frameHeight (neither negative), limited to the 32-bit range.
int32_t stripHeight(int32_t frameCount, int32_t frameHeight) {
  // The product is taken in 64 bits before limiting: 100000 frames of 100000 pixels give 10^10,
  // which becomes 2147483647 rather than wrapping.
  return atMostInt32(static_cast<int64_t>(frameCount) * frameHeight);
}

}  // namespace

// totalHeight reads the frameCount and frameHeight members, which the header declares before it,
// so both are already set.
CAutoAnimation::CAutoAnimation(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                               const CPoint& offset)
    : CControl(size, listener, tag, background),
      bitmapOffset(offset),
      frameCount(filmStripFrameCount(background ? background->getHeight() : 0, size.getHeight())),
      frameHeight(atLeastZero(size.getHeight())),
      totalHeight(stripHeight(frameCount, frameHeight)) {}

CAutoAnimation::CAutoAnimation(const CRect& size, CControlListener* listener, long tag, int32_t frameCount,
                               int32_t frameHeight, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      bitmapOffset(offset),
      frameCount(atLeastZero(frameCount)),
      frameHeight(atLeastZero(frameHeight)),
      totalHeight(stripHeight(this->frameCount, this->frameHeight)) {}

CAutoAnimation::~CAutoAnimation() {}

bool CAutoAnimation::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CAutoAnimation") == 0) || CControl::isTypeOf(name);
}

int32_t CAutoAnimation::lastFrameStart() const { return atLeastZero(totalHeight - frameHeight); }

void CAutoAnimation::openAnimation() { animationOpen = true; }

void CAutoAnimation::closeAnimation() { animationOpen = false; }

void CAutoAnimation::nextFrame() {
  value += static_cast<float>(frameHeight);
  // Written so that a NaN value starts again at 0.
  if (!(value < static_cast<float>(totalHeight - frameHeight))) value = 0.0f;
}

void CAutoAnimation::previousFrame() {
  value -= static_cast<float>(frameHeight);
  // From 0 the step gives -20, which fails the test, so value goes to lastFrameStart: 80 in that
  // strip.
  if (!(value >= 0.0f)) value = static_cast<float>(lastFrameStart());
}

void CAutoAnimation::draw(CDrawContext* context) {
  if (animationOpen && frameCount > 0) {
    // The rows of the strip at which the first and the last frame that the
    // picture holds start.
    const int32_t pictureHeight = background ? background->getHeight() : 0;
    const int64_t first = filmStripFrameInPicture(0, frameHeight, bitmapOffset.v, pictureHeight);
    const int64_t last = filmStripFrameInPicture(frameCount - 1, frameHeight, bitmapOffset.v, pictureHeight);
    // The frame indices are multiplied by frameHeight in 64 bits and then limited, so the bounds
    // cannot wrap.
    const int32_t position = truncatedWithin(value, atMostInt32(first * frameHeight), atMostInt32(last * frameHeight));
    // The sum is formed in double, so position plus a large offset cannot overflow before it is
    // brought back into the 32-bit range.
    const CPoint source(bitmapOffset.h,
                        truncatedWithin(static_cast<double>(position) + bitmapOffset.v,
                                        std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    drawBackgroundFrom(context, size, source);
  }
  setDirty(false);
}

void CAutoAnimation::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault)) return;
  // Rewound before either branch, so opening and closing both start again from the first frame.
  value = 0.0f;
  if (animationOpen) {
    setDirty(true);
    closeAnimation();
    return;
  }
  openAnimation();
  setDirty(true);
  if (listener) listener->valueChanged(context, this);
}

}  // namespace VSTGUI
