// Tarvel's editor from the built module, in a host window of its size, as a
// host shows it: opened with effEditOpen, idled with effEditIdle, read back
// by capturing the window. Pictures to compare with are composed in the test
// from the module's own images, drawn by the test's copy of the toolkit at
// the editor's layout positions.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DrawTestSupport.h"
#include "TestPlugin.h"

// What the editor should show.
struct EditorShows {
  int middleFrame = 30, sideFrame = 30;  // knob film-strip frames (0 to 60)
  bool midOn = true, sideOn = true, decoder = false;
  const char* middleText = "0.0 dB";
  const char* sideText = "0.0 dB";
};

// The editor's picture for shows, composed from the module's images.
std::unique_ptr<TestSurface> composeEditor(const EditorShows& shows);

// Empty when the pictures agree; otherwise where and how they differ.
std::string compareSurfaces(const TestSurface& actual, const TestSurface& expected);

class EditorTest : public PluginTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // effEditOpen in the host window (parent: the host window, or the one
  // given), then messages until the first paint is done. Answers what
  // effEditOpen answered.
  VstIntPtr openEditor(HWND parent = nullptr);
  // effEditIdle, then the messages it caused.
  void idle();
  // The editor's client area as it shows in the host window.
  std::unique_ptr<TestSurface> capture() const;
  // The capture compared with the composed picture of shows.
  std::string differenceFrom(const EditorShows& shows);

  HWND hostWindow() const;
  // The editor's window, a child of the host window, or null.
  HWND editorWindow() const { return GetWindow(hostWindow(), GW_CHILD); }
  int editorWindows() const;
  POINT screen(int x, int y) const;
  // How many calls of opcode the host received for index (any index: -1).
  int calls(VstInt32 opcode, VstInt32 index = -1) const;
  // The gestures and automation the host heard, as "b0 a0 e0" (begin,
  // automate, end with the index).
  std::string gestures() const;
};
