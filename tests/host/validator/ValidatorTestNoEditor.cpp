#include "ValidatorTestEffect.h"

// Builds without windows: the test effect has no editor.
AEffEditor* createTestEditor(AudioEffect*) { return nullptr; }
