/*
 * Shows the control's value as one decimal digit per place, drawn from a strip of digit images.
 * The constructor fixes each place's position and sets the maximum to the largest number the
 * places hold. shownDigits clamps the value and splits it into digits, and draw copies each
 * digit's image into its place.
 */
#include "DigitDisplay.h"

#include <cstring>
#include <limits>

#include "BitmapBlock.h"
#include "CBitmap.h"

namespace VSTGUI {

namespace {

// Entry n is 10^n. Index kMaxDigits must exist because capacity and maxValue read
// kPowersOfTen[digitCount] with digitCount up to kMaxDigits.
constexpr int32_t kPowersOfTen[CSpecialDigit::kMaxDigits + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// a + b, or the nearest end of the 32-bit range.
int32_t saturatedSum(int64_t a, int64_t b) {
  // The 64-bit sum cannot overflow, and a double holds it exactly before the clamp. For example,
  // INT32_MAX + 5 gives INT32_MAX.
  return truncatedWithin(static_cast<double>(a + b), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max());
}

}  // namespace

CSpecialDigit::CSpecialDigit(const CRect& size, CControlListener* listener, long tag, int32_t initialValue,
                             int32_t digitCount, const int32_t* left, const int32_t* top, int32_t digitWidth,
                             int32_t digitHeight, CBitmap* background)
    : CControl(size, listener, tag, background),
      digitCount(digitCount < 0            ? 0
                 : digitCount > kMaxDigits ? kMaxDigits
                                           : digitCount),
      digitWidth(digitWidth),
      digitHeight(digitHeight) {
  value = static_cast<float>(initialValue);
  const int64_t step = background ? background->getWidth() : 0;
  for (int32_t i = 0; i < this->digitCount; ++i) {
    // Default places step by the strip width. With a 20-wide strip and size.left 100, places sit
    // at 100, 120 and 140.
    digitLeft[i] = left && top ? left[i] : saturatedSum(size.left, step * i);
    digitTop[i] = left && top ? top[i] : size.top;
  }
  maxValue = static_cast<float>(kPowersOfTen[this->digitCount] - 1);
  minValue = 0.0f;
}

CSpecialDigit::~CSpecialDigit() {}

bool CSpecialDigit::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSpecialDigit") == 0) || CControl::isTypeOf(name);
}

float CSpecialDigit::getNormalizedValue() const {
  const float maximum = getMax();
  if (!(maximum > 0.0f)) return 0.0f;
  const float normalized = value / maximum;
  // Written so that NaN gives 0.
  if (!(normalized > 0.0f)) return 0.0f;
  return normalized > 1.0f ? 1.0f : normalized;
}

int32_t CSpecialDigit::shownDigits(int32_t* digits) const {
  if (digitCount <= 0) return 0;
  const int32_t capacity = kPowersOfTen[digitCount] - 1;
  // The maximum is checked first, as the bounds may cross.
  const int32_t highest = truncatedWithin(getMax(), 0, capacity);
  const int32_t lowest = truncatedWithin(getMin(), 0, highest);
  // With 3 places and value 1234.9, capacity is 999, so the digits are 9, 9, 9. Value 42.7
  // truncates to 42, giving 0, 4, 2.
  int32_t number = truncatedWithin(value, lowest, highest);
  for (int32_t i = 0, divisor = kPowersOfTen[digitCount - 1]; i < digitCount; ++i, divisor /= 10) {
    digits[i] = number / divisor;
    number %= divisor;
  }
  return digitCount;
}

void CSpecialDigit::draw(CDrawContext* context) {
  int32_t digits[kMaxDigits];
  const int32_t places = shownDigits(digits);
  for (int32_t i = 0; i < places; ++i) {
    const CRect place(digitLeft[i], digitTop[i], saturatedSum(digitLeft[i], digitWidth),
                      saturatedSum(digitTop[i], digitHeight));
    // Digit d's image starts d images down the strip. With digitHeight 16, a 7 is read from row
    // 112.
    const CPoint source(0, truncatedWithin(static_cast<double>(digitHeight) * digits[i],
                                           std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    drawBackgroundFrom(context, place, source);
  }
  setDirty(false);
}

}  // namespace VSTGUI
