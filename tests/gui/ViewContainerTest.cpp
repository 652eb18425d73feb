// CViewContainer: ownership, routing of clicks, keys, wheel and drags,
// lookups, and drawing checked by pixels in an off-screen surface.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "GuiTestSupport.h"

using namespace VSTGUI;

namespace {

// Used only as a redraw colour, and it differs from every colour drawn earlier, so seeing it at a
// pixel proves that spot was painted again after the change.
const CColor kOrange{255, 128, 0, 255};

// A stand-alone frame (no window) as the root of each test's tree.
class ContainerTest : public ::testing::Test {
 protected:
  // Each test gets a fresh 40 x 20 frame with no parent window, the same size as the off-screen
  // surface the drawing tests read, so pixel checks can cover the whole tree.
  void SetUp() override { frame = new CFrame(CRect(0, 0, 40, 20), "stand-alone", nullptr); }
  // Releases the reference that new took in SetUp.
  void TearDown() override { frame->forget(); }

  CFrame* frame = nullptr;
};

// Traces the counts: new gives the view one reference and addView a second, so 2. Removing without
// forget drops the container's reference and leaves 1, which the test releases itself. Removing
// with forget is expected to destroy the view at once, so the test must not touch it afterwards.
TEST_F(ContainerTest, AddingAndRemovingHoldsAndReleasesReferences) {
  struct Case {
    const char* name;
    bool removeAll;
    bool withForget;
    bool destroyed;
  } cases[] = {
      {"removeView with forget", false, true, true},
      {"removeView without forget", false, false, false},
      {"removeAll with forget", true, true, true},
      {"removeAll without forget", true, false, false},
  };
  for (const Case& c : cases) {
    // A fresh container for each case, so no case sees views left behind by another.
    CViewContainer container(CRect(0, 0, 10, 10), frame);
    bool destroyed = false;
    ProbeView* view = new ProbeView(CRect(0, 0, 5, 5));
    // The probe writes through this pointer when it is destroyed; the flag lives on the stack, so
    // it is read before the iteration ends.
    view->destroyed = &destroyed;
    container.addView(view);
    EXPECT_EQ(view->getReferenceCount(), 2) << c.name;
    EXPECT_EQ(view->getParentView(), &container) << c.name;
    EXPECT_EQ(view->getFrame(), frame) << c.name;
    // A view is expected to come out of addView marked dirty, so the next update draws it.
    EXPECT_TRUE(view->isDirty()) << c.name;
    if (c.removeAll)
      container.removeAll(c.withForget);
    else
      container.removeView(view, c.withForget);
    EXPECT_EQ(destroyed, c.destroyed) << c.name;
    EXPECT_EQ(container.getNbViews(), 0) << c.name;
    // Only a surviving view still holds the test's reference; forgetting a destroyed one would
    // touch freed memory.
    if (!destroyed) {
      EXPECT_EQ(view->getReferenceCount(), 1) << c.name;
      view->forget();
    }
  }
}

TEST_F(ContainerTest, DestroyingTheContainerReleasesItsChildren) {
  bool destroyed = false;
  CViewContainer* container = new CViewContainer(CRect(0, 0, 10, 10), frame);
  ProbeView* view = new ProbeView(CRect(0, 0, 5, 5));
  view->destroyed = &destroyed;
  container->addView(view);
  // Adding a null view is expected to be ignored, so the count stays at 1.
  container->addView(nullptr);
  EXPECT_EQ(container->getNbViews(), 1);
  // This forget drops the only reference to the container, and its destruction is expected to
  // release its children as removeAll with forget does, so the child is destroyed too.
  container->forget();
  EXPECT_TRUE(destroyed);
}

// second is itself a container, so nested sits one level down; getView and isChild see only direct
// children, in the order they were added.
TEST_F(ContainerTest, ChildrenAreListedInTheOrderAdded) {
  CViewContainer outer(CRect(0, 0, 40, 20), frame);
  CView* first = new CView(CRect(0, 0, 1, 1));
  CViewContainer* second = new CViewContainer(CRect(0, 0, 1, 1), frame);
  CView* nested = new CView(CRect(0, 0, 1, 1));
  outer.addView(first);
  outer.addView(second);
  second->addView(nested);
  EXPECT_EQ(outer.getNbViews(), 2);
  EXPECT_EQ(outer.getView(0), first);
  EXPECT_EQ(outer.getView(1), second);
  // An index past the end and a negative one both yield null rather than failing.
  EXPECT_EQ(outer.getView(2), nullptr);
  EXPECT_EQ(outer.getView(-1), nullptr);
  EXPECT_TRUE(outer.isChild(first));
  EXPECT_FALSE(outer.isChild(nested));
  // Removing a view that is not a child changes nothing.
  outer.removeView(nested, false);
  // nested stays inside second, so second's count is unchanged.
  EXPECT_EQ(second->getNbViews(), 1);
  outer.removeView(first);
  // Removing the first child shifts the later ones down, so second now sits at index 0.
  EXPECT_EQ(outer.getView(0), second);
  EXPECT_EQ(outer.getNbViews(), 1);
}

TEST_F(ContainerTest, ClicksGoToTheTopMostEnabledChildUnderThePoint) {
  // The container sits at (100, 100) of its parent; clicks arrive in the
  // parent's coordinates.
  CViewContainer container(CRect(100, 100, 140, 140), frame);
  // Both rectangles are in container coordinates; top, added later, overlaps bottom over 10..20 on
  // both axes and is asked first there.
  ProbeView* bottom = new ProbeView(CRect(0, 0, 20, 20));
  ProbeView* top = new ProbeView(CRect(10, 10, 30, 30));
  container.addView(bottom);
  container.addView(top);
  struct Case {
    CPoint where;
    bool topEnabled;
    ProbeView* expected;
    CPoint local;
  } cases[] = {
      {{115, 115}, true, top, {15, 15}},  {{115, 115}, false, bottom, {15, 15}},
      {{105, 105}, true, bottom, {5, 5}}, {{130, 130}, true, top, {30, 30}},  // right and bottom edges hit
      {{131, 131}, true, nullptr, {}},
  };
  // A click at (115, 115) becomes (15, 15) after subtracting the container's origin (100, 100); it
  // lies in both children, so top takes it unless disabled, when it falls through to bottom. (130,
  // 130) gives (30, 30), on top's right and bottom edges, which still hit; (131, 131) misses both.
  for (const Case& c : cases) {
    top->setMouseEnabled(c.topEnabled);
    // Counters are reset per case, since the same two children serve every case.
    top->clicks = bottom->clicks = 0;
    // mouse takes the point by non-const reference, so a copy is passed instead of the case's
    // const member.
    CPoint where = c.where;
    container.mouse(nullptr, where, 1);
    EXPECT_EQ(top->clicks, c.expected == top ? 1 : 0) << c.where.h;
    EXPECT_EQ(bottom->clicks, c.expected == bottom ? 1 : 0) << c.where.h;
    if (c.expected) {
      // lastWhere is the point the child received, already in the container's coordinates.
      EXPECT_EQ(c.expected->lastWhere, c.local);
    }
  }
  // Lookups look only at the mouseable area, not at mouseEnabled.
  top->setMouseEnabled(false);
  EXPECT_EQ(container.getViewAt(CPoint(115, 115)), top);
  // hitTestSubViews, unlike getViewAt, is expected to skip the disabled child: (125, 125) is local
  // (25, 25), inside top only, so false; (115, 115) is local (15, 15), where the enabled bottom
  // also lies, so true.
  EXPECT_FALSE(container.hitTestSubViews(CPoint(125, 125)));
  EXPECT_TRUE(container.hitTestSubViews(CPoint(115, 115)));
}

TEST_F(ContainerTest, DeepLookupDescendsIntoNestedContainers) {
  CViewContainer outer(CRect(0, 0, 40, 20), frame);
  CViewContainer* inner = new CViewContainer(CRect(10, 0, 30, 20), frame);
  CView* leaf = new CView(CRect(2, 2, 6, 6));
  outer.addView(inner);
  inner->addView(leaf);
  // (13, 3) is local (3, 3) in inner, which starts at x 10; a shallow lookup stops at inner, a
  // deep one goes on to leaf, whose rectangle 2..6 holds that point.
  EXPECT_EQ(outer.getViewAt(CPoint(13, 3), false), inner);
  EXPECT_EQ(outer.getViewAt(CPoint(13, 3), true), leaf);
  // (25, 15) is local (15, 15) in inner, where no leaf lies; the deep lookup answers null rather
  // than falling back to inner.
  EXPECT_EQ(outer.getViewAt(CPoint(25, 15), true), nullptr);
  CViewContainer orphan(CRect(0, 0, 40, 20), nullptr);
  orphan.addView(new CView(CRect(0, 0, 40, 20)));
  EXPECT_EQ(orphan.getViewAt(CPoint(1, 1)), nullptr);  // no frame
}

TEST_F(ContainerTest, KeysStopAtTheFirstChildThatHandlesThem) {
  CViewContainer container(CRect(0, 0, 40, 20), frame);
  ProbeView* below = new ProbeView(CRect(0, 0, 1, 1));
  ProbeView* second = new ProbeView(CRect(0, 0, 1, 1));
  ProbeView* topMost = new ProbeView(CRect(0, 0, 1, 1));
  container.addView(below);
  container.addView(second);
  container.addView(topMost);
  // Only second handles the key: topMost, added last, is asked first and passes it on, second
  // answers 1 and the search stops before below.
  second->keyAnswer = 1;
  VstKeyCode key{'a', 0, 0};
  EXPECT_EQ(container.onKeyDown(key), 1);
  EXPECT_EQ(topMost->keysDown, 1);
  EXPECT_EQ(below->keysDown, 0);
  // With second answering -1 the key-up goes on past it to below, and the container returns -1
  // since nothing took it.
  second->keyAnswer = -1;
  EXPECT_EQ(container.onKeyUp(key), -1);
  EXPECT_EQ(below->keysUp, 1);
}

// Goes away when it sees a key, as a view closing itself would.
class LeavingView : public ProbeView {
 public:
  using ProbeView::ProbeView;
  // Removing itself with forget destroys this view while its own handler runs, so the handler
  // returns a constant and touches no member after the call.
  long onKeyDown(VstKeyCode&) override {
    static_cast<CViewContainer*>(getParentView())->removeView(this, true);
    return -1;
  }
};

TEST_F(ContainerTest, AChildMayRemoveItselfWhileItHandlesAKey) {
  CViewContainer container(CRect(0, 0, 40, 20), frame);
  ProbeView* below = new ProbeView(CRect(0, 0, 1, 1));
  bool destroyed = false;
  LeavingView* leaving = new LeavingView(CRect(0, 0, 1, 1));
  leaving->destroyed = &destroyed;
  container.addView(below);
  container.addView(leaving);
  VstKeyCode key{'q', 0, 0};
  // leaving, the topmost, is asked first and vanishes during the call; the container must still go
  // on to below, which does not handle the key either, so the result is -1.
  EXPECT_EQ(container.onKeyDown(key), -1);
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(below->keysDown, 1);
  EXPECT_EQ(container.getNbViews(), 1);
}

TEST_F(ContainerTest, TheWheelReachesTheChildUnderThePointInItsCoordinates) {
  CViewContainer container(CRect(10, 10, 40, 20), frame);
  ProbeView* child = new ProbeView(CRect(0, 0, 10, 10));
  container.addView(child);
  // The container's origin is (10, 10), so (15, 12) reaches the child as (5, 2); (35, 12) becomes
  // (25, 2), beyond the child's right edge at 10, so no child takes it and onWheel returns false.
  EXPECT_TRUE(container.onWheel(nullptr, CPoint(15, 12), 1.0f));
  EXPECT_EQ(child->lastWhere, CPoint(5, 2));
  EXPECT_FALSE(container.onWheel(nullptr, CPoint(35, 12), 1.0f));
}

// Whichever way the focus view leaves the tree (itself, a container above
// it, or everything at once), the frame lets go of it and the view hears
// that it lost the focus: the frame never points at a view that may be gone.
TEST_F(ContainerTest, TheFocusLeavesWithTheFocusView) {
  enum How { kRemoveItself, kRemoveItsContainer, kRemoveAll };
  for (How how : {kRemoveItself, kRemoveItsContainer, kRemoveAll}) {
    // The trace prints the enumerator as a number, naming which way of removal failed.
    SCOPED_TRACE(how);
    CViewContainer* box = new CViewContainer(CRect(0, 0, 20, 20), frame);
    ProbeView* focused = new ProbeView(CRect(0, 0, 5, 5));
    box->addView(focused);
    // box joins the frame so that the focus view belongs to the frame's tree.
    frame->addView(box);
    frame->setFocusView(focused);
    // An extra reference keeps the focus view alive through removal with forget, so its frame,
    // focus state and loss count can still be read; it is released after the checks.
    focused->remember();
    // Exactly one of these three removals runs per case.
    if (how == kRemoveItself) box->removeView(focused, true);
    if (how == kRemoveItsContainer) frame->removeView(box, true);
    if (how == kRemoveAll) frame->removeAll(true);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(focused->focusLosses, 1);
    EXPECT_EQ(focused->getFrame(), nullptr);
    focused->forget();
    // Clears whatever the case left in the frame, such as box after only its child was removed,
    // before the next case.
    frame->removeAll(true);
  }
}

// A container filled before it joins the frame hands the frame down to the
// views inside it, and takes it back from them when it leaves.
TEST_F(ContainerTest, NestedViewsFollowTheirContainerIntoAndOutOfTheFrame) {
  // Both containers start with no frame, so the leaf has none either until outer joins the frame.
  CViewContainer* outer = new CViewContainer(CRect(0, 0, 30, 20), nullptr);
  CViewContainer* inner = new CViewContainer(CRect(0, 0, 20, 20), nullptr);
  ProbeView* leaf = new ProbeView(CRect(0, 0, 5, 5));
  inner->addView(leaf);
  outer->addView(inner);
  EXPECT_EQ(leaf->getFrame(), nullptr);
  // Adding outer is expected to pass the frame down two levels, to inner and to leaf.
  frame->addView(outer);
  EXPECT_EQ(inner->getFrame(), frame);
  EXPECT_EQ(leaf->getFrame(), frame);
  // Held so that removal with forget leaves the tree alive for the checks below; the final forget
  // releases it.
  outer->remember();
  frame->removeView(outer, true);
  EXPECT_EQ(inner->getFrame(), nullptr);
  EXPECT_EQ(leaf->getFrame(), nullptr);
  outer->forget();
}

// Records the drag events it receives.
class DragProbe : public CView {
 public:
  // log is a reference, so the string passed in must outlive the probe; every probe in a test
  // appends to the same string, giving one ordered record.
  DragProbe(const CRect& size, const char* name, std::string& log) : CView(size), name(name), log(log) {}
  void onDragEnter(CDrawContext*, CDragContainer*, const CPoint&) override { log += name + " enter;"; }
  void onDragMove(CDrawContext*, CDragContainer*, const CPoint&) override { log += name + " move;"; }
  void onDragLeave(CDrawContext*, CDragContainer*, const CPoint&) override { log += name + " leave;"; }
  bool onDrop(CDrawContext*, CDragContainer*, const CPoint& where) override {
    // The drop records the x coordinate it was given, to show which point reached the child.
    log += name + " drop@" + std::to_string(where.h) + ";";
    return true;
  }

