// TarvelEditor: Tarvel's 752 x 80 panel. Two gain knobs with their dB
// fields, the middle and side on/off switches, the mode button and a
// picture of the mode's signal flow, over a background picture.
//
// The editor turns what the user does into automated parameter changes of
// the effect, and the effect's parameter changes (from the host, from a
// program change, or from the editor itself) back into control values:
//
//   control --valueChanged--> editor --setParameterAutomated--> effect
//   effect --setParameter--> editor --setValue--> controls (drawn at idle)
//
// Edit gestures reach the host with the parameter's index, not the
// control's tag: hosts pair a gesture with the automation of the parameter
// it names, and tags 64 to 70 lie outside the effect's five parameters.
//
// Life (the host's user-interface thread; setParameter from any thread,
// see there):
//   1. Built by the effect (createTarvelEditor): takes its five pictures,
//      shared with every other instance in the process, and keeps them to
//      the end; the background's size is the editor's rectangle
//      (effEditGetRect answers 752 x 80 from now on).
//   2. open builds the frame and the controls from the effect's current
//      values; false, keeping nothing, when no window could be made in the
//      host's window or memory ran out. An open editor asked to open again
//      closes first.
//   3. close destroys the frame and every control; a later open starts
//      anew, with the pictures it kept. A close without an open does
//      nothing. The host may open the
//      editor again from a callback that the frame's release makes (an
//      open text field's gesture ends there); that open stands.
//   4. Destroyed by the effect at effClose; a frame still open then goes
//      first, while the listener that its controls call is still whole.
#pragma once

#include <atomic>
#include <cstdint>

#include "AEffGUIEditor.h"
#include "CControl.h"

namespace VSTGUI {
class CBitmap;
class CFrame;
}  // namespace VSTGUI

// Control tags.
enum : long {
  kTagMiddleKnob = 64,
  kTagSideKnob = 65,
  kTagMiddleText = 66,
  kTagSideText = 67,
  kTagMidEnable = 68,
  kTagSideEnable = 69,
  kTagMode = 70,
};

// The pictures, resources of type "PNG".
enum : int32_t {
  kBackgroundBitmapId = 128,
  kKnobBitmapId = 129,
  kEnableButtonBitmapId = 130,
  kModeButtonBitmapId = 131,
  kModePictureBitmapId = 132,
};

class TarvelEditor : public AEffGUIEditor, public VSTGUI::CControlListener {
 public:
  // The panel's controls, in the order the frame gets them.
  enum PanelControl : int {
    kMiddleKnob,
    kSideKnob,
    kMiddleText,
    kSideText,
    kMidEnableButton,
    kSideEnableButton,
    kModeButton,
    kModePicture,
    kControlCount
  };

  ~TarvelEditor() override;

  // ptr is the host's parent window. See Life above.
  bool open(void* ptr) override;
  void close() override;
  // [any thread] Reads the parameter back from the effect and sets the
  // controls that show it; they draw at the next idle. Nothing while closed
  // or for an index outside 0 to 4. A change from another thread (a host's
  // automation or audio thread) only marks the parameter: the controls may
  // be going away on the user-interface thread, so that thread sets them
  // at its next idle, from the effect's value then.
  void setParameter(VstInt32 index, float value) override;
  // Shows the changes other threads made, except to parameters that the
  // user is editing, then the idle step.
  void idle() override;
  // The controls' gestures, passed on with the parameter's index.
  void beginEdit(VstInt32 index) override;
  void endEdit(VstInt32 index) override;

  void valueChanged(VSTGUI::CDrawContext* context, VSTGUI::CControl* control) override;

  // The dB fields' text for a normalized gain: the host display's text.
  static void dbValueToText(float value, char* text);
  // A typed dB text as a normalized gain (see gainTextToValue).
  static float dbTextToValue(const char* text);

  // The parameter a control's tag drives, or -1 for another tag.
  static VstInt32 parameterOfTag(long tag);

 private:
  // Registers with the effect; then takes the pictures, any of which is
  // null when memory ran out (createTarvelEditor then takes the editor
  // back).
  explicit TarvelEditor(AudioEffect* effect);
  friend bool createTarvelEditor(AudioEffect* effect);

  // A frame in parent holding the controls, or null, with nothing kept, when
  // no window could be made there or memory ran out.
  VSTGUI::CFrame* buildFrame(void* parent);
  // The picture numbered id (kBackgroundBitmapId to kModePictureBitmapId),
  // or null for any other number.
  VSTGUI::CBitmap* picture(int32_t id) const;
  // Builds the controls from the effect's values into built; throws
  // std::bad_alloc when memory runs out, with every control made so far
  // belonging to built.
  void addControls(VSTGUI::CFrame* built);

  // Sets the controls of parameter index from the effect's value (the
  // user-interface thread, open editor).
  void showParameter(VstInt32 index);

  // One bit per parameter that another thread changed since the last idle.
  std::atomic<uint32_t> changedElsewhere{0};
  // One bit per parameter whose edit gesture is open (user-interface
  // thread): a knob held, a field open, a switch from its press until its
  // click is told.
  uint32_t editing = 0;
  // The pictures by number from kBackgroundBitmapId, held from
  // construction to destruction (opening then decodes nothing, and an open
  // and a close leave the module holding what it held before); the controls
  // of each open take references of their own.
  static constexpr int kPictureCount = kModePictureBitmapId - kBackgroundBitmapId + 1;
  VSTGUI::CBitmap* pictures[kPictureCount] = {};
  // The controls while the editor is open, null otherwise; they belong to
  // the frame.
  VSTGUI::CControl* controls[kControlCount] = {};
};
