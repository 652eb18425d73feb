// Pictures for the display controls' tests, generated at run time: blocks of
// plain colour (and optional text) in a bitmap compatible with the screen,
// painted through an off-screen context that draws into the bitmap itself.
// Every block of a strip or a bar has a colour of its own, so that a pixel
// read back tells which block of which picture was drawn there.
#pragma once

#include <cstdint>
#include <string>

#include "CBitmap.h"
#include "CFrame.h"
#include "COffscreenContext.h"

namespace display_test {

using VSTGUI::CBitmap;
using VSTGUI::CColor;
using VSTGUI::CFrame;
using VSTGUI::COffscreenContext;
using VSTGUI::CRect;

// Frame, digit or segment i of a picture, in one of two families.
inline CColor litColour(int i) { return CColor{0, static_cast<uint8_t>(100 + 15 * i), 40, 255}; }
inline CColor darkColour(int i) { return CColor{static_cast<uint8_t>(100 + 15 * i), 0, 40, 255}; }
inline CColor digitColour(int i) {
  return CColor{static_cast<uint8_t>(30 + 20 * i), 60, static_cast<uint8_t>(200 - 15 * i), 255};
}

// A width x height picture; paint draws on it through a context.
template <typename Paint>
CBitmap* makePicture(CFrame& frame, int width, int height, Paint paint) {
  CBitmap* bitmap = new CBitmap(frame, width, height);
  COffscreenContext* painter = new COffscreenContext(nullptr, bitmap, true);
  paint(*painter);
  painter->forget();
  return bitmap;
}

inline void fill(COffscreenContext& painter, const CRect& rect, CColor colour) {
  painter.setFillColor(colour);
  painter.drawRect(rect, VSTGUI::kShapeFilled);
}

// count blocks stacked from the top, each width x blockHeight, block i in
// colour(i) with its number written on it when labelled.
template <typename Colour>
CBitmap* makeStrip(CFrame& frame, int width, int blockHeight, int count, Colour colour, bool labelled = false) {
  return makePicture(frame, width, blockHeight * count, [&](COffscreenContext& painter) {
    for (int i = 0; i < count; ++i) {
      const CRect block(0, i * blockHeight, width, (i + 1) * blockHeight);
      fill(painter, block, colour(i));
      if (labelled) {
        painter.setFont(VSTGUI::kFontSmall);
        painter.setFontColor(VSTGUI::kWhiteCColor);
        painter.drawString(std::to_string(i).c_str(), block, 0, VSTGUI::kAlignCenter);
      }
    }
  });
}

// A bar of count segments side by side (horizontal) or stacked (vertical),
// segment i in colour(i) counted from the left or from the top.
template <typename Colour>
CBitmap* makeBar(CFrame& frame, bool horizontal, int segmentLength, int thickness, int count, Colour colour) {
  const int length = segmentLength * count;
  return makePicture(
      frame, horizontal ? length : thickness, horizontal ? thickness : length, [&](COffscreenContext& painter) {
        for (int i = 0; i < count; ++i) {
          const int from = i * segmentLength, to = from + segmentLength;
          fill(painter, horizontal ? CRect(from, 0, to, thickness) : CRect(0, from, thickness, to), colour(i));
        }
      });
}

}  // namespace display_test