  std::string name;
  std::string& log;
};

TEST_F(ContainerTest, DragsFollowTheChildUnderThePoint) {
  std::string log;
  CViewContainer container(CRect(0, 0, 40, 20), frame);
  container.addView(new DragProbe(CRect(0, 0, 10, 10), "a", log));
  container.addView(new DragProbe(CRect(20, 0, 30, 10), "b", log));
  // A context on the frame with no system context; only its offset is used, and it must come back
  // unchanged.
  CDrawContext context(frame, nullptr, nullptr);
  // Trace: (5, 5) enters a; (6, 5) moves within a; (25, 5) leaves a and enters b, with no move;
  // (15, 15) lies over neither, so b is left; (21, 5) enters b again; the drop at (22, 5) reaches
  // b unchanged, as the container sits at the origin, and is followed by a leave; the second enter
  // at (5, 5) and the leave at (50, 5) give a enter and a leave.
  container.onDragEnter(&context, nullptr, CPoint(5, 5));
  container.onDragMove(&context, nullptr, CPoint(6, 5));
  container.onDragMove(&context, nullptr, CPoint(25, 5));
  container.onDragMove(&context, nullptr, CPoint(15, 15));
  container.onDragMove(&context, nullptr, CPoint(21, 5));
  EXPECT_TRUE(container.onDrop(&context, nullptr, CPoint(22, 5)));
  container.onDragEnter(&context, nullptr, CPoint(5, 5));
  container.onDragLeave(&context, nullptr, CPoint(50, 5));
  EXPECT_EQ(log, "a enter;a move;a leave;b enter;b leave;b enter;b drop@22;b leave;a enter;a leave;");
  EXPECT_EQ(context.offset, CPoint(0, 0));
}

// Drawing, checked by pixels.
class ContainerDrawTest : public ContainerTest {
 protected:
  void SetUp() override {
    ContainerTest::SetUp();
    // A white surface of the frame's own 40 x 20 size, so every pixel the tests read exists and
    // starts white.
    surface = new COffscreenContext(frame, 40, 20, kWhiteCColor);
  }
  void TearDown() override {
    // Released before the frame it was made from, the reverse of the order in SetUp.
    surface->forget();
    ContainerTest::TearDown();
  }
  CColor at(int x, int y) { return contextPixel(surface, x, y); }
  // Whitens the surface so a later check shows only what the next call paints; the clip is widened
  // first so an earlier draw's clip cannot narrow the fill.
  void clearSurface() {
    surface->setClipRect(CRect(0, 0, 40, 20));
    surface->setFillColor(kWhiteCColor);
    surface->drawRect(CRect(0, 0, 40, 20), kShapeFilled);
  }

