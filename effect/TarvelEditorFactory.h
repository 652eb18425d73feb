// The one place where Tarvel gets its editor. Builds where the editor exists
// link the editor's definition of this function; the others link one that
// answers null, so the effect runs without an editor there.
#pragma once

class AudioEffect;
class AEffGUIEditor;

// Builds the effect's editor, which registers itself with the effect
// (AudioEffect::setEditor), or answers null when there is none.
AEffGUIEditor* createTarvelEditor(AudioEffect* effect);
