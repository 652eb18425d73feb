// The editor as plughost shows it: shot's PNG file against the composed
// picture, shot's refusals, and edit's window driven by a real click and
// closed as a person closes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "Commands.h"
#include "EditorFixture.h"
#include "InputDriver.h"
#include "PngFile.h"

namespace {

std::string binaryDir() {
  const std::string self = thisProgramPath();
  return self.substr(0, self.find_last_of("\\/") + 1);
}

// The PNG file's pixels in a surface; null when it cannot be read.
std::unique_ptr<TestSurface> readPngSurface(const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  std::string error;
  if (!readPng(path, width, height, pixels, error)) return nullptr;
  auto surface = std::make_unique<TestSurface>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      SetPixelV(static_cast<HDC>(surface->dc()), x, y, RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF));
    }
  }
  return surface;
}

TEST(EditorCommands, ShotWritesTheEditorAsAHostShowsIt) {
  const std::string out = binaryDir() + "shot_test.png";
  std::remove(out.c_str());
  const int status = shotCommand(
      {pluginPath(), out, "--param", "Middle=0.75", "--param", "4=1", "--param", "sideenable=0.2", "--program", "3"});
  ASSERT_EQ(status, 0);
  const auto picture = readPngSurface(out);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width(), 752);
  ASSERT_EQ(picture->height(), 80);
  EditorShows shows;
  shows.middleFrame = 45;
  shows.middleText = "5.5 dB";
  shows.sideOn = false;
  shows.decoder = true;
  EXPECT_EQ(compareSurfaces(*picture, *composeEditor(shows)), "");
  std::remove(out.c_str());
}

TEST(EditorCommands, ShotRefusesWhatItCannotShow) {
  const std::string out = binaryDir() + "shot_refused.png";
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{pluginPath()}, 2},
      {{pluginPath(), out, "--param"}, 2},
      {{pluginPath(), out, "--param", "Middle=2"}, 2},
      {{pluginPath(), out, "--bogus"}, 2},
      {{pluginPath(), out, "--param", "Width=0.5"}, 1},
      {{pluginPath(), out, "--program", "16"}, 1},
      {{binaryDir() + "plughost.exe", out}, 1},
      {{binaryDir() + "missing.dll", out}, 1},
  };
  for (const auto& c : cases) {
    std::remove(out.c_str());
    EXPECT_EQ(shotCommand(c.args), c.status) << c.args.back();
    EXPECT_EQ(std::fopen(out.c_str(), "rb"), nullptr) << "no file is left behind";
  }
}

// plughost edit in its own process: real clicks on a switch and on the mode
// button are printed as the gesture and the automation, a click held as a
// person holds it, sent through Wine, and instant clicks from outside Wine
// (X input, press and release back to back, as LMMS and Wine-based bridges
// pass a user's clicks on); closing the window closes the editor and the
// effect, and the process ends with 0.
TEST(EditorCommands, EditPrintsWhatTheEditorAutomatesUntilItsWindowCloses) {
  const struct {
    const char* name;
    int x, y;
    bool instant;  // from outside Wine, released before the editor looks
    const char* lines[3];
  } clicks[] = {
      {"held click on the middle switch",
       217,
       34,
       false,
       {"begin edit 2 MidEnable\n", "automate 2 MidEnable = 0.0000 (off)\n", "end edit 2 MidEnable\n"}},
      {"instant click on the side switch",
       425,
       34,
       true,
       {"begin edit 3 SideEnable\n", "automate 3 SideEnable = 0.0000 (off)\n", "end edit 3 SideEnable\n"}},
      {"instant click on the mode button",
       504,
       34,
       true,
       {"begin edit 4 Mode\n", "automate 4 Mode = 1.0000 (Decoder)\n", "end edit 4 Mode\n"}},
  };
  ChildOutcome outcome;
  std::thread child([&] { outcome = runChild(binaryDir() + "plughost.exe", {"edit", pluginPath()}, 60); });
  HWND window = nullptr;
  for (int i = 0; i < 1000 && !window; ++i, Sleep(10)) {
    window = FindWindowA("PlughostEditorWindow", nullptr);
    if (window && !GetWindow(window, GW_CHILD)) window = nullptr;  // the editor is not open yet
  }
  std::vector<bool> shown;
  if (window) {
    SetForegroundWindow(window);
    // The control's picture, read from the screen: the next click and the
    // close must wait until the child has taken the click, since a posted
    // message would overtake queued input.
    const auto picture = [window](int x, int y) {
      std::vector<uint32_t> colours;
      HDC screen = GetDC(nullptr);
      for (int dy = -19; dy < 21; dy += 4) {
        for (int dx = -19; dx < 21; dx += 4) {
          POINT at{x + dx, y + dy};
          ClientToScreen(window, &at);
          colours.push_back(GetPixel(screen, at.x, at.y));
        }
      }
      ReleaseDC(nullptr, screen);
      return colours;
    };
    for (const auto& c : clicks) {
      const std::vector<uint32_t> before = picture(c.x, c.y);
      const auto changed = [&] { return picture(c.x, c.y) != before; };
      POINT at{c.x, c.y};
      ClientToScreen(window, &at);
      if (c.instant) {
        bool sent = sendXClick(at);
        for (int i = 0; i < 300 && sent && !changed(); ++i) Sleep(10);
        shown.push_back(sent && changed());
      } else {
        shown.push_back(InputDriver().moveTo(at).click().waitUntil(changed, 3000).run());
      }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  child.join();
  ASSERT_NE(window, nullptr) << outcome.output;
  std::string output;  // without the carriage returns of Windows' text mode
  for (char c : outcome.output)
    if (c != '\r') output += c;
  EXPECT_EQ(outcome.description, "exit 0");
  for (size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(clicks[i].name);
    EXPECT_TRUE(shown[i]) << "the control shows the click";
    for (const char* line : clicks[i].lines)
      EXPECT_NE(output.find(line), std::string::npos) << line << " in:\n" << output;
  }
  EXPECT_NE(output.find("closed\n"), std::string::npos) << output;
}

}  // namespace
