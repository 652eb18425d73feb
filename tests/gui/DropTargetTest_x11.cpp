// Files dropped on a frame's window through XDND, as a Linux file manager
// drags them: a drag source made here (a window of its own on a connection
// of its own, owning the XDND selection) speaks the protocol to the frame's
// real window in Xvfb, answers the frame's request for its list, and
// records the frame's XdndStatus and XdndFinished. The frame's events are
// handled as the editor's idle handles them.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CDragContainer.h"
#include "CDropTarget_x11.h"
#include "CFrameWindow_x11.h"
#include "TestFrame.h"
#include "X11Host_x11.h"
#include "X11Scope_x11.h"

using namespace VSTGUI;

namespace {

constexpr int kHostX = 60, kHostY = 40;
const CRect kFrameSize(0, 0, 200, 100);
// Two views side by side: A on the left half, B on the right.
const CRect kViewA(0, 0, 100, 100), kViewB(100, 0, 200, 100);

// A view that records its drag calls ("enter 10,20;") and, at a drop, the
// paths the container hands out ("drop /a|/b;"). Its answer to a drop and
// what it does then are the test's.
class DropView : public CView {
 public:
  explicit DropView(const CRect& size) : CView(size) {}
  void onDragEnter(CDrawContext*, CDragContainer* drag, const CPoint& where) override {
    record("enter", where);
    if (drag == currentDragContainer && onEnter) onEnter();
  }
  void onDragMove(CDrawContext*, CDragContainer*, const CPoint& where) override { record("move", where); }
  void onDragLeave(CDrawContext*, CDragContainer*, const CPoint&) override { log += "leave;"; }
  bool onDrop(CDrawContext*, CDragContainer* drag, const CPoint&) override {
    log += "drop";
    long size = 0, type = 0;
    const char* separator = " ";
    for (void* item = drag->first(size, type); item; item = drag->next(size, type)) {
      EXPECT_EQ(type, kDragItemFile);
      EXPECT_EQ(size, static_cast<long>(std::string(static_cast<char*>(item)).size()));
      log += separator + std::string(static_cast<char*>(item));
      separator = "|";
    }
    log += ";";
    count = drag->getCount();
    if (onDropped) onDropped();
    return takes;
  }

  std::string log;
  bool takes = true;
  long count = -1;
  bool withPlaces = false;
  std::function<void()> onEnter, onDropped;

 private:
  void record(const char* what, const CPoint& where) {
    log += what;
    if (withPlaces) log += " " + std::to_string(where.h) + "," + std::to_string(where.v);
    log += ";";
  }
};

// What a file manager is to the frame during a drag.
class DragSource {
 public:
  enum class Answer { kList, kRefuse, kIncremental, kSilence };

