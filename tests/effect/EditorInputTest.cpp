// Tarvel's editor under real mouse and keyboard input (SendInput from a
// second thread): a knob drag, typed dB values, clicks on the switches and
// the mode button, and a host that closes the editor, or the whole effect,
// from its callbacks in the middle of a drag or a commit. Also input that
// meets the host's hand: automation from another thread just before a
// click, the wheel while a dB field is open, and a host that opens the
// editor again while it closes.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "EditorFixture.h"
#include "GuiTestSupport.h"
#include "InputDriver.h"
#include "TarvelReference.h"

using VSTGUI::pumpMessages;

namespace {

// The centre of the middle knob, its top, and its 3 o'clock point, which a
// circular drag turns to 0.8333; the middle text field's centre.
const int kKnobX = 104, kKnobTop = 8, kKnobY = 40, kKnobRadius = 36;
const int kFieldX = 170, kFieldY = 36;

class EditorInputTest : public EditorTest {
 protected:
  // The values the host heard as automation of index, in order.
  std::vector<float> automation(VstInt32 index = 0) const {
    std::vector<float> values;
    for (const PluginHost::Call& call : host.calls())
      if (call.opcode == audioMasterAutomate && call.index == index) values.push_back(call.opt);
    return values;
  }
  // The last of them, NaN before any.
  float lastAutomation(VstInt32 index = 0) const {
    const std::vector<float> values = automation(index);
    return values.empty() ? std::nanf("") : values.back();
  }

  // A drag on the middle knob from its top to its 3 o'clock point.
  InputDriver& drag(InputDriver& input) {
    return input.moveTo(screen(kKnobX, kKnobTop))
        .press()
        .waitUntil([&] { return calls(audioMasterBeginEdit) > 0; })
        .moveBy(kKnobRadius, kKnobY - kKnobTop, 6)
        .pause(250);
  }

  // A click into the middle text field, then typed keys.
  InputDriver& type(InputDriver& input, const std::string& text) {
    return input.moveTo(screen(kFieldX, kFieldY))
        .click()
        .waitUntil([&] { return calls(audioMasterBeginEdit) > 0; })
        .type(text);
  }

