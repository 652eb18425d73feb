// Tarvel's editor in a host window, driven by the host: what it shows first
// and after the host's changes, reopening, and hosts that open twice, close
// in the wrong order, give no window, or automate and process on other
// threads while it is open.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "GuiTestSupport.h"

using VSTGUI::HostWindow;
using VSTGUI::pumpMessages;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(EditorTest, FirstPaintShowsTheModulesPicturesAtTheirPlaces) {
  ASSERT_EQ(openEditor(), 1);
  EXPECT_EQ(editorWindows(), 1);
  EXPECT_EQ(differenceFrom(EditorShows()), "");
}

// The host's changes reach the controls, which show them at the next idle;
// each row shows the whole editor after its change.
TEST_F(EditorTest, HostChangesShowAtTheNextIdle) {
  struct Case {
    VstInt32 index;
    float value;
    EditorShows shows;
  };
  EditorShows shows;
  const auto with = [&shows](auto change) {
    change(shows);
    return shows;
  };
  const Case cases[] = {
      // A switch snaps before the editor reads it back: 0.3 is off.
      {2, 0.3f, with([](EditorShows& s) { s.midOn = false; })},
      {3, 0.5f, with([](EditorShows&) {})},
      {4, 1.0f, with([](EditorShows& s) { s.decoder = true; })},
      {0, 0.75f, with([](EditorShows& s) { s.middleFrame = 45, s.middleText = "5.5 dB"; })},
      // Just below the centre: no "-0.0 dB".
      {0, 0.499f, with([](EditorShows& s) { s.middleFrame = 29, s.middleText = "0.0 dB"; })},
      // Host values outside 0 to 1 and NaN: the law's ends and unity, never
      // "inf dB" or "nan dB"; the knob stays on its strip.
      {1, 1.5f, with([](EditorShows& s) { s.sideFrame = 60, s.sideText = "24.4 dB"; })},
      {1, -1.0f, with([](EditorShows& s) { s.sideFrame = 0, s.sideText = "-24.4 dB"; })},
      {1, kNaN, with([](EditorShows& s) { s.sideFrame = 0, s.sideText = "0.0 dB"; })},
      // An index the editor does not know changes nothing.
      {5, 0.9f, with([](EditorShows&) {})},
  };
  ASSERT_EQ(openEditor(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
    host.setParameter(c.index, c.value);
    idle();
    EXPECT_EQ(differenceFrom(c.shows), "");
  }
  EXPECT_EQ(gestures(), "") << "the host's own changes are not automation";
}

TEST_F(EditorTest, ChangesWhileClosedShowWhenReopened) {
  ASSERT_EQ(openEditor(), 1);
  host.dispatch(effEditClose);
  EXPECT_EQ(editorWindows(), 0);
  host.setParameter(0, 0.25f);
  host.setParameter(3, 0.0f);
  host.setParameter(4, 1.0f);
  host.dispatch(effEditIdle);  // closed: nothing to do
  ASSERT_EQ(openEditor(), 1);
  EditorShows shows;
  shows.middleFrame = 15;
  shows.middleText = "-5.5 dB";
  shows.sideOn = false;
  shows.decoder = true;
  EXPECT_EQ(differenceFrom(shows), "");
}

TEST_F(EditorTest, NoWindowNoEditor) {
  HostWindow dead(752, 80);
  const HWND deadWindow = dead.handle();
  dead.destroy();
  for (HWND parent : {HWND(nullptr), deadWindow}) {
    EXPECT_EQ(host.dispatch(effEditOpen, 0, 0, parent), 0);
    // Nothing is kept: idle, host changes and close find no editor.
    host.setParameter(0, 0.7f);
    EXPECT_EQ(host.dispatch(effEditIdle), 0);
    EXPECT_EQ(host.dispatch(effEditClose), 0);
  }
  ASSERT_EQ(openEditor(), 1);
  EditorShows shows;
  shows.middleFrame = 42;
  shows.middleText = "4.1 dB";
  EXPECT_EQ(differenceFrom(shows), "");
}

TEST_F(EditorTest, SecondOpenReplacesTheFirst) {
  ASSERT_EQ(openEditor(), 1);
  const HWND first = editorWindow();
  ASSERT_EQ(openEditor(), 1);
  pumpMessages();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(editorWindows(), 1);
  EXPECT_EQ(differenceFrom(EditorShows()), "");
  host.dispatch(effEditClose);
  EXPECT_EQ(editorWindows(), 0);
}

TEST_F(EditorTest, EffectClosedWithItsEditorOpen) {
  ASSERT_EQ(openEditor(), 1);
  const HWND editor = editorWindow();
  EXPECT_EQ(host.close(), 1);
  pumpMessages();
  EXPECT_FALSE(IsWindow(editor));
  EXPECT_EQ(editorWindows(), 0);
}

// A host's automation thread changes parameters: the user-interface thread
// shows them at its next idle, including changes made while the editor was
// closed or between two idles.
TEST_F(EditorTest, ChangesFromAnotherThreadShowAtTheNextIdle) {
  const auto elsewhere = [this](VstInt32 index, float value) {
    std::thread([&] { host.setParameter(index, value); }).join();
  };
  ASSERT_EQ(openEditor(), 1);
  elsewhere(0, 0.75f);
  elsewhere(4, 1.0f);
  idle();
  EditorShows shows;
  shows.middleFrame = 45, shows.middleText = "5.5 dB", shows.decoder = true;
  EXPECT_EQ(differenceFrom(shows), "");

  host.dispatch(effEditClose);
  elsewhere(2, 0.0f);
  ASSERT_EQ(openEditor(), 1);
  shows.midOn = false;
  EXPECT_EQ(differenceFrom(shows), "");
  elsewhere(2, 1.0f);
  idle();
  shows.midOn = true;
  EXPECT_EQ(differenceFrom(shows), "");
  EXPECT_EQ(gestures(), "");
}

// The editor open and idled while a second thread processes blocks and a
// third automates every parameter with any value a host may send.
TEST_F(EditorTest, OpenWhileOtherThreadsProcessAndAutomate) {
  ASSERT_EQ(openEditor(), 1);
  AEffect* e = host.effect();
  std::atomic<bool> stop{false};
  std::atomic<long> blocks{0}, unfinite{0};
  std::thread audio([&] {
    std::vector<float> in0(256), in1(256), out0(256), out1(256);
    float* inputs[2] = {in0.data(), in1.data()};
    float* outputs[2] = {out0.data(), out1.data()};
    uint32_t noise = 7;
    while (!stop) {
      for (int i = 0; i < 256; ++i) {
        noise = noise * 1664525u + 1013904223u;
        in0[i] = static_cast<int32_t>(noise) / 2147483648.0f;
        in1[i] = -in0[i] * 0.5f;
      }
      e->processReplacing(e, inputs, outputs, 256);
      for (int i = 0; i < 256; ++i) unfinite += !std::isfinite(out0[i]) || !std::isfinite(out1[i]);
      ++blocks;
    }
  });
  std::thread automation([&] {
    const float values[] = {0.0f, 1.0f, 0.3f, 0.7f, 2.0f, -1.0f, kNaN, 0.5f, 1e30f};
    for (unsigned i = 0; !stop; ++i) {
      e->setParameter(e, static_cast<VstInt32>(i % 6), values[i % 9]);
      if (i % 64 == 0) std::this_thread::yield();
    }
  });
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 1500) {
    idle();
    Sleep(10);
  }
  stop = true;
  audio.join();
  automation.join();
  EXPECT_GT(blocks.load(), 10);
  EXPECT_EQ(unfinite.load(), 0);
  idle();
  EXPECT_EQ(editorWindows(), 1);
}

}  // namespace
