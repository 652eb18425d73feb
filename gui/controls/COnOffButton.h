// COnOffButton: a two-state button. Each press toggles its value between 0
// and 1 at once (no tracking, no Control+click reset) and the button shows
// the upper half of its bitmap (off) for exactly 0 and the lower half (on)
// for any other value. The control's size is one half of the bitmap; a
// button larger than that, or wider than its bitmap, shows what the bitmap
// holds from the half's top and the rest of it keeps what lies under it.
//
// The press repaints at once through the frame's idle step; the listener
// hears of the toggle after that repaint (kNotifyAfterIdle), before it
// (kNotifyBeforeIdle), or, for any other style, not at all. It hears of
// every toggle: the button does not ask isDirty first. A button that tells
// its listener opens the edit gesture on the press, before it toggles, and
// closes it once the listener has heard (also across the repaint).
//
// Portable: no platform headers.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

// When a COnOffButton tells its listener of a toggle.
enum : int32_t { kNotifyAfterIdle = 0, kNotifyBeforeIdle = 1 };

class COnOffButton : public CControl {
 public:
  // background holds the off picture above the on picture; may be null.
  COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
               int32_t style = kNotifyAfterIdle);
  ~COnOffButton() override;

  void draw(CDrawContext* context) override;
  // The preamble (modifier clicks go to the listener first), then the
  // toggle: 1 when the value truncated toward zero is 0, else 0 (NaN and
  // infinities give 0).
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  bool isTypeOf(const char* name) const override;

  // Stored and read without a redraw.
  virtual int32_t getStyle() const { return style; }
  virtual void setStyle(int32_t newStyle) { style = newStyle; }

 protected:
  int32_t style;
};

}  // namespace VSTGUI
