// Tarvel's pictures are decoded once per module: every instance's editor
// shows the same decoded pictures, an editor keeps them while it is closed,
// and the last instance to go frees them. Counted through the module's own
// calls to the system (the validator's object ledger), and seen on screen.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "GuiTestSupport.h"
#include "ObjectLedger.h"

using VSTGUI::HostWindow;
using VSTGUI::pumpMessages;

namespace {

// Attached once per program: patching the module's imports twice would wrap
// the counting wrappers in themselves.
ObjectLedger& ledger() {
  static ObjectLedger* attached = ObjectLedger::attach(reinterpret_cast<void*>(pluginModule().entry()));
  return *attached;
}

long long bitmapsMade() { return ledger().counts().made[kBitmaps]; }
long long bitmapsAlive() { return ledger().counts().alive[kBitmaps]; }

// A second host window, hidden, for a second editor beside the one on
// screen; kept for the program, like the fixture's.
HWND secondHostWindow() {
  static HostWindow* window = [] {
    HostWindow* made = new HostWindow(752, 80);
    ShowWindow(made->handle(), SW_HIDE);
    return made;
  }();
  return window->handle();
}

class EditorPictures : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_NE(&ledger(), nullptr);
    ASSERT_GT(ledger().patchedCount(), 0);
  }

  // The editor on screen, painted anew from its pictures, against what it
  // should show.
  std::string repaintedDifference() {
    RedrawWindow(editorWindow(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pumpMessages();
    return differenceFrom(EditorShows());
  }
};

// Without the cache every open decoded four pictures and every instance
// five: a re-open makes the frame's back buffer and nothing else, and a
// second instance makes no bitmap at all.
TEST_F(EditorPictures, ReopensAndOtherInstancesDecodeNothing) {
  ASSERT_EQ(openEditor(), 1);
  host.dispatch(effEditClose);
  for (int round = 0; round < 3; ++round) {
    const long long before = bitmapsMade();
    ASSERT_EQ(openEditor(), 1);
    EXPECT_EQ(differenceFrom(EditorShows()), "");
    host.dispatch(effEditClose);
    pumpMessages();
    EXPECT_EQ(bitmapsMade() - before, 1) << "round " << round << ": the back buffer only";
  }
  const long long before = bitmapsMade();
  PluginHost second;
  ASSERT_TRUE(second.create(pluginModule().entry()));
  EXPECT_EQ(bitmapsMade() - before, 0) << "the second instance finds its pictures decoded";
  ERect* rect = nullptr;
  ASSERT_EQ(second.dispatch(effEditGetRect, 0, 0, &rect), 1);
  EXPECT_EQ(rect->right - rect->left, 752);
  EXPECT_EQ(rect->bottom - rect->top, 80);
  host.close();  // the first instance goes; the second keeps the pictures
  ASSERT_EQ(second.dispatch(effEditOpen, 0, 0, hostWindow()), 1);
  pumpMessages();
  EXPECT_EQ(differenceFrom(EditorShows()), "");
  second.dispatch(effEditClose);
  EXPECT_EQ(bitmapsMade() - before, 1) << "the second instance's open decoded nothing";
}

// Two instances, their editors opened and closed and the effects closed in
// every order that hosts use, editors open or not: the editor that stays
// paints whole from the shared pictures, and when both instances are gone
// the module holds no bitmap.
TEST_F(EditorPictures, TwoInstancesInAnyOrder) {
  struct Case {
    const char* name;
    bool shownFirst;    // the instance whose editor is on screen is made first
    const char* steps;  // s/h: open the shown/hidden instance's editor; S/H: close it;
                        // 1/2: close the hidden/shown effect; c: check the editor on screen
  };
  const Case cases[] = {
      {"opened together, closed in the order opened", true, "shcSH12"},
      {"opened together, closed in reverse", false, "hscHcS21"},
      {"the first made goes with its editor open", false, "hs1cS2"},
      {"the first made goes with its editor open, the other opens after", false, "h1scS2"},
      {"the first made goes without ever opening", false, "1scSsc2"},
  };
  host.close();  // the fixture's instance; this test makes its own
  pumpMessages();
  const long long before = bitmapsAlive();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto made = [] {
      auto instance = std::make_unique<PluginHost>();
      EXPECT_TRUE(instance->create(pluginModule().entry()));
      return instance;
    };
    std::unique_ptr<PluginHost> shown, hidden;
    if (c.shownFirst) shown = made();
    hidden = made();
    if (!c.shownFirst) shown = made();
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 's':
          ASSERT_EQ(shown->dispatch(effEditOpen, 0, 0, hostWindow()), 1);
          break;
        case 'h':
          ASSERT_EQ(hidden->dispatch(effEditOpen, 0, 0, secondHostWindow()), 1);
          break;
        case 'S':
          shown->dispatch(effEditClose);
          break;
        case 'H':
          hidden->dispatch(effEditClose);
          break;
        case '1':
          hidden->close();
          break;
        case '2':
          shown->close();
          break;
        case 'c':
          EXPECT_EQ(repaintedDifference(), "") << "at step " << step - c.steps;
          break;
      }
      pumpMessages();
    }
    hidden.reset();
    shown.reset();
    pumpMessages();
    EXPECT_EQ(bitmapsAlive(), before) << "the pictures go with the last instance";
  }
}

// Hosts scan plug-ins on worker threads: instances made and closed there
// while the editor on screen repaints and reopens take the same pictures and
// never free the ones it shows.
TEST_F(EditorPictures, InstancesOnOtherThreadsWhileTheEditorPaints) {
  std::atomic<bool> stop{false};
  std::atomic<long> instances{0}, failures{0};
  std::vector<std::thread> scanners;
  for (int t = 0; t < 2; ++t) {
    scanners.emplace_back([&] {
      while (!stop) {
        PluginHost scanned;
        if (!scanned.create(pluginModule().entry())) ++failures;
        ERect* rect = nullptr;
        if (scanned.dispatch(effEditGetRect, 0, 0, &rect) != 1 || !rect || rect->right != 752) ++failures;
        scanned.close();
        ++instances;
      }
    });
  }
  const DWORD start = GetTickCount();
  int rounds = 0;
  while (GetTickCount() - start < 1500 || instances < 20) {
    ASSERT_EQ(openEditor(), 1);
    EXPECT_EQ(repaintedDifference(), "") << "round " << rounds;
    host.dispatch(effEditClose);
    ++rounds;
  }
  stop = true;
  for (std::thread& thread : scanners) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GE(instances.load(), 20);
  ASSERT_EQ(openEditor(), 1);
  EXPECT_EQ(repaintedDifference(), "");
}

}  // namespace
