// plughost's editor commands on X11, against the test effect whose editor is
// a plain X11 window with a known picture (validator_editor.so): shot's PNG
// file pixel by pixel and the arguments it refuses; edit's window driven by
// real input (XTest) and closed by a window manager's close box or
// destroyed under it; bench --editor's table against the bare-window
// baseline; what none of the three can show (no editor, an editor that
// does not open, no display); and the trap that keeps the host's X errors
// from Xlib's default handler, which would end the process.
// GoogleTest before Xlib, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Commands.h"
#include "PngFile.h"
#include "TestEditorPicture.h"
#include "X11RequestTrap_x11.h"

namespace {

std::string binaryDir() {
  const std::string self = thisProgramPath();
  return self.substr(0, self.find_last_of('/') + 1);
}

std::string testModule(const char* name) { return binaryDir() + "validator_" + name + ".so"; }

// The first pixel of the file that differs from the test editor's picture
// with its marker at level, or "" when all match.
std::string differenceFromPicture(const std::string& path, float level) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  if (!readPng(path, width, height, pixels, error)) return error;
  if (width != kTestEditorWidth || height != kTestEditorHeight)
    return "size " + std::to_string(width) + " x " + std::to_string(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t expected = testEditorPixel(x, y, level);
      const uint32_t got = pixels[static_cast<size_t>(y) * width + x];
      if (got != expected) {
        char text[96];
        std::snprintf(text, sizeof(text), "(%d, %d) is %06X, not %06X", x, y, got, expected);
        return text;
      }
    }
  }
  return "";
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// DISPLAY unset while it lives.
struct NoDisplay {
  std::string saved;
  bool had;
  NoDisplay() : had(std::getenv("DISPLAY") != nullptr) {
    if (had) saved = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
  }
  ~NoDisplay() {
    if (had) setenv("DISPLAY", saved.c_str(), 1);
  }
};

TEST(EditorCommandsX11, ShotWritesTheEditorAsAHostShowsIt) {
  const std::string out = binaryDir() + "shot_x11_test.png";
  const struct {
    std::vector<std::string> options;
    float level;
  } cases[] = {
      {{}, 0.5f},
      {{"--param", "Level=0.1"}, 0.1f},
      {{"--program", "1"}, 0.25f},
      {{"--param", "0=0.9", "--program", "1"}, 0.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    std::remove(out.c_str());
    std::vector<std::string> args{testModule("editor"), out};
    args.insert(args.end(), c.options.begin(), c.options.end());
    ASSERT_EQ(shotCommand(args), 0);
    EXPECT_EQ(differenceFromPicture(out, c.level), "");
  }
  std::remove(out.c_str());
}

// Arguments shot cannot use: 2 for a mistake in them, 1 for what the module
// cannot do; no file either way.
TEST(EditorCommandsX11, ShotRefusesArgumentsItCannotUse) {
  const std::string out = binaryDir() + "shot_x11_refused.png";
  const std::string editor = testModule("editor");
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"no output file", {editor}, 2},
      {"--param without a value", {editor, out, "--param"}, 2},
      {"a value outside 0 to 1", {editor, out, "--param", "Level=2"}, 2},
      {"an unknown option", {editor, out, "--bogus"}, 2},
      {"an unknown parameter", {editor, out, "--param", "Width=0.5"}, 1},
      {"a program it does not have", {editor, out, "--program", "2"}, 1},
      {"no module", {binaryDir() + "missing.so", out}, 1},
      {"a program, not a module", {binaryDir() + "plughost", out}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(out.c_str());
    EXPECT_EQ(shotCommand(c.args), c.status);
    EXPECT_FALSE(fileExists(out)) << "no file is left behind";
  }
}

// A connection of the test's own, closed at the end.
struct Connection {
  Display* display = XOpenDisplay(nullptr);
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

// The top-level window named title that holds a child (the editor is open
// in it), or None.
Window findEditorWindow(Display* display, const std::string& title) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  Window found = None;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return None;
  for (unsigned i = 0; i < count && found == None; ++i) {
    char* name = nullptr;
    X11RequestTrap trap(display);  // windows of other clients may go at any time
    if (XFetchName(display, children[i], &name) && name) {
      Window* inside = nullptr;
      unsigned insideCount = 0;
      if (title == name && XQueryTree(display, children[i], &root, &parent, &inside, &insideCount) && insideCount > 0)
        found = children[i];
      if (inside) XFree(inside);
      XFree(name);
    }
    if (trap.failed()) found = None;
  }
  if (children) XFree(children);
  return found;
}

