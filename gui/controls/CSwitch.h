// CVerticalSwitch and CHorizontalSwitch: multi-position switches. The
// pointer's position along one axis selects one of positionCount
// positions; the value runs from 0 to 1 in steps of 1 / (positionCount - 1).
//
// Picture: a film strip in the background bitmap, frames of frameHeight
// stacked vertically and as wide as the control, from the bitmap's top-left
// corner, for both switches; the frame for a value is
// round((positionCount - 1) x value), never outside the positions (a value
// beyond the bounds shows the nearest end). A position whose frame the
// picture does not hold (more positions than frames) shows the picture's
// last frame; a picture narrower than the switch, or shorter than one
// frame, is drawn as far as it goes, and the rest of the switch keeps what
// lies under it.
//
// Mouse: the position under the pointer becomes the value at the click and
// while the pointer moves; dragging past either end gives 0 or 1. The drag
// ends as soon as the buttons or modifier keys differ from those of the
// click (pressing Shift ends it even with the left button still down).
// Control+click restores the default value, which is 0.
//   vertical    the control's height (frameHeight) is divided into the
//               positions from the top.
//   horizontal  the background's width is divided into the positions from
//               the left; modifier clicks of any button are offered to the
//               listener.
// A switch with fewer than two positions, no frame height, or (horizontal)
// no background width has no position to choose: it draws its first frame
// and a click does nothing but the Control+click reset.
//
// Portable: no platform headers. GUI thread only.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

// What the two switches share: their numbers, their picture and the
// tracking of a click. They differ only in the axis along which the pointer
// chooses, the length divided into positions and where the preamble tests
// for the left button, which each switch's mouse gives.
class CSwitchBase : public CControl {
 public:
  ~CSwitchBase() override;

  // The frame for the value, as the top of this file says; then clean.
  void draw(CDrawContext* context) override;

  int32_t getFrameCount() const { return frameCount; }
  int32_t getFrameHeight() const { return frameHeight; }
  int32_t getPositionCount() const { return positionCount; }

 protected:
  // The default value is 0.
  CSwitchBase(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
              int32_t positionCount, CBitmap* background, const CPoint& bitmapOffset);

  // The axis along which the pointer chooses, and the length divided into
  // the positions from the switch's top or left edge: the frame height
  // (vertical), or the background's width (horizontal).
  enum Axis { kAlongHeight, kAlongWidth };
  // A click: the preamble with Control+click reset (the left button tested
  // where leftTest says), then, inside one edit gesture, the position under
  // the pointer along axis, until the buttons differ from those of the
  // click. Nothing when there is no position to choose.
  void trackPositions(CDrawContext* context, CPoint& where, long buttons, CLeftButtonTest leftTest, Axis axis);

  CPoint bitmapOffset;  // taken, but the picture is always read from its left edge
  int32_t frameCount;
  int32_t frameHeight;
  int32_t positionCount;
};

class CVerticalSwitch : public CSwitchBase {
 public:
  // Frames as tall as the control: as many frames, and positions, as the
  // background's height holds (none without a background).
  CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                  const CPoint& bitmapOffset);
  CVerticalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
                  int32_t positionCount, CBitmap* background, const CPoint& bitmapOffset);
  ~CVerticalSwitch() override;

  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // "CVerticalSwitch", "CControl" and "CView".
  bool isTypeOf(const char* name) const override;
};

class CHorizontalSwitch : public CSwitchBase {
 public:
  // Reads the same picture layout as the second form: a vertical strip as
  // wide as the control, frames as tall as the control, as many frames and
  // positions as the background's height holds (none without a background).
  CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                    const CPoint& bitmapOffset);
  CHorizontalSwitch(const CRect& size, CControlListener* listener, long tag, int32_t frameCount, int32_t frameHeight,
                    int32_t positionCount, CBitmap* background, const CPoint& bitmapOffset);
  ~CHorizontalSwitch() override;

  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // "CHorizontalSwitch", "CControl" and "CView".
  bool isTypeOf(const char* name) const override;
};

}  // namespace VSTGUI
