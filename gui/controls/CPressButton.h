// CPressButton: what the kick button (CKickButton.h) and the movie button
// (CMovieButton.h) share: a picture of two frames and a press that is
// followed until the release.
//
// Picture: two frames of frameHeight stacked vertically in the background,
// from a first row and column each button chooses: 0 shows the first, any
// other value the second. A frame the picture does not hold (an offset or
// frame height that runs past the picture) gives way to the other one when
// the picture holds that whole; a picture narrower than the button, or
// holding no whole frame, is drawn as far as it goes, and the rest of the
// button keeps what lies under it.
//
// Press: after the preamble (no Control+click reset; modifier clicks of any
// button are offered to the listener first) and inside one edit gesture,
// the button shows its pressed value while the pointer is inside it (edges
// included) and the value it had at the click outside, telling the
// listener of each change, for as long as the buttons stay held. A click
// already released when the handler looks counts as one press: the value
// becomes 1 when it was 0, and the listener hears it in any case.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CPressButton : public CControl {
 public:
  ~CPressButton() override;

  int32_t getFrameHeight() const { return frameHeight; }

 protected:
  CPressButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight, CBitmap* background,
               const CPoint& bitmapOffset);

  // Draws the frame for the value (the first for 0, else the second) of the
  // strip starting at first, into the button's size.
  void drawStateFrom(CDrawContext* context, const CPoint& first);

  // What keeps a press going: the left button alone (the kick button), or
  // exactly the buttons and modifier keys of the click (the movie button).
  // The press is followed at all when, after beginEdit, the buttons read
  // the left button alone, or any button at all, respectively.
  enum HoldRule { kLeftButtonAlone, kButtonsOfTheClick };

  // The shared press for a click with buttons that passed the preamble:
  // beginEdit, then the press as described above with pressed as the
  // pressed value. The gesture stays open for the caller, which ends it.
  // False when the host closed the editor on the way (the caller returns
  // at once).
  bool followPress(CDrawContext* context, CPoint& where, long buttons, const HandlerScope& handling, HoldRule rule,
                   float pressed);

  CPoint bitmapOffset;
  int32_t frameHeight;
};

}  // namespace VSTGUI
