#include "TarvelEditor.h"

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

enum class Kind { kKnob, kTextField, kSwitch, kPicture };

// Where a control of the panel sits and what it shows.
struct Placement {
  Kind kind;
  CRect size;
  long tag;           // 0 for the mode picture, which tells no one
  int32_t pictureId;  // 0 for the text fields, which draw only their text
  VstInt32 parameter;
};

// The panel, in the order of TarvelEditor::PanelControl.
const Placement kPanel[] = {
    {Kind::kKnob, CRect(64, 0, 144, 80), kTagMiddleKnob, kKnobBitmapId, kMiddle},
    {Kind::kKnob, CRect(272, 0, 352, 80), kTagSideKnob, kKnobBitmapId, kSide},
    {Kind::kTextField, CRect(146, 24, 194, 48), kTagMiddleText, 0, kMiddle},
    {Kind::kTextField, CRect(354, 24, 402, 48), kTagSideText, 0, kSide},
    {Kind::kSwitch, CRect(196, 13, 238, 55), kTagMidEnable, kEnableButtonBitmapId, kMidEnable},
    {Kind::kSwitch, CRect(404, 13, 446, 55), kTagSideEnable, kEnableButtonBitmapId, kSideEnable},
    {Kind::kSwitch, CRect(483, 13, 525, 55), kTagMode, kModeButtonBitmapId, kMode},
    {Kind::kPicture, CRect(530, 8, 664, 64), 0, kModePictureBitmapId, kMode},
};
static_assert(sizeof(kPanel) / sizeof(kPanel[0]) == TarvelEditor::kControlCount, "one placement per control");

// The creator's reference to a new control until the frame takes it over.
class NewControl {
 public:
  explicit NewControl(CControl* control) : control(control) {
    if (!control) throw std::bad_alloc();
  }
  NewControl(const NewControl&) = delete;
  NewControl& operator=(const NewControl&) = delete;
  ~NewControl() {
    if (control) control->forget();
  }
  CControl* get() const { return control; }
  CControl* handOver() {
    CControl* const taken = control;
    control = nullptr;
    return taken;
  }

 private:
  CControl* control;
};

// The dB fields: small green text straight on the background.
CTextEdit* makeTextField(const Placement& place, CControlListener* listener) {
  CTextEdit* field = new (std::nothrow) CTextEdit(place.size, listener, place.tag);
  if (!field) return nullptr;
  field->setFont(kFontSmall);
  field->setFontColor(kGreenCColor);
  field->setBackColor(kBlackCColor);
  field->setFrameColor(kBlackCColor);
  field->setTransparency(true);
  field->setValueToText(TarvelEditor::dbValueToText);
  return field;
}

// A control of the panel, or null when memory ran out.
CControl* makeControl(const Placement& place, CControlListener* listener, CBitmap* picture) {
  switch (place.kind) {
    case Kind::kKnob:
      return new (std::nothrow)
          CAnimKnob(place.size, listener, place.tag, kKnobFrames, kKnobFrameHeight, picture, CPoint(0, 0));
    case Kind::kTextField:
      return makeTextField(place, listener);
    case Kind::kSwitch:
      return new (std::nothrow) COnOffButton(place.size, listener, place.tag, picture, kNotifyAfterIdle);
    case Kind::kPicture:
      // Only shows the mode: no listener. Its frame count comes from the
      // picture (two of 56 pixels).
      return new (std::nothrow) CMovieBitmap(place.size, nullptr, place.tag, picture, CPoint(0, 0));
  }
  return nullptr;
}

}  // namespace

bool createTarvelEditor(AudioEffect* effect) {
  TarvelEditor* editor = new (std::nothrow) TarvelEditor(effect);
  if (!editor) return false;
  // A picture that could not be decoded (memory ran out while the module's
  // copy was made) leaves a bitmap without a picture: an editor of no size.
  bool complete = true;
  for (CBitmap* picture : editor->pictures) complete = complete && picture && picture->isLoaded();
  if (!complete) {
    // Registered already: the effect must not keep, or later delete, an
    // editor that is deleted here.
    if (effect) effect->setEditor(nullptr);
    delete editor;
    return false;
  }
  return true;
}

