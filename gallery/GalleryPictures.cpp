/*
 * Paints each picture of the gallery at start-up, each through makePicture: it makes a bitmap,
 * wraps an off-screen context around it, runs a painting lambda on that context, releases the
 * context and hands the bitmap's reference to the caller. The small helpers set the context's
 * colour, line or font state themselves before each drawing call, so no picture depends on what an
 * earlier one left set. Film strips stack their frames downwards, frame i occupying rows i * size
 * to (i + 1) * size. Angles are in degrees counter-clockwise from three o'clock, with 90 at the
 * top.
 */
#include "GalleryPictures.h"

#include <cmath>
#include <cstdio>

#include "CFrame.h"
#include "COffscreenContext.h"

namespace gallery_pictures {

using VSTGUI::COffscreenContext;
using VSTGUI::CPoint;

namespace {

// Only used to turn degrees into radians in onCircle.
constexpr float kPi = 3.14159265358979f;
// A knob sweeps 270 degrees clockwise from its minimum at the lower left.
constexpr float kSweepStart = 225.0f;
// Ends at kSweepStart - kSweep, that is -45 degrees, the lower right.
constexpr float kSweep = 270.0f;

// A width x height picture; paint draws on it through a context.
template <typename Paint>
CBitmap* makePicture(CFrame& frame, int width, int height, Paint paint) {
  // The painting lambda must run before the context is released; the bitmap keeps the one
  // reference returned.
  CBitmap* bitmap = new CBitmap(frame, width, height);
  COffscreenContext* painter = new COffscreenContext(nullptr, bitmap, true);
  paint(*painter);
  painter->forget();
  return bitmap;
}

// drawRect's filled shape covers the whole rectangle (fillRect leaves out
// its left column and top row).
void fill(COffscreenContext& painter, const CRect& rect, CColor colour) {
  painter.setFillColor(colour);
  painter.drawRect(rect, VSTGUI::kShapeFilled);
}

// A one-pixel stroked rectangle; it sets its own line width so an earlier wider line does not
// carry over.
void outline(COffscreenContext& painter, const CRect& rect, CColor colour) {
  painter.setLineWidth(1);
  painter.setLineColor(colour);
  painter.drawRect(rect, VSTGUI::kShapeStroked);
}

// The text is centred in rect, horizontally by the alignment flag.
void text(COffscreenContext& painter, const char* text, const CRect& rect, CColor colour,
          VSTGUI::CFontId font = VSTGUI::kFontSmall, int32_t style = VSTGUI::kTextBold) {
  painter.setFont(font, 0, style);
  painter.setFontColor(colour);
  painter.drawString(text, rect, 0, VSTGUI::kAlignCenter);
}

void disc(COffscreenContext& painter, const CRect& rect, CColor colour) {
  painter.setFillColor(colour);
  painter.fillEllipse(rect);
}

// Screen y grows downwards, so the sine is subtracted: in a 0..40 box, 90 degrees at radius 10
// gives (20, 10), above the centre.
CPoint onCircle(const CRect& box, float degrees, float radius) {
  const float angle = degrees * kPi / 180.0f;
  const float cx = (box.left + box.right) / 2.0f, cy = (box.top + box.bottom) / 2.0f;
  return CPoint(static_cast<int32_t>(std::lround(cx + radius * std::cos(angle))),
                static_cast<int32_t>(std::lround(cy - radius * std::sin(angle))));
}

// Blends per channel by amount, 0 giving from and 1 giving to; from 0 to 200 at 0.25 gives 50.
// Alpha is always opaque.
CColor mix(CColor from, CColor to, float amount) {
  auto channel = [amount](uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * amount));
  };
  return CColor{channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue), 255};
}

// Moves each side in by dx or dy, so the width drops by 2 * dx; negative values grow the
// rectangle.
CRect shrunk(const CRect& rect, int dx, int dy) {
  return CRect(rect.left + dx, rect.top + dy, rect.right - dx, rect.bottom - dy);
}

// The knob's body inside box: a dark well with a raised cap.
void knobBody(COffscreenContext& painter, const CRect& box) {
  disc(painter, box, kWellColour);
  // The inset is a sixth of each size per side, truncated to whole pixels, leaving a cap about two
  // thirds as wide as the well.
  const CRect cap = shrunk(box, box.getWidth() / 6, box.getHeight() / 6);
  disc(painter, cap, kRaisedColour);
}

}  // namespace

