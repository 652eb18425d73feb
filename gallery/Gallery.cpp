/*
 * Builds the gallery: a grid of labelled cells, each holding one control or display view, over a
 * generated backdrop. populate first clears the stored view pointers, then makes each picture,
 * hands it to the views that draw it and records it through keep; add puts each control into the
 * frame and remembers the ones whose tag indexes the controls array. populateTarvel adds Tarvel's
 * cells from pictures loaded out of another module, and populate then runs follow once so every
 * display starts from its source. Afterwards valueChanged prints each change, counts it, stores
 * the last value and calls follow, while step feeds the meter and advances an open animation.
 */
#include "Gallery.h"

#include <cmath>
#include <vector>

#include "CAutoAnimation.h"
#include "CFrame.h"
#include "CKickButton.h"
#include "CKnob.h"
#include "CMovieBitmap.h"
#include "CMovieButton.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CParamDisplay.h"
#include "CRockerSwitch.h"
#include "CSlider.h"
#include "CSplashScreen.h"
#include "CSwitch.h"
#include "CTextEdit.h"
#include "CTextLabel.h"
#include "CVuMeter.h"
#include "DigitDisplay.h"
#include "GalleryPictures.h"
#include "ModuleInstance.h"

using namespace VSTGUI;
using namespace gallery_pictures;

namespace {

// The grid: four columns of six cells under the title.
constexpr int kColumns = 4;
constexpr int kRows = 6;
// With these numbers the last cell (3, 5) spans x 576 to 754 and y 670 to 786, so kWidth 766 and
// kHeight 798 leave a 12-pixel margin on the right and bottom, matching kLeft.
constexpr int kCellWidth = 178;
constexpr int kCellHeight = 116;
constexpr int kGap = 10;
constexpr int kLeft = 12;
constexpr int kTop = 40;
// A label runs from 3 to 21 pixels below its cell's top; the control area starts at 22 (4 +
// kLabelHeight), so the two never overlap.
constexpr int kLabelHeight = 18;

// Tarvel's pictures, as its editor uses them: resource numbers, the knob's
// film strip of 61 frames of 80 x 80, buttons of 42 x 42 and the mode
// picture of 134 x 56, each with its off frame above its on frame.
constexpr int32_t kTarvelKnobId = 129;
constexpr int32_t kTarvelEnableId = 130;
constexpr int32_t kTarvelModeId = 131;
constexpr int32_t kTarvelModePictureId = 132;
constexpr int32_t kTarvelKnobFrames = 61;
constexpr int32_t kTarvelKnobSize = 80;
constexpr int32_t kTarvelButtonSize = 42;

// Indexed by tag: entry 0 is the name printed for a tag outside 1 to kTagCount - 1, and the
// sub-menu and Tarvel's three controls are named by the classes they are built from.
const char* const kClassOfTag[] = {"",
                                   "CKnob",
                                   "CKnob",
                                   "CAnimKnob",
                                   "COnOffButton",
                                   "CTextEdit",
                                   "COptionMenu",
                                   "COptionMenu",
                                   "CVerticalSlider",
                                   "CHorizontalSlider",
                                   "CVerticalSwitch",
                                   "CHorizontalSwitch",
                                   "CRockerSwitch",
                                   "CKickButton",
                                   "CMovieButton",
                                   "CAutoAnimation",
                                   "CSplashScreen",
                                   "CAnimKnob",
                                   "COnOffButton",
                                   "COnOffButton"};
// Adding a tag without a class name fails to compile, so indexing this array by any tag below
// kTagCount stays inside it.
static_assert(sizeof(kClassOfTag) / sizeof(kClassOfTag[0]) == Gallery::kTagCount, "a class name for every tag");

// Column and row to pixels, for example cellRect(1, 2): left 12 + 188 = 200, top 40 + 2 * 126 =
// 292, so the cell is 200..378 by 292..408.
CRect cellRect(int column, int row) {
  const int left = kLeft + column * (kCellWidth + kGap), top = kTop + row * (kCellHeight + kGap);
  return CRect(left, top, left + kCellWidth, top + kCellHeight);
}

// The part of a cell below its label, where its control goes.
CRect controlArea(int column, int row) {
  // Insets 6 on the sides and bottom and 22 at the top: cell (0, 0), 12..190 by 40..156, leaves
  // 18..184 by 62..150.
  const CRect box = cellRect(column, row);
  return CRect(box.left + 6, box.top + 4 + kLabelHeight, box.right - 6, box.bottom - 6);
}

// A rectangle of width x height centred in area.
CRect centred(const CRect& area, int width, int height) {
  // Integer division puts an odd leftover pixel on the right or bottom: a 64-wide knob in a
  // 166-wide area starts 51 pixels in.
  const int left = area.left + (area.getWidth() - width) / 2, top = area.top + (area.getHeight() - height) / 2;
  return CRect(left, top, left + width, top + height);
}

// The colours of a text display: light text in a dark well.
void styleDisplay(CParamDisplay* display) {
  display->setBackColor(kWellColour);
  display->setFrameColor(kCellEdgeColour);
  display->setFontColor(kTextColour);
  display->setFont(kFontNormal);
}

// For example 0.35 prints "35 %"; the doubled percent sign is the literal one, and the text is cut
// to kTextBufferSize.
void percentText(float value, char* text) { std::snprintf(text, kTextBufferSize, "%.0f %%", value * 100.0f); }

// CBitmap loads from moduleInstance: pointed at another module while
// Tarvel's pictures load, and back afterwards (the frame's window class is
// named after it).
class ResourceModule {
 public:
  // The swap lasts exactly as long as the guard, so moduleInstance is back to its saved value when
  // the scope ends; copying is deleted so the restore happens once.
  explicit ResourceModule(void* module) : saved(moduleInstance) { moduleInstance = module; }
  ~ResourceModule() { moduleInstance = saved; }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

