// CKnob: a rotary control whose value maps linearly onto an arc of angles,
// turned by dragging, the mouse wheel and the arrow keys; it draws its
// background and a handle (a small bitmap on the arc, or a two-pixel line
// from the centre). CAnimKnob: a knob that draws one frame of a vertical
// film strip chosen by its value instead, with the same input handling.
//
// Angles are in radians, counter-clockwise from 3 o'clock with the vertical
// axis pointing up. The knob is taken to be square: its centre is (radius,
// radius) from its top-left corner, radius half its width. By default the
// value sweeps clockwise from 225 degrees (minimum, lower left) over the top
// to -45 degrees (maximum, lower right); the quarter circle at the bottom
// (the gap) reaches no value.
//
// Input:
//   drag    circular (the value under the pointer's angle; crossing the gap
//           pins the value to the end the pointer came from) or linear (200
//           pixels up or right cover the range; Shift makes it zoomFactor
//           times finer, also when pressed or let go mid-drag, without a
//           jump). The frame's knob mode picks linear for kLinearKnobMode
//           and circular otherwise; Alt at the click picks the other one.
//           Control+click restores the default value. A click whose
//           button is up again by the time it is handled moves nothing.
//   wheel   distance x wheelIncrement (a tenth of it with Shift).
//   keys    arrows up/right +wheelIncrement, down/left -wheelIncrement (a
//           tenth with Shift); clamped.
// Each drag is one edit gesture, and so is each wheel turn or key press
// that changes what the knob shows (a change too small to show is not
// reported, see the dirty rule of CAnimKnob).
//
// A knob keeps working whatever its bounds and value: equal bounds, NaN and
// infinities put the handle on the arc's start (or its end for +infinity)
// and the film strip on its nearest end frame; the stored value is left as
// it is.
//
// Portable: no platform headers.
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CControl.h"

namespace VSTGUI {

// The frame's knob mode (set by the host) that makes knobs drag linearly;
// any other mode drags them circularly.
constexpr long kLinearKnobMode = 2;

class CKnob : public CControl {
 public:
  // background and handle may be null (no background; a line handle). The
  // knob takes its own reference to each. offset is where the knob's
  // picture starts in background.
  CKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background, CBitmap* handle,
        const CPoint& offset = CPoint(0, 0));
  ~CKnob() override;

  // The background from bitmapOffset, then the handle.
  void draw(CDrawContext* context) override;
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // The arrow keys (VKEY_LEFT to VKEY_DOWN): 1; any other key: -1.
  long onKeyDown(VstKeyCode& key) override;
  using CControl::onWheel;
  // False when the mouse is disabled; otherwise true.
  bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
  bool isTypeOf(const char* name) const override;

  virtual void drawHandle(CDrawContext* context);
  virtual void setStartAngle(float angle);
  virtual float getStartAngle() const { return startAngle; }
  // Negative turns clockwise from the start.
  virtual void setRangeAngle(float angle);
  virtual float getRangeAngle() const { return rangeAngle; }
  // The handle's position for the current value, relative to the knob's
  // top-left corner, inset pixels in from the rim.
  virtual void valueToPoint(CPoint& point) const;
  // The value for a position relative to the knob's top-left corner; a
  // position in the gap gives the nearer end.
  virtual float valueFromPoint(CPoint& point) const;
  // Distance from the rim to the handle; no redraw.
  virtual void setInset(int32_t newInset) { inset = newInset; }
  virtual void setHandleShadowColor(CColor color);
  virtual void setHandleColor(CColor color);
  // Releases the current handle; a new one is referenced and sets inset
  // from its width. Null leaves a line handle and the inset as it was.
  virtual void setHandleBitmap(CBitmap* bitmap);
  virtual void setZoomFactor(float factor) { zoomFactor = factor; }
  virtual float getZoomFactor() const { return zoomFactor; }

  int32_t getInset() const { return inset; }
  CColor getHandleColor() const { return handleColor; }
  CColor getHandleShadowColor() const { return handleShadowColor; }
  CBitmap* getHandleBitmap() const { return handleBitmap; }

 protected:
  // The derived fields from the angles and the bounds; marks the knob dirty.
  // setMin and setMax do not call it: an owner that changes the bounds
  // sets an angle again.
  void computeCoefficients();

  CPoint bitmapOffset;
  CColor handleColor = kWhiteCColor;
  CColor handleShadowColor = kGreyCColor;
  CBitmap* handleBitmap = nullptr;
  int32_t inset = 3;
  float startAngle = 0.0f;
  float rangeAngle = 0.0f;
  float halfGapAngle = 0.0f;
  float valuePerRadian = 0.0f;
  float valueAtZeroAngle = 0.0f;
  float radius = 0.0f;
  float zoomFactor = 1.5f;

 private:
  // The inset that puts a handle bitmap of this width inside the rim.
  static int32_t insetForHandleWidth(int32_t width);
  void trackCircular(CDrawContext* context, CPoint& where, long buttons, const HandlerScope& handling);
  void trackLinear(CDrawContext* context, CPoint& where, long buttons, const HandlerScope& handling);
  // The loop both drags share, inside one edit gesture: each turn reads the
  // buttons, and when the pointer moved lets turn(where, buttons) set the
  // value and tells the listener; then the pointer and an idle step, until
  // the left button is up. When it is up at the first turn already, no turn
  // sets the value.
  template <typename Turn>
  void track(CDrawContext* context, CPoint& where, const HandlerScope& handling, Turn turn);
};

class CAnimKnob : public CKnob {
 public:
  // The frame height is the size's height and the frame count as many whole
  // frames as background holds, cut to 16 bits. Without a background, or
  // with a size of no height, the knob has no frame to show and draws the
  // background's top.
  CAnimKnob(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
            const CPoint& offset = CPoint(0, 0));
  CAnimKnob(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
            CBitmap* background, const CPoint& offset = CPoint(0, 0));
  ~CAnimKnob() override;

  // The frame for the value, rounded down: floor(value x (frameCount - 1)),
  // read from the last frame down when invertFrames is set. Values beyond
  // the bounds, NaN and infinities show the nearest end frame (NaN the
  // first frame of the strip). A frame the picture does not hold (a frame
  // count larger than the strip) shows the picture's last whole frame; a
  // picture narrower than the knob, or shorter than one frame, is drawn as
  // far as it goes, and the rest of the knob keeps what lies under it.
  void draw(CDrawContext* context) override;
  // Also false while the value still puts the rim point where it was drawn.
  bool isDirty() const override;
  bool isTypeOf(const char* name) const override;

  void setInvertFrames(bool invert) { invertFrames = invert; }
  bool getInvertFrames() const { return invertFrames; }
  int32_t getFrameCount() const { return frameCount; }
  int32_t getFrameHeight() const { return frameHeight; }

 protected:
  int32_t frameCount;
  int32_t frameHeight;
  bool invertFrames = false;
  CPoint lastDrawnPoint;
};

}  // namespace VSTGUI
