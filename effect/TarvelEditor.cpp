#include "TarvelEditor.h"

#include <initializer_list>
#include <new>

#include "CBitmap.h"
#include "CFrame.h"
#include "CKnob.h"
#include "CMovieBitmap.h"
#include "COnOffButton.h"
#include "CTextEdit.h"
#include "GainText.h"
#include "Tarvel.h"
#include "TarvelEditorFactory.h"

using namespace VSTGUI;

namespace {

// The knob film strip: 61 frames of 80 x 80.
const int32_t kKnobFrames = 61;
const int32_t kKnobFrameHeight = 80;

// The text fields' style: the toolkit's style word, as the panel was drawn
// for.
const int32_t kTextStyle = 1;

void setUpTextField(CTextEdit* field, float value) {
  field->setFont(kFontSmall);
  field->setFontColor(kGreenCColor);
  field->setBackColor(kBlackCColor);
  field->setFrameColor(kBlackCColor);
  field->setTransparency(true);
  field->setValue(value);
  field->setValueToText(TarvelEditor::dbValueToText);
}

}  // namespace

AEffGUIEditor* createTarvelEditor(AudioEffect* effect) { return new (std::nothrow) TarvelEditor(effect); }

TarvelEditor::TarvelEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
  // Every picture is taken now, from the module's shared ones (only the
  // first instance decodes them), and kept until the editor goes: opening
  // then decodes nothing, and an open and a close leave the module holding
  // what it held before, which is what hosts' leak checks count. The
  // background's size is the editor's, which hosts ask before the first
  // open.
  backgroundBitmap = new CBitmap(kBackgroundBitmapId, kSharedPicture);
  knobBitmap = new CBitmap(kKnobBitmapId, kSharedPicture);
  enableBitmap = new CBitmap(kEnableButtonBitmapId, kSharedPicture);
  modeBitmap = new CBitmap(kModeButtonBitmapId, kSharedPicture);
  pictureBitmap = new CBitmap(kModePictureBitmapId, kSharedPicture);
  rect.top = 0;
  rect.left = 0;
  rect.bottom = static_cast<int16_t>(backgroundBitmap->getHeight());
  rect.right = static_cast<int16_t>(backgroundBitmap->getWidth());
}

TarvelEditor::~TarvelEditor() {
  // A host that closes the effect without closing the editor: the frame
  // goes now, while this listener is whole, so that a control or an open
  // text field that reports on its way out reaches a complete editor.
  close();
  for (CBitmap** bitmap : {&pictureBitmap, &modeBitmap, &enableBitmap, &knobBitmap, &backgroundBitmap}) {
    if (*bitmap) (*bitmap)->forget();
    *bitmap = nullptr;
  }
}

VstInt32 TarvelEditor::parameterOfTag(long tag) {
  switch (tag) {
    case kTagMiddleKnob:
    case kTagMiddleText:
      return kMiddle;
    case kTagSideKnob:
    case kTagSideText:
      return kSide;
    case kTagMidEnable:
      return kMidEnable;
    case kTagSideEnable:
      return kSideEnable;
    case kTagMode:
      return kMode;
    default:
      return -1;
  }
}

bool TarvelEditor::open(void* ptr) {
  // A second open without a close: one frame, one window, nothing left over.
  if (frame) close();
  AEffGUIEditor::open(ptr);
  // The controls start from the effect's values as read below; a change
  // made elsewhere from here on is marked again.
  changedElsewhere.store(0, std::memory_order_relaxed);
  const CRect size(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight());
  CFrame* built = new CFrame(size, ptr, this);
  // A null or dead parent window leaves the frame without a window: the
  // host must not believe that an editor shows.
  if (!built->getWindow()) {
    built->forget();
    AEffGUIEditor::close();
    return false;
  }

  middleKnob = new CAnimKnob(CRect(64, 0, 144, 80), this, kTagMiddleKnob, kKnobFrames, kKnobFrameHeight, knobBitmap,
                             CPoint(0, 0));
  middleKnob->setValue(effect->getParameter(kMiddle));
  built->addView(middleKnob);
  sideKnob = new CAnimKnob(CRect(272, 0, 352, 80), this, kTagSideKnob, kKnobFrames, kKnobFrameHeight, knobBitmap,
                           CPoint(0, 0));
  sideKnob->setValue(effect->getParameter(kSide));
  built->addView(sideKnob);

  middleText = new CTextEdit(CRect(146, 24, 194, 48), this, kTagMiddleText, nullptr, nullptr, kTextStyle);
  setUpTextField(middleText, effect->getParameter(kMiddle));
  built->addView(middleText);
  sideText = new CTextEdit(CRect(354, 24, 402, 48), this, kTagSideText, nullptr, nullptr, kTextStyle);
  setUpTextField(sideText, effect->getParameter(kSide));
  built->addView(sideText);

  midEnableButton = new COnOffButton(CRect(196, 13, 238, 55), this, kTagMidEnable, enableBitmap, kNotifyAfterIdle);
  midEnableButton->setValue(effect->getParameter(kMidEnable));
  built->addView(midEnableButton);
  sideEnableButton = new COnOffButton(CRect(404, 13, 446, 55), this, kTagSideEnable, enableBitmap, kNotifyAfterIdle);
  sideEnableButton->setValue(effect->getParameter(kSideEnable));
  built->addView(sideEnableButton);

  modeButton = new COnOffButton(CRect(483, 13, 525, 55), this, kTagMode, modeBitmap, kNotifyAfterIdle);
  modeButton->setValue(effect->getParameter(kMode));
  built->addView(modeButton);

  modePicture = new CMovieBitmap(CRect(530, 8, 664, 64), nullptr, 0, pictureBitmap, CPoint(0, 0));
  modePicture->setValue(effect->getParameter(kMode));
  built->addView(modePicture);

  built->setBackground(backgroundBitmap);
  // Set last: until now the editor counts as closed for setParameter and
  // idle.
  frame = built;
  return true;
}