 private:
  void* saved;
};

}  // namespace

// out may be null; valueChanged then prints nothing but still counts and follows.
Gallery::Gallery(std::FILE* out) : out(out) {}

// Every call adds a label, also for cells whose control is not built, as with Tarvel's cells when
// its pictures are missing.
CRect Gallery::cell(CFrame* frame, int column, int row, const char* name) {
  const CRect box = cellRect(column, row);
  CTextLabel* label = new CTextLabel(CRect(box.left + 6, box.top + 3, box.right - 6, box.top + 3 + kLabelHeight), name,
                                     nullptr, kStyleNoFrame);
  label->setBackColor(kCellColour);
  label->setFontColor(kDimTextColour);
  label->setFont(kFontSmall);
  label->setFontStyle(kTextBold);
  label->setHoriAlign(kAlignLeft);
  frame->addView(label);
  return controlArea(column, row);
}

// The control is added to the frame whatever its tag; only tags 1 to kTagCount - 1 are recorded,
// which keeps controls[tag] inside the array.
void Gallery::add(CFrame* frame, CControl* made) {
  frame->addView(made);
  const long tag = made->getTag();
  if (tag > 0 && tag < kTagCount) controls[tag] = made;
}

// splashRect is left as it is; only pointers into the gone frame are cleared.
void Gallery::viewsGone() {
  for (CControl*& made : controls) made = nullptr;
  paramDisplay = nullptr;
  movieBitmap = nullptr;
  digits = nullptr;
  meter = nullptr;
  tarvelModePicture = nullptr;
}

