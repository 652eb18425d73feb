/*
 * Composes the picture the editor should show from the module's own bitmaps, captures what the
 * real editor shows in one shared host window, and compares the two pixel by pixel. composeEditor
 * loads the module once and points moduleInstance at it, so the toolkit finds the bitmaps by
 * resource id in the module. A test opens the editor with openEditor, may call idle, then checks
 * with differenceFrom, which captures and composes at the same size. TearDown closes the editor
 * before the effect goes and then pumps messages so the close finishes.
 */
#include "EditorFixture.h"

#include <algorithm>
#include <cstdio>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CTextEdit.h"
#include "GuiTestSupport.h"
#include "ModuleInstance.h"

using namespace VSTGUI;

namespace {

const int kWidth = 752, kHeight = 80;

// One host window for the whole program: Wine takes about two seconds to
// let a top-level window go.
HostWindow& sharedHost() {
  // Allocated once and never deleted, so the window lives as long as the process.
  static HostWindow* window = new HostWindow(kWidth, kHeight);
  return *window;
}

// Draws the text as an unattached text field would, then forget drops the field's only reference.
void drawField(CDrawContext& context, const CRect& rect, const char* text) {
  CTextEdit* field = new CTextEdit(rect, nullptr, 0, text);
  field->setFont(kFontSmall);
  field->setFontColor(kGreenCColor);
  field->setBackColor(kBlackCColor);
  field->setFrameColor(kBlackCColor);
  field->setTransparency(true);
  field->draw(&context);
  field->forget();
}

}  // namespace

std::unique_ptr<TestSurface> composeEditor(const EditorShows& shows) {
  // The test's toolkit reads the module's pictures; the module stays loaded
  // for them.
  static const HMODULE module = LoadLibraryA(pluginPath().c_str());
  // Set before any bitmap is built, because the toolkit looks up the resource ids below through
  // it.
  moduleInstance = module;
  useImageLibrary(true, true);
  auto surface = std::make_unique<TestSurface>(kWidth, kHeight);
  CDrawContext context(nullptr, surface->dc(), nullptr);
  CBitmap background(128), knob(129), enable(130), mode(131), picture(132);
  background.draw(&context, CRect(0, 0, kWidth, kHeight));
  // Each knob frame is 80 pixels tall, so frame 45 starts at y 3600 in the strip.
  knob.drawTransparent(&context, CRect(64, 0, 144, 80), CPoint(0, shows.middleFrame * 80));
  knob.drawTransparent(&context, CRect(272, 0, 352, 80), CPoint(0, shows.sideFrame * 80));
  drawField(context, CRect(146, 24, 194, 48), shows.middleText);
  drawField(context, CRect(354, 24, 402, 48), shows.sideText);
  // Switch and mode pictures hold two 42-pixel states; the second one is the on state.
  enable.drawTransparent(&context, CRect(196, 13, 238, 55), CPoint(0, shows.midOn ? 42 : 0));
  enable.drawTransparent(&context, CRect(404, 13, 446, 55), CPoint(0, shows.sideOn ? 42 : 0));
  mode.drawTransparent(&context, CRect(483, 13, 525, 55), CPoint(0, shows.decoder ? 42 : 0));
  picture.drawTransparent(&context, CRect(530, 8, 664, 64), CPoint(0, shows.decoder ? 56 : 0));
  return surface;
}

std::string compareSurfaces(const TestSurface& actual, const TestSurface& expected) {
  // The box starts out inverted, so the first differing pixel sets it; right and bottom are
  // exclusive, so one differing pixel at (3, 5) gives (3, 5, 4, 6).
  int count = 0, left = kWidth, top = kHeight, right = -1, bottom = -1;
  char first[96] = "";
  // Walks the expected size, so actual must be at least that large.
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
      if (count++ == 0)
        std::snprintf(first, sizeof(first), "first at (%d, %d): %06X instead of %06X", x, y, actual.pixel(x, y),
                      expected.pixel(x, y));
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (count == 0) return "";
  char text[256];
  std::snprintf(text, sizeof(text), "%d pixels differ within (%d, %d, %d, %d); %s", count, left, top, right, bottom,
                first);
  return text;
}

void EditorTest::SetUp() {
  PluginTest::SetUp();
  // Cleared so that no callback set by an earlier test runs in this one.
  host.onCall = nullptr;
  ShowWindow(hostWindow(), SW_SHOW);
  SetForegroundWindow(hostWindow());
}

void EditorTest::TearDown() {
  host.onCall = nullptr;
  // Closed only while an effect exists, and before PluginTest's teardown removes it.
  if (host.effect()) host.dispatch(effEditClose);
  PluginTest::TearDown();
  pumpMessages();
}

HWND EditorTest::hostWindow() const { return sharedHost().handle(); }

VstIntPtr EditorTest::openEditor(HWND parent) {
  const VstIntPtr opened = host.dispatch(effEditOpen, 0, 0, parent ? parent : hostWindow());
  // Stops once the editor has no pending update region, meaning the first paint is done, or when
  // there is no editor window, meaning the open was refused.
  pumpUntil([&] {
    HWND editor = editorWindow();
    return !editor || !GetUpdateRect(editor, nullptr, FALSE);
  });
  pumpMessages();
  return opened;
}

void EditorTest::idle() {
  host.dispatch(effEditIdle);
  pumpMessages();
}

std::unique_ptr<TestSurface> EditorTest::capture() const {
  auto surface = std::make_unique<TestSurface>(kWidth, kHeight);
  HDC window = GetDC(hostWindow());
  BitBlt(static_cast<HDC>(surface->dc()), 0, 0, kWidth, kHeight, window, 0, 0, SRCCOPY);
  ReleaseDC(hostWindow(), window);
  // Flushes GDI's batch so the blit has finished before any pixel of the surface is read.
  GdiFlush();
  return surface;
}

std::string EditorTest::differenceFrom(const EditorShows& shows) {
  return compareSurfaces(*capture(), *composeEditor(shows));
}

int EditorTest::editorWindows() const {
  int count = 0;
  for (HWND child = GetWindow(hostWindow(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
  return count;
}

POINT EditorTest::screen(int x, int y) const {
  POINT point{x, y};
  ClientToScreen(hostWindow(), &point);
  return point;
}

int EditorTest::calls(VstInt32 opcode, VstInt32 index) const {
  int count = 0;
  for (const PluginHost::Call& call : host.calls())
    count += call.opcode == opcode && (index == -1 || call.index == index);
  return count;
}

std::string EditorTest::gestures() const {
  std::string text;
  for (const PluginHost::Call& call : host.calls()) {
    const char* kind = call.opcode == audioMasterBeginEdit  ? "b"
                       : call.opcode == audioMasterAutomate ? "a"
                       : call.opcode == audioMasterEndEdit  ? "e"
                                                            : nullptr;
    if (!kind) continue;
    const std::string one = kind + std::to_string(call.index);
    // Automation repeats while a knob turns; one mark per run is enough.
    if (text.size() >= one.size() && text.compare(text.size() - one.size(), one.size(), one) == 0 && *kind == 'a')
      continue;
    text += (text.empty() ? "" : " ") + one;
  }
  return text;
}