  // The middle gain of a block of L = R = 1 in the encoder.
  float middleGainOfABlock() {
    float left[4] = {1, 1, 1, 1}, right[4] = {1, 1, 1, 1}, middle[4] = {}, side[4] = {};
    float* inputs[2] = {left, right};
    float* outputs[2] = {middle, side};
    host.effect()->processReplacing(host.effect(), inputs, outputs, 4);
    return middle[3];
  }
};

TEST_F(EditorInputTest, KnobDragAutomatesTheMiddleGain) {
  ASSERT_EQ(openEditor(), 1);
  host.clearCalls();
  InputDriver input;
  drag(input).waitUntil([&] { return lastAutomation() > 0.8f; }).release();
  input.waitUntil([&] { return calls(audioMasterEndEdit) > 0; });
  ASSERT_TRUE(input.run());
  // One gesture, named by the parameter it automates.
  EXPECT_EQ(gestures(), "b0 a0 e0");
  const float value = host.getParameter(0);
  EXPECT_NEAR(value, 0.8333f, 0.02f);
  EXPECT_EQ(lastAutomation(), value);

  idle();
  EditorShows shows;
  shows.middleFrame = static_cast<int>(value * 60);
  const std::string text = host.text(effGetParamDisplay, 0);
  shows.middleText = text.c_str();
  EXPECT_EQ(differenceFrom(shows), "");
  EXPECT_FLOAT_EQ(middleGainOfABlock(), tarvel::gain<float>(value));
}

// The host's automation thread moves the middle gain while the user holds
// the middle knob: the knob stays the user's until the release, then shows
// the gain the effect has.
TEST_F(EditorInputTest, AutomationFromAnotherThreadWaitsForTheHeldKnob) {
  ASSERT_EQ(openEditor(), 1);
  // The knob as it shows on the screen, sampled on a grid.
  const auto knobPicture = [this] {
    std::vector<COLORREF> colours;
    HDC screenDC = GetDC(nullptr);
    for (int y = 4; y < 80; y += 6) {
      for (int x = 68; x < 144; x += 6) {
        const POINT at = screen(x, y);
        colours.push_back(GetPixel(screenDC, at.x, at.y));
      }
    }
    ReleaseDC(nullptr, screenDC);
    return colours;
  };
  const std::vector<COLORREF> before = knobPicture();
  std::vector<COLORREF> held;
  host.clearCalls();
  // Pressed at the top, which is where the knob's 0.5 already is: the press
  // itself changes nothing. The idle steps of the tracking loop run every
  // 100 ms meanwhile.
  ASSERT_TRUE(InputDriver()
                  .moveTo(screen(kKnobX, kKnobTop))
                  .press()
                  .waitUntil([&] { return calls(audioMasterBeginEdit) > 0; })
                  .waitUntil([&] {
                    host.setParameter(0, 0.0f);
                    return true;
                  })
                  .pause(400)
                  .waitUntil([&] {
                    held = knobPicture();
                    return true;
                  })
                  .release()
                  .waitUntil([&] { return calls(audioMasterEndEdit) > 0; })
                  .run());
  EXPECT_EQ(held, before) << "the held knob did not follow the other thread";
  idle();
  EditorShows shows;
  shows.middleFrame = 0;
  const std::string text = host.text(effGetParamDisplay, 0);
  shows.middleText = text.c_str();
  EXPECT_EQ(differenceFrom(shows), "");
}

TEST_F(EditorInputTest, TypedValuesSetTheMiddleGain) {
  const struct {
    const char* typed;
    float value;
    int frame;
    const char* shown;
  } cases[] = {
      {"6", 0.7653f, 45, "6.0 dB"},
      // Cut to -24 dB, inside the knob's -24.4 dB end.
      {"-100", 0.0016467f, 0, "-24.0 dB"},
      // No number: 0 dB.
      {"abc", 0.5f, 30, "0.0 dB"},
  };
  ASSERT_EQ(openEditor(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    host.clearCalls();
    InputDriver input;
    type(input, std::string(c.typed) + "\n").waitUntil([&] { return calls(audioMasterEndEdit) > 0; });
    ASSERT_TRUE(input.run());
    EXPECT_EQ(gestures(), "b0 a0 e0");
    EXPECT_NEAR(host.getParameter(0), c.value, 1e-4);
    idle();
    EditorShows shows;
    shows.middleFrame = c.frame;
    shows.middleText = c.shown;
    EXPECT_EQ(differenceFrom(shows), "");
  }
}

TEST_F(EditorInputTest, ClicksToggleTheSwitchesAndTheMode) {
  const struct {
    const char* name;
    int x, y;
    VstInt32 index;
    float value;
  } clicks[] = {
      {"middle switch", 217, 34, 2, 0.0f},
      {"side switch", 425, 34, 3, 0.0f},
      {"mode button", 504, 34, 4, 1.0f},
      {"middle switch again", 217, 34, 2, 1.0f},
  };
  ASSERT_EQ(openEditor(), 1);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    host.clearCalls();
    ASSERT_TRUE(
        InputDriver().moveTo(screen(c.x, c.y)).click().waitUntil([&] { return calls(audioMasterEndEdit) > 0; }).run());
    const std::string index = std::to_string(c.index);
    EXPECT_EQ(gestures(), "b" + index + " a" + index + " e" + index);
    EXPECT_EQ(host.getParameter(c.index), c.value);
  }
  idle();
  EditorShows shows;
  shows.sideOn = false;
  shows.decoder = true;  // the button and the mode picture
  EXPECT_EQ(differenceFrom(shows), "");
}

// Clicks whose release is already in when the editor handles the press (a
// quick tap, a busy host): the switches and the mode button toggle, the
// text field opens and takes typed keys, and the knob, which follows the
// pointer only while the button is down, opens and closes its gesture
// without moving, although a held click at that point would turn it there.
TEST_F(EditorInputTest, QuickClicksCountAsClicks) {
  const struct {
    const char* name;
    int x, y;
    const char* typed;  // into the field the click opens
    VstInt32 index;
    const char* gestures;
    float value;
  } clicks[] = {
      {"middle switch", 217, 34, nullptr, 2, "b2 a2 e2", 0.0f},
      {"mode button", 504, 34, nullptr, 4, "b4 a4 e4", 1.0f},
      {"middle knob at 3 o'clock", kKnobX + kKnobRadius - 4, kKnobY, nullptr, 0, "b0 e0", 0.5f},
      {"middle text field", kFieldX, kFieldY, "6\n", 0, "b0 a0 e0", 0.7653f},
      {"middle switch again", 217, 34, nullptr, 2, "b2 a2 e2", 1.0f},
  };
  ASSERT_EQ(openEditor(), 1);
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    host.clearCalls();
    InputDriver input;
    input.moveTo(screen(c.x, c.y)).quickClick();
    if (c.typed) input.waitUntil([&] { return calls(audioMasterBeginEdit) > 0; }).type(c.typed);
    input.waitUntil([&] { return calls(audioMasterEndEdit) > 0; }, 1500);
    EXPECT_TRUE(input.run());
    EXPECT_EQ(gestures(), c.gestures);
    EXPECT_NEAR(host.getParameter(c.index), c.value, 1e-4);
  }
  idle();
  EditorShows shows;
  shows.decoder = true;
  shows.middleFrame = 45;
  shows.middleText = "6.0 dB";
  EXPECT_EQ(differenceFrom(shows), "");
}

