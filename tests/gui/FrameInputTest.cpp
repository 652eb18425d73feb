// The frame's routing of clicks, keys and wheel turns, the modal view, the
// keyboard focus and Tab navigation through nested containers. A stand-alone
// frame (no window) is enough: these decisions do not involve the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDrawContext.h"
#include "CFrame.h"
#include "GuiTestSupport.h"

using namespace VSTGUI;

namespace {

// A window-less 100 x 50 frame with a draw context made for it, shared by click and wheel helpers.
class FrameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CFrame(CRect(0, 0, 100, 50), "stand-alone", nullptr);
    context = new CDrawContext(frame, nullptr, nullptr);
  }
  void TearDown() override {
    // The context is released before the frame it was made for.
    context->forget();
    frame->forget();
  }

  // Builds a probe view, sets whether it wants the focus, adds it to parent and returns it for
  // checks.
  ProbeView* add(CViewContainer* parent, const CRect& size, bool focusable) {
    ProbeView* view = new ProbeView(size);
    view->setWantsFocus(focusable);
    parent->addView(view);
    return view;
  }
  // Sends a Tab key, with Shift for the backward walk, and returns the frame's answer: 1 when the
  // key was used, -1 when not.
  long tab(bool shift = false) {
    VstKeyCode key{0, VKEY_TAB, static_cast<uint8_t>(shift ? MODIFIER_SHIFT : 0)};
    return frame->onKeyDown(key);
  }
  // Clicks with button 1 through the fixture's context; without a context the frame ignores a
  // click.
  void click(int x, int y) {
    CPoint where(x, y);
    frame->mouse(context, where, 1);
  }

  CFrame* frame = nullptr;
  CDrawContext* context = nullptr;
};

// The walk is depth first in the order views were added, skipping views that do not want the
// focus: forward a, b, c, e; one step past the end clears the focus, and the next step starts
// again at the first.
TEST_F(FrameInputTest, TabWalksFocusableViewsThroughNestedContainers) {
  // a, C{b, plain, D{c}}, d (not focusable), e
  ProbeView* a = add(frame, CRect(0, 0, 10, 10), true);
  CViewContainer* c1 = new CViewContainer(CRect(10, 0, 60, 50), frame);
  frame->addView(c1);
  ProbeView* b = add(c1, CRect(0, 0, 10, 10), true);
  add(c1, CRect(10, 0, 20, 10), false);
  CViewContainer* c2 = new CViewContainer(CRect(20, 0, 50, 50), frame);
  c1->addView(c2);
  ProbeView* c = add(c2, CRect(0, 0, 10, 10), true);
  add(frame, CRect(60, 0, 70, 10), false);
  ProbeView* e = add(frame, CRect(70, 0, 80, 10), true);

  struct Case {
    const char* name;
    bool shift;
    std::vector<CView*> order;
  } cases[] = {
      {"forward", false, {a, b, c, e, nullptr, a}},
      {"backward", true, {e, c, b, a, nullptr, e}},
  };
  for (const Case& run : cases) {
    // Each run starts with no focus, so forward begins at a and backward at e.
    frame->setFocusView(nullptr);
    for (size_t i = 0; i < run.order.size(); ++i) {
      const long answer = tab(run.shift);
      EXPECT_EQ(frame->getFocusView(), run.order[i]) << run.name << " step " << i;
      // The step that clears the focus answers -1; every step that sets one answers 1.
      EXPECT_EQ(answer, run.order[i] ? 1 : -1) << run.name << " step " << i;
    }
  }
}

TEST_F(FrameInputTest, TabWithoutFocusableViewsAnswersNotHandled) {
  add(frame, CRect(0, 0, 10, 10), false);
  EXPECT_EQ(tab(), -1);
  EXPECT_EQ(frame->getFocusView(), nullptr);
}

// The focus view is asked first; answering 1 it uses the Tab, so no navigation happens and the
// focus stays.
TEST_F(FrameInputTest, AFocusViewThatUsesTabKeepsTheFocus) {
  ProbeView* first = add(frame, CRect(0, 0, 10, 10), true);
  add(frame, CRect(10, 0, 20, 10), true);
  frame->setFocusView(first);
  first->keyAnswer = 1;
  EXPECT_EQ(tab(), 1);
  EXPECT_EQ(frame->getFocusView(), first);
  EXPECT_EQ(first->keysDown, 1);
}

