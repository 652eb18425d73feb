// Gallery: every control of the toolkit in one frame, each under a
// CTextLabel that names its class, plus Tarvel's own controls as its editor
// uses them. It is what a developer opens to see the toolkit work, and what
// the gallery's tests drive with real input.
//
// The gallery is the listener of every control: it prints each change (tag,
// class and value) and lets some controls follow others, so that the
// displays show something alive:
//   - the parameter display shows the line knob's value and the level meter
//     is fed that value at every idle step (and falls at its own pace);
//   - the digits show the vertical slider's value as 0 to 999;
//   - the movie bitmap shows the horizontal slider's value as one of five
//     frames;
//   - Tarvel's mode picture follows Tarvel's mode button;
//   - an open animation moves on one frame per idle step.
//
// Life (GUI thread only):
//   1. Made before the frame, with the stream that changes are printed to.
//   2. populate builds the generated pictures and the views into the frame
//      (kWidth x kHeight); Tarvel's pictures come from the module given (the
//      loaded Tarvel.dll), or the cells say that it is missing.
//   3. The frame's owner calls step from its idle step; the frame redraws
//      what is dirty.
//   4. The frame goes (taking every view with it) before the gallery does:
//      the views call the gallery as their listener.
//
// Portable: no platform headers; the window around the frame is
// GalleryWindow_win.
#pragma once

#include <atomic>
#include <cstdio>

#include "CControl.h"

namespace VSTGUI {
class CAnimKnob;
class CAutoAnimation;
class CFrame;
class CKnob;
class CMovieBitmap;
class COnOffButton;
class COptionMenu;
class CParamDisplay;
class CSpecialDigit;
class CSplashScreen;
class CTextEdit;
class CVuMeter;
}  // namespace VSTGUI

class Gallery final : public VSTGUI::CControlListener {
 public:
  // The controls' tags, which the printed lines name.
  enum Tag : long {
    kTagLineKnob = 1,
    kTagBitmapKnob,
    kTagAnimKnob,
    kTagOnOffButton,
    kTagTextEdit,
    kTagOptionMenu,
    kTagSubMenu,
    kTagVerticalSlider,
    kTagHorizontalSlider,
    kTagVerticalSwitch,
    kTagHorizontalSwitch,
    kTagRockerSwitch,
    kTagKickButton,
    kTagMovieButton,
    kTagAnimation,
    kTagSplashScreen,
    kTagTarvelKnob,
    kTagTarvelEnable,
    kTagTarvelMode,
    kTagCount
  };

  // The frame's size.
  static constexpr int kWidth = 766;
  static constexpr int kHeight = 798;

  // Changes are printed to out, one line each, flushed at once; null prints
  // nothing.
  explicit Gallery(std::FILE* out);
  ~Gallery() = default;
  Gallery(const Gallery&) = delete;
  Gallery& operator=(const Gallery&) = delete;

  // Builds the pictures and the views into frame. tarvelModule is the
  // module whose "PNG" resources hold Tarvel's pictures (the loaded
  // Tarvel.dll), or null.
  void populate(VSTGUI::CFrame* frame, void* tarvelModule);
  // The frame has gone with every view: forgets the pointers to them.
  void viewsGone();
  // The idle step: the meter is fed the line knob's value, an open
  // animation moves on one frame.
  void step();

  void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override;

  // [any thread] How many changes the control of tag reported, and the last
  // value it reported (0 before any).
  int changes(long tag) const;
  float lastValue(long tag) const;
  // The control of tag, or null (no such tag, or not built).
  VSTGUI::CControl* control(long tag) const;

  // The display controls, which have no tag of their own.
  VSTGUI::CParamDisplay* paramDisplay = nullptr;
  VSTGUI::CMovieBitmap* movieBitmap = nullptr;
  VSTGUI::CSpecialDigit* digits = nullptr;
  VSTGUI::CVuMeter* meter = nullptr;
  VSTGUI::CMovieBitmap* tarvelModePicture = nullptr;
  // The splash screen's picture, in the frame's coordinates.
  VSTGUI::CRect splashRect;

 private:
  // A cell of the grid: its label and the rectangle left for its control.
  VSTGUI::CRect cell(VSTGUI::CFrame* frame, int column, int row, const char* name);
  void add(VSTGUI::CFrame* frame, VSTGUI::CControl* made);
  void populateTarvel(VSTGUI::CFrame* frame, void* tarvelModule);
  // Lets the displays follow the control that changed.
  void follow(VSTGUI::CControl* changed);

  std::FILE* out;
  VSTGUI::CControl* controls[kTagCount] = {};
  std::atomic<int> changeCounts[kTagCount] = {};
  std::atomic<float> lastValues[kTagCount] = {};
};