void TarvelEditor::close() {
  // releaseFrame clears the field first: a host that calls back into the
  // editor while the frame tears down finds it closed.
  releaseFrame();
  middleKnob = sideKnob = nullptr;
  midEnableButton = sideEnableButton = modeButton = nullptr;
  middleText = sideText = nullptr;
  modePicture = nullptr;
  editing = 0;
  AEffGUIEditor::close();
}

void TarvelEditor::setParameter(VstInt32 index, float /*value*/) {
  if (index < kMiddle || index > kMode) return;
  if (!onUserInterfaceThread()) {
    // Release: the idle that takes the mark reads the effect's value stored
    // before it.
    changedElsewhere.fetch_or(1u << index, std::memory_order_release);
    return;
  }
  if (frame) showParameter(index);
}

void TarvelEditor::idle() {
  if (frame) {
    // A parameter that the user is editing (a knob held, a field open) is
    // the user's until the gesture ends; its change waits until then.
    const uint32_t changed = changedElsewhere.exchange(0, std::memory_order_acquire);
    if (changed & editing) changedElsewhere.fetch_or(changed & editing, std::memory_order_relaxed);
    for (VstInt32 index = kMiddle; index <= kMode; ++index) {
      if (changed & ~editing & (1u << index)) showParameter(index);
    }
  }
  AEffGUIEditor::idle();
}

void TarvelEditor::showParameter(VstInt32 index) {
  // The stored value, snapped for the switches, rather than the value sent.
  const float value = effect->getParameter(index);
  switch (index) {
    case kMiddle:
      middleKnob->setValue(value);
      middleText->setValue(value);
      break;
    case kSide:
      sideKnob->setValue(value);
      sideText->setValue(value);
      break;
    case kMidEnable:
      midEnableButton->setValue(value);
      break;
    case kSideEnable:
      sideEnableButton->setValue(value);
      break;
    case kMode:
      modeButton->setValue(value);
      modePicture->setValue(value);
      break;
    default:
      break;
  }
}

namespace {

// The index a gesture reaches the host with: the parameter of a control's
// tag; any other index as it came.
VstInt32 gestureIndex(VstInt32 index) {
  const VstInt32 parameter = TarvelEditor::parameterOfTag(index);
  return parameter >= 0 ? parameter : index;
}

}  // namespace

// Marked before the host hears of the gesture, and cleared before it hears
// of its end: the host may close the editor from either call.
void TarvelEditor::beginEdit(VstInt32 index) {
  const VstInt32 parameter = gestureIndex(index);
  if (parameter >= kMiddle && parameter <= kMode) editing |= 1u << parameter;
  AEffGUIEditor::beginEdit(parameter);
}

void TarvelEditor::endEdit(VstInt32 index) {
  const VstInt32 parameter = gestureIndex(index);
  if (parameter >= kMiddle && parameter <= kMode) editing &= ~(1u << parameter);
  AEffGUIEditor::endEdit(parameter);
}

void TarvelEditor::valueChanged(CDrawContext* /*context*/, CControl* control) {
  const long tag = control->getTag();
  const VstInt32 index = parameterOfTag(tag);
  if (index < 0) {
    control->setDirty(true);
    return;
  }
  // Marked before the change goes out rather than after: the host hears of
  // it last and may close the editor, or the whole effect, from that call,
  // after which nothing of this editor may be touched. The marks hold, since
  // the values set meanwhile only make the controls differ more from what
  // they drew.
  control->setDirty(true);
  float value = control->getValue();
  if (tag == kTagMiddleText || tag == kTagSideText) {
    char text[kTextBufferSize];
    static_cast<CTextEdit*>(control)->getText(text);
    value = dbTextToValue(text);
  } else if (tag == kTagMode) {
    // From what the picture shows, not from the button's own value: a click
    // always turns the mode the user sees into the other one.
    value = modePicture && modePicture->getValue() < 0.5f ? 1.0f : 0.0f;
    if (modePicture) modePicture->setDirty(true);
  }
  effect->setParameterAutomated(index, value);
}

void TarvelEditor::dbValueToText(float value, char* text) { formatGainText(value, text, kTextBufferSize); }

float TarvelEditor::dbTextToValue(const char* text) { return gainTextToValue(text); }
