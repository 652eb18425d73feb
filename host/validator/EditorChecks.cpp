// The editor, driven as hosts drive it: the rectangle asked before the
// first open, open, idle and close cycles in real top-level windows (their
// handle, an HWND or an X window id, as effEditOpen's pointer), a second
// open without a close, a close without an open, idle without an editor,
// the host's window destroyed before the editor is closed, open with a null
// or a dead window, and open and close while other threads process and
// automate. Every check counts what the module made through the ledger:
// everything must be back where it was. The host's windows and events are
// the platform's (EditorHost.h).
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "AudioBlock.h"
#include "EditorHost.h"
#include "LeakWatch.h"
#include "ObjectLedger.h"
#include "ValidationGroups.h"

namespace {

// The host's idle: its events and effEditIdle about every 10 ms.
void idleFor(ValidatorHost& host, int milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  do {
    pumpHostEvents();
    host.dispatch(effEditIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds));
  pumpHostEvents();
}

struct EditorSize {
  int width = 0, height = 0;
};

EditorSize editorSize(ValidatorHost& host) {
  ERect* rect = nullptr;
  EditorSize size;
  if (host.dispatch(effEditGetRect, 0, 0, &rect) && rect) {
    size.width = rect->right - rect->left;
    size.height = rect->bottom - rect->top;
  }
  if (size.width <= 0 || size.width > 4096) size.width = 400;
  if (size.height <= 0 || size.height > 4096) size.height = 300;
  return size;
}

// What a host sends while an editor is open besides idle: keys, the knob
// mode, the wheel.
void poke(ValidatorHost& host) {
  for (VstInt32 character : {VstInt32('a'), VstInt32('1'), VstInt32(0)}) {
    host.dispatch(effEditKeyDown, character, 0, nullptr, 0.0f);
    host.dispatch(effEditKeyUp, character, 0, nullptr, 0.0f);
  }
  host.dispatch(effSetEditKnobMode, 0, 2);
  host.dispatch(effSetEditKnobMode, 0, 0);
  host.dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f);  // 'stCA', 'Whee'
}

bool createHost(ValidationRun& run, Check& check, ValidatorHost& host) {
  if (host.create(run.entry(), run.misalignedCalls())) return true;
  check.fail("no effect");
  return false;
}

void cycles(ValidationRun& run, const ModuleIdentity& identity, EditorHostWindow& shown) {
  Check check(run, "editor.open-idle-close");
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 512);
  const EditorSize size = editorSize(host);
  const int count = run.scaled(20);
  const int warmUp = 2;
  int refused = 0, childless = 0, leftOpen = 0;
  LeakWatch watch(run);
  const ObjectCounts before = run.ledger() ? run.ledger()->counts() : ObjectCounts();
  for (int i = 0; i < warmUp + count; ++i) {
    if (i == warmUp) watch.warmedUp();
    if (i == warmUp + count / 2) watch.halfway();
    // The shown window and new unshown ones in turn, as hosts reuse their
    // windows or make one per open.
    EditorHostWindow hidden(size.width, size.height);
    EditorHostWindow& window = i % 2 == 0 ? shown : hidden;
    if (!window.handle()) {
      check.fail("no host window (is there a display?)");
      break;
    }
    if (!host.dispatch(effEditOpen, 0, 0, window.handle())) ++refused;
    if (window.children() < 1) ++childless;
    int width = 0, height = 0;
    if (i == 0 && window.childSize(width, height)) {
      check.note("the editor's window is %d x %d", width, height);
      if (identity.tarvel && (width != size.width || height != size.height))
        check.fail("the editor's window is %d x %d, its rectangle %d x %d", width, height, size.width, size.height);
    }
    idleFor(host, i < warmUp ? 150 : 40);
    if (i == 0) noteWhileEditorOpen(check, run, before);
    poke(host);
    host.dispatch(effEditClose);
    pumpHostEvents();
    leftOpen += window.children();
  }
  if (refused) check.fail("effEditOpen answered 0 in %d of %d cycles", refused, warmUp + count);
  if (childless) check.fail("no editor window in the host's window in %d cycles", childless);
  if (leftOpen) check.fail("%d editor windows left in the host's window after effEditClose", leftOpen);
  check.note("%d cycles of open (in a shown window and in new %s), idle, keys, knob mode and wheel, close",
             warmUp + count, kUnshownHostWindows);
  watch.verify(check, count - count / 2);
  host.close();
}

