// The editor, driven as Linux hosts drive it: the rectangle asked before the
// first open, open, idle and close cycles in real top-level X windows (the
// window id as effEditOpen's pointer), a second open without a close, a
// close without an open, idle without an editor, the host's window
// destroyed before the editor is closed, open with a null or a dead window,
// and open and close while other threads process and automate. Every check
// counts what the module holds through the ledger (its X connections and
// their resources, its descriptors, its heap blocks): everything must be
// back where it was.
//
// The host's windows live on the validator's own connection, which the
// ledger leaves out of the module's; the module makes its windows in them
// on connections of its own.
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "AudioBlock.h"
#include "LeakWatch.h"
#include "ObjectLedger.h"
#include "ValidationGroups.h"
#include "ValidatorDisplay_x11.h"
#include "X11RequestTrap_x11.h"

namespace {

// A host's top-level window whose inside has the editor's size: shown
// (mapped, where editors paint for real) or not, as hosts make windows for
// editors before they show them.
class HostWindow {
 public:
  HostWindow(int width, int height, bool visible = false) : display(validatorDisplay()) {
    if (!display) return;
    const int screen = DefaultScreen(display);
    X11RequestTrap trap(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    const Window made = XCreateWindow(display, RootWindow(display, screen), 40, 40, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel, &attributes);
    XStoreName(display, made, "plughost validate");
    if (visible) XMapRaised(display, made);
    if (!trap.failed()) window = made;
  }
  ~HostWindow() { destroy(); }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The window as effEditOpen takes it.
  void* handle() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }
  bool ok() const { return window != None; }
  void destroy() {
    if (window == None) return;
    X11RequestTrap trap(display);
    XDestroyWindow(display, window);
    window = None;
  }
  int children() const {
    Window first = None;
    return list(first);
  }
  // The first child's size; false without a child.
  bool childSize(int& width, int& height) const {
    Window first = None;
    if (list(first) < 1) return false;
    X11RequestTrap trap(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, first, &attributes) || trap.failed()) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
  }

 private:
  int list(Window& first) const {
    if (window == None) return 0;
    // The editor's connection makes its window: wait until the server has
    // carried out what every connection sent so far.
    finishRequests(display);
    X11RequestTrap trap(display);
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count) || trap.failed()) return 0;
    if (count) first = children[0];
    if (children) XFree(children);
    return static_cast<int>(count);
  }

  Display* display;
  Window window = None;
};

// The host's own events (its connection asks for none, but the server's
// answers must not pile up).
void pumpEvents() {
  Display* display = validatorDisplay();
  XSync(display, False);
  while (XPending(display)) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

// The host's idle: its events and effEditIdle about every 10 ms.
void idleFor(ValidatorHost& host, int milliseconds) {
  const auto start = std::chrono::steady_clock::now();
  do {
    pumpEvents();
    host.dispatch(effEditIdle);
    usleep(10000);
  } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds));
  pumpEvents();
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

// What the module holds while its editor is open, beside what it held
// before: the connections and X resources of one editor, on the line and
// as figures.
void noteWhileOpen(Check& check, ValidationRun& run, const ObjectCounts& before) {
  if (!run.ledger()) return;
  const ObjectCounts open = run.ledger()->counts();
  const std::string held = objectDifferences(before, open, true);
  check.note("with the editor open: %s", held.empty() ? "nothing more" : held.c_str());
  for (int kind = kXClients; kind <= kXOtherResources; ++kind)
    check.figure(std::string("open.") + objectKindName(kind),
                 static_cast<double>(open.alive[kind] - before.alive[kind]));
}

void cycles(ValidationRun& run, const ModuleIdentity& identity, HostWindow& shown) {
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
    // The shown window and new unmapped ones in turn, as hosts reuse their
    // windows or make one per open.
    HostWindow hidden(size.width, size.height);
    HostWindow& window = i % 2 == 0 ? shown : hidden;
    if (!window.ok()) {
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
    if (i == 0) noteWhileOpen(check, run, before);
    poke(host);
    host.dispatch(effEditClose);
    pumpEvents();
    leftOpen += window.children();
  }
  if (refused) check.fail("effEditOpen answered 0 in %d of %d cycles", refused, warmUp + count);
  if (childless) check.fail("no editor window in the host's window in %d cycles", childless);
  if (leftOpen) check.fail("%d editor windows left in the host's window after effEditClose", leftOpen);
  check.note("%d cycles of open (in a shown window and in new unmapped ones), idle, keys, knob mode and wheel, close",
             warmUp + count);
  watch.verify(check, count - count / 2);
  host.close();
}

void openTwice(ValidationRun& run, HostWindow& shown) {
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
    HostWindow& first = shown;
    HostWindow second(size.width, size.height);
    // The same window twice, then another window without a close between.
    host.dispatch(effEditOpen, 0, 0, first.handle());
    idleFor(host, 30);
    host.dispatch(effEditOpen, 0, 0, first.handle());
    idleFor(host, 30);
    host.dispatch(effEditOpen, 0, 0, second.handle());
    idleFor(host, 30);
    host.dispatch(effEditClose);
    pumpEvents();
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
  HostWindow window(size.width, size.height);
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
  pumpEvents();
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
    HostWindow window(size.width, size.height, round % 2 == 0);
    host.dispatch(effEditOpen, 0, 0, window.handle());
    idleFor(host, 30);
    // The editor's window goes with the host's; the editor hears of it on
    // its own connection.
    window.destroy();
    // The host goes on idling the editor whose window is gone, then closes it.
    idleFor(host, 30);
    poke(host);
    host.dispatch(effEditClose);
    pumpEvents();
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
    HostWindow window(100, 100);
    dead = window.handle();
  }
  pumpEvents();
  const VstIntPtr deadAnswer = host.dispatch(effEditOpen, 0, 0, dead);
  idleFor(host, 20);
  host.dispatch(effEditClose);
  pumpEvents();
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
// which must not touch the editor's connection.
void busy(ValidationRun& run, const ModuleIdentity& identity, HostWindow& shown) {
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
      if (changes % 64 == 0) usleep(1000);
    }
  });
  const int rounds = run.scaled(8) + 1;
  for (int round = 0; round < rounds; ++round) {
    if (round == 1) watch.warmedUp();  // the threads are running and have their stacks
    if (round == 1 + (rounds - 1) / 2) watch.halfway();
    host.dispatch(effEditOpen, 0, 0, shown.handle());
    idleFor(host, 120);
    host.dispatch(effEditClose);
    pumpEvents();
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
  if (!validatorDisplay()) {
    Check check(run, "editor.all");
    check.fail("no X display to make the host's windows on (is DISPLAY set?)");
    return;
  }
  LeakWatch group(run);
  EditorSize size;
  {
    ValidatorHost host;
    if (host.create(run.entry(), run.misalignedCalls())) size = editorSize(host);
  }
  HostWindow shown(size.width, size.height, true);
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
