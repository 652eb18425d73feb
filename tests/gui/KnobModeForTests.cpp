// The module's knob mode lives with the editor base, which these test
// programs do not link; the frame reads it.
#include "AEffGUIEditor.h"

VstInt32 knobMode = 0;
