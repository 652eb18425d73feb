// A small stereo effect for testing plughost validate and the editor
// commands: a level parameter, two programs, an editor (a toolkit frame on
// Windows; on X11 a plain window with a known picture, in the modules built
// with ValidatorTestEditor_x11.cpp), and, built with TEST_FAULT set, one
// deliberate fault of the kind the validator or a host must catch.
#pragma once

#include "AudioEffectX.h"

// The faults a test module can be built with.
#define TEST_FAULT_NONE 0
#define TEST_FAULT_LEAKY_PEN 1     // the editor leaks a pen per open
#define TEST_FAULT_LONG_TEXT 2     // a parameter label longer than any host buffer
#define TEST_FAULT_BIG_BLOCK 3     // crashes on a block larger than announced
#define TEST_FAULT_NO_OPEN 4       // the editor never opens
#define TEST_FAULT_LEAKY_PIXMAP 5  // the X11 editor leaks a pixmap per open

#ifndef TEST_FAULT
#define TEST_FAULT TEST_FAULT_NONE
#endif

class AEffEditor;

// The editor, registered with the effect, or null where there is none
// (ValidatorTestNoEditor.cpp).
AEffEditor* createTestEditor(AudioEffect* effect);
