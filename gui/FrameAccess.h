// What the drawing layer needs from the frame (CFrame) that a draw context
// or an off-screen surface belongs to. The frame defines these functions
// next to its own code; the drawing layer never sees the frame's
// class, so it builds and is tested on its own.
//
// GUI thread only. frame is never null when these are called.
#pragma once

#include "CRect.h"

namespace VSTGUI {

class CFrame;

// The frame's rectangle (its getViewSize): the clip area of a new draw
// context and of resetClipRect.
CRect frameViewSize(CFrame* frame);

// The frame's own child window (an HWND; on X11 a Window id cast to a
// pointer), or null before it has one. An off-screen surface made for the
// frame is compatible with that window's device context.
void* frameWindow(CFrame* frame);

// The connection the frame's window lives on (an X11 Display*), or null
// before it has one. The X11 half of the draw context draws on the frame's
// window and reads the pointer through it; Windows needs no connection and
// never asks, so only the X11 frame defines this.
void* frameDisplay(CFrame* frame);

// The cairo surface of the frame's own window (a cairo_surface_t* on X11),
// made at the first call and kept until the window goes, or null without a
// window. Contexts on the window draw through it and the frame's back buffer
// is made to match it, rather than each finding the window's visual and
// making a surface of its own, which costs a round trip to the server every
// time. No reference is added for the caller. X11 only, as frameDisplay.
void* frameWindowSurface(CFrame* frame);

// The frame's doIdleStuff: the editor's idle step, which a draw context runs
// while it waits for a drag to start.
void frameDoIdleStuff(CFrame* frame);

}  // namespace VSTGUI