TEST_F(FrameInputTest, KeysGoToTheFocusViewThenTheModalViewOnly) {
  ProbeView* child = add(frame, CRect(0, 0, 10, 10), false);
  ProbeView* focus = add(frame, CRect(10, 0, 20, 10), true);
  ProbeView* modal = new ProbeView(CRect(20, 0, 30, 10));
  VstKeyCode key{'x', 0, 0};
  // With no focus view and no modal view nothing is asked, so the answer is -1.
  EXPECT_EQ(frame->onKeyDown(key), -1);  // children are not asked
  EXPECT_EQ(child->keysDown, 0);

  ASSERT_TRUE(frame->setModalView(modal));
  frame->setFocusView(focus);
  modal->keyAnswer = 7;
  // The focus view is asked first and does not use the key, so the modal view's 7 becomes the
  // answer.
  EXPECT_EQ(frame->onKeyDown(key), 7);
  EXPECT_EQ(focus->keysDown, 1);
  focus->keyAnswer = 3;
  // Once the focus view answers 3 the modal view is not asked again, so its count stays 1.
  EXPECT_EQ(frame->onKeyDown(key), 3);
  EXPECT_EQ(modal->keysDown, 1);
  // Key release: the modal view's answer is final, even -1.
  focus->keyAnswer = -1;
  modal->keyAnswer = -1;
  EXPECT_EQ(frame->onKeyUp(key), -1);
  EXPECT_EQ(modal->keysUp, 1);
  // Tab navigation stops while a modal view is set.
  EXPECT_EQ(tab(), -1);
  EXPECT_EQ(frame->getFocusView(), focus);
  frame->setModalView(nullptr);
  modal->forget();
}

// Setting a modal view makes it a child and adds the frame's own reference, hence 2; a second one
// is refused while one is set, and clearing takes back only the frame's reference.
TEST_F(FrameInputTest, OnlyOneModalViewAndClearingItKeepsTheCreatorsReference) {
  ProbeView* first = new ProbeView(CRect(0, 0, 10, 10));
  ProbeView* second = new ProbeView(CRect(0, 0, 10, 10));
  EXPECT_TRUE(frame->setModalView(first));
  EXPECT_EQ(first->getReferenceCount(), 2);
  EXPECT_FALSE(frame->setModalView(second));
  EXPECT_EQ(frame->getModalView(), first);
  EXPECT_FALSE(frame->isChild(second));
  EXPECT_EQ(frame->getCurrentView(), first);
  EXPECT_TRUE(frame->setModalView(nullptr));
  EXPECT_FALSE(frame->isChild(first));
  EXPECT_EQ(first->getReferenceCount(), 1);
  first->forget();
  second->forget();
}

// The modal view is set before the others are added, yet a click inside it reaches only the modal
// view, and a click outside it reaches nobody until the modal view is cleared.
TEST_F(FrameInputTest, ClicksGoOnlyToAModalViewTheyHit) {
  ProbeView* modal = new ProbeView(CRect(0, 0, 20, 20));
  ASSERT_TRUE(frame->setModalView(modal));
  ProbeView* onTop = add(frame, CRect(0, 0, 20, 20), false);
  ProbeView* elsewhere = add(frame, CRect(30, 0, 50, 20), false);
  click(5, 5);
  click(35, 5);
  EXPECT_EQ(modal->clicks, 1);
  EXPECT_EQ(onTop->clicks, 0);
  EXPECT_EQ(elsewhere->clicks, 0);
  // The wheel goes to the modal view wherever the cursor is.
  EXPECT_TRUE(frame->onWheel(context, CPoint(40, 10), 1.0f));
  EXPECT_EQ(modal->wheels, 1);
  frame->setModalView(nullptr);
  modal->forget();
  click(35, 5);
  EXPECT_EQ(elsewhere->clicks, 1);
}

// Before routing a click the frame takes away the focus, tells the view it lost it and marks it
// dirty; the target then gets the click at frame coordinates.
TEST_F(FrameInputTest, AClickDropsTheKeyboardFocusFirst) {
  ProbeView* focus = add(frame, CRect(0, 0, 10, 10), true);
  ProbeView* target = add(frame, CRect(20, 0, 30, 10), false);
  frame->setFocusView(focus);
  focus->setDirty(false);
  CPoint where(25, 5);
  frame->mouse(nullptr, where, 1);  // without a context nothing happens
  EXPECT_EQ(frame->getFocusView(), focus);
  click(25, 5);
  EXPECT_EQ(frame->getFocusView(), nullptr);
  EXPECT_EQ(focus->focusLosses, 1);
  EXPECT_TRUE(focus->isDirty());
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(target->lastWhere, CPoint(25, 5));
}

