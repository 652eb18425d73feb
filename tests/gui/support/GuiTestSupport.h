// Helpers for the view-tree tests: a view that records what reaches it and
// paints itself in one colour, a host window for real frames, pixel reads and
// real input sent from a second thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "CColor.h"
#include "CFrame.h"
#include "CView.h"

namespace VSTGUI {

// Paints its whole rectangle in one colour and records the events it gets.
class ProbeView : public CView {
 public:
  explicit ProbeView(const CRect& size, CColor color = kBlackCColor) : CView(size), color(color) {}
  ~ProbeView() override {
    if (destroyed) *destroyed = true;
  }

  void draw(CDrawContext* context) override;
  void mouse(CDrawContext*, CPoint& where, long buttons) override {
    ++clicks;
    lastWhere = where;
    lastButtons = buttons;
  }
  long onKeyDown(VstKeyCode&) override {
    ++keysDown;
    return keyAnswer;
  }
  long onKeyUp(VstKeyCode&) override {
    ++keysUp;
    return keyAnswer;
  }
  bool onWheel(CDrawContext*, const CPoint& where, float distance) override {
    ++wheels;
    lastWhere = where;
    lastDistance = distance;
    return wheelAnswer;
  }
  void looseFocus(CDrawContext*) override { ++focusLosses; }

  CColor color;
  long keyAnswer = -1;
  bool wheelAnswer = true;
  int clicks = 0;
  int draws = 0;
  int keysDown = 0;
  int keysUp = 0;
  int wheels = 0;
  int focusLosses = 0;
  CPoint lastWhere{-1, -1};
  long lastButtons = 0;
  float lastDistance = 0;
  bool* destroyed = nullptr;
};

// A top-level window standing in for the host's editor window, with the
// given client size, a pop-up or a captioned window; destroyed with the
// object unless the test destroyed it first. It counts the wheel messages
// that reach it (a child window's default procedure passes them on).
class HostWindow {
 public:
  HostWindow(int width, int height, bool captioned = false);
  ~HostWindow();
  HWND handle() const { return window; }
  void destroy();
  int wheelMessages() const { return wheels; }

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window = nullptr;
  int wheels = 0;
};

// The host window a HostWindow object made, or null for another window.
HostWindow* hostWindowOf(HWND window);

// A pop-up host window of 60 x 40 shared by the tests of a program; it lives
// as long as the program, since Wine takes about two seconds to hide a
// top-level window. A test that changes or destroys its host makes its own.
HWND sharedHostWindow();

// Handles the thread's pending messages until done() answers true or about
// five seconds have passed; answers done().
template <typename Done>
bool pumpUntil(Done done);
void pumpMessages();

// The colour on screen at a point of a window's client area.
CColor windowPixel(HWND window, int x, int y);
// The colour at a point of a draw context's surface (device coordinates).
CColor contextPixel(CDrawContext* context, int x, int y);

// Real input as a user would give it (InputDriver.h): moves the cursor to
// the screen point and clicks, or turns the wheel; the input is handled
// when the call returns.
void sendClick(POINT screen);
void sendWheel(POINT screen, int notches);

std::string describe(CColor color);

}  // namespace VSTGUI

template <typename Done>
bool VSTGUI::pumpUntil(Done done) {
  const DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < 5000) {
    pumpMessages();
    Sleep(5);
  }
  return done();
}
