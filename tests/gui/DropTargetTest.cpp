// The frame's OLE drop target: its COM identity and count, and drags refused
// without a frame or without data.
#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CDragContainer.h"
#include "CDropTarget_win.h"
#include "GuiTestSupport.h"
#include "TestDataObject.h"

using tarvel_test::TestDataObject;
using VSTGUI::CDragContainer;
using VSTGUI::CDropTarget;

namespace {

// Watches a drop target's destruction.
bool targetDestroyed = false;
class WatchedTarget : public CDropTarget {
 public:
  explicit WatchedTarget(VSTGUI::CFrame* frame) : CDropTarget(frame) {}
  ~WatchedTarget() override { targetDestroyed = true; }
};

TEST(DropTargetTest, AnswersForDropTargetAndUnknownOnly) {
  targetDestroyed = false;
  auto* target = new WatchedTarget(nullptr);
  EXPECT_EQ(target->getReferenceCount(), 0);
  EXPECT_EQ(target->AddRef(), 1u);

  struct Case {
    const IID* iid;
    HRESULT result;
  };
  const Case cases[] = {{&IID_IUnknown, S_OK}, {&IID_IDropTarget, S_OK}, {&IID_IDataObject, E_NOINTERFACE}};
  for (const Case& c : cases) {
    void* object = reinterpret_cast<void*>(1);
    LONG before = target->getReferenceCount();
    EXPECT_EQ(target->QueryInterface(*c.iid, &object), c.result);
    if (c.result == S_OK) {
      EXPECT_EQ(object, static_cast<IDropTarget*>(target));
      EXPECT_EQ(target->getReferenceCount(), before + 1);
      target->Release();
    } else {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(target->getReferenceCount(), before);
    }
  }
  EXPECT_FALSE(targetDestroyed);
  EXPECT_EQ(target->Release(), 0u);
  EXPECT_TRUE(targetDestroyed);
}

// Registration takes the first reference and revocation drops it, which ends
// a target made with count 0.
TEST(DropTargetTest, RevokingTheRegistrationDestroysTheTarget) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  HWND window = CreateWindowExA(0, "STATIC", "target", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  targetDestroyed = false;
  auto* target = new WatchedTarget(nullptr);
  EXPECT_EQ(RegisterDragDrop(window, target), S_OK);
  EXPECT_GE(target->getReferenceCount(), 1);
  EXPECT_EQ(RevokeDragDrop(window), S_OK);
  EXPECT_TRUE(targetDestroyed);
  DestroyWindow(window);
  OleUninitialize();
}

TEST(DropTargetTest, RefusesDragsWithoutFrameOrData) {
  TestDataObject data;
  data.text = "refused";
  auto* target = new CDropTarget(nullptr);
  target->AddRef();
  for (IDataObject* offered : {static_cast<IDataObject*>(&data), static_cast<IDataObject*>(nullptr)}) {
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(offered, MK_LBUTTON, POINTL{5, 5}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target->DragOver(MK_LBUTTON, POINTL{6, 6}, &effect), S_OK);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
    EXPECT_EQ(target->Drop(offered, 0, POINTL{6, 6}, &effect), S_OK);
    EXPECT_EQ(target->DragLeave(), S_OK);
  }
  EXPECT_EQ(data.getDataCalls, 0);
  target->Release();
}

// --- the frame's drop target over a real frame and real windows ---

// Records the drag calls that reach one child of the frame.
class DragProbe : public VSTGUI::CView {
 public:
  DragProbe(const VSTGUI::CRect& size, char name, std::vector<std::string>& log, bool withPlaces)
      : CView(size), name(name), log(log), withPlaces(withPlaces) {}
  void onDragEnter(VSTGUI::CDrawContext*, CDragContainer*, const VSTGUI::CPoint& where) override {
    note("enter", where);
  }
  void onDragMove(VSTGUI::CDrawContext*, CDragContainer*, const VSTGUI::CPoint& where) override { note("move", where); }
  void onDragLeave(VSTGUI::CDrawContext*, CDragContainer*, const VSTGUI::CPoint& where) override {
    note("leave", where);
  }
  // Reads the dragged item, as a view that accepts drops does.
  bool onDrop(VSTGUI::CDrawContext*, CDragContainer* drag, const VSTGUI::CPoint& where) override {
    long size = 0, type = 0;
    const char* item = static_cast<const char*>(drag->first(size, type));
    note(std::string("drop ") + (item ? item : "<null>"), where);
    return true;
  }

