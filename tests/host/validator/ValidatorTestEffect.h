// A small stereo effect for testing plughost validate: a level parameter,
// two programs, an editor on Windows, and, built with TEST_FAULT set, one
// deliberate fault of the kind the validator must catch.
#pragma once

#include "AudioEffectX.h"

// The faults a test module can be built with.
#define TEST_FAULT_NONE 0
#define TEST_FAULT_LEAKY_PEN 1  // the editor leaks a pen per open
#define TEST_FAULT_LONG_TEXT 2  // a parameter label longer than any host buffer
#define TEST_FAULT_BIG_BLOCK 3  // crashes on a block larger than announced

#ifndef TEST_FAULT
#define TEST_FAULT TEST_FAULT_NONE
#endif

class AEffGUIEditor;

// The editor, or null where there is none (Linux builds).
AEffGUIEditor* createTestEditor(AudioEffect* effect);
