// Pictures for the control tests, painted when the test runs (no image
// files): film strips of solid frames, one colour per frame, and solid
// pictures with an optional key colour left out by drawTransparent.
// Colours are 0xRRGGBB, as TestSurface reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "CBitmap.h"
#include "CColor.h"
#include "COffscreenContext.h"
#include "CRect.h"

inline VSTGUI::CColor rgb(uint32_t colour) {
  return VSTGUI::CColor{static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                        static_cast<uint8_t>(colour), 255};
}

// A picture width x height: the frames lie one below the other, each
// frameHeight tall, painted in the colours given, top first.
inline VSTGUI::CBitmap* makeStrip(VSTGUI::CFrame& frame, int32_t width, int32_t frameHeight,
                                  const std::vector<uint32_t>& colours) {
  const int32_t count = static_cast<int32_t>(colours.size());
  VSTGUI::CBitmap* picture = new VSTGUI::CBitmap(frame, width, frameHeight * count);
  VSTGUI::COffscreenContext* painter = new VSTGUI::COffscreenContext(nullptr, picture, true);
  int32_t top = 0;
  for (uint32_t colour : colours) {
    painter->setFillColor(rgb(colour));
    painter->drawRect(VSTGUI::CRect(0, top, width, top + frameHeight), VSTGUI::kShapeFilled);
    top += frameHeight;
  }
  painter->forget();
  return picture;
}

// A solid picture; with a key, its column keyColumn is painted in the key
// colour, which drawTransparent leaves out.
inline VSTGUI::CBitmap* makeSolid(VSTGUI::CFrame& frame, int32_t width, int32_t height, uint32_t colour,
                                  int32_t keyColumn = -1, uint32_t key = 0xFF00FF) {
  VSTGUI::CBitmap* picture = makeStrip(frame, width, height, {colour});
  if (keyColumn >= 0) {
    VSTGUI::COffscreenContext* painter = new VSTGUI::COffscreenContext(nullptr, picture, true);
    painter->setFillColor(rgb(key));
    painter->drawRect(VSTGUI::CRect(keyColumn, 0, keyColumn + 1, height), VSTGUI::kShapeFilled);
    painter->forget();
    picture->setTransparentColor(rgb(key));
  }
  return picture;
}
