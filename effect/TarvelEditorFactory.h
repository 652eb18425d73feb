// The one place where Tarvel gets its editor. Builds where the editor exists
// link the editor's definition of this function; the others link one that
// builds nothing, so the effect runs without an editor there.
#pragma once

class AudioEffect;

// [main thread, while the effect is built] Builds the effect's editor, which
// registers itself with the effect (AudioEffect::setEditor). False when
// this build has an editor and memory ran out building it: the effect then
// has none, and the entry point answers no effect. Builds without a user
// interface build nothing and answer true.
bool createTarvelEditor(AudioEffect* effect);