  COffscreenContext* surface = nullptr;
};

TEST_F(ContainerDrawTest, DrawPaintsTheBackgroundThenTheChildrenInOrder) {
  // The same pixels must come out both with and without an off-screen buffer.
  for (bool offscreen : {false, true}) {
    CViewContainer* container = new CViewContainer(CRect(0, 0, 40, 20), frame);
    container->setBackgroundColor(kRedCColor);
    container->useOffscreen(offscreen);
    frame->addView(container);
    // The two probes fill their rectangles with their colours and overlap over 5..10.
    container->addView(new ProbeView(CRect(0, 0, 10, 10), kGreenCColor));
    container->addView(new ProbeView(CRect(5, 5, 15, 15), kBlueCColor));
    container->draw(surface);
    // (2, 2) lies in the green probe only, (7, 7) in both, and (30, 15) in neither, so the red
    // background shows there.
    EXPECT_EQ(at(2, 2), kGreenCColor) << offscreen;
    EXPECT_EQ(at(7, 7), kBlueCColor) << offscreen;  // the later child lies on top
    EXPECT_EQ(at(30, 15), kRedCColor) << offscreen;
    EXPECT_FALSE(container->isDirty());
    // Takes the container out so the next case starts with an empty frame.
    frame->removeView(container);
  }
}

// Records the context's offset at each call that reaches it.
class OriginProbe : public CView {
 public:
  explicit OriginProbe(const CRect& size) : CView(size) {}
  void draw(CDrawContext* context) override {
    seen = context->offset;
    // Clears the flag as a drawing view does, so dirty checks after these calls stay meaningful.
    setDirty(false);
  }
  bool onWheel(CDrawContext* context, const CPoint&, float) override {
    seen = context->offset;
    return true;
  }
  void onDragEnter(CDrawContext* context, CDragContainer*, const CPoint&) override { seen = context->offset; }
  void onDragMove(CDrawContext* context, CDragContainer*, const CPoint&) override { seen = context->offset; }
  void onDragLeave(CDrawContext* context, CDragContainer*, const CPoint&) override { seen = context->offset; }
  bool onDrop(CDrawContext* context, CDragContainer*, const CPoint&) override {
    seen = context->offset;
    return true;
  }
  // (-1, -1) marks that no call has reached the probe since the last reset.
  CPoint seen{-1, -1};
};

// Every operation that shifts the context for a container's children at
// (7, 3) shows them the shifted origin and gives the context back as it was.
TEST_F(ContainerDrawTest, ChildrenSeeTheShiftedOriginAndTheContextIsGivenBack) {
  // The container's origin (7, 3) is what each call must add to the context's offset for its
  // child.
  CViewContainer* container = new CViewContainer(CRect(7, 3, 37, 18), frame);
  frame->addView(container);
  OriginProbe* child = new OriginProbe(CRect(0, 0, 30, 15));
  container->addView(child);
  // (10, 5) lies inside the container, so the wheel and drag calls reach the child.
  const CPoint inside(10, 5);
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"draw", [&] { container->draw(surface); }},
      {"drawRect", [&] { container->drawRect(surface, CRect(0, 0, 40, 20)); }},
      {"redrawRect", [&] { container->redrawRect(surface, CRect(0, 0, 30, 15)); }},
      {"onWheel", [&] { container->onWheel(surface, inside, 1.0f); }},
      {"onDragEnter", [&] { container->onDragEnter(surface, nullptr, inside); }},
      {"onDragMove", [&] { container->onDragMove(surface, nullptr, inside); }},
      {"onDragLeave", [&] { container->onDragLeave(surface, nullptr, inside); }},
      {"onDrop", [&] { container->onDrop(surface, nullptr, inside); }},
  };
  for (const Case& c : cases) {
    // onDragLeave reaches only a child that a drag entered.
    container->onDragEnter(surface, nullptr, inside);
    child->seen = CPoint(-1, -1);
    surface->offset = CPoint(0, 0);
    // Both values are set before every call so each case checks that this call restores them, not
    // that an earlier one did.
    surface->screenOrigin = CPoint(100, 200);
    c.call();
    // Offset (0, 0) plus the container's origin (7, 3).
    EXPECT_EQ(child->seen, CPoint(7, 3)) << c.name;
    EXPECT_EQ(surface->offset, CPoint(0, 0)) << c.name;
    EXPECT_EQ(surface->screenOrigin, CPoint(100, 200)) << c.name;
  }
}

