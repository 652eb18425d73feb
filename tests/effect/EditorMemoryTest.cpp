// Memory that runs out while a host builds the effect, opens its editor and
// idles it. The effect, its editor and the entry point are linked into this
// program, whose operator new fails on demand: every allocation in turn,
// counted from the entry point's call (or the dispatcher's), until the path
// gets through without reaching the failing one. Whatever fails, nothing
// throws through the entry point or the dispatcher, nothing is freed twice,
// and a build or an open that failed keeps nothing: no effect is returned,
// or the editor answers 0 and has no window, and every block the failed
// attempt allocated is freed again.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AEffectX.h"
#include "ModuleInstance.h"
#include "PluginEntry.h"

namespace {

// Allocations counted while armed, on the arming thread only; the one
// numbered failAt (from 0) fails.
std::atomic<DWORD> armedThread{0};
long failAt = -1;
long counted = 0;
bool failedOne = false;
// Blocks from operator new not yet given back, on every thread.
std::atomic<long> liveBlocks{0};

void arm(long failing) {
  failAt = failing;
  counted = 0;
  failedOne = false;
  armedThread = GetCurrentThreadId();
}

// Disarms; true when the failing allocation was reached.
bool disarm() {
  armedThread = 0;
  return failedOne;
}

void* allocate(std::size_t size) {
  if (armedThread.load() != 0 && armedThread.load() == GetCurrentThreadId() && counted++ == failAt) {
    failedOne = true;
    throw std::bad_alloc();
  }
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++liveBlocks;
  return block;
}

void release(void* block) {
  if (!block) return;
  --liveBlocks;
  std::free(block);
}

}  // namespace

// The program's own allocation functions. libstdc++'s nothrow and array
// forms call these, so every form fails alike.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }

namespace {

// More allocations than either path makes.
constexpr long kMostAllocations = 2000;

VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

VstIntPtr dispatch(AEffect* effect, VstInt32 opcode, void* ptr = nullptr) {
  return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
}

void pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class EditorMemoryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The pictures are resources of this program.
    moduleInstance = GetModuleHandleA(nullptr);
    // One host window for the program: Wine takes seconds to let a
    // top-level window go.
    host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 100, 100, 752, 80, nullptr, nullptr, nullptr,
                           nullptr);
  }

  int editorWindows() const {
    int count = 0;
    for (HWND child = GetWindow(host, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++count;
    return count;
  }

  static HWND host;
};

HWND EditorMemoryTest::host = nullptr;

TEST_F(EditorMemoryTest, AnEffectThatRunsOutOfMemoryIsNotReturned) {
  // A whole effect first: whatever the process keeps after the first one
  // is made before the counting starts.
  AEffect* whole = VSTPluginMain(hostCallback);
  ASSERT_NE(whole, nullptr);
  dispatch(whole, effClose);
  const long live = liveBlocks;
  long failures = 0;
  for (long failing = 0;; ++failing) {
    ASSERT_LT(failing, kMostAllocations);
    arm(failing);
    AEffect* effect = VSTPluginMain(hostCallback);
    if (!disarm()) {
      ASSERT_NE(effect, nullptr);
      EXPECT_EQ(dispatch(effect, effEditOpen, host), 1);
      dispatch(effect, effEditClose);
      dispatch(effect, effClose);
      break;
    }
    ++failures;
    if (effect) dispatch(effect, effClose);
    const long afterClose = liveBlocks;
    EXPECT_EQ(effect, nullptr) << "allocation " << failing;
    EXPECT_EQ(afterClose, live) << "allocation " << failing;
  }
  // At least the effect, its editor and the editor's background.
  EXPECT_GE(failures, 3);
}

TEST_F(EditorMemoryTest, AnEditorThatRunsOutOfMemoryDoesNotOpenAndKeepsNothing) {
  AEffect* effect = VSTPluginMain(hostCallback);
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(dispatch(effect, effEditOpen, host), 1);
  dispatch(effect, effEditClose);
  pump();
  const long live = liveBlocks;
  long refused = 0;
  for (long failing = 0;; ++failing) {
    ASSERT_LT(failing, kMostAllocations);
    arm(failing);
    const VstIntPtr opened = dispatch(effect, effEditOpen, host);
    if (!disarm()) {
      EXPECT_EQ(opened, 1);
      EXPECT_EQ(editorWindows(), 1);
      break;
    }
    // Read before the test's own checks allocate.
    const long afterOpen = liveBlocks;
    const int windows = editorWindows();
    if (opened == 1) {
      // Something the editor does without (the frame then takes no drops):
      // it shows.
      EXPECT_EQ(windows, 1) << "allocation " << failing;
    } else {
      ++refused;
      EXPECT_EQ(opened, 0) << "allocation " << failing;
      EXPECT_EQ(windows, 0) << "allocation " << failing;
      EXPECT_EQ(afterOpen, live) << "allocation " << failing;
      // Nothing kept: the host's idle, changes and close find no editor.
      dispatch(effect, effEditIdle);
      effect->setParameter(effect, 0, 0.25f);
    }
    dispatch(effect, effEditClose);
    pump();
    const long afterClose = liveBlocks;
    EXPECT_EQ(afterClose, live) << "allocation " << failing;
  }
  // At least the frame and each of its eight controls.
  EXPECT_GE(refused, 9);
  dispatch(effect, effEditClose);
  dispatch(effect, effClose);
}

// The host's idle repaints what its changes made dirty. Memory that runs
// out there fails that request alone: nothing throws through the
// dispatcher, and the editor stays open for the next one.
TEST_F(EditorMemoryTest, AnIdleThatRunsOutOfMemoryThrowsNothing) {
  AEffect* effect = VSTPluginMain(hostCallback);
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(dispatch(effect, effEditOpen, host), 1);
  pump();
  for (long failing = 0;; ++failing) {
    ASSERT_LT(failing, kMostAllocations);
    effect->setParameter(effect, 0, failing % 2 ? 0.25f : 0.75f);
    arm(failing);
    bool threw = false;
    try {
      dispatch(effect, effEditIdle);
    } catch (...) {
      threw = true;
    }
    const bool failed = disarm();
    EXPECT_FALSE(threw) << "allocation " << failing;
    pump();
    if (!failed) break;
    EXPECT_EQ(editorWindows(), 1) << "allocation " << failing;
  }
  // Today the idle step allocates nothing at all: it draws the dirty views
  // into the back buffer and copies their area without a draw context. The
  // loop above holds the first allocation it ever makes to the same rule.
  dispatch(effect, effEditClose);
  dispatch(effect, effClose);
}

}  // namespace