// The colour 0xRRGGBB of the window's pixel, or 0x1000000 when it cannot be
// read.
uint32_t pixelOf(Display* display, Window window, int x, int y) {
  X11RequestTrap trap(display);
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (trap.failed() || !image) {
    if (image) XDestroyImage(image);
    return 0x1000000;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const auto channel = [pixel](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask >> shift & 1)) ++shift;
    return mask ? static_cast<uint32_t>((pixel & mask) >> shift) * 255 / static_cast<uint32_t>(mask >> shift) : 0u;
  };
  const uint32_t colour = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  XDestroyImage(image);
  return colour;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    usleep(10000);
  }
  return true;
}

// plughost edit in its own process, driven by real input from outside as a
// person drives it: a quick click (press and release sent back to back, so
// that both wait together when the editor looks) and a slow drag each make
// one gesture and their automation, printed in order; then the window goes
// in one of the two ways a host window goes on X11, and the process closes
// the editor and the effect and ends with 0 (an X error of its own would
// have ended it with 1 through Xlib's default handler).
TEST(EditorCommandsX11, EditPrintsWhatTheEditorAutomatesUntilItsWindowGoes) {
  Connection test;
  ASSERT_NE(test.display, nullptr);
  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(test.display, &eventBase, &errorBase, &major, &minor));
  enum Closing { kCloseBox, kDestroyedByAnotherClient };
  const struct {
    const char* name;
    Closing closing;
  } closings[] = {
      {"closed with the window manager's close box", kCloseBox},
      {"destroyed by another client", kDestroyedByAnotherClient},
  };
  for (const auto& c : closings) {
    SCOPED_TRACE(c.name);
    ChildOutcome outcome;
    std::thread child([&] {
      outcome = runChild(binaryDir() + "plughost", {"edit", testModule("editor"), "--param", "Level=0"}, 60);
    });
    Window window = None;
    waitFor([&] { return (window = findEditorWindow(test.display, "Validator Test - plughost edit")) != None; }, 10000);
    bool clicked = false, dragged = false;
    if (window != None) {
      int rootX = 0, rootY = 0;
      Window ignored;
      XTranslateCoordinates(test.display, window, DefaultRootWindow(test.display), 0, 0, &rootX, &rootY, &ignored);
      const auto move = [&](int x) {
        XTestFakeMotionEvent(test.display, -1, rootX + x, rootY + kTestEditorHeight / 2, CurrentTime);
      };
      const auto button = [&](bool down) { XTestFakeButtonEvent(test.display, 1, down, CurrentTime); };
      const auto marked = [&](int x) {
        return [&, x] { return pixelOf(test.display, window, x, kTestEditorHeight / 2) == 0xFFFFFF; };
      };
      // The marker shows at column 0 first (Level=0): the editor is painted.
      waitFor(marked(0), 5000);
      move(60);
      button(true);
      button(false);
      XFlush(test.display);
      clicked = waitFor(marked(60), 5000);
      move(100);
      button(true);
      XFlush(test.display);
      for (int x = 120; x <= 200; x += 20) {
        usleep(40000);
        move(x);
        XFlush(test.display);
      }
      dragged = waitFor(marked(200), 5000);
      button(false);
      XFlush(test.display);
      usleep(200000);  // the release's idle
      if (c.closing == kCloseBox) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window;
        message.xclient.message_type = XInternAtom(test.display, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = static_cast<long>(XInternAtom(test.display, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(test.display, window, False, NoEventMask, &message);
      } else {
        X11RequestTrap trap(test.display);
        XDestroyWindow(test.display, window);
      }
      XFlush(test.display);
    }
    child.join();
    ASSERT_NE(window, None) << outcome.description << "\n" << outcome.output;
    EXPECT_EQ(outcome.description, "exit 0") << outcome.output;
    EXPECT_TRUE(clicked) << "the editor shows the quick click";
    EXPECT_TRUE(dragged) << "the editor shows the drag";
    const std::string& output = outcome.output;
    // Each gesture in order: the click's, then the drag's, then the close.
    const char* const lines[] = {
        "begin edit 0 Level\n",
        "automate 0 Level = 0.2510 (0.50)\n",
        "end edit 0 Level\n",
        "begin edit 0 Level\n",
        "automate 0 Level = 0.4184 (0.84)\n",
        "automate 0 Level = 0.8368 (1.67)\n",
        "end edit 0 Level\n",
        "closed\n",
    };
    size_t at = 0;
    for (const char* line : lines) {
      const size_t found = output.find(line, at);
      EXPECT_NE(found, std::string::npos) << line << " after offset " << at << " in:\n" << output;
      if (found != std::string::npos) at = found + std::strlen(line);
    }
  }
}

// bench --editor in its own process: its table has the repaints, the first
// open and the re-open as separate lines, and the bare window's baseline
// with its parts; every figure is a time that was measured.
TEST(EditorCommandsX11, BenchEditorMeasuresOpeningsAgainstTheBareWindow) {
  const ChildOutcome outcome =
      runChild(binaryDir() + "plughost", {"bench", "--editor", testModule("editor"), "--reps", "3"}, 120);
  ASSERT_EQ(outcome.description, "exit 0") << outcome.output;
  const char* const labels[] = {
      "full repaint ",
      "idle repaint after one change of parameter 0 ",
      "first open: new effect to its first paint ",
      "  of which building the effect ",
      "  of which the effEditOpen call ",
      "  of which the first paint ",
      "re-open: effEditOpen to its first paint ",
      "baseline: bare X window drawing one image ",
      "  of which connecting, image and window ",
      "  of which connecting to the display ",
  };
  std::map<std::string, double> figures;
  for (const char* label : labels) {
    const size_t at = outcome.output.find(std::string("\n") + label);
    ASSERT_NE(at, std::string::npos) << label << " in:\n" << outcome.output;
    const double ms = std::strtod(outcome.output.c_str() + at + 1 + std::strlen(label), nullptr);
    EXPECT_GE(ms, 0.0) << label;
    EXPECT_LT(ms, 5000.0) << label;
    figures[label] = ms;
  }
  for (const char* total : {labels[0], labels[2], labels[6], labels[7]}) EXPECT_GT(figures[total], 0.0) << total;
  EXPECT_NE(outcome.output.find("\nre-open ratio to baseline: "), std::string::npos) << outcome.output;
}

// What none of the three commands can show ends them with 1 and a message,
// whatever they had made by then (the window of an editor that did not
// open) taken away again.
TEST(EditorCommandsX11, EveryEditorCommandRefusesAnEditorItCannotShow) {
  const std::string out = binaryDir() + "refused_x11.png";
  const struct {
    const char* name;
    std::function<int(const std::string& module)> run;
  } commands[] = {
      {"shot",
       [&](const std::string& module) {
         return shotCommand({module, out});
       }},
      {"edit", [](const std::string& module) { return editCommand({module}); }},
      {"bench --editor",
       [](const std::string& module) {
         return editorBenchCommand({module, "--reps", "1"});
       }},
  };
  const struct {
    const char* name;
    std::string module;
    bool withoutDisplay;
  } cases[] = {
      {"a module without an editor", testModule("good"), false},
      {"an editor that does not open", testModule("editor_no_open"), false},
      {"no display to connect to", testModule("editor"), true},
  };
  for (const auto& command : commands) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.name);
      if (c.withoutDisplay) {
        NoDisplay none;
        EXPECT_EQ(command.run(c.module), 1);
      } else {
        EXPECT_EQ(command.run(c.module), 1);
      }
    }
  }
  EXPECT_FALSE(fileExists(out));
}