// The host's automation thread writes a path switch's value again (as
// playback does, value after value) just before the user clicks that
// switch. The click repaints through the editor's idle step, which shows
// what other threads changed; the switch is the user's from the press on,
// so the click stands: the host hears the toggled value, and the switch
// shows it.
TEST_F(EditorInputTest, AClickOnASwitchStandsAgainstAnotherThreadsAutomation) {
  const struct {
    const char* name;
    int x;
    VstInt32 index;
  } switches[] = {{"middle switch", 217, 2}, {"side switch", 425, 3}};
  ASSERT_EQ(openEditor(), 1);
  for (const auto& on : switches) {
    SCOPED_TRACE(on.name);
    host.clearCalls();
    ASSERT_TRUE(InputDriver()
                    .moveTo(screen(on.x, 34))
                    // The idle step runs at most every 100 ms: the click's is due.
                    .pause(150)
                    .waitUntil([&] {
                      host.setParameter(on.index, 1.0f);  // the driver's thread
                      return true;
                    })
                    .click()
                    .waitUntil([&] { return calls(audioMasterEndEdit) > 0; })
                    .run());
    const std::string index = std::to_string(on.index);
    EXPECT_EQ(gestures(), "b" + index + " a" + index + " e" + index);
    EXPECT_EQ(lastAutomation(on.index), 0.0f);
    EXPECT_EQ(host.getParameter(on.index), 0.0f);
  }
  idle();
  EditorShows shows;
  shows.midOn = shows.sideOn = false;
  EXPECT_EQ(differenceFrom(shows), "");
}

// The middle field is open with 6 typed, not yet entered, when the wheel
// turns on the middle knob: the knob's gesture takes the focus, the field
// commits 6 dB, and the wheel's notch steps on from there.
TEST_F(EditorInputTest, AWheelTurnOnTheKnobStepsFromWhatItsOpenFieldCommits) {
  ASSERT_EQ(openEditor(), 1);
  host.clearCalls();
  InputDriver input;
  type(input, "6").moveTo(screen(kKnobX, kKnobY)).wheel(1).waitUntil([&] { return calls(audioMasterEndEdit) > 1; });
  ASSERT_TRUE(input.run());
  EXPECT_EQ(gestures(), "b0 a0 e0 b0 a0 e0");
  const std::vector<float> values = automation();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 0.7653f, 1e-4);
  EXPECT_NEAR(values[1], values[0] + 0.1f, 1e-6);
  EXPECT_EQ(host.getParameter(0), values[1]);
  idle();
  EditorShows shows;
  shows.middleFrame = static_cast<int>(values[1] * 60);
  const std::string text = host.text(effGetParamDisplay, 0);
  shows.middleText = text.c_str();
  EXPECT_EQ(differenceFrom(shows), "");
}