// A view that does not want the focus can still be given it; it is not marked dirty for drawing,
// yet it still gets the keys.
TEST_F(FrameInputTest, FocusOnAViewThatDoesNotWantItIsKeptButNotDrawn) {
  ProbeView* plain = add(frame, CRect(0, 0, 10, 10), false);
  plain->setDirty(false);
  frame->setFocusView(plain);
  EXPECT_EQ(frame->getFocusView(), plain);
  EXPECT_FALSE(plain->isDirty());
  VstKeyCode key{'k', 0, 0};
  frame->onKeyDown(key);
  EXPECT_EQ(plain->keysDown, 1);
}

// The wheel point stays in frame coordinates, (20, 20) and not (10, 10) relative to the view; a
// turn over no child answers false.
TEST_F(FrameInputTest, TheWheelReachesTheChildUnderThePointInFrameCoordinates) {
  ProbeView* view = add(frame, CRect(10, 10, 30, 30), false);
  EXPECT_TRUE(frame->onWheel(context, CPoint(20, 20), -1.0f));
  EXPECT_EQ(view->lastWhere, CPoint(20, 20));
  EXPECT_EQ(view->lastDistance, -1.0f);
  EXPECT_FALSE(frame->onWheel(nullptr, CPoint(60, 40), 1.0f));  // over no child
  EXPECT_TRUE(frame->onWheel(nullptr, CPoint(11, 11), 1.0f));   // a context of its own
  EXPECT_EQ(view->wheels, 2);
}

// The modal view's creator keeps a reference of its own (a splash screen
// releases its view itself). Whether the frame goes or is emptied, the
// frame lets go of the view as its child only, and an emptied frame no
// longer sends clicks to it.
TEST(FrameModalView, LeavesWithTheFrameOrItsEmptyingAsTheFramesChildOnly) {
  // The frame goes, is emptied releasing its children, or is emptied keeping them.
  enum End { kFrameGoes, kEmptiedReleasingTheCreators, kEmptiedKeepingTheCreators };
  const struct {
    const char* name;
    End end;
  } cases[] = {
      {"the frame goes", kFrameGoes},
      {"removeAll(false)", kEmptiedKeepingTheCreators},
      {"removeAll(true)", kEmptiedReleasingTheCreators},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), "stand-alone", nullptr);
    bool destroyed = false;
    ProbeView* modal = new ProbeView(CRect(0, 0, 5, 5));
    modal->destroyed = &destroyed;
    bool childDestroyed = false;
    ProbeView* child = new ProbeView(CRect(0, 0, 5, 5));
    child->destroyed = &childDestroyed;
    frame->addView(child);
    frame->setModalView(modal);
    if (c.end == kFrameGoes)
      frame->forget();
    else
      frame->removeAll(c.end == kEmptiedReleasingTheCreators);
    // Only removeAll(false) leaves the child alive, so the test releases it itself.
    EXPECT_EQ(childDestroyed, c.end != kEmptiedKeepingTheCreators);
    if (!childDestroyed) child->forget();
    // Still the creator's: nothing else may release it.
    ASSERT_FALSE(destroyed);
    EXPECT_EQ(modal->getReferenceCount(), 1);
    // An emptied frame has no modal view left, so a click at a point the old modal view covered
    // goes to the new child.
    if (c.end != kFrameGoes) {
      EXPECT_EQ(frame->getModalView(), nullptr);
      EXPECT_EQ(frame->getNbViews(), 0);
      ProbeView* newcomer = new ProbeView(CRect(0, 0, 5, 5));
      frame->addView(newcomer);
      CDrawContext* context = new CDrawContext(frame, nullptr, nullptr);
      CPoint where(2, 2);
      frame->mouse(context, where, kButtonLeft);
      context->forget();
      EXPECT_EQ(newcomer->clicks, 1);
      EXPECT_EQ(modal->clicks, 0);
      frame->forget();
    }
    // The creator's release is the last one, and the view is destroyed.
    modal->forget();
    EXPECT_TRUE(destroyed);
  }
}

}  // namespace
