// CSlider: a linear control. A handle bitmap moves along a straight track
// over a background bitmap, horizontally or vertically, and its position
// stands for the value. CVerticalSlider and CHorizontalSlider only add the
// orientation bit to the style.
//
// Positions map onto values 0 to 1 whatever minValue and maxValue are;
// clampValue then applies the bounds. The track is rangeHandle pixels long
// and starts at offsetHandle (relative to the control's top-left corner):
//   drawing   the handle's start is offsetHandle + trunc(f x rangeHandle)
//             along the axis, f = value when the minimum is at the start of
//             the track, else 1 - value; kept from minHandle on and ending
//             by maxHandle (setOffsetHandle).
//   dragging  value = (pointer along the axis - d) / rangeHandle, inverted
//             when the minimum is at the end; d is the grab offset: with
//             freeClick the handle's middle jumps to the pointer, otherwise
//             only a click on the handle drags it, and the grabbed point
//             stays under the pointer. Shift drags zoomFactor times slower
//             from the value at the moment Shift was pressed.
//   reset     Control+click restores the default value.
//   wheel     adds distance x wheelIncrement (a tenth of it with Shift).
//   keys      the arrows step by wheelIncrement (a tenth with Shift); left
//             and down step down.
//
// Direction: drawing and dragging read it the same way, once. A style
// without any direction bit gets the usual one for its orientation: the
// minimum at the left of a horizontal slider and at the bottom of a
// vertical one. Otherwise the orientation's own bits decide (the start bit
// wins when both are set), and failing those the other axis's bits as
// drawn: kSliderFromLeft or kSliderFromTop puts the minimum at the start.
//
// Drawing goes through an off-screen surface of the control's size, made
// when the slider is attached to a container and released when it is
// removed (made again on every attach), so that the moving handle does not
// flicker. A slider that was never attached draws straight into the
// context it is given. The background and the handle are drawn as far as
// their pictures go: where a background (from bitmapOffset) does not reach,
// what lies under the slider shows, as through its transparent parts.
//
// A track that is not positive (rangeHandle <= 0) cannot map a position
// onto a value: such a slider draws, takes the wheel, keys and Control+click,
// but a drag does nothing.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class COffscreenContext;

// Style bits of a slider.
enum CSliderStyle : int32_t {
  kSliderHorizontal = 1 << 0,  // the handle moves horizontally; else vertically
  kSliderVertical = 1 << 1,
  kSliderFromLeft = 1 << 3,    // the minimum is at the left end
  kSliderFromRight = 1 << 4,   // ... at the right end
  kSliderFromTop = 1 << 5,     // ... at the top end
  kSliderFromBottom = 1 << 6,  // ... at the bottom end
};