void openTwice(ValidationRun& run, EditorHostWindow& shown) {
  Check check(run, "editor.open-twice");
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 512);
  const EditorSize size = editorSize(host);
  LeakWatch watch(run);
  const int rounds = run.scaled(4);
  int leftOver = 0;
  for (int round = 0; round < rounds; ++round) {
    if (round == rounds / 2) watch.halfway();
    EditorHostWindow& first = shown;
    EditorHostWindow second(size.width, size.height);
    // The same window twice, then another window without a close between.
    host.dispatch(effEditOpen, 0, 0, first.handle());
    idleFor(host, 30);
    host.dispatch(effEditOpen, 0, 0, first.handle());
    idleFor(host, 30);
    host.dispatch(effEditOpen, 0, 0, second.handle());
    idleFor(host, 30);
    host.dispatch(effEditClose);
    pumpHostEvents();
    leftOver += first.children() + second.children();
  }
  if (leftOver) check.fail("%d editor windows left after effEditClose", leftOver);
  check.note("%d rounds of three opens (same window twice, then another) and one close", rounds);
  watch.verify(check, rounds - rounds / 2);
  host.close();
}

void withoutOpen(ValidationRun& run) {
  Check check(run, "editor.close-and-idle-without-open");
  LeakWatch watch(run);
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 512);
  for (int i = 0; i < 3; ++i) {
    host.dispatch(effEditClose);
    host.dispatch(effEditIdle);
    poke(host);
  }
  // And after a complete open and close, once more.
  const EditorSize size = editorSize(host);
  EditorHostWindow window(size.width, size.height);
  host.dispatch(effEditOpen, 0, 0, window.handle());
  idleFor(host, 30);
  host.dispatch(effEditClose);
  for (int i = 0; i < 3; ++i) {
    host.dispatch(effEditClose);
    host.dispatch(effEditIdle);
    poke(host);
  }
  host.close();
  window.destroy();
  pumpHostEvents();
  check.note("effEditClose, effEditIdle, keys and wheel before any open and after a close");
  watch.verify(check, 1);
}

void hostWindowFirst(ValidationRun& run) {
  Check check(run, "editor.host-window-destroyed-first");
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 512);
  const EditorSize size = editorSize(host);
  LeakWatch watch(run);
  const int rounds = run.scaled(6);
  for (int round = 0; round < rounds; ++round) {
    if (round == rounds / 2) watch.halfway();
    EditorHostWindow window(size.width, size.height, destroysShownWindowInRound(round));
    host.dispatch(effEditOpen, 0, 0, window.handle());
    idleFor(host, 30);
    // The editor's window goes with the host's.
    window.destroy();
    // The host goes on idling the editor whose window is gone, then closes it.
    idleFor(host, 30);
    poke(host);
    host.dispatch(effEditClose);
    pumpHostEvents();
  }
  check.note("%d rounds: open, idle, the host's window destroyed, idle, keys, wheel, close", rounds);
  watch.verify(check, rounds - rounds / 2);
  host.close();
}