 private:
  void note(const std::string& what, const VSTGUI::CPoint& where) {
    std::string entry = std::string(1, name) + " " + what;
    if (withPlaces) entry += " " + std::to_string(where.h) + "," + std::to_string(where.v);
    // A real drag repeats moves at its own pace; one stands for all.
    if (!withPlaces && !log.empty() && log.back() == entry) return;
    log.push_back(entry);
  }
  char name;
  std::vector<std::string>& log;
  bool withPlaces;
};

// A 200 x 100 frame in a host window, with child A on the left half and B on
// the right.
class FrameDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 200, 100), sharedHost(), nullptr);
    frame->addView(new DragProbe(VSTGUI::CRect(0, 0, 100, 100), 'A', log, withPlaces()));
    frame->addView(new DragProbe(VSTGUI::CRect(100, 0, 200, 100), 'B', log, withPlaces()));
    window = static_cast<HWND>(frame->getWindow());
    ASSERT_NE(window, nullptr);
    // The frame registered its own target; OLE's drag loop finds that one.
    ASSERT_TRUE(frame->isDropActive());
    // The direct calls go to a second target of the same frame, held by the
    // test alone.
    target = new CDropTarget(frame);
    target->AddRef();
    // Registered by the frame's timer, after its first paint.
    ASSERT_TRUE(VSTGUI::pumpUntil([&] { return GetPropA(window, "OleDropTargetInterface") != nullptr; }));
  }
  void TearDown() override {
    target->Release();
    frame->forget();
    OleUninitialize();
  }
  virtual bool withPlaces() const { return true; }

  // One host window for every test: Wine takes about two seconds to let a
  // foreground window go.
  static HWND sharedHost() {
    static VSTGUI::HostWindow* host = new VSTGUI::HostWindow(200, 100);
    return host->handle();
  }

  // A point of the frame's window on the screen.
  POINT screen(int x, int y) const {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
  }

  VSTGUI::CFrame* frame = nullptr;
  HWND window = nullptr;
  CDropTarget* target = nullptr;
  std::vector<std::string> log;
  TestDataObject data;
};

// The target's methods called the way OLE calls them, with the cursor put
// where the drag is: the child under it sees enter, move, leave and drop in
// its container's coordinates.
TEST_F(FrameDropTest, NotificationsReachTheChildUnderTheCursor) {
  data.text = "mid/side";
  auto at = [this](int x, int y) {
    POINT point = screen(x, y);
    SetCursorPos(point.x, point.y);
    return POINTL{point.x, point.y};
  };
  DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, at(50, 50), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));  // whether or not a view wants it
  ASSERT_NE(VSTGUI::currentDragContainer, nullptr);
  EXPECT_EQ(VSTGUI::currentDragContainer->getCount(), 1);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->DragOver(MK_LBUTTON, at(60, 70), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(target->DragOver(MK_LBUTTON, at(150, 50), &effect), S_OK);
  effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  EXPECT_EQ(target->Drop(&data, 0, at(150, 50), &effect), S_OK);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A enter 50,50", "A move 60,70", "A leave 150,50", "B enter 150,50",
                                           "B drop mid/side 150,50", "B leave 150,50"}));

  log.clear();
  EXPECT_EQ(target->DragEnter(&data, MK_LBUTTON, at(20, 30), &effect), S_OK);
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"A enter 20,30", "A leave 20,30"}));
}

// The whole path through OLE: DoDragDrop with a real data object and a
// source window, the mouse moved and released with SendInput from a second
// thread.
class DoDragDropTest : public FrameDropTest {
 protected:
  bool withPlaces() const override { return false; }

  // Presses the left button in a source window below the host's, runs
  // DoDragDrop while a second thread moves the mouse through the given
  // frame points and releases it at the last one (outside the frame for a
  // negative point).
  void dragThrough(std::vector<POINT> framePoints) {
    SetForegroundWindow(sourceWindow());
    VSTGUI::pumpMessages();
    POINT start = screen(50, 190);
    sendMouse(0, start);
    sendMouse(MOUSEEVENTF_LEFTDOWN, start);
    // OLE reads the button from the thread's key state, which follows the
    // messages the thread took.
    VSTGUI::pumpUntil([] { return (GetKeyState(VK_LBUTTON) & 0x8000) != 0; });

    std::vector<POINT> path;
    for (POINT point : framePoints) path.push_back(point.x < 0 ? start : screen(point.x, point.y));
    std::thread mover([&path] {
      Sleep(200);
      for (POINT point : path) {
        sendMouse(0, point);
        Sleep(80);
      }
      sendMouse(MOUSEEVENTF_LEFTUP, path.back());
    });
    DropSource dropSource;
    DoDragDrop(&data, &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    mover.join();
  }
  // What DoDragDrop told the source; a move would have it delete its data.
  DWORD effect = 0;

  // Where the drags start: a window below the host's, kept for every test.
  HWND sourceWindow() {
    static HWND source = [this] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = DefWindowProcA;
      windowClass.hInstance = GetModuleHandleA(nullptr);
      windowClass.lpszClassName = "TarvelDragSource";
      RegisterClassA(&windowClass);
      POINT below = screen(0, 160);
      return CreateWindowExA(0, "TarvelDragSource", "source", WS_POPUP | WS_VISIBLE, below.x, below.y, 100, 60, nullptr,
                             nullptr, windowClass.hInstance, nullptr);
    }();
    return source;
  }