CBitmap* makeBackdrop(CFrame& frame, int width, int height, const std::vector<CRect>& cells,
                      const std::vector<PaintedButton>& buttons) {
  return makePicture(frame, width, height, [&](COffscreenContext& painter) {
    fill(painter, CRect(0, 0, width, height), kBackdropColour);
    // The title takes the left half of the top strip; the hint below is right-aligned in the right
    // half.
    text(painter, "Tarvel toolkit gallery", CRect(12, 4, width / 2, 30), kTextColour, VSTGUI::kFontVeryBig);
    painter.setFont(VSTGUI::kFontSmall, 0, 0);
    painter.setFontColor(kDimTextColour);
    painter.drawString("every control, live: drag, click and type", CRect(width / 2, 4, width - 12, 30), 0,
                       VSTGUI::kAlignRight);
    // Cells first, then buttons, so a button over a cell shows on top.
    for (const CRect& cell : cells) {
      fill(painter, cell, kCellColour);
      outline(painter, cell, kCellEdgeColour);
    }
    for (const PaintedButton& button : buttons) {
      fill(painter, button.rect, kRaisedColour);
      outline(painter, button.rect, kAccentColour);
      text(painter, button.text, button.rect, kTextColour);
    }
  });
}

// The square is first filled with the cell colour so the corners outside the round body match the
// cell the knob sits in.
CBitmap* makeKnobFace(CFrame& frame, int size) {
  return makePicture(frame, size, size, [&](COffscreenContext& painter) {
    const CRect box(0, 0, size, size);
    fill(painter, box, kCellColour);
    const CRect body = shrunk(box, 3, 3);
    knobBody(painter, body);
    // Tick marks at the two ends of the sweep.
    painter.setLineWidth(2);
    painter.setLineColor(kDimTextColour);
    for (float angle : {kSweepStart, kSweepStart - kSweep}) {
      // Each tick runs inward from one pixel inside the edge to five pixels inside it.
      painter.moveTo(onCircle(box, angle, size / 2.0f - 1));
      painter.lineTo(onCircle(box, angle, size / 2.0f - 5));
    }
  });
}

CBitmap* makeHandleDot(CFrame& frame, int diameter) {
  CBitmap* dot = makePicture(frame, diameter, diameter, [&](COffscreenContext& painter) {
    // Corners left in the key colour become see-through after setTransparentColor, leaving only
    // the disc.
    fill(painter, CRect(0, 0, diameter, diameter), kKeyColour);
    disc(painter, CRect(0, 0, diameter, diameter), kAccentColour);
  });
  dot->setTransparentColor(kKeyColour);
  return dot;
}

CBitmap* makeArcKnobStrip(CFrame& frame, int size, int frames) {
  return makePicture(frame, size, size * frames, [&](COffscreenContext& painter) {
    for (int i = 0; i < frames; ++i) {
      // One frame gives 0 instead of dividing by zero; with 5 frames, frame 2 gets 0.5.
      const float amount = frames > 1 ? static_cast<float>(i) / (frames - 1) : 0.0f;
      const CRect box(0, i * size, size, (i + 1) * size);
      fill(painter, box, kCellColour);
      const CRect ring = shrunk(box, 4, 4);
      painter.setLineWidth(4);
      painter.setLineColor(kWellColour);
      // The dark track covers the whole sweep; with 4-pixel lines on a ring inset 4, the stroke
      // stays inside the frame.
      painter.drawArcByAngles(ring, kSweepStart - kSweep, kSweepStart);
      // The lit arc spans from the pointer's angle to the minimum; frame 0 draws none.
      if (amount > 0.0f) {
        painter.setLineColor(kAccentColour);
        painter.drawArcByAngles(ring, kSweepStart - kSweep * amount, kSweepStart);
      }
      const CRect body = shrunk(box, 11, 11);
      knobBody(painter, body);
      painter.setLineWidth(3);
      painter.setLineColor(kTextColour);
      // With amount 0.5 the pointer sits at 90 degrees, straight up.
      const float angle = kSweepStart - kSweep * amount;
      painter.moveTo(onCircle(box, angle, size / 2.0f - 14));
      // The pointer runs from 14 pixels inside the edge to a sixth of the size from the centre.
      painter.lineTo(onCircle(box, angle, size / 6.0f));
    }
  });
}

CBitmap* makeSegmentStrip(CFrame& frame, int width, int height, const std::vector<const char*>& labels, bool stacked) {
  // With no labels the picture has no height and nothing is drawn.
  const int count = static_cast<int>(labels.size());
  return makePicture(frame, width, height * count, [&](COffscreenContext& painter) {
    for (int shown = 0; shown < count; ++shown) {
      const int top = shown * height;
      fill(painter, CRect(0, top, width, top + height), kWellColour);
      for (int i = 0; i < count; ++i) {
        // Edges come from multiplying before dividing, so they add up exactly: width 100 in 3
        // gives 0-33, 33-66, 66-100.
        CRect segment = stacked ? CRect(0, top + i * height / count, width, top + (i + 1) * height / count)
                                : CRect(i * width / count, top, (i + 1) * width / count, top + height);
        segment = shrunk(segment, 2, 2);
        fill(painter, segment, i == shown ? kAccentColour : kRaisedColour);
        // The lit segment's label is dark on the accent colour.
        text(painter, labels[i], segment, i == shown ? kWellColour : kTextColour);
      }
    }
  });
}

