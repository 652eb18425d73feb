// The frame's own X11 behaviour: a child window of the host's with the
// frame's size and the XEMBED information, on a connection of its own.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>

#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "FrameWindowFixture.h"
#include "X11Host_x11.h"
#include "X11Scope_x11.h"

using namespace VSTGUI;

namespace {

Window xid(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

TEST_F(FrameWindowTest, TheWindowIsAChildOfTheHostWithTheFramesSizeOnItsOwnConnection) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  const Window window = xid(frame->getWindow());
  ASSERT_NE(window, 0u);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display, window, &root, &parent, &children, &count));
  if (children) XFree(children);
  EXPECT_EQ(parent, xid(sharedHost().get()));
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
  EXPECT_EQ(attributes.width, 60);
  EXPECT_EQ(attributes.height, 40);
  EXPECT_EQ(attributes.map_state, IsViewable);
  // XEMBED version 0, mapped.
  const Atom info = XInternAtom(display, "_XEMBED_INFO", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, window, info, 0, 2, False, info, &type, &format, &items, &after, &data),
            Success);
  ASSERT_EQ(items, 2u);
  const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
  EXPECT_EQ(values[0], 0u);
  EXPECT_EQ(values[1], 1u);
  XFree(data);
  // The frame made its window on a connection of its own, which the server
  // counts as a client.
  ASSERT_NE(CFrameWindow::display(frame), nullptr);
  EXPECT_NE(X11Resources::describeOwner(display, window), "no client");
  EXPECT_TRUE(frame->getOpenFlag());
  XCloseDisplay(display);
}

// Each notch of the wheel is a press of button 4 or 5 of its own: two
// notches are two turns of one (Windows sends one message of two).
TEST_F(FrameWindowTest, EachNotchIsATurnOfItsOwn) {
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  sendWheel(screen(25, 12), -2);
  ASSERT_TRUE(pumpUntil([&] { return view->wheels == 2; }));
  EXPECT_EQ(view->lastDistance, -1.0f);
  EXPECT_EQ(view->lastWhere, CPoint(25, 12));
}

// The frame's connection keeps its errors. The idle's copy to a window that
// another process destroyed (a bridge's host, say) goes out without waiting
// for the server; its error, read later outside any trap, and any other
// error there never reach the process's handler, which by default ends the
// host's process. A trap on the connection still sees its own errors.
TEST_F(FrameWindowTest, ErrorsOnTheFramesConnectionNeverReachTheProcesssHandler) {
  reopenInOwnHost(false);
  ASSERT_TRUE(shows(20, 20, kGreenCColor));
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const Window dead = xid(frame->getWindow());
  static int reached;
  reached = 0;
  const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    ++reached;
    return 0;
  });
  XDestroyWindow(other, dead);
  XSync(other, False);
  Display* own = CFrameWindow::display(frame);
  view->setDirty(true);
  frame->idle();
  XSync(own, False);
  XMapWindow(own, dead);
  XSync(own, False);
  bool trapped = false;
  {
    X11ErrorTrap trap(own);
    XMapWindow(own, dead);
    trapped = trap.failed();
  }
  XSetErrorHandler(previous);
  XCloseDisplay(other);
  EXPECT_EQ(reached, 0);
  EXPECT_TRUE(trapped);
}

}  // namespace
