// CKickButton: a momentary button. While pressed with the pointer inside
// it shows 1 (or its value at the click, when that was not 0); outside it
// shows the value it had at the click. It always ends at 0, and the
// listener hears that end.
//
// Picture: two frames of frameHeight stacked vertically in the background
// from bitmapOffset: 0 shows the first, any other value the second (see
// CPressButton.h for pictures that do not hold both).
//
// Mouse: modifier clicks of any button are offered to the listener first;
// there is no Control+click reset. The press is followed while the left
// button alone is held; a click already released (or made with other
// buttons or modifiers) counts as one press and release.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CPressButton.h"

namespace VSTGUI {

class CKickButton : public CPressButton {
 public:
  // frameHeight is the height of size.
  CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, const CPoint& bitmapOffset);
  CKickButton(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight, CBitmap* background,
              const CPoint& bitmapOffset);
  ~CKickButton() override;

  // Clamps the value first.
  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // "CKickButton", "CControl" and "CView".
  bool isTypeOf(const char* name) const override;
};

}  // namespace VSTGUI
