#include "ValidationGroups.h"

// Editors are Windows windows; a module built for Linux has none here.
void editorChecks(ValidationRun& run, const ModuleIdentity& identity) {
  Check check(run, "editor.all");
  check.skip(identity.hasEditor ? "the module has an editor, but editors need Windows windows"
                                : "the module has no editor");
}
