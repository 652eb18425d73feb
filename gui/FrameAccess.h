// What the drawing layer needs from the frame (CFrame) that a draw context
// or an off-screen surface belongs to. The frame defines these three
// functions next to its own code; the drawing layer never sees the frame's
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

// The frame's own child window (an HWND), or null before it has one. An
// off-screen surface made for the frame is compatible with that window's
// device context.
void* frameWindow(CFrame* frame);

// The frame's doIdleStuff: the editor's idle step, which a draw context runs
// while it waits for a drag to start.
void frameDoIdleStuff(CFrame* frame);

}  // namespace VSTGUI