TEST_F(ContainerDrawTest, DirtyOnlyUpdateRedrawsJustTheDirtyChild) {
  CViewContainer* container = new CViewContainer(CRect(0, 0, 40, 20), frame);
  container->setBackgroundColor(kRedCColor);
  frame->addView(container);
  ProbeView* left = new ProbeView(CRect(0, 0, 10, 10), kGreenCColor);
  ProbeView* right = new ProbeView(CRect(20, 0, 30, 10), kBlueCColor);
  container->addView(left);
  container->addView(right);
  // The first full draw leaves both children clean and counts one draw for left; clearSurface then
  // whitens everything so only the update's painting shows.
  container->draw(surface);
  clearSurface();

  right->color = kOrange;
  right->setDirty(true);
  // A dirty child inside the container makes the container report dirty.
  EXPECT_TRUE(container->isDirty());
  container->update(surface);
  EXPECT_EQ(at(25, 5), kOrange);
  EXPECT_EQ(at(5, 5), kWhiteCColor);    // the clean child is not drawn
  EXPECT_EQ(at(25, 15), kWhiteCColor);  // nor the background beside
  EXPECT_FALSE(right->isDirty());
  EXPECT_FALSE(container->isDirty());
  // left keeps the single draw from the initial full draw.
  EXPECT_EQ(left->draws, 1);
}

