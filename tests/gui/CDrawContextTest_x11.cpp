// CDrawContext on X11's own terms: a borrowed cairo context gets its state
// back, drawing on a real window of the frame's connection (and on one the
// host destroyed), and the mouse queries driven with real input (XTest)
// in Xvfb. The pixels are the portable tables' (CDrawContextTest.cpp).
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "DrawFrame.h"
#include "DrawTestSupport.h"

using namespace VSTGUI;

namespace {

// The owner of a cairo context finds its matrix, clip, source, line width
// and anti-aliasing as it left them, and the context still works.
TEST(CairoDrawContext, GivesABorrowedContextItsStateBack) {
  TestSurface surface(20, 20);
  cairo_t* cr = static_cast<cairo_t*>(surface.dc());
  cairo_translate(cr, 3, 4);
  cairo_set_line_width(cr, 7);
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
  {
    CDrawContext context(nullptr, cr, nullptr);
    EXPECT_EQ(context.getDeviceContext(), cr);
    // The context draws in the surface's pixels, whatever the owner's
    // matrix.
    context.setFillColor(kRedCColor);
    context.drawRect(CRect(0, 0, 2, 2), kShapeFilled);
    EXPECT_EQ(surface.pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(surface.pixel(3, 4), 0x000000u);
    context.setClipRect(CRect(10, 10, 12, 12));
    context.setLineWidth(3);
    context.moveTo(CPoint(0, 11));
    context.lineTo(CPoint(19, 11));
    context.drawString("Hi", CRect(0, 0, 20, 20));
    EXPECT_EQ(surface.boundsOf(0xFFFFFF), CRect(10, 10, 12, 12));
  }
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  EXPECT_EQ(matrix.x0, 3);
  EXPECT_EQ(matrix.y0, 4);
  EXPECT_EQ(cairo_get_line_width(cr), 7);
  EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_GRAY);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  EXPECT_EQ(x2 - x1, 20);  // the context's clip went with it
  double red, green, blue, alpha;
  EXPECT_EQ(cairo_pattern_get_rgba(cairo_get_source(cr), &red, &green, &blue, &alpha), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(blue, 1);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_fill(cr);
  EXPECT_EQ(surface.pixel(3, 4), 0x0000FFu);
}

// The table's fonts through fontconfig: Arial is Liberation Sans, the size
// is the character height, bold and italic as asked. Widths measured with
// cairo's own face of that name must equal the context's.
TEST(CairoDrawContext, FontsOfTheTable) {
  struct {
    uint32_t id;
    int32_t size, style;
    const char* face;
    double height;
    bool bold, italic;
  } cases[] = {
      {12, 0, 0, "Liberation Sans", 12, true, false},
      {kFontNormal, 0, 0, "Liberation Sans", 12, false, false},
      {kFontNormal, 0, kTextBold, "Liberation Sans", 12, true, false},
      {kFontNormal, 20, kTextItalic | kTextUnderline, "Liberation Sans", 20, false, true},
      {kFontVeryBig, 0, 8, "Liberation Sans", 18, false, false},
      {kFontSystem, 0, kTextItalic, "Liberation Sans", 12, true, true},
  };
  TestSurface surface(4, 4), measure(4, 4);
  CDrawContext context(nullptr, surface.dc(), nullptr);
  for (const auto& c : cases) {
    context.setFont(static_cast<CFontId>(c.id), c.size, c.style);
    cairo_t* cr = static_cast<cairo_t*>(measure.dc());
    cairo_select_font_face(cr, c.face, c.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           c.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, c.height);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "Hillbilly typewriter", &extents);
    EXPECT_NEAR(context.getStringWidth("Hillbilly typewriter"), extents.x_advance, 1.0)
        << "id " << c.id << " size " << c.size << " style " << c.style;
  }
}

// --- a real window on a real display -------------------------------------------

// A host window (60 x 40 at 100, 50 on the screen, without a window
// manager) on a connection of the test's, a real frame with its child
// window in it on the frame's own connection, and a second connection that
// sends real input as a user's devices would.
class X11Window : public ::testing::Test {
 protected:
  void SetUp() override {
    host = XOpenDisplay(nullptr);
    input = XOpenDisplay(nullptr);
    ASSERT_TRUE(host && input) << "the tests need an X display (run them under xvfb-run)";
    const int screen = DefaultScreen(host);
    hostWindow = XCreateSimpleWindow(host, RootWindow(host, screen), 100, 50, 60, 40, 0, BlackPixel(host, screen),
                                     BlackPixel(host, screen));
    XSelectInput(host, hostWindow, StructureNotifyMask);
    XMapWindow(host, hostWindow);
    XEvent event;
    do XWindowEvent(host, hostWindow, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    frame = std::make_unique<DrawFrame>(CRect(0, 0, 60, 40), reinterpret_cast<void*>(hostWindow));
    display = CFrameWindow::display(frame->get());
    window = static_cast<Window>(reinterpret_cast<uintptr_t>(frame->get()->getWindow()));
    ASSERT_TRUE(display && window);
    moveTo(130, 70);
  }
  void TearDown() override {
    frame.reset();
    if (input) XCloseDisplay(input);
    if (host) XCloseDisplay(host);
  }

  void* windowHandle() const { return reinterpret_cast<void*>(window); }
  void moveTo(int x, int y) {
    XTestFakeMotionEvent(input, DefaultScreen(input), x, y, CurrentTime);
    XSync(input, False);
  }
  void button(unsigned number, bool down) {
    XTestFakeButtonEvent(input, number, down, CurrentTime);
    XSync(input, False);
  }
  void key(KeySym symbol, bool down) {
    XTestFakeKeyEvent(input, XKeysymToKeycode(input, symbol), down, CurrentTime);
    XSync(input, False);
  }
  // Drops the events that earlier steps left in the frame's queue.
  void drainEvents() {
    XSync(display, False);
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
  bool pressQueued() {
    XSync(display, False);
    XEvent event;
    return XCheckTypedWindowEvent(display, window, ButtonPress, &event);
  }
  uint32_t windowPixel(int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  Display* host = nullptr;
  Display* input = nullptr;
  Window hostWindow = 0;
  std::unique_ptr<DrawFrame> frame;
  // The frame's connection and its child window.
  Display* display = nullptr;
  Window window = 0;
};

TEST_F(X11Window, AContextOnTheWindowDrawsThereAndKnowsWhereItIs) {
  {
    CDrawContext context(frame->get(), nullptr, windowHandle());
    EXPECT_EQ(context.screenOrigin, CPoint(100, 50));
    ASSERT_NE(context.getDeviceContext(), nullptr);
    context.setFillColor(kRedCColor);
    context.drawRect(CRect(10, 10, 20, 20), kShapeFilled);
    context.setLineColor(kGreenCColor);
    context.moveTo(CPoint(0, 30));
    context.lineTo(CPoint(60, 30));
    EXPECT_EQ(context.getPixel(CPoint(15, 15)), kRedCColor);
    EXPECT_EQ(context.getPixel(CPoint(60, 0)), kWhiteCColor);  // outside the window
  }
  EXPECT_EQ(windowPixel(15, 15), 0xFF0000u);
  EXPECT_EQ(windowPixel(59, 30), 0x00FF00u);
  EXPECT_EQ(windowPixel(5, 5), 0x000000u);
}

// The host may destroy its window, and ours with it, at any moment: no X
// error of ours may reach Xlib's default handler, which would end the
// host's process.
TEST_F(X11Window, AWindowDestroyedUnderTheContextIsNoError) {
  {
    CDrawContext context(frame->get(), nullptr, windowHandle());
    ASSERT_NE(context.getDeviceContext(), nullptr);
    // The host (another connection) destroys the window while the context
    // draws on it.
    XDestroyWindow(input, window);
    XSync(input, False);
    context.setFillColor(kRedCColor);
    context.drawRect(CRect(0, 0, 60, 40), kShapeFilled);
    context.drawString("Hi", CRect(0, 0, 60, 40));
    context.setDrawMode(kModeXor);
    context.fillEllipse(CRect(0, 0, 30, 30));
    context.floodFill(CPoint(5, 5));
    context.getPixel(CPoint(5, 5));
  }
  // And a context made for the dead window has nothing to draw on.
  CDrawContext late(frame->get(), nullptr, windowHandle());
  EXPECT_EQ(late.getDeviceContext(), nullptr);
  EXPECT_EQ(late.screenOrigin, CPoint(0, 0));
  late.drawRect(CRect(0, 0, 60, 40), kShapeFilled);
  XSync(display, False);
}

TEST_F(X11Window, LocationIsRelativeToTheWindow) {
  CDrawContext context(frame->get(), nullptr, windowHandle());
  moveTo(130, 70);
  CPoint where;
  context.getMouseLocation(where);
  EXPECT_EQ(where, CPoint(30, 20));
  context.offset = CPoint(7, 7);  // not applied
  context.getMouseLocation(where);
  EXPECT_EQ(where, CPoint(30, 20));
  moveTo(90, 40);
  context.getMouseLocation(where);
  EXPECT_EQ(where, CPoint(-10, -10));
}

TEST_F(X11Window, ButtonsAndModifiers) {
  CDrawContext context(frame->get(), nullptr, nullptr);
  struct {
    unsigned button;  // a physical button, or 0
    KeySym key;       // a modifier key, or 0
    bool swapped;     // the user swapped the first and third button
    CButtonState expected;
  } cases[] = {
      {1, 0, false, kButtonLeft},
      {3, 0, false, kButtonRight},
      {2, 0, false, kButtonMiddle},
      {1, 0, true, kButtonRight},
      {3, 0, true, kButtonLeft},
      {0, XK_Shift_L, false, kModifierShift},
      {0, XK_Control_L, false, kModifierControl},
      {0, XK_Alt_L, false, kModifierAlt},
      {1, XK_Shift_L, false, kButtonLeft | kModifierShift},
  };
  EXPECT_EQ(context.getMouseButtons(), 0);
  unsigned char plain[256];
  const int buttons = XGetPointerMapping(input, plain, 256);
  ASSERT_GE(buttons, 3);
  for (const auto& c : cases) {
    unsigned char map[256];
    std::copy(plain, plain + buttons, map);
    if (c.swapped) std::swap(map[0], map[2]);
    // The server applies the user's mapping to what the devices send.
    while (XSetPointerMapping(input, map, buttons) == MappingBusy)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    XSync(input, False);
    if (c.key) key(c.key, true);
    if (c.button) button(c.button, true);
    EXPECT_EQ(context.getMouseButtons(), c.expected) << c.button << " " << c.key << " " << c.swapped;
    if (c.button) button(c.button, false);
    if (c.key) key(c.key, false);
    EXPECT_EQ(context.getMouseButtons(), 0);
  }
  XSetPointerMapping(input, plain, buttons);
  XSync(input, False);
  // Without the frame's connection nothing is known to be held.
  CDrawContext alone(nullptr, nullptr, nullptr);
  button(1, true);
  EXPECT_EQ(alone.getMouseButtons(), 0);
  button(1, false);
}

// A second press of the primary button on the frame's window within the
// double-click time (400 ms on X11), the pointer staying in place.
TEST_F(X11Window, SecondPressInTimeIsTaken) {
  CDrawContext context(frame->get(), nullptr, windowHandle());
  drainEvents();
  button(1, true);
  button(1, false);
  EXPECT_TRUE(context.waitDoubleClick());
  EXPECT_FALSE(pressQueued());  // it took the press
}

TEST_F(X11Window, NoSecondPressEndsTheWaitAfterTheDoubleClickTime) {
  CDrawContext context(frame->get(), nullptr, windowHandle());
  drainEvents();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(context.waitDoubleClick());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(390));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  // A press of another button is no double click either.
  button(3, true);
  button(3, false);
  EXPECT_FALSE(context.waitDoubleClick());
}

TEST_F(X11Window, PointerMayMoveTwoPixelsLeftButOnlyOneRight) {
  struct {
    int dx, dy;
    bool expected;
  } cases[] = {{2, 0, false}, {0, 2, false}, {-2, 0, true}, {1, 1, true}, {-3, 0, false}};
  CDrawContext context(frame->get(), nullptr, windowHandle());
  for (const auto& c : cases) {
    moveTo(130, 70);
    drainEvents();
    // Another thread moves the pointer while the wait runs, then presses.
    std::thread mover([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      moveTo(130 + c.dx, 70 + c.dy);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      button(1, true);
      button(1, false);
    });
    EXPECT_EQ(context.waitDoubleClick(), c.expected) << c.dx << "," << c.dy;
    mover.join();
  }
}

// waitDrag runs the frame's idle step between its looks at the pointer; the
// test's idle step moves the pointer or lets the button go.
TEST_F(X11Window, WaitDragFollowsThePointerWhileTheButtonIsHeld) {
  auto moveBy = [this](int dx, int dy) { return [=] { moveTo(130 + dx, 70 + dy); }; };
  auto release = [this] { button(1, false); };
  struct {
    std::vector<std::function<void()>> steps;
    bool expected;
  } cases[] = {
      {{moveBy(1, 0), moveBy(2, 0)}, true},
      {{moveBy(-2, -2), release}, false},
      {{moveBy(0, -3)}, true},
      {{release}, false},
  };
  for (const auto& c : cases) {
    moveTo(130, 70);
    size_t next = 0;
    frame->idleHook = [&] {
      if (next < c.steps.size()) c.steps[next++]();
    };
    CDrawContext context(frame->get(), nullptr, windowHandle());
    button(1, true);
    EXPECT_EQ(context.waitDrag(), c.expected);
    button(1, false);
  }
  frame->idleHook = nullptr;
  // Without a frame there is no drag, button or not.
  CDrawContext context(nullptr, nullptr, nullptr);
  button(1, true);
  EXPECT_FALSE(context.waitDrag());
  button(1, false);
}

// A view that fills itself with its colour.
class FilledView : public CView {
 public:
  FilledView(const CRect& size, CColor color) : CView(size), color(color) {}
  void draw(CDrawContext* context) override {
    context->setFillColor(color);
    context->drawRect(size, kShapeFilled);
    setDirty(false);
  }
  CColor color;
};

// The frame's idle shows a changed view on the window at once, and copies
// only what it drew there: the rest of the window is not sent again (here
// a mark that another client made on it stays).
TEST_F(X11Window, AnIdleShowsWhatChangedAndCopiesNothingElse) {
  FilledView* left = new FilledView(CRect(0, 0, 30, 40), kBlueCColor);
  frame->get()->addView(left);
  frame->get()->addView(new FilledView(CRect(30, 0, 60, 40), kGreenCColor));
  // The first paint comes with the window's exposure.
  XSync(display, False);
  CFrameWindow::handleEvents(frame->get());
  ASSERT_EQ(windowPixel(10, 10), 0x0000FFu);
  ASSERT_EQ(windowPixel(45, 10), 0x00FF00u);
  // Another client marks the right half.
  GC gc = XCreateGC(host, window, 0, nullptr);
  XSetForeground(host, gc, 0xFF0000);
  XFillRectangle(host, window, gc, 40, 5, 10, 10);
  XFreeGC(host, gc);
  XSync(host, False);

  left->color = kYellowCColor;
  left->setDirty(true);
  frame->get()->idle();
  EXPECT_EQ(windowPixel(10, 10), 0xFFFF00u);
  EXPECT_EQ(windowPixel(29, 39), 0xFFFF00u);
  EXPECT_EQ(windowPixel(45, 10), 0xFF0000u) << "the idle copied more than the view it drew";
  EXPECT_EQ(windowPixel(35, 30), 0x00FF00u);
}

}  // namespace