void Gallery::populate(CFrame* frame, void* tarvelModule) {
  // Clears pointers from an earlier frame first, so follow and step never reach a view that is no
  // longer in any frame.
  viewsGone();
  std::vector<CBitmap*> pictures;
  // Each picture is collected once here and forgotten at the end of populate, after the views
  // using it are built.
  auto keep = [&pictures](CBitmap* picture) {
    pictures.push_back(picture);
    return picture;
  };

  // The backdrop, with the splash screen's button and the animation's
  // start button under the controls that draw nothing while closed.
  std::vector<CRect> cells;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) cells.push_back(cellRect(column, row));
  CRect area;
  // Both rectangles are fixed before the backdrop is drawn, so their captions are painted into it
  // at exactly the places where the splash screen's button and the animation will sit; the "Start"
  // caption is 60 x 26 centred in the 60 x 60 animation box.
  const CRect splashButton = centred(controlArea(3, 4), 120, 34);
  const CRect animationBox = centred(controlArea(1, 4), 60, 60);
  frame->setBackground(keep(makeBackdrop(*frame, kWidth, kHeight, cells,
                                         {{splashButton, "About..."}, {centred(animationBox, 60, 26), "Start"}})));

  // Knobs.
  CBitmap* face = keep(makeKnobFace(*frame, 64));
  area = cell(frame, 0, 0, "CKnob (line handle)");
  CKnob* lineKnob = new CKnob(centred(area, 64, 64), this, kTagLineKnob, face, nullptr);
  lineKnob->setHandleColor(kAccentColour);
  lineKnob->setHandleShadowColor(kWellColour);
  lineKnob->setValue(0.35f);
  add(frame, lineKnob);
  area = cell(frame, 1, 0, "CKnob (bitmap handle)");
  CKnob* bitmapKnob = new CKnob(centred(area, 64, 64), this, kTagBitmapKnob, face, keep(makeHandleDot(*frame, 10)));
  bitmapKnob->setValue(0.7f);
  add(frame, bitmapKnob);
  area = cell(frame, 2, 0, "CAnimKnob");
  CAnimKnob* animKnob =
      new CAnimKnob(centred(area, 72, 72), this, kTagAnimKnob, 31, 72, keep(makeArcKnobStrip(*frame, 72, 31)));
  animKnob->setValue(0.5f);
  add(frame, animKnob);
  area = cell(frame, 3, 0, "CParamDisplay (line knob)");
  // The display has no listener and no tag, so it goes in with addView rather than add and is
  // reached through its own pointer.
  paramDisplay = new CParamDisplay(centred(area, 120, 26), nullptr, kStyle3DIn);
  styleDisplay(paramDisplay);
  paramDisplay->setFontColor(kAccentColour);
  paramDisplay->setValueToText(percentText);
  frame->addView(paramDisplay);

  // Buttons, pictures and texts.
  area = cell(frame, 0, 1, "COnOffButton");
  add(frame, new COnOffButton(centred(area, 84, 30), this, kTagOnOffButton,
                              keep(makeButtonFrames(*frame, 84, 30, "POWER", CColor{0x40, 0xD0, 0x60, 255}))));
  area = cell(frame, 1, 1, "CMovieBitmap (h. slider)");
  // Five frames of 60 pixels; follow feeds it the horizontal slider's value.
  movieBitmap = new CMovieBitmap(centred(area, 60, 60), nullptr, 0, 5, 60, keep(makePieStrip(*frame, 60, 5)));
  frame->addView(movieBitmap);
  area = cell(frame, 2, 1, "CTextLabel");
  CTextLabel* text = new CTextLabel(centred(area, 160, 26), "A label: plain text", nullptr, kStyleNoFrame);
  text->setBackColor(kCellColour);
  text->setFontColor(kTextColour);
  text->setFont(kFontNormal);
  frame->addView(text);
  area = cell(frame, 3, 1, "CTextEdit (click, type, Enter)");
  CTextEdit* edit = new CTextEdit(centred(area, 150, 26), this, kTagTextEdit, "Edit me");
  styleDisplay(edit);
  add(frame, edit);

  // The option menu with a title, a separator, a sub-menu and a greyed
  // entry.
  area = cell(frame, 0, 2, "COptionMenu");
  COptionMenu* menu =
      new COptionMenu(centred(area, 150, 24), this, kTagOptionMenu, nullptr, nullptr, kStyleCheckCurrent | kStyle3DOut);
  styleDisplay(menu);
  menu->setBackColor(kRaisedColour);
  for (const char* entry : {"-TWaveform", "Sine", "Square", "-", "-MMore shapes", "-GNoise (greyed)"})
    menu->addEntry(entry);
  COptionMenu* more = new COptionMenu(CRect(0, 0, 10, 10), this, kTagSubMenu, nullptr, nullptr, kStyleCheckCurrent);
  more->addEntry("Saw");
  more->addEntry("Triangle");
  // The sub-menu is attached under the entry of that name; its forget balances its new, as for the
  // pictures at the end of populate.
  menu->addSubMenu(more, "More shapes");
  more->forget();
  menu->setCurrent(1);
  add(frame, menu);

  // Sliders.
  area = cell(frame, 1, 2, "CVerticalSlider");
  CVerticalSlider* vertical = new CVerticalSlider(centred(area, 24, 84), this, kTagVerticalSlider, CPoint(2, 0), 84,
                                                  keep(makeSliderHandle(*frame, 20, 10, false)),
                                                  keep(makeSliderTrack(*frame, 24, 84, false)), CPoint(0, 0));
  vertical->setDrawTransparentHandle(false);
  vertical->setValue(0.25f);
  add(frame, vertical);
  area = cell(frame, 2, 2, "CHorizontalSlider");
  CHorizontalSlider* horizontal = new CHorizontalSlider(centred(area, 150, 24), this, kTagHorizontalSlider,
                                                        CPoint(0, 2), 150, keep(makeSliderHandle(*frame, 10, 20, true)),
                                                        keep(makeSliderTrack(*frame, 150, 24, true)), CPoint(0, 0));
  horizontal->setDrawTransparentHandle(false);
  horizontal->setValue(0.5f);
  add(frame, horizontal);
  area = cell(frame, 3, 2, "CSpecialDigit (v. slider)");
  // Three digits of 22 x 32 make the 66-pixel width; follow gives it the vertical slider's value
  // scaled to 0..999.
  digits = new CSpecialDigit(centred(area, 3 * 22, 32), nullptr, 0, 0, 3, nullptr, nullptr, 22, 32,
                             keep(makeDigitStrip(*frame, 22, 32)));
  frame->addView(digits);

  // Switches and momentary buttons.
  area = cell(frame, 0, 3, "CVerticalSwitch");
  add(frame, new CVerticalSwitch(centred(area, 44, 84), this, kTagVerticalSwitch,
                                 keep(makeSegmentStrip(*frame, 44, 84, {"HI", "MID", "LO"}, true)), CPoint(0, 0)));
  area = cell(frame, 1, 3, "CHorizontalSwitch");
  add(frame, new CHorizontalSwitch(centred(area, 150, 28), this, kTagHorizontalSwitch, 3, 28, 3,
                                   keep(makeSegmentStrip(*frame, 150, 28, {"L", "M", "R"}, false)), CPoint(0, 0)));
  area = cell(frame, 2, 3, "CRockerSwitch (hold)");
  add(frame, new CRockerSwitch(centred(area, 84, 30), this, kTagRockerSwitch, 30,
                               keep(makeRockerFrames(*frame, 84, 30)), CPoint(0, 0), kRockerHorizontal));
  area = cell(frame, 3, 3, "CKickButton (hold)");
  add(frame, new CKickButton(centred(area, 84, 30), this, kTagKickButton,
                             keep(makeButtonFrames(*frame, 84, 30, "KICK", kAccentColour)), CPoint(0, 0)));

  // Displays.
  area = cell(frame, 0, 4, "CMovieButton");
  add(frame,
      new CMovieButton(centred(area, 84, 30), this, kTagMovieButton,
                       keep(makeButtonFrames(*frame, 84, 30, "MUTE", CColor{0xE8, 0x3A, 0x30, 255})), CPoint(0, 0)));
  // The area is not needed: the animation's rectangle, animationBox, was fixed earlier for the
  // backdrop.
  cell(frame, 1, 4, "CAutoAnimation (click)");
  add(frame, new CAutoAnimation(animationBox, this, kTagAnimation, keep(makeSpinnerStrip(*frame, 60, 12))));
  area = cell(frame, 2, 4, "CVuMeter (line knob)");
  meter = new CVuMeter(centred(area, 22, 84), keep(makeMeterBar(*frame, 22, 6, 14, true)),
                       keep(makeMeterBar(*frame, 22, 6, 14, false)), 14, kMeterVertical);
  meter->setDecreaseStep(0.05f);
  frame->addView(meter);
  cell(frame, 3, 4, "CSplashScreen");
  // Centred in the whole frame: left (766 - 320) / 2 = 223, top (798 - 170) / 2 = 314, so 223..543
  // by 314..484.
  splashRect = centred(CRect(0, 0, kWidth, kHeight), 320, 170);
  add(frame, new CSplashScreen(splashButton, this, kTagSplashScreen, keep(makeSplashPanel(*frame, 320, 170)),
                               splashRect, CPoint(0, 0)));

  // Built before the loop below, so Tarvel's mode button, when present, is followed along with the
  // others.
  populateTarvel(frame, tarvelModule);
  // The displays start from what they follow.
  for (long tag : {kTagLineKnob, kTagVerticalSlider, kTagHorizontalSlider, kTagTarvelMode})
    if (controls[tag]) follow(controls[tag]);
  for (CBitmap* picture : pictures) picture->forget();
}

