// The Windows side of CFrame that its portable header does not show: the
// window procedure shared by every frame, painting through the back buffer,
// and the drop-target registration.
#pragma once

#include <windows.h>

#include "CButtonState.h"

namespace VSTGUI {

class CDropTarget;
class CFrame;

struct CFrameWindow {
  // One procedure for all frames; the frame is the window's user data.
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The colour request of an edit field (WM_CTLCOLOREDIT): when field is
  // the focus text edit's open field, sets its text and background colours
  // on dc and answers the text edit's new brush; else null.
  static HBRUSH editFieldColors(CFrame* frame, HDC dc, HWND field);
  // An owner-drawn item of an option menu's pop-up asks for its size
  // (WM_MEASUREITEM) or to be drawn (WM_DRAWITEM): the focus view's scheme
  // answers. False, for the default handling, when the item is not a menu
  // item with data or the focus view is no option menu with a scheme.
  static bool measureMenuItem(CFrame* frame, HWND window, MEASUREITEMSTRUCT* item);
  static bool drawMenuItem(CFrame* frame, const DRAWITEMSTRUCT* item);
  // The buttons and modifiers of a button-down message (WM_LBUTTONDOWN,
  // WM_RBUTTONDOWN, WM_MBUTTONDOWN) as they were when the button went down:
  // the button the message names, the other buttons and Shift and Control
  // from wParam, and Alt from the key state as of this message
  // (GetKeyState). The message names the logical button, so a left-handed
  // user's primary button is kButtonLeft here too.
  static CButtonState pressButtons(UINT message, WPARAM wParam);
  // Draws the update rectangle into the back buffer and copies it out.
  static void paint(CFrame* frame, HWND window);
  // A new drop target for the frame, registered with the window; null when
  // there is none.
  static CDropTarget* registerDropTarget(CFrame* frame, HWND window);
};

}  // namespace VSTGUI