class CSlider : public CControl {
 public:
  // The track from minPosition to maxPosition, in the container's
  // coordinates along the axis; minPos = minPosition - the control's left
  // (or top) edge, rangeHandle = maxPosition - minPosition, offsetHandle
  // (0, 0). The slider takes its own references to handle and background
  // (both may be null).
  CSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition, int32_t maxPosition,
          CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style);
  // The track starts at handleOffset (relative to the control) and is
  // trackLength long including the handle: rangeHandle = trackLength - the
  // handle's width (or height); minPos = 0.
  CSlider(const CRect& size, CControlListener* listener, long tag, const CPoint& handleOffset, int32_t trackLength,
          CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style);
  ~CSlider() override;

  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // The arrows step by +/- wheelIncrement (a tenth with Shift): 1 for
  // them, -1 for any other key.
  long onKeyDown(VstKeyCode& key) override;
  using CView::onWheel;
  // false when the mouse is disabled; else adds distance x wheelIncrement
  // (a tenth with Shift) and answers true.
  bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
  // Releases the off-screen surface.
  bool removed(CView* parent) override;
  // Makes the off-screen surface anew, black, of the control's size.
  bool attached(CView* parent) override;
  // "CSlider", "CControl" and "CView" (the two orientations answer these
  // too, not their own names).
  bool isTypeOf(const char* name) const override;

  virtual void setDrawTransparentHandle(bool flag) { drawTransparentHandle = flag; }
  virtual void setFreeClick(bool flag) { freeClick = flag; }
  virtual bool getFreeClick() const { return freeClick; }
  // Stores the track's start and the drawing clamps minHandle and maxHandle.
  virtual void setOffsetHandle(const CPoint& offset);
  // Replaces the handle (the slider holds one reference) and takes its
  // width and height; the track is not recomputed.
  virtual void setHandle(CBitmap* handle);
  virtual CBitmap* getHandle() const { return handleBitmap; }
  virtual void setZoomFactor(float factor) { zoomFactor = factor; }
  virtual float getZoomFactor() const { return zoomFactor; }

  int32_t getStyle() const { return style; }
  int32_t getRangeHandle() const { return rangeHandle; }
  // The handle's rectangle for the current value, relative to the
  // control's top-left corner (empty when nothing of it can be drawn).
  CRect handleRect() const;

  // One drag's arithmetic, apart from the tracking loop that feeds it the
  // pointer and the buttons once per turn.
  class Drag {
   public:
    // The value for the pointer at where (the container's coordinates)
    // with the buttons held now, from current, the slider's value before
    // this turn; not clamped. Shift drags zoomFactor times slower from the
    // value at the turn Shift was first seen.
    float valueAt(const CPoint& where, long buttons, float current);

   private:
    friend class CSlider;
    bool horizontal = true;
    bool inverted = false;
    int32_t grab = 0;  // the grab offset d along the track
    int32_t range = 1;
    float zoom = 10.0f;
    float reference = 0.0f;
    long lastButtons = 0;
  };
  // Sets drag up for a click at where with the click's buttons. False when
  // the click does not start a drag: without freeClick it must land on the
  // handle (its right and bottom edges included), and a track that is not
  // positive maps no position at all.
  bool startDrag(const CPoint& where, long buttons, Drag& drag) const;

 protected:
  CPoint bitmapOffset;
  CPoint offsetHandle;
  CBitmap* handleBitmap = nullptr;
  COffscreenContext* offscreen = nullptr;
  int32_t style;
  int32_t handleWidth = 1;
  int32_t handleHeight = 1;
  int32_t rangeHandle = 0;
  int32_t minHandle = 0;
  int32_t maxHandle = 0;
  int32_t minPos = 0;
  int32_t controlWidth;
  int32_t controlHeight;
  float zoomFactor = 10.0f;
  bool drawTransparentHandle = true;
  bool freeClick = true;

 private:
  // Shared by both constructors, before the track is set.
  CSlider(const CRect& size, CControlListener* listener, long tag, CBitmap* handle, CBitmap* background,
          const CPoint& bitmapOffset, int32_t style);

  bool isHorizontal() const { return (style & kSliderHorizontal) != 0; }
  // A point's coordinate along the track and across it.
  int32_t along(const CPoint& point) const { return isHorizontal() ? point.h : point.v; }
  int32_t across(const CPoint& point) const { return isHorizontal() ? point.v : point.h; }
  // The handle's extent along the track and across it.
  int32_t handleLength() const { return isHorizontal() ? handleWidth : handleHeight; }
  int32_t handleThickness() const { return isHorizontal() ? handleHeight : handleWidth; }
  // True when the minimum is at the left or top end of the track.
  bool minimumAtStart() const;
  // How far along the track the handle starts for the current value:
  // trunc(f x rangeHandle), never converting a NaN or an out-of-range float.
  int32_t handleTravel() const;
  // False when the background, read from bitmapOffset, leaves part of area
  // uncovered. A slider without a background draws none, as it always has,
  // and counts as covered.
  bool backgroundCovers(const CRect& area) const;
};

class CVerticalSlider : public CSlider {
 public:
  CVerticalSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition, int32_t maxPosition,
                  CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style = 0);
  CVerticalSlider(const CRect& size, CControlListener* listener, long tag, const CPoint& handleOffset,
                  int32_t trackLength, CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset,
                  int32_t style = 0);
};

class CHorizontalSlider : public CSlider {
 public:
  CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, int32_t minPosition, int32_t maxPosition,
                    CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset, int32_t style = 0);
  CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, const CPoint& handleOffset,
                    int32_t trackLength, CBitmap* handle, CBitmap* background, const CPoint& bitmapOffset,
                    int32_t style = 0);
};

}  // namespace VSTGUI
