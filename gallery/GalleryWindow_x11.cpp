#include "GalleryWindow_x11.h"

#include <time.h>

#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "EditorWindow_x11.h"

using VSTGUI::CFrame;
using VSTGUI::CFrameWindow;
using VSTGUI::CRect;

namespace {

uint32_t milliseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000);
}

// The gallery's frame: a frame without an editor whose idle step is the
// gallery's, at most every kIdleMs, followed by the paints the server asked
// for and the redraw of dirty views. Tracking loops call it through
// doIdleStuff as they would an editor's; the other events wait for the
// window's next idle, as they wait for a host's next effEditIdle.
class GalleryFrame : public CFrame {
 public:
  GalleryFrame(const CRect& size, void* parent, Gallery& gallery)
      : CFrame(size, parent, nullptr), gallery(gallery), lastStep(milliseconds()) {}

  void doIdleStuff() override {
    const DispatchScope scope(this);
    const uint32_t now = milliseconds();
    // The clock wraps: compared by the difference only.
    if (now - lastStep >= static_cast<uint32_t>(GalleryWindow::kIdleMs)) {
      lastStep = now;
      gallery.step();
    }
    CFrameWindow::handleExposures(this);
    idle();
  }

 private:
  Gallery& gallery;
  uint32_t lastStep;
};

// Where the gallery finds Tarvel's pictures: built into the program, so any
// module handle will do (the picture cache keys them by it).
char builtInPictures;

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
  GalleryFrame* made = new GalleryFrame(CRect(0, 0, Gallery::kWidth, Gallery::kHeight), window->handle(), gallery);
  if (!made->getWindow()) {
    made->forget();
    close();
    return false;
  }
  frame = made;
  gallery.populate(frame, &builtInPictures);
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
}

void GalleryWindow::closedByUser(void* self) { static_cast<GalleryWindow*>(self)->releaseFrame(); }

void GalleryWindow::idle() {
  if (window) window->handleEvents(0);
  CFrame* const target = frame;
  if (!target) return;
  // A handler may close the window (the person's close arrives with the
  // host window's events, not here), so the frame is held while it runs.
  const CFrame::DispatchScope scope(target);
  CFrameWindow::handleEvents(target);
  if (frame == target && !target->isTornDown()) target->doIdleStuff();
}

void GalleryWindow::run() {
  while (frame && window && !window->closedByUser()) {
    window->handleEvents(kIdleMs);
    idle();
  }
}

bool GalleryWindow::waitForPaint(int timeoutMs) {
  if (!frame || !window) return false;
  return window->waitForPaint([this] { idle(); }, timeoutMs);
}

bool GalleryWindow::capture(std::vector<uint32_t>& pixels, int& width, int& height) const {
  return window && window->capture(pixels, width, height);
}

GalleryWindow::ScreenPoint GalleryWindow::screen(int x, int y) const {
  ScreenPoint point{x, y};
  if (!window || !window->handle()) return point;
  Display* display = window->platform().display;
  Window child = 0;
  int rootX = 0, rootY = 0;
  // The frame's window lies at the corner of the top-level window.
  if (XTranslateCoordinates(display, windowId(*window), DefaultRootWindow(display), x, y, &rootX, &rootY, &child))
    point = ScreenPoint{rootX, rootY};
  return point;
}

Window GalleryWindow::handle() const { return window ? windowId(*window) : 0; }
