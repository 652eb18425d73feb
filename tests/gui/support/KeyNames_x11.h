// The X11 key symbol of a test's key name (GuiTestSupport.h), for real input
// through XTest and for reading the keyboard's state.
#pragma once

#include <X11/Xlib.h>

#include "GuiTestSupport.h"

// NoSymbol for a name without a key.
KeySym keysymOf(KeyName key);
