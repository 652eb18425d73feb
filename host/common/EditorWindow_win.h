// The Windows half of the host's editor window (EditorWindow.h): the
// window is an HWND, and the thread that made it must keep handling its
// messages for the editor to paint.
#pragma once

#include <windows.h>

#include "EditorWindow.h"

struct EditorWindow::Platform {
  // One procedure for every editor window; the EditorWindow is the window's
  // user data.
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Handles every message waiting for this thread.
void pumpMessages();

// Whether window or any window below it still has something to paint.
bool needsPaint(HWND window);