  explicit DragSource(std::string list, std::vector<std::string> types = {"text/uri-list"})
      : list(std::move(list)), types(std::move(types)) {
    display = XOpenDisplay(nullptr);
    if (!display) return;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, atom("XdndSelection"), window, CurrentTime);
    XSync(display, False);
  }
  ~DragSource() {
    if (!display) return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
  DragSource(const DragSource&) = delete;
  DragSource& operator=(const DragSource&) = delete;

  Atom atom(const char* name) const { return XInternAtom(display, name, False); }
  std::string name(Atom a) const {
    if (a == None) return "None";
    char* text = XGetAtomName(display, a);
    std::string result = text ? text : "";
    if (text) XFree(text);
    return result;
  }

  void enter(Window target, long version = 5) {
    long data[5] = {static_cast<long>(window), version << 24, 0, 0, 0};
    if (types.size() > 3) {
      data[1] |= 1;
      std::vector<Atom> atoms;
      for (const std::string& type : types) atoms.push_back(atom(type.c_str()));
      XChangeProperty(display, window, atom("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    } else {
      for (size_t i = 0; i < types.size(); ++i) data[2 + i] = static_cast<long>(atom(types[i].c_str()));
    }
    send(target, "XdndEnter", data);
  }
  // (x, y) on the screen.
  void position(Window target, int x, int y) {
    long data[5] = {static_cast<long>(window), 0, (long(x) << 16) | long(y), CurrentTime,
                    static_cast<long>(atom("XdndActionCopy"))};
    send(target, "XdndPosition", data);
  }
  void leave(Window target) {
    long data[5] = {static_cast<long>(window), 0, 0, 0, 0};
    send(target, "XdndLeave", data);
  }
  void drop(Window target) {
    long data[5] = {static_cast<long>(window), 0, CurrentTime, 0, 0};
    send(target, "XdndDrop", data);
  }

  // Answers the requests for the list and collects the target's messages.
  void pump() {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == SelectionRequest) answerRequest(event.xselectionrequest);
      if (event.type != ClientMessage) continue;
      const XClientMessageEvent& message = event.xclient;
      const std::string type = name(message.message_type);
      if (type == "XdndStatus") {
        statuses.push_back(std::string(message.data.l[1] & 1 ? "yes " : "no ") +
                           name(static_cast<Atom>(message.data.l[4])));
      } else if (type == "XdndFinished") {
        finished.push_back(std::string(message.data.l[1] & 1 ? "taken " : "refused ") +
                           name(static_cast<Atom>(message.data.l[2])));
      }
    }
  }

  Display* display = nullptr;
  Window window = 0;
  std::string list;
  std::vector<std::string> types;
  Answer answer = Answer::kList;
  int requests = 0;
  std::vector<std::string> statuses;
  std::vector<std::string> finished;

 private:
  void send(Window target, const char* type, const long (&data)[5]) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom(type);
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = data[i];
    // The target may be gone (an editor closed mid-drag): a file manager
    // shrugs.
    X11ErrorTrap trap(display);
    XSendEvent(display, target, False, NoEventMask, &event);
  }

