// The editor base's Windows half: OLE for the thread (drops), the image
// library held between opens, the thread id and tick count of Windows, and
// the paint messages the idle step dispatches while the host's loop waits.
#include <ole2.h>
#include <windows.h>

#include "AEffGUIEditor.h"
#include "CFrame.h"

void AEffGUIEditor::setUpPlatform() {
  // Balanced by the destructor only when it took, so that a thread whose COM
  // the host set up differently keeps its state.
  oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  // Each frame loads the image library and frees it when it goes; with the
  // editor's own reference the library stays loaded between opens, where
  // loading it anew would cost as much as the rest of an open.
  imageLibrary = LoadLibraryA("msimg32.dll");
}

void AEffGUIEditor::tearDownPlatform() {
  if (oleInitialized) OleUninitialize();
  oleInitialized = false;
  if (imageLibrary) FreeLibrary(static_cast<HMODULE>(imageLibrary));
  imageLibrary = nullptr;
}

uint32_t AEffGUIEditor::platformThreadId() { return GetCurrentThreadId(); }

uint32_t AEffGUIEditor::platformTicks() { return GetTickCount(); }

void AEffGUIEditor::platformSleep(uint32_t milliseconds) { Sleep(milliseconds); }

void AEffGUIEditor::idle() {
  if (inIdleStuff || !frame) return;
  frame->idle();
}

void AEffGUIEditor::handlePendingPaints() {
  MSG message;
  if (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
}

void* AEffGUIEditor::wheelWindow() const { return IsWindow(static_cast<HWND>(systemWindow)) ? systemWindow : nullptr; }