TEST_F(ContainerDrawTest, UpdateModes) {
  struct Case {
    long mode;
    bool redrawn;
    bool dirtyAfter;
  } cases[] = {
      {kUpdateAll, true, false},
      {kUpdateDirtyOnly, true, false},
      {2, false, true},
  };
  for (const Case& c : cases) {
    CViewContainer* container = new CViewContainer(CRect(0, 0, 40, 20), frame);
    container->setBackgroundColor(kRedCColor);
    frame->addView(container);
    ProbeView* child = new ProbeView(CRect(0, 0, 10, 10), kGreenCColor);
    container->addView(child);
    container->draw(surface);
    clearSurface();
    container->setMode(c.mode);
    EXPECT_EQ(container->getMode(), c.mode);
    child->setDirty(true);
    container->update(surface);
    // kUpdateAll and kUpdateDirtyOnly both repaint the dirty child and clean it, and only
    // kUpdateAll also repaints the background; mode 2 repaints nothing and leaves the child dirty.
    EXPECT_EQ(at(5, 5), c.redrawn ? kGreenCColor : kWhiteCColor) << c.mode;
    // kUpdateAll redraws the whole container, background included.
    EXPECT_EQ(at(30, 15), c.mode == kUpdateAll ? kRedCColor : kWhiteCColor) << c.mode;
    EXPECT_EQ(child->isDirty(), c.dirtyAfter) << c.mode;
    frame->removeView(container);
  }
}

