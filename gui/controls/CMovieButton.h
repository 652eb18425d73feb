// CMovieButton: a two-state button that toggles when released inside it.
// While pressed it shows the other state as long as the pointer stays
// inside, and its entry state outside; what it shows at the release stays.
//
// Picture: two frames of frameHeight stacked vertically in the background,
// from its top-left corner: 0 shows the first, any other value the second
// (see CPressButton.h for pictures that do not hold both).
//
// Mouse: modifier clicks of any button are offered to the listener first;
// there is no Control+click reset. The press is followed while the buttons
// and modifier keys stay those of the click. A click already released when
// the handler looks turns the button on (it stays on when it was on) and is
// always reported.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CPressButton.h"

namespace VSTGUI {

class CMovieButton : public CPressButton {
 public:
  // frameHeight is the height of size.
  CMovieButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
               const CPoint& bitmapOffset);
  CMovieButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight, CBitmap* background,
               const CPoint& bitmapOffset);
  ~CMovieButton() override;

  // Clamps the value first; afterwards the drawn value is the button state.
  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // "CMovieButton", "CControl" and "CView".
  bool isTypeOf(const char* name) const override;

  // The value at the last draw or release.
  float getButtonState() const { return buttonState; }

 protected:
  float buttonState;
};

}  // namespace VSTGUI
