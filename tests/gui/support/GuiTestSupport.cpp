/*
 * Shared helpers for the view-tree tests: ProbeView's drawing, the program-wide list of
 * PumpedFrame objects that the platform halves walk, and the click, wheel and colour-text helpers.
 * Each PumpedFrame adds itself to the list when made and removes itself when destroyed.
 */
#include "GuiTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "CDrawContext.h"
#include "InputDriver.h"

namespace VSTGUI {

void ProbeView::draw(CDrawContext* context) {
  ++draws;
  context->setFillColor(color);
  context->drawRect(size, kShapeFilled);
  // Clearing the dirty flag after the fill keeps an idle step from redrawing the view until
  // something marks it again.
  setDirty(false);
}

namespace {

std::vector<PumpedFrame*>& pumpedFrames() {
  static std::vector<PumpedFrame*> listed;
  return listed;
}

}  // namespace

PumpedFrame::PumpedFrame(std::function<CFrame*()> current) : current(std::move(current)) {
  pumpedFrames().push_back(this);
}

PumpedFrame::~PumpedFrame() {
  std::vector<PumpedFrame*>& listed = pumpedFrames();
  listed.erase(std::remove(listed.begin(), listed.end(), this), listed.end());
}

void forEachPumpedFrame(const std::function<void(CFrame*)>& action) {
  // A handler may end a PumpedFrame's life (a test's hook): walk a copy.
  const std::vector<PumpedFrame*> listed = pumpedFrames();
  for (PumpedFrame* pumped : listed) {
    const std::vector<PumpedFrame*>& now = pumpedFrames();
    // Skips a PumpedFrame that an earlier action destroyed, so its current is never called after
    // its end.
    if (std::find(now.begin(), now.end(), pumped) == now.end()) continue;
    // A frame is passed to action only when current is set and answers non-null.
    if (CFrame* frame = pumped->current ? pumped->current() : nullptr) action(frame);
  }
}

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void sendClick(ScreenPoint screen) { InputDriver().moveTo(screen).click().run(); }

void sendWheel(ScreenPoint screen, int notches) { InputDriver().moveTo(screen).wheel(notches).run(); }

std::string describe(CColor color) {
  char text[32];
  std::snprintf(text, sizeof(text), "(%d, %d, %d)", color.red, color.green, color.blue);
  return text;
}

}  // namespace VSTGUI