TarvelEditor::TarvelEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
  // Every picture is taken now, from the module's shared ones (only the
  // first instance decodes them), and kept until the editor goes: opening
  // then decodes nothing, and an open and a close leave the module holding
  // what it held before, which is what hosts' leak checks count. The
  // background's size is the editor's, which hosts ask before the first
  // open.
  for (int index = 0; index < kPictureCount; ++index)
    pictures[index] = new (std::nothrow) CBitmap(kBackgroundBitmapId + index, kSharedPicture);
  CBitmap* const backgroundBitmap = pictures[0];
  if (!backgroundBitmap) return;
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
  for (CBitmap*& picture : pictures) {
    if (picture) picture->forget();
    picture = nullptr;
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
  // The close may reach the host, which may open the editor again from
  // there; this open replaces that one too. A frame that new has no gesture
  // open whose end could reach the host, so its close does not.
  while (frame) close();
  AEffGUIEditor::open(ptr);
  // The controls start from the effect's values as read below; a change
  // made elsewhere from here on is marked again.
  changedElsewhere.store(0, std::memory_order_relaxed);
  CFrame* built = buildFrame(ptr);
  if (!built) {
    AEffGUIEditor::close();
    return false;
  }
  // Set last: until now the editor counts as closed for setParameter and
  // idle.
  frame = built;
  return true;
}

CFrame* TarvelEditor::buildFrame(void* parent) {
  CBitmap* const backgroundBitmap = picture(kBackgroundBitmapId);
  const CRect size(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight());
  CFrame* built = new (std::nothrow) CFrame(size, parent, this);
  if (!built) return nullptr;
  // A null or dead parent window leaves the frame without a window: the
  // host must not believe that an editor shows.
  bool complete = built->getWindow() != nullptr;
  if (complete) {
    try {
      addControls(built);
      built->setBackground(backgroundBitmap);
    } catch (const std::bad_alloc&) {
      complete = false;
    }
  }
  if (complete) return built;
  for (CControl*& control : controls) control = nullptr;
  // Takes the controls made so far and the window with it.
  built->forget();
  return nullptr;
}

CBitmap* TarvelEditor::picture(int32_t id) const {
  const int32_t index = id - kBackgroundBitmapId;
  return index >= 0 && index < kPictureCount ? pictures[index] : nullptr;
}

void TarvelEditor::addControls(CFrame* built) {
  for (int index = 0; index < kControlCount; ++index) {
    const Placement& place = kPanel[index];
    NewControl control(makeControl(place, this, picture(place.pictureId)));
    control.get()->setValue(effect->getParameter(place.parameter));
    built->addView(control.get());
    controls[index] = control.handOver();
  }
}

void TarvelEditor::close() {
  // Let go of everything before the frame's release: it may reach the host
  // (it ends the gesture of an open text field), and a host that opens the
  // editor again from there gets a whole new editor, which nothing below
  // may touch.
  for (CControl*& control : controls) control = nullptr;
  editing = 0;
  AEffGUIEditor::close();
  // Clears the frame field, then releases the frame: a host that calls back
  // into the editor meanwhile finds it closed.
  releaseFrame();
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
  for (int control = 0; control < kControlCount; ++control)
    if (kPanel[control].parameter == index && controls[control]) controls[control]->setValue(value);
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
    CControl* const modePicture = controls[kModePicture];
    value = modePicture && modePicture->getValue() < 0.5f ? 1.0f : 0.0f;
    if (modePicture) modePicture->setDirty(true);
  }
  effect->setParameterAutomated(index, value);
}

void TarvelEditor::dbValueToText(float value, char* text) { formatGainText(value, text, kTextBufferSize); }

float TarvelEditor::dbTextToValue(const char* text) { return gainTextToValue(text); }
