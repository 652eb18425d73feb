// The frame's OLE drop target: its COM identity and count, and drags refused
// without a frame or without data.
#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include "CDragContainer.h"
#include "CDropTarget.h"
#include "TestDataObject.h"

using tarvel_test::TestDataObject;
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

}  // namespace