CBitmap* makeButtonFrames(CFrame& frame, int width, int height, const char* label, CColor onColour) {
  return makePicture(frame, width, height * 2, [&](COffscreenContext& painter) {
    // Frame 0 is off, frame 1 is on.
    for (int on = 0; on < 2; ++on) {
      const CRect box(0, on * height, width, (on + 1) * height);
      fill(painter, box, kWellColour);
      const CRect face = shrunk(box, 2, 2);
      fill(painter, face, on ? onColour : kRaisedColour);
      outline(painter, face, on ? kTextColour : kCellEdgeColour);
      text(painter, label, face, on ? kWellColour : kTextColour);
    }
  });
}

CBitmap* makeRockerFrames(CFrame& frame, int width, int height) {
  return makePicture(frame, width, height * 3, [&](COffscreenContext& painter) {
    // Frame 0: the left half pressed; 1: at rest; 2: the right half pressed.
    for (int shown = 0; shown < 3; ++shown) {
      const int top = shown * height;
      fill(painter, CRect(0, top, width, top + height), kWellColour);
      const char* const signs[2] = {"-", "+"};
      for (int half = 0; half < 2; ++half) {
        const CRect face = shrunk(CRect(half * width / 2, top, (half + 1) * width / 2, top + height), 2, 2);
        // Only frames 0 and 2 press a half; frame 1 shows both at rest.
        const bool pressed = (shown == 0 && half == 0) || (shown == 2 && half == 1);
        fill(painter, face, pressed ? kAccentColour : kRaisedColour);
        text(painter, signs[half], face, pressed ? kWellColour : kTextColour, VSTGUI::kFontVeryBig);
      }
    }
  });
}

CBitmap* makePieStrip(CFrame& frame, int size, int count) {
  return makePicture(frame, size, size * count, [&](COffscreenContext& painter) {
    for (int i = 0; i < count; ++i) {
      const CRect box(0, i * size, size, (i + 1) * size);
      fill(painter, box, kCellColour);
      const CRect pie = shrunk(box, 3, 3);
      disc(painter, pie, kWellColour);
      // Fill fraction like the arc knob's: count 5, frame 1 gets 0.25.
      const float amount = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
      painter.setFillColor(kAccentColour);
      // The last frame fills the whole disc with fillEllipse rather than with a filled arc.
      if (amount >= 1.0f)
        painter.fillEllipse(pie);
      else if (amount > 0.0f)
        painter.drawArcByAngles(pie, 90.0f - 360.0f * amount, 90.0f, VSTGUI::kShapeFilled);
      // Sixteen characters hold any int printed in decimal.
      char number[16];
      std::snprintf(number, sizeof(number), "%d", i);
      // The frame number goes in the lower left corner, in a 12 x 14 box.
      text(painter, number, CRect(box.left, box.bottom - 14, box.left + 12, box.bottom), kDimTextColour);
    }
  });
}

CBitmap* makeSpinnerStrip(CFrame& frame, int size, int count) {
  return makePicture(frame, size, size * count, [&](COffscreenContext& painter) {
    // One dot per frame, so the lit dot goes once round the ring over the strip.
    const int dots = count;
    for (int i = 0; i < count; ++i) {
      const CRect box(0, i * size, size, (i + 1) * size);
      fill(painter, box, kCellColour);
      for (int d = 0; d < dots; ++d) {
        // Dot d sits at twelve o'clock turned clockwise; the lit dot is i,
        // the three before it fade out.
        const int behind = (i - d + dots) % dots;
        // Dots four or more steps behind get glow 0, the well colour.
        const float glow = behind < 4 ? 1.0f - behind / 4.0f : 0.0f;
        const CPoint centre = onCircle(box, 90.0f - 360.0f * d / dots, size / 2.0f - 6);
        // A 7 x 7 box around the centre point.
        const CRect dot(centre.h - 3, centre.v - 3, centre.h + 4, centre.v + 4);
        disc(painter, dot, mix(kWellColour, kAccentColour, glow));
      }
    }
  });
}

CBitmap* makeDigitStrip(CFrame& frame, int width, int height) {
  return makePicture(frame, width, height * 10, [&](COffscreenContext& painter) {
    for (int digit = 0; digit < 10; ++digit) {
      const CRect box(0, digit * height, width, (digit + 1) * height);
      fill(painter, box, kWellColour);
      const CRect face = shrunk(box, 1, 1);
      outline(painter, face, kCellEdgeColour);
      // Null-terminated single-character string for drawString.
      const char shown[2] = {static_cast<char>('0' + digit), 0};
      // The font size follows the frame: six pixels less than its height.
      painter.setFont(VSTGUI::kFontVeryBig, height - 6, VSTGUI::kTextBold);
      painter.setFontColor(kAccentColour);
      painter.drawString(shown, box, 0, VSTGUI::kAlignCenter);
    }
  });
}