  void answerRequest(const XSelectionRequestEvent& request) {
    ++requests;
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    reply.xselection.property = None;
    X11ErrorTrap trap(display);
    if (answer == Answer::kSilence) return;
    if (answer == Answer::kList && request.target == atom("text/uri-list")) {
      XChangeProperty(display, request.requestor, request.property, request.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
      reply.xselection.property = request.property;
    } else if (answer == Answer::kIncremental) {
      const long size = 1 << 24;
      XChangeProperty(display, request.requestor, request.property, atom("INCR"), 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&size), 1);
      reply.xselection.property = request.property;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
  }
};

// A frame in a host window with the two views.
struct DropFixture {
  DropFixture() : host(kHostX, kHostY, kFrameSize.getWidth(), kFrameSize.getHeight()) {
    frame = new TestFrame(kFrameSize, host.handle());
    a = new DropView(kViewA);
    b = new DropView(kViewB);
    frame->addView(a);
    frame->addView(b);
    a->remember();
    b->remember();
    screenOrigin(host.connection(), host.id(), originX, originY);
  }
  ~DropFixture() {
    if (frame) frame->forget();
    a->forget();
    b->forget();
  }
  Window target() const { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

  X11HostWindow host;
  TestFrame* frame = nullptr;
  void* window = nullptr;
  DropView* a = nullptr;
  DropView* b = nullptr;
  int originX = 0, originY = 0;
};

// Lets the frame (as the editor's idle does) and the source handle their
// events until done() says so, or the time is up. The frame is read anew
// each turn: a test that closes it sets it to null.
bool exchange(TestFrame* const& frame, DragSource& source, const std::function<bool()>& done,
              std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
  const auto end = std::chrono::steady_clock::now() + wait;
  for (;;) {
    XSync(source.display, False);
    if (frame) CFrameWindow::handleEvents(frame);
    source.pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A position and the frame's answer to it.
bool moveTo(DropFixture& fixture, DragSource& source, int x, int y) {
  const size_t before = source.statuses.size();
  source.position(fixture.target(), fixture.originX + x, fixture.originY + y);
  return exchange(fixture.frame, source, [&] { return source.statuses.size() > before; });
}

const std::string kTwoFiles = "file:///tmp/take%20one.wav\r\nfile:///home/user/%C3%BCber%20alles.aiff\r\n";
const std::string kTwoPaths =
    "/tmp/take one.wav|/home/user/\xC3\xBC"
    "ber alles.aiff";

class DropTargetX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture = std::make_unique<DropFixture>();
    ASSERT_TRUE(fixture->host.ok());
    fixture->window = fixture->frame->getWindow();
    ASSERT_NE(fixture->window, nullptr);
  }
  std::unique_ptr<DropFixture> fixture;
};

TEST_F(DropTargetX11Test, AnnouncesVersionFive) {
  Display* display = fixture->host.connection();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, fixture->target(), XInternAtom(display, "XdndAware", False), 0, 1, False,
                               XA_ATOM, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<unsigned long*>(data), 5u);
  XFree(data);
  EXPECT_TRUE(fixture->frame->isDropActive());
}

// Over A, over B, dropped on B: the views hear what the Windows drops give
// them, at the places the source sent (in the frame's coordinates, as the
// container passes them on), and the source hears whether B took the files.
TEST_F(DropTargetX11Test, FilesReachTheViewUnderTheDropAsPaths) {
  for (bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "B takes the drop" : "B declines it");
    fixture = std::make_unique<DropFixture>();
    fixture->window = fixture->frame->getWindow();
    fixture->a->withPlaces = fixture->b->withPlaces = true;
    fixture->b->takes = takes;
    DragSource source(kTwoFiles);
    ASSERT_NE(source.display, nullptr);
    source.enter(fixture->target());
    ASSERT_TRUE(moveTo(*fixture, source, 10, 20));
    // The list comes after the first answer; the views hear the enter then.
    ASSERT_TRUE(exchange(fixture->frame, source, [&] { return !fixture->a->log.empty(); }));
    ASSERT_NE(currentDragContainer, nullptr);
    EXPECT_EQ(currentDragContainer->getCount(), 2);
    ASSERT_TRUE(moveTo(*fixture, source, 30, 40));
    ASSERT_TRUE(moveTo(*fixture, source, 150, 50));
    ASSERT_TRUE(moveTo(*fixture, source, 160, 60));
    source.drop(fixture->target());
    ASSERT_TRUE(exchange(fixture->frame, source, [&] { return !source.finished.empty(); }));

    EXPECT_EQ(fixture->a->log, "enter 10,20;move 30,40;leave;");
    EXPECT_EQ(fixture->b->log, "enter 150,50;move 160,60;drop " + kTwoPaths + ";leave;");
    EXPECT_EQ(fixture->b->count, 2);
    EXPECT_EQ(source.statuses, std::vector<std::string>(4, "yes XdndActionCopy"));
    EXPECT_EQ(source.finished, std::vector<std::string>{takes ? "taken XdndActionCopy" : "refused None"});
    EXPECT_EQ(source.requests, 1);
    EXPECT_EQ(currentDragContainer, nullptr);
  }
}

TEST_F(DropTargetX11Test, LeavingWithoutDropEndsTheDragAtTheLastView) {
  DragSource source(kTwoFiles);
  source.enter(fixture->target());
  ASSERT_TRUE(moveTo(*fixture, source, 10, 20));
  ASSERT_TRUE(exchange(fixture->frame, source, [&] { return !fixture->a->log.empty(); }));
  ASSERT_TRUE(moveTo(*fixture, source, 150, 20));
  source.leave(fixture->target());
  ASSERT_TRUE(exchange(fixture->frame, source, [&] { return fixture->b->log == "enter;leave;"; }));
  EXPECT_EQ(fixture->a->log, "enter;leave;");
  EXPECT_EQ(currentDragContainer, nullptr);
  EXPECT_TRUE(source.finished.empty());
}

