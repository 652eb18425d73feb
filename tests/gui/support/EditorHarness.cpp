/*
 * Builds a real editor for control tests. A TestEditor, created inside a TestEffect behind a
 * recording PluginHost, opens a CFrame and lets the test's populate fill it; it reports control
 * changes as automation by tag. EditorHarness drives that editor only through host dispatches
 * (open, close, idle). It counts and filters the host's recorded calls, and sends real input
 * through InputDriver, with each step waiting for a recorded call. closeFromCall installs a
 * host.onCall hook that closes the editor or the effect once, from inside a matching call.
 */
#include "EditorHarness.h"

#include <cmath>

#include "InputDriver.h"

using VSTGUI::CFrame;
using VSTGUI::CRect;

TestEditor::TestEditor(AudioEffect* effect, const CRect& size) : AEffGUIEditor(effect), size(size) {
  // The editor's rect takes the frame's size, cut to 16 bits.
  rect.right = static_cast<int16_t>(size.getWidth());
  rect.bottom = static_cast<int16_t>(size.getHeight());
}

bool TestEditor::open(void* parent) {
  AEffGUIEditor::open(parent);
  CFrame* built = new CFrame(size, parent, this);
  if (populate) populate(built);
  // frame is stored only after populate has filled it.
  frame = built;
  return true;
}

void TestEditor::close() {
  releaseFrame();
  AEffGUIEditor::close();
}

void TestEditor::valueChanged(VSTGUI::CDrawContext*, VSTGUI::CControl* control) {
  effect->setParameterAutomated(control->getTag(), control->getValue());
}

namespace {

void* sharedEditorHost() {
  // Made once and never destroyed, so every harness given no parent shares one window for the
  // program's life.
  static VSTGUI::HostWindow* host = new VSTGUI::HostWindow(400, 300);
  return host->handle().get();
}

}  // namespace

EditorHarness::EditorHarness(const CRect& size, void* parent) : parent(parent ? parent : sharedEditorHost()) {
  // The callback runs while the effect is being created, which sets editor before the constructor
  // returns.
  effect = createTestEffect(host, [&](TestEffect* created) { editor = new TestEditor(created, size); });
}

EditorHarness::~EditorHarness() { closeEffect(); }

bool EditorHarness::open(std::function<void(CFrame*)> populate) {
  if (!editor) return false;
  editor->populate = std::move(populate);
  const bool opened = host.dispatch(effEditOpen, 0, 0, parent) != 0;
  // Kept now so that frameWindow still names the window after the frame is gone.
  openedWindow = frame() ? frame()->getWindow() : nullptr;
  // The first paint, after which the frame's idle repaints dirty views.
  VSTGUI::pumpMessages();
  return opened;
}

void EditorHarness::closeEditor() { host.dispatch(effEditClose); }

void EditorHarness::closeEffect() {
  host.close();
  effect = nullptr;
  editor = nullptr;
}

void EditorHarness::closeFromCall(std::function<bool(const PluginHost::Call&)> when, bool closesEffect) {
  closedFromCall = false;
  host.onCall = [this, when, closesEffect](const PluginHost::Call& call, void*) -> VstIntPtr {
    // The flag makes the close happen once: later matching calls, and all others, are answered
    // with 0.
    if (closedFromCall || !when(call)) return 0;
    closedFromCall = true;
    if (closesEffect)
      closeEffect();
    else
      closeEditor();
    return 0;
  };
}

CFrame* EditorHarness::frame() const { return editor ? editor->getFrame() : nullptr; }

ScreenPoint EditorHarness::screen(int x, int y) const { return VSTGUI::screenPointOf(parent, x, y); }

int EditorHarness::calls(VstInt32 opcode, VstInt32 index) const {
  int count = 0;
  for (const PluginHost::Call& call : host.calls())
    count += call.opcode == opcode && (index == -1 || call.index == index);
  return count;
}

std::vector<float> EditorHarness::automation(VstInt32 index) const {
  std::vector<float> values;
  for (const PluginHost::Call& call : host.calls())
    if (call.opcode == audioMasterAutomate && call.index == index) values.push_back(call.opt);
  return values;
}

float EditorHarness::lastAutomation(VstInt32 index) const {
  const std::vector<float> values = automation(index);
  // NaN marks no automation; a test must check it with std::isnan, since NaN compares equal to
  // nothing.
  return values.empty() ? NAN : values.back();
}

bool EditorHarness::controlClick(int x, int y, VstInt32 tag) {
  // Control is held until the host records endEdit for tag, so the control sees it through the
  // whole gesture.
  return InputDriver()
      .moveTo(screen(x, y))
      .keyDown(Keys::kControl)
      .press()
      .waitUntil([this, tag] { return calls(audioMasterEndEdit, tag) > 0; })
      .release()
      .keyUp(Keys::kControl)
      .run();
}

bool EditorHarness::dragUntilClosedByHost(int x, int y, int dx, int dy, VstInt32 tag) {
  // The drag moves in 4 steps, then holds until the host has closed the editor from within a call.
  return InputDriver()
      .moveTo(screen(x, y))
      .press()
      .waitUntil([this, tag] { return calls(audioMasterBeginEdit, tag) > 0; })
      .moveBy(dx, dy, 4)
      .waitUntil([this] { return closedByHost(); })
      .release()
      .run();
}

void EditorHarness::idle() {
  host.dispatch(effEditIdle);
  VSTGUI::pumpMessages();
}

bool EditorHarness::showsAfterIdle(int x, int y, VSTGUI::CColor colour) {
  return VSTGUI::pumpUntil([&] {
    // Zeroing the due time lets the editor's idle step run on this dispatch instead of waiting out
    // its interval.
    if (editor) editor->idleDue() = 0;
    host.dispatch(effEditIdle);
    return VSTGUI::windowPixel(frameWindow(), x, y) == colour;
  });
}
