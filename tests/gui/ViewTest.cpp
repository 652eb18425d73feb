// CView on its own: edge rules of the update and hit tests, class names,
// coordinate conversion through nested containers, attributes.
#include <gtest/gtest.h>

#include <cstring>

#include "CBitmap.h"
#include "CFrame.h"
#include "GuiTestSupport.h"

using namespace VSTGUI;

namespace {

// A view at (10, 20, 30, 40) needs an update when the rectangle overlaps it or only touches an
// edge; each pair moves one edge of the rectangle to meet the view exactly, then one pixel short
// of it.
TEST(View, UpdateRectTouchingAnEdgeNeedsAnUpdate) {
  struct Case {
    CRect update;
    bool expected;
  } cases[] = {
      {{0, 20, 10, 40}, true},    // right edge meets size.left
      {{0, 20, 9, 40}, false},    // one pixel short
      {{30, 20, 40, 40}, true},   // left edge meets size.right
      {{31, 20, 40, 40}, false},  //
      {{10, 0, 20, 20}, true},    // bottom meets size.top
      {{10, 0, 20, 19}, false},   //
      {{10, 40, 20, 50}, true},   // top meets size.bottom
      {{10, 41, 20, 50}, false},  //
      {{15, 25, 16, 26}, true},   // inside
  };
  CView view(CRect(10, 20, 30, 40));
  for (const Case& c : cases)
    EXPECT_EQ(view.checkUpdate(c.update), c.expected)
        << c.update.left << "," << c.update.top << "," << c.update.right << "," << c.update.bottom;
}

TEST(View, HitTestIncludesTheRightAndBottomEdges) {
  struct Case {
    CPoint where;
    bool expected;
  } cases[] = {
      {{10, 20}, true}, {{30, 40}, true}, {{31, 40}, false}, {{30, 41}, false}, {{9, 20}, false}, {{10, 19}, false},
  };
  CView view(CRect(0, 0, 5, 5));
  // The mouseable area, not the 5 x 5 size, decides hits; both its near corner (10, 20) and its
  // far corner (30, 40) hit, and one pixel beyond either misses.
  view.setMouseableArea(CRect(10, 20, 30, 40));
  for (const Case& c : cases) EXPECT_EQ(view.hitTest(c.where, -1), c.expected) << c.where.h << "," << c.where.v;
}

TEST(View, ClassNamesAnswerExactlyForTheClassAndItsAncestors) {
  CView view(CRect(0, 0, 1, 1));
  CViewContainer container(CRect(0, 0, 1, 1), nullptr);
  // Made with new, since it is released through its reference count at the end.
  CFrame* frame = new CFrame(CRect(0, 0, 1, 1), "stand-alone", nullptr);
  // isTypeOf matches the class name exactly, case and spaces included, for the class itself and
  // each ancestor; a null name matches nothing.
  struct Case {
    const CView* view;
    const char* name;
    bool expected;
  } cases[] = {
      {&view, "CView", true},          {&view, "CViewContainer", false}, {&view, "cview", false},
      {&view, "CView ", false},        {&view, nullptr, false},          {&container, "CViewContainer", true},
      {&container, "CView", true},     {&container, "CFrame", false},    {frame, "CFrame", true},
      {frame, "CViewContainer", true}, {frame, "CView", true},           {frame, "CControl", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.view->isTypeOf(c.name), c.expected) << (c.name ? c.name : "null");
  frame->forget();
}

TEST(View, SetViewSizeMarksDirtyAndKeepsTheMouseableArea) {
  CView view(CRect(0, 0, 10, 10));
  view.setViewSize(CRect(5, 5, 20, 20));
  CRect area;
  CRect size;
  // The mouseable area keeps the old (0, 0, 10, 10) although the view moved and grew.
  EXPECT_EQ(view.getMouseableArea(area), CRect(0, 0, 10, 10));
  EXPECT_EQ(view.getViewSize(size), CRect(5, 5, 20, 20));
  EXPECT_TRUE(view.isDirty());
}

TEST(View, TheBackgroundIsHeldByReference) {
  CFrame* frame = new CFrame(CRect(0, 0, 1, 1), "stand-alone", nullptr);
  CBitmap* first = new CBitmap(*frame, 4, 4);
  CBitmap* second = new CBitmap(*frame, 4, 4);
  CView* view = new CView(CRect(0, 0, 4, 4));
  view->setBackground(first);
  // Setting a background takes a reference: 1 from new plus 1 from the view.
  EXPECT_EQ(first->getReferenceCount(), 2);
  EXPECT_EQ(view->getBackground(), first);
  view->setBackground(second);
  // Replacing the background releases the old one and takes the new.
  EXPECT_EQ(first->getReferenceCount(), 1);
  EXPECT_EQ(second->getReferenceCount(), 2);
  // Cleared first so the dirty flag seen below comes from removing the background.
  view->setDirty(false);
  view->setBackground(nullptr);
  EXPECT_EQ(second->getReferenceCount(), 1);
  EXPECT_EQ(view->getBackground(), nullptr);
  EXPECT_TRUE(view->isDirty());
  // The view takes first again, and its destruction must release it, bringing first's count back
  // to 1.
  view->setBackground(first);
  view->forget();
  EXPECT_EQ(first->getReferenceCount(), 1);
  first->forget();
  second->forget();
  frame->forget();
}

TEST(View, PlainViewDefaultsAndParentlessForwardingDoNothing) {
  CView view(CRect(0, 0, 10, 10));
  VstKeyCode key{0, 0, 0};
  EXPECT_EQ(view.onKeyDown(key), -1);
  EXPECT_EQ(view.onKeyUp(key), -1);
  EXPECT_FALSE(view.onWheel(nullptr, CPoint(1, 1), kWheelAxisHorizontal, 1.0f));
  EXPECT_EQ(view.notify(&view, kMsgCheckIfViewContainer), kNotifyIgnored);
  EXPECT_EQ(view.getEditor(), nullptr);
  view.setDirty(true);
  // With no frame, update, redraw and redrawRect have nothing to draw through, yet the view is
  // expected to come out clean.
  view.update(nullptr);  // no frame: nothing to draw through
  view.redraw();
  view.redrawRect(nullptr, CRect(0, 0, 1, 1));
  EXPECT_FALSE(view.isDirty());
}

TEST(View, FourArgumentWheelIgnoresTheAxis) {
  ProbeView view(CRect(0, 0, 10, 10));
  // The call goes through a CView reference to the four-argument form, which is expected to reach
  // the three-argument handler the probe records, dropping the axis and keeping the distance.
  CView& plain = view;
  EXPECT_TRUE(plain.onWheel(nullptr, CPoint(1, 2), kWheelAxisHorizontal, -2.0f));
  EXPECT_EQ(view.wheels, 1);
  EXPECT_EQ(view.lastDistance, -2.0f);
}

TEST(View, CoordinatesConvertThroughNestedContainers) {
  CFrame* frame = new CFrame(CRect(0, 0, 200, 200), "stand-alone", nullptr);
  CViewContainer* outer = new CViewContainer(CRect(10, 20, 110, 120), frame);
  CViewContainer* inner = new CViewContainer(CRect(5, 5, 55, 55), frame);
  CView* view = new CView(CRect(1, 1, 4, 4));
  frame->addView(outer);
  outer->addView(inner);
  inner->addView(view);

  CPoint local(3, 4);
  // The view's own origin (1, 1) is not added: (3, 4) plus inner's (5, 5) plus outer's (10, 20)
  // gives (18, 29); the frame at (0, 0) adds nothing.
  EXPECT_EQ(view->localToFrame(local), CPoint(18, 29));
  // The point is converted in place as well as returned.
  EXPECT_EQ(local, CPoint(18, 29));
  EXPECT_EQ(view->frameToLocal(local), CPoint(3, 4));
  CPoint fromOuter(0, 0);
  // For a container its own origin counts, as its local coordinates are its children's: (0, 0)
  // plus (5, 5) plus (10, 20) gives (15, 25).
  EXPECT_EQ(inner->localToFrame(fromOuter), CPoint(15, 25));
  CView loose(CRect(0, 0, 1, 1));
  CPoint unchanged(7, 8);
  // A view with no parent leaves the point as it is.
  EXPECT_EQ(loose.localToFrame(unchanged), CPoint(7, 8));
  frame->forget();
}

TEST(View, AttributesStoreBytesAndRefuseToGrowOrOverflow) {
  CView view(CRect(0, 0, 1, 1));
  const char four[] = "abcd";
  const char two[] = "xy";
  long size = -1;
  char out[8] = {};
  // Attributes are byte buffers kept per id; an id never set has no size.
  EXPECT_FALSE(view.getAttributeSize(7, size));
  EXPECT_TRUE(view.setAttribute(7, 4, four));
  EXPECT_TRUE(view.setAttribute(9, 2, two));
  EXPECT_TRUE(view.getAttributeSize(7, size));
  EXPECT_EQ(size, 4);
  // Smaller data overwrites the start and keeps the stored size.
  EXPECT_TRUE(view.setAttribute(7, 2, two));
  EXPECT_TRUE(view.getAttribute(7, sizeof(out), out, size));
  EXPECT_EQ(size, 4);
  EXPECT_EQ(std::memcmp(out, "xycd", 4), 0);
  // Growing is refused and leaves the attribute alone.
  EXPECT_FALSE(view.setAttribute(9, 4, four));
  EXPECT_TRUE(view.getAttributeSize(9, size));
  EXPECT_EQ(size, 2);
  // A buffer that is too small is refused without touching the outputs.
  size = -1;
  EXPECT_FALSE(view.getAttribute(7, 3, out, size));
  EXPECT_EQ(size, -1);
  // An id never set is refused.
  EXPECT_FALSE(view.getAttribute(8, sizeof(out), out, size));
}

}  // namespace