void badParents(ValidationRun& run) {
  Check check(run, "editor.null-and-dead-window");
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 512);
  LeakWatch watch(run);
  const VstIntPtr nullAnswer = host.dispatch(effEditOpen, 0, 0, nullptr);
  idleFor(host, 20);
  host.dispatch(effEditClose);
  void* dead;
  {
    EditorHostWindow window(100, 100);
    dead = window.handle();
  }
  pumpHostEvents();
  const VstIntPtr deadAnswer = host.dispatch(effEditOpen, 0, 0, dead);
  idleFor(host, 20);
  host.dispatch(effEditClose);
  pumpHostEvents();
  // A host believes an editor is showing when effEditOpen answers yes.
  if (nullAnswer) check.fail("effEditOpen answers %lld for a null window", static_cast<long long>(nullAnswer));
  if (deadAnswer) check.fail("effEditOpen answers %lld for a destroyed window", static_cast<long long>(deadAnswer));
  check.note("effEditOpen with a null window answers %lld, with a destroyed one %lld",
             static_cast<long long>(nullAnswer), static_cast<long long>(deadAnswer));
  watch.verify(check, 2);
  host.close();
}

// Open and close while the audio thread processes and another thread
// automates: the effect passes every change to its editor on that thread,
// which must not touch the editor's window or connection.
void busy(ValidationRun& run, const ModuleIdentity& identity, EditorHostWindow& shown) {
  Check check(run, "editor.while-processing-and-automating");
  ValidatorHost host;
  if (!createHost(run, check, host)) return;
  host.start(48000.0f, 256);
  LeakWatch watch(run);
  std::atomic<bool> done{false};
  std::atomic<long> blocks{0}, changes{0}, nonFinite{0};
  std::thread audio([&] {
    Random random = run.random("editor.audio");
    StereoBlock<float> block(256, Layout::inPlace, 0);
    while (!done) {
      fillInput(block, random);
      block.load();
      block.process(host, 256);
      nonFinite += static_cast<long>(block.nonFinite());
      ++blocks;
    }
  });
  std::thread automation([&] {
    Random random = run.random("editor.automation");
    while (!done) {
      if (identity.numParams > 0)
        host.setParameter(random.below(identity.numParams), static_cast<float>(random.unit()));
      ++changes;
      if (changes % 64 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const int rounds = run.scaled(8) + 1;
  for (int round = 0; round < rounds; ++round) {
    if (round == 1) watch.warmedUp();  // the threads are running and have their stacks
    if (round == 1 + (rounds - 1) / 2) watch.halfway();
    host.dispatch(effEditOpen, 0, 0, shown.handle());
    idleFor(host, 120);
    host.dispatch(effEditClose);
    pumpHostEvents();
  }
  done = true;
  audio.join();
  automation.join();
  if (nonFinite) check.fail("%ld output samples not finite", nonFinite.load());
  check.note(
      "%d opens and closes with idle while %ld blocks were processed and %ld parameter changes made on two "
      "other threads",
      rounds, blocks.load(), changes.load());
  watch.verify(check, rounds - 1 - (rounds - 1) / 2);
  host.close();
}

}  // namespace

void editorChecks(ValidationRun& run, const ModuleIdentity& identity) {
  if (!identity.hasEditor) {
    Check check(run, "editor.all");
    check.skip("the module has no editor");
    return;
  }
  std::string problem;
  if (!prepareEditorHost(problem)) {
    Check check(run, "editor.all");
    check.fail("%s", problem.c_str());
    return;
  }
  LeakWatch group(run);
  EditorSize size;
  {
    ValidatorHost host;
    if (host.create(run.entry(), run.misalignedCalls())) size = editorSize(host);
  }
  EditorHostWindow shown(size.width, size.height, true);
  if (run.proceed()) cycles(run, identity, shown);
  if (run.proceed()) openTwice(run, shown);
  if (run.proceed()) withoutOpen(run);
  if (run.proceed()) hostWindowFirst(run);
  if (run.proceed()) badParents(run);
  if (run.proceed()) busy(run, identity, shown);
  if (!run.proceed()) return;
  Check check(run, "editor.objects-after-close");
  check.note("every effect of the editor checks closed");
  group.verify(check, 1, false);
}
