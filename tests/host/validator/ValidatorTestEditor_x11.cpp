// The test effect's editor on X11, embedded as Linux hosts embed one:
// effEditOpen's pointer is the host's window id, and the editor makes its
// child window in it on a Display connection of its own. It shows the
// picture of TestEditorPicture.h and takes the level from the pointer: a
// press begins a gesture and sets the level from where it hit, a drag with
// the button held moves it, the release ends the gesture. Everything
// happens in effEditIdle, as the host calls it: the events waiting are
// handled (a press and its release queued together still make a whole
// gesture), then whatever changed is painted (the whole window after an
// Expose, else only the marker's old and new columns).
//
// Built with TEST_FAULT_LEAKY_PIXMAP, the editor keeps one connection from
// its construction to its destruction (as plug-ins that connect once do)
// and makes a back buffer on it at every open that close never frees: the
// server keeps a pixmap per open for as long as the effect lives.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>

#include "AEffEditor.h"
#include "AudioEffectX.h"
#include "TestEditorPicture.h"
#include "ValidatorTestEffect.h"

namespace {

const bool kKeepsConnection = TEST_FAULT == TEST_FAULT_LEAKY_PIXMAP;

// Catches the X errors of requests on one connection that may fail (the
// host's window gone) while it lives; one thread, no nesting.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display(display) {
    XSync(display, False);
    failedRequest = false;
    previous = XSetErrorHandler(handle);
  }
  ~ErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  bool failed() {
    XSync(display, False);
    return failedRequest;
  }

 private:
  static int handle(Display*, XErrorEvent*) {
    failedRequest = true;
    return 0;
  }
  static bool failedRequest;
  Display* display;
  XErrorHandler previous;
};
bool ErrorTrap::failedRequest = false;

// The pixel value of a colour 0xRRGGBB in a true-colour visual.
unsigned long pixelValue(const Visual* visual, uint32_t colour) {
  const auto channel = [](uint32_t value8, unsigned long mask) {
    if (!mask) return 0ul;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    return (static_cast<unsigned long>(value8) * (mask >> shift) / 255) << shift;
  };
  return channel(colour >> 16 & 0xFF, visual->red_mask) | channel(colour >> 8 & 0xFF, visual->green_mask) |
         channel(colour & 0xFF, visual->blue_mask);
}

class ValidatorTestEditor : public AEffEditor {
 public:
  explicit ValidatorTestEditor(AudioEffect* effect) : AEffEditor(effect) {
    rect.right = kTestEditorWidth;
    rect.bottom = kTestEditorHeight;
    effect->setEditor(this);
    if (kKeepsConnection) display = XOpenDisplay(nullptr);
  }
  ~ValidatorTestEditor() override {
    close();
    if (display) XCloseDisplay(display);
  }

  bool getRect(ERect** where) override {
    if (!where) return false;
    *where = &rect;
    return true;
  }

  bool open(void* ptr) override {
    close();
#if TEST_FAULT == TEST_FAULT_NO_OPEN
    // The fault: an editor that never opens.
    (void)ptr;
    return false;
#else
    const Window parent = static_cast<Window>(reinterpret_cast<uintptr_t>(ptr));
    if (parent == None) return false;
    if (!display) display = XOpenDisplay(nullptr);
    if (!display) return false;
    bool made = false;
    {
      // The trap ends before a failed open closes the connection it syncs.
      ErrorTrap trap(display);
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, parent, &attributes) && !trap.failed()) {
        XSetWindowAttributes settings{};
        settings.event_mask =
            ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | StructureNotifyMask;
        window = XCreateWindow(display, parent, 0, 0, kTestEditorWidth, kTestEditorHeight, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWEventMask, &settings);
        XMapWindow(display, window);
        made = !trap.failed();
        if (!made) window = None;
      }
    }
    if (!made) {
      close();
      return false;
    }
    const int screen = DefaultScreen(display);
    visual = DefaultVisual(display, screen);
    gc = XCreateGC(display, window, 0, nullptr);