TEST_F(ContainerDrawTest, AChildDrawnOnlyInPartStaysDirty) {
  CViewContainer* container = new CViewContainer(CRect(0, 0, 40, 20), frame);
  frame->addView(container);
  ProbeView* partly = new ProbeView(CRect(0, 0, 20, 10), kGreenCColor);
  ProbeView* wholly = new ProbeView(CRect(20, 0, 30, 10), kBlueCColor);
  container->addView(partly);
  container->addView(wholly);
  // The redrawn rectangle starts at x 10, cutting partly (0..20) in half and holding wholly
  // (20..30) entirely; only a child drawn whole is cleaned, so partly stays dirty.
  container->drawRect(surface, CRect(10, 0, 40, 20));
  EXPECT_EQ(at(15, 5), kGreenCColor);
  EXPECT_EQ(at(5, 5), kWhiteCColor);  // clipped away
  EXPECT_TRUE(partly->isDirty());
  EXPECT_FALSE(wholly->isDirty());
}

TEST_F(ContainerDrawTest, ATransparentContainerIsRedrawnByItsOpaqueAncestor) {
  CViewContainer* opaque = new CViewContainer(CRect(0, 0, 40, 20), frame);
  opaque->setBackgroundColor(kRedCColor);
  frame->addView(opaque);
  // Being transparent, clear never paints its blue background, and its child at local (0, 0, 10,
  // 10) lands at (10, 0, 20, 10) on the surface.
  CViewContainer* clear = new CViewContainer(CRect(10, 0, 40, 20), frame);
  clear->setTransparency(true);
  clear->setBackgroundColor(kBlueCColor);
  opaque->addView(clear);
  ProbeView* child = new ProbeView(CRect(0, 0, 10, 10), kGreenCColor);
  clear->addView(child);
  opaque->draw(surface);
  EXPECT_EQ(at(25, 15), kRedCColor);  // nothing of its own
  EXPECT_EQ(at(15, 5), kGreenCColor);

  clearSurface();
  child->color = kOrange;
  child->setDirty(true);
  // Updating from the opaque ancestor repaints only the dirty child: (15, 5) turns orange while
  // (15, 15), inside clear but outside the child, stays white.
  opaque->update(surface);
  EXPECT_EQ(at(15, 5), kOrange);
  EXPECT_EQ(at(15, 15), kWhiteCColor);
  EXPECT_FALSE(opaque->isDirty());
}

