// The gallery's pictures, painted when it starts (no image files, no art
// tools at build time): film strips, handles, digits, meter bars, button and
// rocker frames, a splash panel. Each is a bitmap compatible with the screen
// (no alpha), painted through an off-screen context that draws into the
// bitmap itself; the caller owns the one reference each answer carries.
//
// Film strips hold their frames one below the other, first frame on top, as
// the controls read them. Pictures that are drawn transparently leave out
// kKeyColour, which they set as their transparent colour.
//
// Portable: drawing goes through the toolkit.
#pragma once

#include <vector>

#include "CBitmap.h"
#include "CColor.h"
#include "CRect.h"

namespace VSTGUI {
class CFrame;
}

namespace gallery_pictures {

using VSTGUI::CBitmap;
using VSTGUI::CColor;
using VSTGUI::CFrame;
using VSTGUI::CRect;

// The gallery's palette.
inline constexpr CColor kBackdropColour{0x26, 0x2A, 0x31, 255};
inline constexpr CColor kCellColour{0x34, 0x3A, 0x43, 255};
inline constexpr CColor kCellEdgeColour{0x4C, 0x54, 0x60, 255};
inline constexpr CColor kWellColour{0x1B, 0x1E, 0x23, 255};
inline constexpr CColor kRaisedColour{0x56, 0x5F, 0x6C, 255};
inline constexpr CColor kAccentColour{0xF2, 0xA0, 0x3C, 255};
inline constexpr CColor kTextColour{0xDD, 0xE1, 0xE6, 255};
inline constexpr CColor kDimTextColour{0x8C, 0x94, 0xA0, 255};
inline constexpr CColor kKeyColour{0xFF, 0x00, 0xFF, 255};

// A button painted on the backdrop, under a control that draws nothing
// while it is closed (the splash screen, the animation).
struct PaintedButton {
  CRect rect;
  const char* text;
};
// The frame's background: the backdrop with a title, a raised panel for
// each cell, and the painted buttons.
CBitmap* makeBackdrop(CFrame& frame, int width, int height, const std::vector<CRect>& cells,
                      const std::vector<PaintedButton>& buttons);
// A knob's face of size x size, for CKnob's background.
CBitmap* makeKnobFace(CFrame& frame, int size);
// A round handle of diameter x diameter on the key colour.
CBitmap* makeHandleDot(CFrame& frame, int diameter);
// frames pictures of a knob of size x size whose arc is lit from the minimum
// (lower left) clockwise to frame / (frames - 1) of the sweep.
CBitmap* makeArcKnobStrip(CFrame& frame, int size, int frames);
// A segmented switch: count frames of width x height, frame i showing
// segment i lit; the segments lie side by side, or one above the other when
// stacked, each labelled with its text.
CBitmap* makeSegmentStrip(CFrame& frame, int width, int height, const std::vector<const char*>& labels, bool stacked);
// Two frames of width x height: text on a raised button, then the same
// pressed or lit in onColour.
CBitmap* makeButtonFrames(CFrame& frame, int width, int height, const char* text, CColor onColour);
// A rocker of width x height with "-" and "+" halves side by side: the left
// half pressed, at rest, the right half pressed.
CBitmap* makeRockerFrames(CFrame& frame, int width, int height);
// count frames of size x size: a pie filled by frame / (count - 1).
CBitmap* makePieStrip(CFrame& frame, int size, int count);
// count frames of size x size: a ring of dots, one lit and turning
// clockwise by one dot per frame, with a fading tail.
CBitmap* makeSpinnerStrip(CFrame& frame, int size, int count);
// The ten digits 0 to 9 as frames of width x height, 0 on top.
CBitmap* makeDigitStrip(CFrame& frame, int width, int height);
// A vertical meter bar of segments (from the bottom: green, then yellow,
// then red), each segmentHeight tall, all lit or all dark.
CBitmap* makeMeterBar(CFrame& frame, int width, int segmentHeight, int segments, bool lit);
// A slider's track of width x height, vertical or horizontal, and a handle.
CBitmap* makeSliderTrack(CFrame& frame, int width, int height, bool horizontal);
CBitmap* makeSliderHandle(CFrame& frame, int width, int height, bool horizontal);
// The splash screen's information panel.
CBitmap* makeSplashPanel(CFrame& frame, int width, int height);

}  // namespace gallery_pictures
