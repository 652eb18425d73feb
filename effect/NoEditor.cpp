// For builds without a user interface: the effect has no editor.
#include "TarvelEditorFactory.h"

AEffGUIEditor* createTarvelEditor(AudioEffect* /*effect*/) { return nullptr; }