CBitmap* makeMeterBar(CFrame& frame, int width, int segmentHeight, int segments, bool lit) {
  const int height = segmentHeight * segments;
  return makePicture(frame, width, height, [&](COffscreenContext& painter) {
    fill(painter, CRect(0, 0, width, height), kWellColour);
    for (int i = 0; i < segments; ++i) {
      // Counted from the bottom: green, then yellow from 60 %, red from 85 %.
      const float place = static_cast<float>(i) / segments;
      CColor colour = place >= 0.85f  ? CColor{0xE8, 0x3A, 0x30, 255}
                      : place >= 0.6f ? CColor{0xF0, 0xD0, 0x30, 255}
                                      : CColor{0x40, 0xD0, 0x60, 255};
      // Dark bars keep a trace of each colour, 22 % of the way from the well colour.
      if (!lit) colour = mix(kWellColour, colour, 0.22f);
      const int bottom = height - i * segmentHeight;
      // One pixel is left free at each side and at each end of the segment, so neighbours are
      // parted by the well colour.
      fill(painter, CRect(1, bottom - segmentHeight + 1, width - 1, bottom - 1), colour);
    }
  });
}

CBitmap* makeSliderTrack(CFrame& frame, int width, int height, bool horizontal) {
  return makePicture(frame, width, height, [&](COffscreenContext& painter) {
    fill(painter, CRect(0, 0, width, height), kCellColour);
    // A groove 4 pixels thick through the middle, 4 pixels short of each end.
    const CRect groove = horizontal ? CRect(4, height / 2 - 2, width - 4, height / 2 + 2)
                                    : CRect(width / 2 - 2, 4, width / 2 + 2, height - 4);
    fill(painter, groove, kWellColour);
    painter.setLineWidth(1);
    painter.setLineColor(kCellEdgeColour);
    // Eleven ticks, 0 to 10, spread over the length less 12 from an offset of 6: width 112 puts
    // them at 6, 16, ... 106. Horizontal tracks tick along the bottom edge, vertical ones along
    // the left edge.
    for (int tick = 0; tick <= 10; ++tick) {
      if (horizontal) {
        const int x = 6 + (width - 12) * tick / 10;
        painter.moveTo(CPoint(x, height - 5));
        painter.lineTo(CPoint(x, height - 1));
      } else {
        const int y = 6 + (height - 12) * tick / 10;
        painter.moveTo(CPoint(0, y));
        painter.lineTo(CPoint(4, y));
      }
    }
  });
}

CBitmap* makeSliderHandle(CFrame& frame, int width, int height, bool horizontal) {
  return makePicture(frame, width, height, [&](COffscreenContext& painter) {
    const CRect box(0, 0, width, height);
    fill(painter, box, kRaisedColour);
    outline(painter, box, kTextColour);
    painter.setLineWidth(2);
    painter.setLineColor(kAccentColour);
    // The grip line crosses the direction of travel: a vertical line on a horizontal slider's
    // handle.
    if (horizontal) {
      painter.moveTo(CPoint(width / 2, 3));
      painter.lineTo(CPoint(width / 2, height - 3));
    } else {
      painter.moveTo(CPoint(3, height / 2));
      painter.lineTo(CPoint(width - 3, height / 2));
    }
  });
}

CBitmap* makeSplashPanel(CFrame& frame, int width, int height) {
  return makePicture(frame, width, height, [&](COffscreenContext& painter) {
    const CRect box(0, 0, width, height);
    fill(painter, box, kWellColour);
    painter.setLineWidth(3);
    painter.setLineColor(kAccentColour);
    // The 3-pixel border is drawn one pixel in from the edge.
    painter.drawRect(CRect(1, 1, width - 1, height - 1), VSTGUI::kShapeStroked);
    text(painter, "Tarvel", CRect(0, 14, width, 44), kAccentColour, VSTGUI::kFontVeryBig);
    text(painter, "mid/side matrix by Velkano", CRect(0, 46, width, 66), kTextColour, VSTGUI::kFontNormal, 0);
    text(painter, "This is CSplashScreen: the frame's modal view.", CRect(0, 80, width, 98), kDimTextColour,
         VSTGUI::kFontSmall, 0);
    text(painter, "Nothing else takes clicks while it shows.", CRect(0, 98, width, 116), kDimTextColour,
         VSTGUI::kFontSmall, 0);
    // The closing hint is placed from the bottom, so it follows the panel's height; the lines
    // above sit at fixed rows.
    text(painter, "Click the panel to close it.", CRect(0, height - 34, width, height - 14), kTextColour);
  });
}

}  // namespace gallery_pictures