// The errors of the host's own requests stay in the innermost trap of
// their connection; another connection's errors go on to the handler that
// was there before the traps, which is back when they end.
TEST(EditorCommandsX11, RequestTrapsCatchTheirConnectionsErrors) {
  Connection host, other;
  ASSERT_NE(host.display, nullptr);
  ASSERT_NE(other.display, nullptr);
  static int errorsPassedOn;
  errorsPassedOn = 0;
  const XErrorHandler recorder = [](Display*, XErrorEvent*) {
    ++errorsPassedOn;
    return 0;
  };
  const XErrorHandler before = XSetErrorHandler(recorder);
  // A window id of the connection's that names no window any more.
  const auto deadWindow = [](Display* display) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, window);
    return window;
  };
  const Window hostDead = deadWindow(host.display), otherDead = deadWindow(other.display);
  XSync(host.display, False);
  XSync(other.display, False);
  {
    X11RequestTrap outer(host.display);
    EXPECT_FALSE(outer.failed());
    {
      X11RequestTrap inner(host.display);
      XMapWindow(host.display, hostDead);
      EXPECT_TRUE(inner.failed());
      XMapWindow(other.display, otherDead);
      XSync(other.display, False);
      EXPECT_EQ(errorsPassedOn, 1) << "another connection's error";
    }
    EXPECT_FALSE(outer.failed()) << "the inner trap took its error";
    XMapWindow(host.display, hostDead);
    EXPECT_TRUE(outer.failed());
  }
  XMapWindow(host.display, hostDead);
  XSync(host.display, False);
  EXPECT_EQ(errorsPassedOn, 2) << "the handler from before the traps is back";
  XSetErrorHandler(before);
}

}  // namespace