void Gallery::populateTarvel(CFrame* frame, void* tarvelModule) {
  CBitmap *knob = nullptr, *enable = nullptr, *mode = nullptr, *modePicture = nullptr;
  if (tarvelModule) {
    const ResourceModule module(tarvelModule);
    knob = new CBitmap(kTarvelKnobId);
    enable = new CBitmap(kTarvelEnableId);
    mode = new CBitmap(kTarvelModeId);
    modePicture = new CBitmap(kTarvelModePictureId);
  }
  // With no module knob is null and the test stops there; with a module, one picture that fails to
  // load is enough to build none of the four Tarvel controls and show the notice instead.
  const bool loaded = knob && knob->isLoaded() && enable->isLoaded() && mode->isLoaded() && modePicture->isLoaded();
  CRect area = cell(frame, 0, 5, "Tarvel: gain knob");
  if (loaded) {
    CAnimKnob* gain = new CAnimKnob(centred(area, kTarvelKnobSize, kTarvelKnobSize), this, kTagTarvelKnob,
                                    kTarvelKnobFrames, kTarvelKnobSize, knob);
    gain->setTransparency(true);
    gain->setValue(0.5f);
    add(frame, gain);
  }
  area = cell(frame, 1, 5, "Tarvel: path switch");
  if (loaded) {
    COnOffButton* button =
        new COnOffButton(centred(area, kTarvelButtonSize, kTarvelButtonSize), this, kTagTarvelEnable, enable);
    button->setTransparency(true);
    button->setValue(1.0f);
    add(frame, button);
  }
  area = cell(frame, 2, 5, "Tarvel: mode button");
  if (loaded) {
    COnOffButton* button =
        new COnOffButton(centred(area, kTarvelButtonSize, kTarvelButtonSize), this, kTagTarvelMode, mode);
    button->setTransparency(true);
    add(frame, button);
  }
  area = cell(frame, 3, 5, "Tarvel: mode picture");
  if (loaded) {
    tarvelModePicture =
        new CMovieBitmap(centred(area, modePicture->getWidth(), modePicture->getHeight() / 2), nullptr, 0, modePicture);
    tarvelModePicture->setTransparency(true);
    frame->addView(tarvelModePicture);
  } else {
    CTextLabel* missing =
        new CTextLabel(CRect(kLeft, cellRect(0, 5).bottom - 26, kWidth - kLeft, cellRect(0, 5).bottom - 8),
                       "Tarvel.dll was not found beside the gallery: its pictures are missing", nullptr, kStyleNoFrame);
    missing->setBackColor(kCellColour);
    missing->setFontColor(kAccentColour);
    frame->addView(missing);
  }
  // Null entries, all four when no module was given, are skipped.
  for (CBitmap* picture : {knob, enable, mode, modePicture})
    if (picture) picture->forget();
}