#if TEST_FAULT == TEST_FAULT_LEAKY_PIXMAP
    // The fault: a back buffer that close never frees.
    XCreatePixmap(display, window, kTestEditorWidth, kTestEditorHeight,
                  static_cast<unsigned>(DefaultDepth(display, screen)));
#endif
    image = XCreateImage(display, visual, static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, 0, nullptr,
                         kTestEditorWidth, kTestEditorHeight, 32, 0);
    if (image) image->data = new char[static_cast<size_t>(image->bytes_per_line) * kTestEditorHeight];
    shown = effect->getParameter(0);
    for (int y = 0; y < kTestEditorHeight; ++y)
      for (int x = 0; x < kTestEditorWidth; ++x) putColour(x, y, testEditorPixel(x, y, shown));
    XSync(display, False);
    AEffEditor::open(ptr);
    return true;
#endif
  }

  void close() override {
    if (gesture) endGesture();
    if (display) {
      if (window != None) {
        ErrorTrap trap(display);  // the host's window may have taken ours along
        XDestroyWindow(display, window);
      }
      if (gc) XFreeGC(display, gc);
      if (kKeepsConnection) {
        XSync(display, False);
      } else {
        XCloseDisplay(display);
        display = nullptr;
      }
    }
    if (image) {
      delete[] image->data;
      image->data = nullptr;
      XDestroyImage(image);
    }
    window = None;
    gc = nullptr;
    image = nullptr;
    AEffEditor::close();
  }

  void idle() override {
    if (!display) return;
    bool exposed = false;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      switch (event.type) {
        case Expose:
          exposed = true;
          break;
        case ButtonPress:
          if (event.xbutton.button == Button1 && !gesture) {
            gesture = true;
            static_cast<AudioEffectX*>(effect)->beginEdit(0);
            setLevel(event.xbutton.x);
          }
          break;
        case MotionNotify:
          if (gesture) setLevel(event.xmotion.x);
          break;
        case ButtonRelease:
          if (event.xbutton.button == Button1 && gesture) endGesture();
          break;
        case DestroyNotify:
          // The host destroyed its window first, and ours with it.
          if (event.xdestroywindow.window == window) window = None;
          break;
      }
    }
    if (window == None || !image) return;
    const float level = effect->getParameter(0);
    if (exposed) {
      paintMarker(level);
      XPutImage(display, window, gc, image, 0, 0, 0, 0, kTestEditorWidth, kTestEditorHeight);
    } else if (level != shown) {
      const int before = testEditorMarker(shown);
      paintMarker(level);
      XPutImage(display, window, gc, image, before, 0, before, 0, 1, kTestEditorHeight);
      const int now = testEditorMarker(level);
      XPutImage(display, window, gc, image, now, 0, now, 0, 1, kTestEditorHeight);
    }
    XFlush(display);
  }

 private:
  void putColour(int x, int y, uint32_t colour) {
    if (image) XPutPixel(image, x, y, pixelValue(visual, colour));
  }

  // Moves the marker in the image from the level shown to level.
  void paintMarker(float level) {
    const int before = testEditorMarker(shown);
    shown = level;
    for (int y = 0; y < kTestEditorHeight; ++y) {
      putColour(before, y, testEditorPixel(before, y, level));
      putColour(testEditorMarker(level), y, testEditorPixel(testEditorMarker(level), y, level));
    }
  }

  void setLevel(int x) {
    const float level = static_cast<float>(x) / (kTestEditorWidth - 1);
    effect->setParameterAutomated(0, level < 0.0f ? 0.0f : level > 1.0f ? 1.0f : level);
  }

  void endGesture() {
    gesture = false;
    static_cast<AudioEffectX*>(effect)->endEdit(0);
  }

  ERect rect{0, 0, 0, 0};
  Display* display = nullptr;
  Window window = None;
  Visual* visual = nullptr;
  GC gc = nullptr;
  XImage* image = nullptr;
  float shown = 0.0f;
  bool gesture = false;
};

}  // namespace

AEffEditor* createTestEditor(AudioEffect* effect) { return new ValidatorTestEditor(effect); }
