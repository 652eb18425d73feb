#include "ValidatorTestEffect.h"

// Builds without windows: the test effect has no editor.
AEffGUIEditor* createTestEditor(AudioEffect*) { return nullptr; }