// Closing the editor while the middle field is open ends the field's
// gesture, and a host may open the editor again from that very call; the
// close may also be the one that a second open makes. Either way one editor
// shows, and it is whole: it shows the host's changes, made on this thread
// and on another, at the next idle.
TEST_F(EditorInputTest, AnEditorOpenedAgainFromItsOwnCloseIsWhole) {
  const struct {
    const char* name;
    VstInt32 opcode;
  } closes[] = {{"closed", effEditClose}, {"opened again", effEditOpen}};
  for (const auto& c : closes) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(openEditor(), 1);
    host.clearCalls();
    InputDriver input;
    ASSERT_TRUE(type(input, "6").run());
    std::atomic<bool> armed{true};
    host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
      if (call.opcode == audioMasterEndEdit && armed.exchange(false)) host.dispatch(effEditOpen, 0, 0, hostWindow());
      return 0;
    };
    host.dispatch(c.opcode, 0, 0, hostWindow());
    host.onCall = nullptr;
    EXPECT_FALSE(armed) << "the close ended the field's gesture";
    pumpMessages();
    EXPECT_EQ(editorWindows(), 1);
    host.setParameter(0, 0.75f);
    std::thread([&] { host.setParameter(4, 1.0f); }).join();
    idle();
    EditorShows shows;
    shows.middleFrame = 45, shows.middleText = "5.5 dB", shows.decoder = true;
    EXPECT_EQ(differenceFrom(shows), "");
    host.dispatch(effEditClose);
    host.setParameter(0, 0.5f);
    host.setParameter(4, 0.0f);
  }
}

// The host closes the editor, or the effect, from one of its callbacks while
// a control is in the middle of a drag or a commit: nothing crashes, the
// host hears the gesture end exactly once, and the editor's window goes.
TEST_F(EditorInputTest, HostClosesFromItsCallbacks) {
  enum Input { kDrag, kType };
  const struct {
    const char* name;
    Input input;
    VstInt32 closeOn;
    bool wholeEffect;
  } cases[] = {
      {"drag, editor closed from the host's idle", kDrag, audioMasterIdle, false},
      {"drag, effect closed from the host's idle", kDrag, audioMasterIdle, true},
      {"commit, editor closed from the host's idle", kType, audioMasterIdle, false},
      {"commit, effect closed from the host's idle", kType, audioMasterIdle, true},
      {"commit, editor closed from the automation", kType, audioMasterAutomate, false},
      {"commit, effect closed from the automation", kType, audioMasterAutomate, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!host.effect()) {
      ASSERT_TRUE(host.create(pluginModule().entry()));
    }
    ASSERT_EQ(openEditor(), 1);
    host.clearCalls();
    std::atomic<bool> armed{true}, closed{false};
    host.onCall = [&](const PluginHost::Call& call, void*) -> VstIntPtr {
      if (call.opcode == c.closeOn && armed.exchange(false)) {
        if (c.wholeEffect)
          host.close();
        else
          host.dispatch(effEditClose);
        closed = true;
      }
      return 0;
    };
    InputDriver input;
    if (c.input == kDrag)
      drag(input).waitUntil([&] { return closed.load(); }).release();
    else
      type(input, "6\n").waitUntil([&] { return closed.load(); });
    ASSERT_TRUE(input.run());
    host.onCall = nullptr;
    pumpMessages();
    EXPECT_EQ(calls(audioMasterBeginEdit, 0), 1);
    EXPECT_EQ(calls(audioMasterEndEdit, 0), 1);
    EXPECT_EQ(calls(audioMasterBeginEdit), calls(audioMasterEndEdit));
    EXPECT_EQ(editorWindows(), 0);
    if (c.input == kType && host.effect()) {
      EXPECT_NEAR(host.getParameter(0), 0.7653f, 1e-4);
    }
    // An editor closed by the host opens again.
    if (host.effect()) {
      EXPECT_EQ(openEditor(), 1);
      host.dispatch(effEditClose);
      host.setParameter(0, 0.5f);
    }
  }
}

}  // namespace
