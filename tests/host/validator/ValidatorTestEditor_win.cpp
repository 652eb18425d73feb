// The test effect's editor: a frame of the toolkit in the host's window,
// which registers its window class, creates its child window, initialises
// OLE and registers a drop target, as a real editor does.
#include <windows.h>

#include "AEffGUIEditor.h"
#include "CFrame.h"
#include "ValidatorTestEffect.h"

namespace {

class ValidatorTestEditor : public AEffGUIEditor {
 public:
  explicit ValidatorTestEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
    rect.right = 160;
    rect.bottom = 60;
  }
  ~ValidatorTestEditor() override { close(); }

  bool open(void* parent) override {
    close();
    if (!parent || !IsWindow(static_cast<HWND>(parent))) return false;
    AEffGUIEditor::open(parent);
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, rect.right, rect.bottom), parent, this);
#if TEST_FAULT == TEST_FAULT_LEAKY_PEN
    // The fault: a pen made for drawing and never deleted.
    CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
#endif
    return true;
  }

  void close() override {
    if (frame) frame->forget();
    frame = nullptr;
    AEffGUIEditor::close();
  }
};

}  // namespace

AEffEditor* createTestEditor(AudioEffect* effect) { return new ValidatorTestEditor(effect); }