// A file manager that died mid-drag never sends its leave, and one that
// hangs never answers the request for its list: the next drag's enter ends
// the first at the view it was over, and the new one goes on.
TEST_F(DropTargetX11Test, ADragThatNeverEndsGivesWayToTheNext) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "died after the enter" : "never answers, dropped");
    fixture = std::make_unique<DropFixture>();
    fixture->window = fixture->frame->getWindow();
    auto first = std::make_unique<DragSource>(kTwoFiles);
    first->answer = answers ? DragSource::Answer::kList : DragSource::Answer::kSilence;
    first->enter(fixture->target());
    ASSERT_TRUE(moveTo(*fixture, *first, 10, 20));
    if (answers) {
      ASSERT_TRUE(exchange(fixture->frame, *first, [&] { return fixture->a->log == "enter;"; }));
    } else {
      first->drop(fixture->target());
      exchange(
          fixture->frame, *first, [] { return false; }, std::chrono::milliseconds(200));
      EXPECT_EQ(first->requests, 1);
      EXPECT_TRUE(first->finished.empty());
    }
    first.reset();

    DragSource next("file:///tmp/next.wav\r\n");
    next.enter(fixture->target());
    ASSERT_TRUE(moveTo(*fixture, next, 150, 20));
    next.drop(fixture->target());
    ASSERT_TRUE(exchange(fixture->frame, next, [&] { return !next.finished.empty(); }));
    EXPECT_EQ(fixture->a->log, answers ? "enter;leave;" : "");
    EXPECT_EQ(fixture->b->log, "enter;drop /tmp/next.wav;leave;");
    EXPECT_EQ(next.finished, std::vector<std::string>{"taken XdndActionCopy"});
    EXPECT_EQ(currentDragContainer, nullptr);
  }
}