void Gallery::step() {
  if (meter) {
    // With the line knob not built the meter is fed 0 at every step.
    const CControl* source = controls[kTagLineKnob];
    meter->setValue(source ? source->getValue() : 0.0f);
  }
  // The cast holds because only the control built with kTagAnimation is recorded under that tag;
  // marking it dirty makes the frame redraw the new frame.
  if (CAutoAnimation* animation = static_cast<CAutoAnimation*>(controls[kTagAnimation])) {
    if (animation->isAnimationOpen()) {
      animation->nextFrame();
      animation->setDirty(true);
    }
  }
}

void Gallery::valueChanged(CDrawContext* /*context*/, CControl* control) {
  const long tag = control->getTag();
  const float value = control->getValue();
  if (out) {
    if (control->isTypeOf("CTextEdit")) {
      char text[kTextBufferSize];
      static_cast<CTextEdit*>(control)->getText(text);
      // A tag outside the array prints entry 0 of kClassOfTag instead of reading past the end.
      std::fprintf(out, "tag %ld %s: \"%s\"\n", tag, kClassOfTag[tag > 0 && tag < kTagCount ? tag : 0], text);
    } else if (control->isTypeOf("COptionMenu")) {
      char text[kTextBufferSize];
      const int32_t current = static_cast<COptionMenu*>(control)->getCurrent(text);
      std::fprintf(out, "tag %ld COptionMenu: entry %d \"%s\"\n", tag, current, text);
    } else {
      std::fprintf(out, "tag %ld %s: %g\n", tag, kClassOfTag[tag > 0 && tag < kTagCount ? tag : 0], value);
    }
    std::fflush(out);
  }
  // Counts and last values are atomics, so the tests can read them through changes and lastValue
  // from another thread while changes arrive.
  if (tag > 0 && tag < kTagCount) {
    lastValues[tag] = value;
    ++changeCounts[tag];
  }
  follow(control);
}

void Gallery::follow(CControl* changed) {
  switch (changed->getTag()) {
    case kTagLineKnob:
      if (paramDisplay) paramDisplay->setValue(changed->getValue());
      if (meter) meter->setValue(changed->getValue());
      break;
    case kTagVerticalSlider:
      // Rounds half up: a value of 0.25 gives 249.75 + 0.5, which floors to 250.
      if (digits) digits->setValue(std::floor(changed->getValue() * 999.0f + 0.5f));
      break;
    case kTagHorizontalSlider:
      if (movieBitmap) movieBitmap->setValue(changed->getValue());
      break;
    case kTagTarvelMode:
      if (tarvelModePicture) tarvelModePicture->setValue(changed->getValue());
      break;
    default:
      break;
  }
}

// Any tag outside 1 to kTagCount - 1 answers 0 instead of indexing the array.
int Gallery::changes(long tag) const { return tag > 0 && tag < kTagCount ? changeCounts[tag].load() : 0; }

float Gallery::lastValue(long tag) const { return tag > 0 && tag < kTagCount ? lastValues[tag].load() : 0.0f; }

CControl* Gallery::control(long tag) const { return tag > 0 && tag < kTagCount ? controls[tag] : nullptr; }
