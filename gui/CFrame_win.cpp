// The frame's Windows half: platform set-up, the window class shared by all
// frames of the module, the child window and its window procedure, resizing
// through the host or the chain of windows, position and size queries,
// cursors, drop registration and the ordered tear-down.
#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "AEffGUIEditor.h"
#include "CDrawContext.h"
#include "CDropTarget_win.h"
#include "CFrame.h"
#include "CFrameWindow_win.h"
#include "COffscreenContext.h"
#include "COptionMenu.h"
#include "CTextEdit.h"
#include "GdiScope_win.h"
#include "ModuleInstance.h"
#include "PlatformState_win.h"

namespace VSTGUI {

namespace {

// The window class, shared by every frame of the module: registered by the
// first frame that creates a window and unregistered with the last.
char className[64];
int classUseCount = 0;

// Frames holding the image library; the drawing references into it are
// cleared when the last one lets it go, so that nothing calls into an
// unloaded library.
int imageLibraryUsers = 0;

HWND hwndOf(void* window) { return static_cast<HWND>(window); }

// The timer that registers a new frame's drop target. Registering with OLE
// costs about as much as the editor's whole first paint; nobody can drop
// anything on a window that is not on screen yet, so a new frame takes its
// drops a moment after it appeared. Timer messages come after paints.
const UINT_PTR kDropRegistrationTimer = 1;

RECT windowRect(HWND window) {
  RECT rect{0, 0, 0, 0};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace

// --- construction and tear-down ---

void CFrame::setUpPlatform(bool childWindow) {
  // Undone by the destructor only when it took: on a thread whose COM the
  // host set up differently, an unbalanced OleUninitialize would take the
  // host's COM down.
  oleInitialized = SUCCEEDED(OleInitialize(nullptr));
  alphaBlendFunction = nullptr;
  transparentBltFunction = nullptr;
  HMODULE library = LoadLibraryA("msimg32.dll");
  imageLibrary = library;
  if (!library) return;
  ++imageLibraryUsers;
  alphaBlendFunction =
      reinterpret_cast<AlphaBlendFunction>(reinterpret_cast<void*>(GetProcAddress(library, "AlphaBlend")));
  OSVERSIONINFOA local;
  OSVERSIONINFOA& version = childWindow ? platformVersion : local;
  std::memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (GetVersionExA(&version) && version.dwPlatformId > 1)
    transparentBltFunction =
        reinterpret_cast<TransparentBltFunction>(reinterpret_cast<void*>(GetProcAddress(library, "TransparentBlt")));
}

bool CFrame::initFrame(void* parentWindow) {
  if (!parentWindow) return false;
  if (classUseCount++ == 0) {
    std::snprintf(className, sizeof(className), "Plugin%p", moduleInstance);
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = CFrameWindow::procedure;
    windowClass.hInstance = static_cast<HINSTANCE>(moduleInstance);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    swappedMouseButtons = GetSystemMetrics(SM_SWAPBUTTON) > 0;
  }
  usesWindowClass = true;
  HWND created = CreateWindowExA(0, className, "Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                 0, size.getWidth(), size.getHeight(), hwndOf(parentWindow), nullptr,
                                 static_cast<HINSTANCE>(moduleInstance), nullptr);
  window = created;
  // The pointer-sized slot: SetWindowLongA would cut the frame's address in
  // half on 64-bit Windows.
  if (created) {
    SetWindowLongPtrA(created, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Drop-active from now on; the target itself is registered by the
    // timer's first message (or by an earlier setDropActive(true)).
    dropActive = true;
    SetTimer(created, kDropRegistrationTimer, USER_TIMER_MINIMUM, nullptr);
  }
  // A dead parent window makes CreateWindowExA fail: no window, no frame
  // that an editor could show.
  return created != nullptr;
}

void CFrame::untieWindow() {
  if (window) SetWindowLongPtrA(hwndOf(window), GWLP_USERDATA, 0);
}

void CFrame::endMenuLoops() { EndMenu(); }

void CFrame::releasePlatform() {
  if (oleInitialized) OleUninitialize();
  oleInitialized = false;
  if (imageLibrary) {
    FreeLibrary(static_cast<HMODULE>(imageLibrary));
    imageLibrary = nullptr;
    if (--imageLibraryUsers == 0) {
      alphaBlendFunction = nullptr;
      transparentBltFunction = nullptr;
    }
  }
}

void CFrame::tearDownWindow() {
  if (window) {
    HWND own = hwndOf(window);
    if (dispatchDepth > 0) {
      // A handler of this window's message is still running, with a draw
      // context on the window's device context: the window goes with the
      // frame, after the handler. Until then it is hidden and untied.
      ShowWindow(own, SW_HIDE);
      return;
    }
    // The host may have destroyed its window, and with it this one, while
    // the window waited untied. Otherwise untie first, so that the messages
    // of the window's destruction no longer reach this frame.
    if (IsWindow(own)) {
      SetWindowLongPtrA(own, GWLP_USERDATA, 0);
      DestroyWindow(own);
    }
    window = nullptr;
  }
  if (usesWindowClass) {
    usesWindowClass = false;
    if (--classUseCount == 0) UnregisterClassA(className, static_cast<HINSTANCE>(moduleInstance));
  }
}

// --- window procedure ---

LRESULT CALLBACK CFrameWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CFrame* frame = reinterpret_cast<CFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!frame) return DefWindowProcA(window, message, wParam, lParam);
  // The handlers below may end in the host, which may close the editor:
  // the frame stays alive until this message is handled, and every context
  // made here is released before the scope ends.
  const CFrame::DispatchScope scope(frame);
  switch (message) {
    case WM_DESTROY:
      // The host destroys its window before closing the editor: from now on
      // the frame leaves the window alone. The drop registration must go
      // while the window still exists, or the target is never released.
      frame->setOpenFlag(false);
      frame->systemWindow = nullptr;
      frame->setDropActive(false);
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      frame->window = nullptr;
      break;
    case WM_TIMER:
      if (wParam != kDropRegistrationTimer) break;
      KillTimer(window, kDropRegistrationTimer);
      if (frame->dropActive && !frame->dropTarget) frame->dropTarget = CFrameWindow::registerDropTarget(frame, window);
      return 0;
    case WM_PAINT: {
      RECT update;
      if (!GetUpdateRect(window, &update, FALSE)) break;
      paint(frame, window);
      return 0;
    }
    case WM_DRAWITEM:
      if (drawMenuItem(frame, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return 1;
      break;
    case WM_MEASUREITEM:
      if (measureMenuItem(frame, window, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam))) return 1;
      break;
    case WM_CTLCOLOREDIT:
      // Without an answer the field paints black on white whatever the
      // control's colours.
      if (HBRUSH brush = editFieldColors(frame, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      // The state the message carries, not the state of this moment: a
      // quick tap, a pen, or a host whose thread was busy delivers the
      // press when the button is up again, and the views would drop it.
      // Tracking loops still read the live state and end at once then.
      const CButtonState buttons = pressButtons(message, wParam);
      CDrawContext* context = new CDrawContext(frame, nullptr, window);
      CPoint where(LOWORD(lParam), HIWORD(lParam));
      frame->mouse(context, where, buttons);
      context->forget();
      return 0;
    }
    case WM_MOUSEWHEEL: {
      CDrawContext* context = new CDrawContext(frame, nullptr, window);
      CPoint where(0, 0);
      context->getMouseLocation(where);
      const float distance = static_cast<short>(HIWORD(wParam)) / 120.0f;
      const bool used = frame->onWheel(context, where, distance);
      context->forget();
      // A turn that a view used is not passed on: DefWindowProcA would hand
      // it to the host's window, which would scroll as well.
      if (used) return 0;
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

CButtonState CFrameWindow::pressButtons(UINT message, WPARAM wParam) {
  CButtonState state = 0;
  if (message == WM_LBUTTONDOWN || (wParam & MK_LBUTTON)) state |= kButtonLeft;
  if (message == WM_MBUTTONDOWN || (wParam & MK_MBUTTON)) state |= kButtonMiddle;
  if (message == WM_RBUTTONDOWN || (wParam & MK_RBUTTON)) state |= kButtonRight;
  if (wParam & MK_SHIFT) state |= kModifierShift;
  if (wParam & MK_CONTROL) state |= kModifierControl;
  // Alt is not in wParam; GetKeyState answers as of the messages taken so
  // far, this one included, where GetAsyncKeyState would answer for now.
  if (GetKeyState(VK_MENU) & 0x8000) state |= kModifierAlt;
  return state;
}

namespace {

// The scheme of the option menu whose pop-up is open: the menu that opened
// it is the focus view for the length of its menu loop.
COptionMenuScheme* focusMenuScheme(CFrame* frame) {
  CView* focus = frame->getFocusView();
  if (!focus || !focus->isTypeOf("COptionMenu")) return nullptr;
  return static_cast<COptionMenu*>(focus)->getScheme();
}

}  // namespace

bool CFrameWindow::measureMenuItem(CFrame* frame, HWND window, MEASUREITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU || !item->itemData) return false;
  COptionMenuScheme* scheme = focusMenuScheme(frame);
  if (!scheme) return false;
  const ScopedReference keep(scheme);
  CDrawContext* context = new CDrawContext(frame, nullptr, window);
  CPoint size(0, 0);
  scheme->getItemSize(reinterpret_cast<const char*>(item->itemData), context, size);
  context->forget();
  item->itemWidth = static_cast<UINT>(size.h > 0 ? size.h : 0);
  item->itemHeight = static_cast<UINT>(size.v > 0 ? size.v : 0);
  return true;
}

bool CFrameWindow::drawMenuItem(CFrame* frame, const DRAWITEMSTRUCT* item) {
  if (!item || item->CtlType != ODT_MENU || !item->itemData) return false;
  COptionMenuScheme* scheme = focusMenuScheme(frame);
  if (!scheme) return false;
  const ScopedReference keep(scheme);
  int32_t state = 0;
  if (item->itemState & ODS_CHECKED) state |= kMenuItemChecked;
  if (item->itemState & ODS_DISABLED) state |= kMenuItemDisabled;
  if (item->itemState & ODS_SELECTED) state |= kMenuItemSelected;
  // The item's own rectangle: the scheme fills all of it and nothing
  // beyond, so no row of the item above or below takes this item's colour.
  const RECT& r = item->rcItem;
  const CRect rect(r.left, r.top, r.right, r.bottom);
  CDrawContext* context = new CDrawContext(frame, item->hDC, nullptr);
  scheme->drawItem(reinterpret_cast<const char*>(item->itemData), static_cast<int32_t>(item->itemID), state, context,
                   rect);
  context->forget();
  return true;
}

HBRUSH CFrameWindow::editFieldColors(CFrame* frame, HDC dc, HWND field) {
  CView* focus = frame->getFocusView();
  if (!focus || !focus->isTypeOf("CTextEdit")) return nullptr;
  CTextEdit* edit = static_cast<CTextEdit*>(focus);
  // Only the focus view's own field gets its colours.
  if (!field || edit->getEditWindow() != field) return nullptr;
  return static_cast<HBRUSH>(edit->fieldColors(dc));
}

void CFrameWindow::paint(CFrame* frame, HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const CRect area(ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom);
  if (COffscreenContext* buffer = frame->getBackBuffer()) {
    frame->drawRect(buffer, area);
    CDrawContext* screen = new CDrawContext(frame, dc, window);
    buffer->copyToContext(screen, area, CPoint(area.left, area.top));
    screen->forget();
  } else {
    CDrawContext* screen = new CDrawContext(frame, dc, window);
    frame->drawRect(screen, area);
    screen->forget();
  }
  EndPaint(window, &ps);
}

void CFrame::showBackBuffer(const CRect& area) {
  if (!window || !backBuffer || !backBuffer->getDeviceContext() || area.isEmpty()) return;
  ScopedWindowDC screen(hwndOf(window));
  if (!screen.get()) return;
  BitBlt(screen.get(), area.left, area.top, area.getWidth(), area.getHeight(),
         static_cast<HDC>(backBuffer->getDeviceContext()), area.left, area.top, SRCCOPY);
}

// --- queries ---

// With or without an editor: controls time double clicks with it, and a
// clock standing at 0 would make every second click a double click.
long CFrame::getTicks() const { return static_cast<long>(GetTickCount()); }

bool CFrame::getCurrentLocation(CPoint& where) {
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  if (window) {
    const RECT rect = windowRect(hwndOf(window));
    cursor.x -= rect.left;
    cursor.y -= rect.top;
  }
  where = CPoint(cursor.x, cursor.y);
  return true;
}

bool CFrame::getPosition(long& x, long& y) const {
  if (!openFlag) return false;
  HWND outer = hwndOf(getOuterWindow());
  if (!outer) return false;
  const RECT rect = windowRect(outer);
  POINT corner{rect.left, rect.top};
  MapWindowPoints(HWND_DESKTOP, GetParent(outer), &corner, 1);
  x = corner.x;
  y = corner.y;
  return true;
}

bool CFrame::getSize(CRect* out) const {
  if (!openFlag || !out || !window) return false;
  HWND parent = GetParent(hwndOf(window));
  if (!parent) return false;
  const RECT rect = windowRect(parent);
  POINT corner{rect.left, rect.top};
  MapWindowPoints(HWND_DESKTOP, GetParent(parent), &corner, 1);
  *out = CRect(corner.x, corner.y, corner.x + (rect.right - rect.left), corner.y + (rect.bottom - rect.top));
  return true;
}

void* CFrame::getOuterWindow() const {
  if (!window) return nullptr;
  const RECT inner = windowRect(hwndOf(window));
  const long width = inner.right - inner.left;
  const long height = inner.bottom - inner.top;
  HWND w = hwndOf(window);
  while (w) {
    if (GetWindowLongA(w, GWL_STYLE) & WS_CAPTION) return w;
    HWND parent = GetParent(w);
    if (!parent) return w;
    const RECT outer = windowRect(parent);
    if (labs((outer.right - outer.left) - width) > 60 || labs((outer.bottom - outer.top) - height) > 60) return w;
    w = parent;
  }
  return nullptr;
}

// --- resizing ---

bool CFrame::setSize(long width, long height) {
  // Asking the host to size its window may close the editor.
  const DispatchScope scope(this);
  if (!getOpenFlag() || tornDown) return false;
  if (width == size.getWidth() && height == size.getHeight()) return false;
  if (backBuffer) backBuffer->forget();
  backBuffer = nullptr;

  switch (sizeThroughHost(width, height)) {
    case HostSizing::kClosedMeanwhile:
      return false;
    case HostSizing::kSized:
      size.right = size.left + width;
      size.bottom = size.top + height;
      if (window) SetWindowPos(hwndOf(window), nullptr, 0, 0, width, height, SWP_NOMOVE);
      return true;
    case HostSizing::kNotSized:
      break;
  }

  size.right = size.left + width;
  size.bottom = size.top + height;
  const long frameBorder = 2 * GetSystemMetrics(SM_CYDLGFRAME);
  long dw = 0;
  long dh = 0;
  HWND w = hwndOf(window);
  bool first = true;
  while (w && frameBorder != 0 && (first || dw != frameBorder)) {
    first = false;
    HWND parent = GetParent(w);
    if (!parent) break;
    char name[1024] = "";
    GetClassNameA(parent, name, sizeof(name));
    if (std::strcmp(name, "MDIClient") == 0) break;
    const RECT inner = windowRect(w);
    const RECT outer = windowRect(parent);
    SetWindowPos(w, nullptr, 0, 0, width + dw, height + dh, SWP_NOMOVE);
    dw += (outer.right - outer.left) - (inner.right - inner.left);
    dh += (outer.bottom - outer.top) - (inner.bottom - inner.top);
    // A parent much larger than its child belongs to the host; leave it.
    if (dw > 80 || dh > 80) return true;
    if (dw < 0) dw = 0;
    if (dh < 0) dh = 0;
    w = parent;
  }
  if (w) SetWindowPos(w, nullptr, 0, 0, width + dw, height + dh, SWP_NOMOVE);
  CViewContainer::setViewSize(CRect(0, 0, width, height));
  return true;
}

// --- stand-alone open and close ---

bool CFrame::open(CPoint* /*where*/) {
  if (!ownsWindow) return false;
  if (getOpenFlag()) {
    if (window) BringWindowToTop(GetParent(GetParent(hwndOf(window))));
    return false;
  }
  if (systemWindow && initFrame(systemWindow)) setOpenFlag(true);
  return getOpenFlag();
}

bool CFrame::close() {
  if (!ownsWindow || !getOpenFlag() || !systemWindow) return false;
  systemWindow = nullptr;
  return true;
}

// --- drop target and cursor ---

bool CFrame::setDropActive(bool on) {
  if (!dropActive && !on) return true;
  if (!window) return false;
  // Settled now: a registration still waiting for its timer is not needed.
  KillTimer(hwndOf(window), kDropRegistrationTimer);
  if (dropTarget) {
    // OLE may still hold the target while a drag is under way; cut it from
    // this frame first, so that a late notification reaches no dead frame.
    dropTarget->detachFrame();
    // The platform drops its reference, which destroys the target.
    RevokeDragDrop(hwndOf(window));
    dropTarget = nullptr;
  }
  if (on) dropTarget = CFrameWindow::registerDropTarget(this, hwndOf(window));
  dropActive = on;
  return true;
}

CDropTarget* CFrameWindow::registerDropTarget(CFrame* frame, HWND window) {
  // Made with count 0: the registration takes the first reference, and the
  // revocation's release destroys the target. Out of memory, the frame
  // takes no drops: this runs in the window's timer message (or a caller's
  // setDropActive), where a throw would cross the window procedure.
  CDropTarget* target = new (std::nothrow) CDropTarget(frame);
  if (!target) return nullptr;
  if (FAILED(RegisterDragDrop(window, target))) {
    // Nobody took a reference: the target is ours to end, and the frame
    // simply takes no drops.
    target->AddRef();
    target->Release();
    return nullptr;
  }
  return target;
}

void CFrame::setCursor(CCursorKind kind) {
  if (!defaultCursor) defaultCursor = GetCursor();
  LPCSTR id = nullptr;
  switch (kind) {
    case kCursorWait:
      id = IDC_WAIT;
      break;
    case kCursorResizeHorizontal:
      id = IDC_SIZEWE;
      break;
    case kCursorResizeVertical:
      id = IDC_SIZENS;
      break;
    case kCursorMove:
      id = IDC_SIZEALL;
      break;
    case kCursorResizeNESW:
      id = IDC_SIZENESW;
      break;
    case kCursorResizeNWSE:
      id = IDC_SIZENWSE;
      break;
    case kCursorNotAllowed:
      id = IDC_NO;
      break;
    case kCursorHand:
      id = IDC_HAND;
      break;
    default:
      break;  // kCursorDefault, kCursorCopy and unknown kinds
  }
  SetCursor(id ? LoadCursorA(nullptr, id) : static_cast<HCURSOR>(defaultCursor));
}

}  // namespace VSTGUI
