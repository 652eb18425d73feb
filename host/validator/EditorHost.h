// What the editor checks need of the platform: a host's top-level windows
// for editors, the host's own event pumping, and the few things in which
// the platforms' hosts differ. EditorHost_win.cpp: Win32 windows of a class
// of the validator's; EditorHost_x11.cpp: X windows on the validator's own
// connection, which the object ledger leaves out of the module's.
#pragma once

#include <cstdint>
#include <string>

#include "ObjectLedger.h"
#include "Validation.h"

// A host's top-level window whose inside has the editor's size, shown (where
// editors paint for real) or not, as hosts make windows for editors before
// they show them.
class EditorHostWindow {
 public:
  EditorHostWindow(int width, int height, bool visible = false);
  ~EditorHostWindow() { destroy(); }
  EditorHostWindow(const EditorHostWindow&) = delete;
  EditorHostWindow& operator=(const EditorHostWindow&) = delete;

  // The window as effEditOpen takes it (an HWND, or an X window id); null
  // when it could not be made.
  void* handle() const { return reinterpret_cast<void*>(window); }
  void destroy();
  // The windows the editor made in it.
  int children() const;
  // The first child's inside; false without a child.
  bool childSize(int& width, int& height) const;

 private:
  uintptr_t window = 0;
};

// Sets up what host windows need (a window class, the connection); false
// with a message for the check when there is none.
bool prepareEditorHost(std::string& problem);

// The host's own messages or events, handled until none is left.
void pumpHostEvents();

// How the windows that are not shown are made: for the check's lines.
extern const char* const kUnshownHostWindows;

// Whether round of the host-window-destroyed-first check destroys a shown
// window.
bool destroysShownWindowInRound(int round);

// Notes what the module holds while its editor is open, beside what it held
// before (where the platform counts it per kind worth a figure).
void noteWhileEditorOpen(Check& check, ValidationRun& run, const ObjectCounts& before);
