// The X11 side of CFrame that its portable header does not show: the frame's
// events, which wait on the frame's own Display connection until somebody
// handles them (the editor's idle, or a program that drives a frame without
// an editor and calls handleEvents itself), and what the editor base and the
// text edit need of the frame.
//
// Everything here runs on the thread that made the frame (the host's
// user-interface thread).
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include "AEffectX.h"
#include "CButtonState.h"
#include "CRect.h"

namespace VSTGUI {

class CFrame;

struct CFrameWindow {
  // Handles every event waiting on the frame's connection, in order:
  // Expose paints from the back buffer, a button press is a click (with the
  // buttons and modifiers the event carries) or a wheel turn, a key goes to
  // the frame's keys, the focus leaving the window closes an open text
  // field, and the window's DestroyNotify means that the host destroyed its
  // window first. Nothing while a handler of one of the frame's events is
  // running (a control's tracking loop): input that arrives meanwhile waits
  // for the next call. The host may close the editor from any handler: the
  // frame stays alive until this returns, and the events after that one
  // stay unhandled.
  static void handleEvents(CFrame* frame);
  // The idle step's pending paints: paints what the server asked to be
  // exposed, and notices that the window went, leaving every other event
  // queued (a tracking loop calls this between its turns).
  static void handleExposures(CFrame* frame);
  // The host destroyed its window, and the frame's with it (DestroyNotify):
  // from now on the frame leaves the window alone, as after WM_DESTROY on
  // Windows; its connection stays until the frame goes.
  static void windowDestroyed(CFrame* frame);
  // Paints area of the window (an exposure): the frame drawn into its back
  // buffer there, and that copied to the window.
  static void paint(CFrame* frame, const CRect& area);

  // The frame's connection, or null (no window, or stand-alone).
  static Display* display(const CFrame* frame);
  // The cairo surface of the frame's window (frameWindowSurface): made at
  // the first call, kept while the window lives, resized with the frame,
  // released before the window is destroyed or when the host destroyed it.
  // Null without a window, or when the window is gone.
  static cairo_surface_t* windowSurface(CFrame* frame);

  // A pop-up menu's loop that runs for the frame's window (an option
  // menu's, inside a CFrame::MenuLoopScope). The frame that tears down
  // meanwhile ends every loop registered, innermost first, as if the user
  // had dismissed the pop-up (CFrame::endMenuLoops).
  class MenuLoop {
   public:
    // Takes the pop-up's windows off the screen and lets go of the pointer
    // and the keyboard at once, while the frame's connection is still open;
    // the loop then returns without a choice.
    virtual void endLoop() = 0;

   protected:
    ~MenuLoop() = default;
  };
  // Registers a running loop with the frame, and takes it off again; a
  // frame without a window registers nothing (addMenuLoop answers false).
  static bool addMenuLoop(CFrame* frame, MenuLoop* loop);
  static void removeMenuLoop(CFrame* frame, MenuLoop* loop);

  // The buttons and modifiers of a press as it happened: the event's button
  // (1 the primary, 2 the middle, 3 the secondary one; the server has
  // applied a left-handed user's mapping already) and the buttons and
  // modifiers its state says were held.
  static CButtonState pressButtons(const XButtonEvent& event);
  // The VST key code of a key event: the character it types (Latin-1, the
  // toolkit's single-byte text), the virtual key of a key that has one
  // (arrows, Return, Tab, F1 ...), and Shift, Alt and Control.
  static VstKeyCode keyCodeOf(XKeyEvent& event);
};

}  // namespace VSTGUI