  static void sendMouse(DWORD flags, POINT screenPoint) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = screenPoint.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screenPoint.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
  }

  // Drops when the button is released, cancels on Escape.
  struct DropSource : IDropSource {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
      *object = IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource) ? this : nullptr;
      return *object ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
      if (escape) return DRAGDROP_S_CANCEL;
      return keys & MK_LBUTTON ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
  };
};

// OLE's drag loop runs on timers: under load it may see the pointer leave
// and come back to the same child, or report the same place twice. The
// sequence a view can rely on is the log with those repeats folded away.
std::vector<std::string> settled(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& entry : log) {
    const std::string child = entry.substr(0, entry.find(' '));
    if (!out.empty() && entry == child + " enter" && out.back() == child + " leave") {
      out.pop_back();  // left and came back: one stay
      continue;
    }
    if (!out.empty() && entry == out.back() && entry == child + " move") continue;
    out.push_back(entry);
  }
  return out;
}

TEST_F(DoDragDropTest, FilesDroppedOnTheSecondChild) {
  data.files = {{"C:\\take one.wav", "C:\\take two.wav"}};
  dragThrough({{50, 50}, {60, 60}, {150, 50}, {160, 60}});
  EXPECT_EQ(settled(log), (std::vector<std::string>{"A enter", "A move", "A leave", "B enter", "B move",
                                                    "B drop C:\\take one.wav", "B leave"}));
  EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY)) << "the source keeps its files";
}

TEST_F(DoDragDropTest, DragLeavingTheWindowEndsAtTheLastChild) {
  data.text = "words";
  dragThrough({{50, 50}, {60, 60}, {-1, -1}});
  EXPECT_EQ(settled(log), (std::vector<std::string>{"A enter", "A move", "A leave"}));
  EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
}

// Views only read what is dropped: the source is told of a copy whenever
// it allows one, never of a move, which would have it delete its original
// (the shell deletes files dragged from Explorer).
TEST_F(FrameDropTest, TheSourceIsToldOfACopyNeverOfAMove) {
  data.text = "kept";
  const POINT point = screen(50, 50);
  SetCursorPos(point.x, point.y);
  const POINTL at{point.x, point.y};
  struct {
    DWORD allowed, answer;
  } cases[] = {
      {DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_COPY},
      {DROPEFFECT_COPY, DROPEFFECT_COPY},
      {DROPEFFECT_MOVE, DROPEFFECT_NONE},
      {DROPEFFECT_LINK, DROPEFFECT_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allowed);
    DWORD effect = c.allowed;
    target->DragEnter(&data, MK_LBUTTON, at, &effect);
    EXPECT_EQ(effect, c.answer) << "enter";
    effect = c.allowed;
    target->DragOver(MK_LBUTTON, at, &effect);
    EXPECT_EQ(effect, c.answer) << "over";
    effect = c.allowed;
    target->Drop(&data, 0, at, &effect);
    EXPECT_EQ(effect, c.answer) << "drop";
  }
}

// A drag whose leave or drop never came (another frame's, or a platform that
// skipped it) is ended by the next enter instead of being kept forever; a
// target cut from its frame still ends the drag but tells no view.
TEST_F(FrameDropTest, StaleAndOrphanedDragsEnd) {
  data.text = "stale";
  POINT point = screen(50, 50);
  SetCursorPos(point.x, point.y);
  DWORD effect = DROPEFFECT_COPY;
  target->DragEnter(&data, MK_LBUTTON, POINTL{point.x, point.y}, &effect);
  CDragContainer* stale = VSTGUI::currentDragContainer;
  ASSERT_NE(stale, nullptr);
  stale->remember();
  target->DragEnter(&data, MK_LBUTTON, POINTL{point.x, point.y}, &effect);
  EXPECT_NE(VSTGUI::currentDragContainer, stale);
  EXPECT_EQ(stale->getReferenceCount(), 1);  // only the test's own
  stale->forget();

  target->detachFrame();
  log.clear();
  EXPECT_EQ(target->DragLeave(), S_OK);
  EXPECT_EQ(VSTGUI::currentDragContainer, nullptr);
  EXPECT_TRUE(log.empty());
}

}  // namespace
