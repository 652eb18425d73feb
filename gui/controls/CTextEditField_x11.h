// What the X11 frame tells the text edit's drawn field about the frame's
// window: a click that lands on the open field and the keyboard focus
// leaving the window. The frame's focus view is the text edit whose field
// is open (a click made it so); GUI thread only.
#pragma once

#include "CPoint.h"

namespace VSTGUI {

class CFrame;

struct CTextEditField {
  // A press of the primary button at where (the frame window's
  // coordinates): when it lands on the frame's focus view's open field, the
  // field places its caret there and takes the click (true); otherwise the
  // frame handles it, and dropping its focus closes the field.
  static bool click(CFrame* frame, const CPoint& where);
  // The keyboard focus left the frame's window for another one: the focus
  // view's open field closes as with Return (not when the frame let go of
  // the control without a word).
  static void focusLeft(CFrame* frame);
};

}  // namespace VSTGUI
