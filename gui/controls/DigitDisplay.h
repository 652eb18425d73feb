// CSpecialDigit: shows a whole number as a row of digit pictures, one per
// decimal place, most significant first, padded with leading zeros. The
// background is a vertical strip of ten digit images of digitHeight each, 0
// at the top and 9 at the bottom. The places sit where the creator puts them
// or, by default, side by side from the control's top-left corner, one
// strip width apart. The control has no mouse handling; its value is the
// number, set by its owner, and the frame's idle redraw shows a change.
//
// The number shown is value truncated toward zero, limited to [min, max] and
// to what the places can show (0 to 10^digitCount - 1); NaN shows the
// limit's low end. The places always show decimal digits: a maximum set
// below 10^digitCount - 1 only limits the number, and one set above it
// leaves the number limited by the places.
//
// A digit whose image the strip does not hold (a strip of fewer than ten
// images) is drawn only as far as the strip goes, which may be nothing:
// another digit's image would be read as a wrong number.
//
// Portable: drawing goes through CBitmap.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CSpecialDigit : public CControl {
 public:
  // The most places a display shows.
  static constexpr int32_t kMaxDigits = 7;

  // digitCount is limited to 0 to kMaxDigits. left and top, when both are
  // given, hold the places' positions (in the container's coordinates), at
  // least digitCount entries each; otherwise place i is at size.left + i x
  // the background's width (0 without one), size.top. The maximum becomes
  // 10^digitCount - 1 and the minimum 0.
  CSpecialDigit(const CRect& size, CControlListener* listener, long tag, int32_t initialValue, int32_t digitCount,
                const int32_t* left, const int32_t* top, int32_t digitWidth, int32_t digitHeight, CBitmap* background);
  ~CSpecialDigit() override;

  // Each place's digit image into its place (transparent when the view's
  // transparency is on), never reading outside the bitmap; then clean.
  void draw(CDrawContext* context) override;
  bool isTypeOf(const char* name) const override;

  // value / max, limited to [0, 1]; 0 for NaN or a maximum of 0 or less.
  virtual float getNormalizedValue() const;

  int32_t getDigitCount() const { return digitCount; }
  // The digit each place shows for the current value, most significant
  // first; digits holds at least kMaxDigits entries. Answers digitCount.
  int32_t shownDigits(int32_t* digits) const;

 protected:
  int32_t digitCount = 0;
  int32_t digitLeft[kMaxDigits] = {};
  int32_t digitTop[kMaxDigits] = {};
  int32_t digitWidth = 0;
  int32_t digitHeight = 0;
};

}  // namespace VSTGUI