TEST_F(ContainerDrawTest, ABackgroundBitmapIsDrawnFromItsOffsetWithoutStretching) {
  // A 10 x 10 picture: blue left half, yellow right half.
  CBitmap* picture = new CBitmap(*frame, 10, 10);
  // Paints into the picture; it is released once both halves are filled, before the picture
  // becomes a background.
  COffscreenContext* painter = new COffscreenContext(surface, picture, true);
  painter->setFillColor(kBlueCColor);
  painter->drawRect(CRect(0, 0, 5, 10), kShapeFilled);
  painter->setFillColor(kYellowCColor);
  painter->drawRect(CRect(5, 0, 10, 10), kShapeFilled);
  painter->forget();

  CViewContainer* container = new CViewContainer(CRect(0, 0, 40, 20), frame, picture);
  frame->addView(container);
  // With offset (5, 0) drawing starts from the picture's column 5, so the container's first pixels
  // show the yellow half.
  container->setBackgroundOffset(CPoint(5, 0));
  container->draw(surface);
  EXPECT_EQ(at(2, 2), kYellowCColor);  // the picture starts at its offset
  clearSurface();
  container->drawRect(surface, CRect(0, 0, 40, 20));
  EXPECT_EQ(at(2, 2), kYellowCColor);
  EXPECT_EQ(at(30, 15), kWhiteCColor);  // a part draws the picture at its own size
  frame->removeView(container);
  // After removal the container has let go of the picture, leaving only the test's own reference,
  // released next.
  EXPECT_EQ(picture->getReferenceCount(), 1);
  picture->forget();
}

TEST_F(ContainerDrawTest, ADirtyChildOutsideTheContainerDoesNotMakeItDirty) {
  CViewContainer container(CRect(0, 0, 40, 20), frame);
  ProbeView* outside = new ProbeView(CRect(50, 0, 60, 10));
  container.addView(outside);
  // outside lies at x 50..60, beyond the container's width of 40; its dirty flag stays set, yet
  // the container reports clean, as a dirty child outside its bounds is not counted.
  container.setDirty(false);
  EXPECT_TRUE(outside->isDirty());
  EXPECT_FALSE(container.isDirty());
}

}  // namespace
