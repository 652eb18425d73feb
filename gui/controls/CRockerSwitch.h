// CRockerSwitch: a three-position spring switch. Pressing one half gives
// -1 (left or upper half) or +1 (right or lower half) while the button is
// held; on release it springs back to 0, and the listener always hears the
// return to rest. Moving the pointer outside the control while pressing
// restores the value the switch had at the click.
//
// Picture: three frames of frameHeight stacked vertically in the
// background from bitmapOffset: -1 (and any value but 0 and 1) shows the
// first, 0 the second, +1 the third. A frame the picture does not hold (an
// offset or frame height that runs past the picture) gives way to the
// nearest frame it holds whole; a picture narrower than the switch, or
// holding no whole frame, is drawn as far as it goes, and the rest of the
// switch keeps what lies under it.
//
// Mouse: modifier clicks of any button are offered to the listener first;
// there is no Control+click reset. The press lasts while any button or
// modifier key is down. A wheel notch up reports -1, down +1, then 0.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

// Style bit of a rocker switch: the halves lie side by side (else one
// above the other).
constexpr int32_t kRockerHorizontal = 1 << 0;

class CRockerSwitch : public CControl {
 public:
  // frameHeight is the width of size.
  CRockerSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                const CPoint& bitmapOffset, int32_t style);
  CRockerSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameHeight, CBitmap* background,
                const CPoint& bitmapOffset, int32_t style);
  ~CRockerSwitch() override;

  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  using CView::onWheel;
  // false when the mouse is disabled; else -1 for a positive distance, +1
  // otherwise, then 0, inside one edit gesture; true.
  bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
  // "CRockerSwitch", "CControl" and "CView".
  bool isTypeOf(const char* name) const override;

  int32_t getFrameHeight() const { return frameHeight; }
  int32_t getStyle() const { return style; }

 protected:
  CPoint bitmapOffset;
  int32_t frameHeight;
  int32_t style;

 private:
  // The value for a pointer at where: -1 or +1 over a half, entry outside.
  float valueAt(const CPoint& where, float entry) const;
};

}  // namespace VSTGUI
