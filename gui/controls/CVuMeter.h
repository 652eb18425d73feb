// CVuMeter: a level shown as a bar of LED segments, combined from two
// pictures of the bar, one with every segment lit and one with every segment
// dark (optional). The lit picture is shown from the zero end up to the level
// and the dark one beyond, the boundary snapped to whole segments. The shown
// level follows a rising value at once but falls by at most decreaseStep per
// redraw, which gives the usual peak fall without a timer: the owner keeps
// setting value (a level it measured; the meter expects the range 0 to max,
// 0 to 1 by default) and the frame's idle redraw moves the shown level,
// which is oldValue. Since isDirty compares the two, a meter still falling
// stays dirty and is redrawn at every idle step until it meets its value.
//
// Drawing goes through a private off-screen surface of the meter's size and
// reaches the window in one block transfer, so a meter redrawn at every idle
// step does not flicker. The surface is made when the meter is attached (or
// at its first draw) and released when it is removed or destroyed.
//
// A meter has no listener, no tag and no mouse handling. Without a lit
// picture it never draws and stays dirty; without segments nothing lights.
// Pictures smaller than the meter are drawn as far as they go: the part of
// the bar they do not cover keeps what was drawn there before.
// Portable: drawing goes through CBitmap and COffscreenContext.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class COffscreenContext;

// style bits: the bar grows from left to right with kMeterHorizontal set,
// else from bottom to top.
enum CMeterStyle : int32_t { kMeterHorizontal = 1, kMeterVertical = 2 };

class CVuMeter : public CControl {
 public:
  // Takes a reference to each picture given (offBitmap may be null).
  CVuMeter(const CRect& size, CBitmap* onBitmap, CBitmap* offBitmap, int32_t ledCount, int32_t style = kMeterVertical);
  // Releases the pictures, and the surface if the meter was never removed.
  ~CVuMeter() override;

  // Moves the shown level one redraw towards value and draws the bar.
  void draw(CDrawContext* context) override;
  // Only the view's dirty flag: the shown level stays as it is.
  void setDirty(bool value = true) override;
  // Releases the surface.
  bool removed(CView* parent) override;
  // Makes a new surface of the meter's size (when drawing off-screen).
  bool attached(CView* parent) override;
  bool isTypeOf(const char* name) const override;

  virtual void setDecreaseStep(float step) { decreaseStep = step; }

  float getDecreaseStep() const { return decreaseStep; }
  // The segments the shown level lights, 0 to ledCount: counted from the left
  // for a horizontal meter, from the bottom for a vertical one.
  int32_t litSegments() const;

 protected:
  // Releases the surface, if any, and makes a new one of the meter's size;
  // the lit and dark rectangles then cover the whole surface.
  void makeSurface();
  void releaseSurface();

  CBitmap* onBitmap = nullptr;
  CBitmap* offBitmap = nullptr;
  COffscreenContext* offscreen = nullptr;
  int32_t ledCount = 0;
  int32_t style = kMeterVertical;
  float decreaseStep = 0.1f;
  bool drawInOffscreen = true;
  CRect rectOn;
  CRect rectOff;
};

}  // namespace VSTGUI