// A source that sends everything at once (the drop before the list could
// come), and one that lists more than three types on its window.
TEST_F(DropTargetX11Test, DropsThatComeEarlyOrListManyTypes) {
  struct Case {
    const char* name;
    std::vector<std::string> types;
  };
  const Case cases[] = {
      {"three types", {"text/plain", "text/uri-list", "UTF8_STRING"}},
      {"type list", {"text/plain", "UTF8_STRING", "STRING", "x-special/gnome-copied-files", "text/uri-list"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture = std::make_unique<DropFixture>();
    fixture->window = fixture->frame->getWindow();
    DragSource source(kTwoFiles, c.types);
    source.enter(fixture->target());
    source.position(fixture->target(), fixture->originX + 150, fixture->originY + 10);
    source.drop(fixture->target());
    ASSERT_TRUE(exchange(fixture->frame, source, [&] { return !source.finished.empty(); }));
    EXPECT_EQ(fixture->a->log, "");
    EXPECT_EQ(fixture->b->log, "enter;drop " + kTwoPaths + ";leave;");
    EXPECT_EQ(source.finished, std::vector<std::string>{"taken XdndActionCopy"});
    EXPECT_EQ(currentDragContainer, nullptr);
  }
}

// Drags that hold no local file: the frame says no as soon as it knows, the
// drop is refused, and the views never hear of them.
TEST_F(DropTargetX11Test, DragsWithoutLocalFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> types;
    DragSource::Answer answer;
    std::string list;
    int requests;
  };
  const std::string huge = "file:///tmp/" + std::string(CDropTarget::kLargestList, 'x') + "\r\n";
  const Case cases[] = {
      {"text only", {"text/plain", "UTF8_STRING"}, DragSource::Answer::kList, kTwoFiles, 0},
      {"web addresses", {"text/uri-list"}, DragSource::Answer::kList, "http://example.com/a.wav\r\n", 1},
      {"another machine's file", {"text/uri-list"}, DragSource::Answer::kList, "file://elsewhere/tmp/a.wav", 1},
      {"malformed escape", {"text/uri-list"}, DragSource::Answer::kList, "file:///tmp/a%2.wav\r\n", 1},
      {"conversion refused", {"text/uri-list"}, DragSource::Answer::kRefuse, kTwoFiles, 1},
      {"sent in pieces", {"text/uri-list"}, DragSource::Answer::kIncremental, kTwoFiles, 1},
      {"larger than taken", {"text/uri-list"}, DragSource::Answer::kList, huge, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture = std::make_unique<DropFixture>();
    fixture->window = fixture->frame->getWindow();
    DragSource source(c.list, c.types);
    source.answer = c.answer;
    source.enter(fixture->target());
    ASSERT_TRUE(moveTo(*fixture, source, 150, 10));
    ASSERT_TRUE(exchange(fixture->frame, source, [&] { return source.requests == c.requests; }));
    ASSERT_TRUE(moveTo(*fixture, source, 160, 10));
    EXPECT_EQ(source.statuses.back(), "no None");
    source.drop(fixture->target());
    ASSERT_TRUE(exchange(fixture->frame, source, [&] { return !source.finished.empty(); }));
    EXPECT_EQ(source.finished, std::vector<std::string>{"refused None"});
    EXPECT_EQ(fixture->a->log + fixture->b->log, "");
    EXPECT_EQ(currentDragContainer, nullptr);
  }
}

// A source of a protocol version this target does not speak is ignored:
// no answer at all, as for a window that is not aware.
TEST_F(DropTargetX11Test, OtherVersionsAreIgnored) {
  for (long version : {2L, 6L}) {
    SCOPED_TRACE(version);
    DragSource source(kTwoFiles);
    source.enter(fixture->target(), version);
    source.position(fixture->target(), fixture->originX + 150, fixture->originY + 10);
    source.drop(fixture->target());
    exchange(
        fixture->frame, source, [] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(source.statuses.empty());
    EXPECT_TRUE(source.finished.empty());
    EXPECT_EQ(source.requests, 0);
    EXPECT_EQ(fixture->b->log, "");
  }
}

// The host closes the editor (the frame's owner lets go) while a file is
// dragged: from a view's drop, from a view's enter, and between two
// messages. Nothing crashes, the container goes, and a source whose drop
// was delivered still hears the answer; a drop on the window that went is
// nobody's business.
TEST_F(DropTargetX11Test, EditorClosedMidDrag) {
  enum class When { kInDrop, kInEnter, kBetweenMessages };
  struct Case {
    const char* name;
    When when;
    std::string viewLog;
    std::vector<std::string> finished;
  };
  const Case cases[] = {
      {"in the view's drop", When::kInDrop, "enter;drop " + kTwoPaths + ";leave;", {"taken XdndActionCopy"}},
      {"in the view's enter", When::kInEnter, "enter;", {}},
      {"between position and drop", When::kBetweenMessages, "enter;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture = std::make_unique<DropFixture>();
    fixture->window = fixture->frame->getWindow();
    DropFixture& f = *fixture;
    auto close = [&f] {
      TestFrame* frame = f.frame;
      f.frame = nullptr;
      frame->forget();
    };
    if (c.when == When::kInDrop) f.b->onDropped = close;
    if (c.when == When::kInEnter) f.b->onEnter = close;
    DragSource source(kTwoFiles);
    source.enter(f.target());
    source.position(f.target(), f.originX + 150, f.originY + 10);
    ASSERT_TRUE(exchange(f.frame, source, [&] { return !f.b->log.empty(); }));
    if (c.when == When::kBetweenMessages) close();
    source.drop(f.target());
    if (c.finished.empty())
      exchange(
          f.frame, source, [] { return false; }, std::chrono::milliseconds(200));
    else
      ASSERT_TRUE(exchange(f.frame, source, [&] { return !source.finished.empty(); }));
    EXPECT_EQ(f.frame, nullptr);
    EXPECT_EQ(f.b->log, c.viewLog);
    EXPECT_EQ(source.finished, c.finished);
    EXPECT_EQ(currentDragContainer, nullptr);
    EXPECT_EQ(f.b->getParentView(), nullptr);
  }
}

}  // namespace
