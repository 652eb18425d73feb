#include "EditorWindow.h"

bool editorSize(PluginHost& host, int& width, int& height) {
  if (!(host.effect()->flags & effFlagsHasEditor)) return false;
  ERect* rect = nullptr;
  if (!host.dispatch(effEditGetRect, 0, 0, &rect) || !rect) return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return width > 0 && width <= 4096 && height > 0 && height <= 4096;
}

bool EditorWindow::waitForPaint(PluginHost& host, int timeoutMs) {
  return waitForPaint([&host] { host.dispatch(effEditIdle); }, timeoutMs);
}

void EditorWindow::closeByUser() {
  userClosed = true;
  // The editor goes while its parent window is still there, as hosts do.
  if (onClose) onClose(onCloseData);
  destroy();
}
