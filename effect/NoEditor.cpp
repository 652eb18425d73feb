// For builds without a user interface: the effect has no editor.
#include "TarvelEditorFactory.h"

bool createTarvelEditor(AudioEffect* /*effect*/) { return true; }
