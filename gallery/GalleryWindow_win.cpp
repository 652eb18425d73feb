#include "GalleryWindow_win.h"

#include <string>

#include "CFrame.h"
#include "EditorWindow_win.h"

using VSTGUI::CFrame;
using VSTGUI::CRect;

namespace {

// The gallery's frame: a frame without an editor whose idle step is the
// gallery's, at most every kIdleMs, followed by the redraw of dirty views.
// Tracking loops call it through doIdleStuff as they would an editor's.
class GalleryFrame : public CFrame {
 public:
  GalleryFrame(const CRect& size, void* parent, Gallery& gallery)
      : CFrame(size, parent, nullptr), gallery(gallery), lastStep(GetTickCount()) {}

  void doIdleStuff() override {
    const DispatchScope scope(this);
    const DWORD now = GetTickCount();
    // Tick counts wrap: compared by their difference only.
    if (now - lastStep >= GalleryWindow::kIdleMs) {
      lastStep = now;
      gallery.step();
    }
    idle();
  }
  long getTicks() const override { return static_cast<long>(GetTickCount()); }

 private:
  Gallery& gallery;
  DWORD lastStep;
};

// Tarvel.dll from the folder of the running program, or null.
HMODULE loadTarvel() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string file(path, length);
  const size_t slash = file.find_last_of("\\/");
  file = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) + "Tarvel.dll";
  return LoadLibraryA(file.c_str());
}

}  // namespace

GalleryWindow::GalleryWindow(Gallery& gallery) : gallery(gallery) {}

GalleryWindow::~GalleryWindow() { close(); }

bool GalleryWindow::open(bool captioned, int x, int y) {
  close();
  window = std::make_unique<EditorWindow>();
  if (!window->create(captioned ? EditorWindow::kCaptioned : EditorWindow::kPlain, "Tarvel toolkit gallery",
                      Gallery::kWidth, Gallery::kHeight, x, y)) {
    close();
    return false;
  }
  window->onClose = closedByUser;
  window->onCloseData = this;
  window->onKey = keyPressed;
  window->onKeyData = this;
  GalleryFrame* made = new GalleryFrame(CRect(0, 0, Gallery::kWidth, Gallery::kHeight), window->handle(), gallery);
  if (!made->getWindow()) {
    made->forget();
    close();
    return false;
  }
  frame = made;
  tarvelModule = loadTarvel();
  gallery.populate(frame, tarvelModule);
  return true;
}

void GalleryWindow::releaseFrame() {
  if (!frame) return;
  CFrame* closing = frame;
  frame = nullptr;
  closing->forget();
  gallery.viewsGone();
}

void GalleryWindow::close() {
  // The views call the gallery and draw into the window: they go first.
  releaseFrame();
  if (window) window->destroy();
  window.reset();
  if (tarvelModule) FreeLibrary(tarvelModule);
  tarvelModule = nullptr;
}

void GalleryWindow::closedByUser(void* self) { static_cast<GalleryWindow*>(self)->releaseFrame(); }

bool GalleryWindow::keyPressed(void* self, UINT message, WPARAM virtualKey) {
  CFrame* const target = static_cast<GalleryWindow*>(self)->frame;
  if (!target) return false;
  // The toolkit's own codes for the keys it acts on; other keys by their
  // character, as hosts pass them.
  VstKeyCode key{0, 0, 0};
  switch (virtualKey) {
    case VK_TAB:
      key.virt = VKEY_TAB;
      break;
    case VK_LEFT:
      key.virt = VKEY_LEFT;
      break;
    case VK_UP:
      key.virt = VKEY_UP;
      break;
    case VK_RIGHT:
      key.virt = VKEY_RIGHT;
      break;
    case VK_DOWN:
      key.virt = VKEY_DOWN;
      break;
    default:
      key.character = static_cast<VstInt32>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR));
  }
  if (GetKeyState(VK_SHIFT) < 0) key.modifier = MODIFIER_SHIFT;
  const CFrame::DispatchScope scope(target);
  return (message == WM_KEYDOWN ? target->onKeyDown(key) : target->onKeyUp(key)) == 1;
}

void GalleryWindow::idle() {
  pumpMessages();
  if (frame) frame->doIdleStuff();
}

void GalleryWindow::run() {
  while (frame && window && !window->closedByUser()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdleMs, QS_ALLINPUT);
    idle();
  }
}

bool GalleryWindow::waitForPaint(DWORD timeoutMs) {
  if (!frame || !window) return false;
  return window->waitForPaint([this] { idle(); }, timeoutMs);
}

bool GalleryWindow::capture(std::vector<uint32_t>& pixels, int& width, int& height) const {
  return window && window->capture(pixels, width, height);
}

POINT GalleryWindow::screen(int x, int y) const {
  POINT point{x, y};
  if (frame) ClientToScreen(static_cast<HWND>(frame->getWindow()), &point);
  return point;
}

HWND GalleryWindow::handle() const { return window ? static_cast<HWND>(window->handle()) : nullptr; }
