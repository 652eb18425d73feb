#include "CMenuPopup_x11.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CFrameWindow_x11.h"
#include "COffscreenContext.h"
#include "COptionMenuScheme.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

CMenuPopup::CMenuPopup(COptionMenuScheme* scheme) : scheme(scheme) {
  if (scheme) scheme->remember();
}

CMenuPopup::~CMenuPopup() {
  if (scheme) scheme->forget();
}

bool CMenuPopup::append(Item item) {
  try {
    items.push_back(std::move(item));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

namespace {

// The toolkit's own look, after the Windows menu at 96 dots per inch: a
// one-pixel border and two pixels of padding round the items, the check
// mark's column before the texts, the arrow's column after them.
constexpr int32_t kFrame = 3;
constexpr int32_t kItemHeight = 20;
constexpr int32_t kSeparatorHeight = 7;
constexpr int32_t kTextLeft = 26;
constexpr int32_t kTabGap = 24;
constexpr int32_t kArrowColumn = 20;
// What Windows adds to the width a scheme measures for an item: the width
// of its check mark, less one.
constexpr int32_t kOwnerDrawnMargin = 12;
// Between two columns: a line with this much room on either side.
constexpr int32_t kColumnGap = 2;
// A sub-menu covers this much of the menu it opens from.
constexpr int32_t kSubMenuOverlap = 3;
constexpr CFontId kMenuFont = kFontNormal;
const CColor kBorderColor(151, 151, 151, 255);
const CColor kSeparatorColor(189, 189, 189, 255);

// How long the loop waits for input in one turn, and how often a pointer
// grab that another client holds is tried again (10 ms apart).
constexpr int kTurnMilliseconds = 10;
constexpr int kGrabAttempts = 20;

void* handleOf(Window window) { return reinterpret_cast<void*>(static_cast<uintptr_t>(window)); }

CColor systemColor(CMenuSystemColor which) {
  CColor color = menuSystemColor(which);
  color.alpha = 255;
  return color;
}

void sleepMilliseconds(int milliseconds) {
  timespec pause{0, static_cast<long>(milliseconds) * 1000000L};
  while (nanosleep(&pause, &pause) != 0) {
  }
}

// X timestamps are 32 bits of milliseconds and wrap around.
bool before(Time time, Time reference) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) - static_cast<uint32_t>(reference)) < 0;
}

// What a Windows menu shows of an item's text: "&x" is x (the mnemonic,
// whose underline Windows hides until Alt is pressed), "&&" an ampersand.
std::string shownText(const std::string& text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// An item's text before and after its first tab.
std::pair<std::string, std::string> splitAtTab(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

bool isChoice(const CMenuPopup::Item& item) { return item.kind == CMenuPopup::ItemKind::kChoice && item.id != 0; }
bool isSeparator(const CMenuPopup::Item& item) { return item.kind == CMenuPopup::ItemKind::kSeparator; }

// One run of a pop-up: its open levels (the top pop-up and the sub-menus
// opened from it), the grabs, and the choice.
class PopupSession : public CFrameWindow::MenuLoop {
 public:
  PopupSession(CFrame* frame, Display* display, bool rightButtonChooses)
      : frame(frame), display(display), rightButtonChooses(rightButtonChooses) {}
  ~PopupSession() {
    close();
    if (measure) measure->forget();
  }
  PopupSession(const PopupSession&) = delete;
  PopupSession& operator=(const PopupSession&) = delete;

  uint32_t run(CMenuPopup* top, const CPoint& at);
  void endLoop() override {
    ended = true;
    close();
  }
  bool owns(Window window) const {
    for (const Level& level : levels)
      if (level.window == window) return true;
    return false;
  }

 private:
  struct Level {
    CMenuPopup* menu = nullptr;
    Window window = 0;
    // Where the level lies on the screen.
    CRect screen;
    // Each item's rectangle in the level's window.
    std::vector<CRect> items;
    // The x of each line between two columns.
    std::vector<int32_t> columnLines;
    int32_t highlighted = -1;
    // The item of the level below that opened this one.
    int32_t parentItem = -1;
  };

  // Lays level out: its items' rectangles and its size (in screen).
  bool layout(Level& level);
  // Opens menu as a new level: at the screen point at for the top one,
  // beside the item parentItem of the innermost level for a sub-menu.
  bool openLevel(CMenuPopup* menu, const CPoint& at, int32_t parentItem);
  // Keeps the first count levels and closes the others.
  void closeLevels(size_t count);
  void paint(const Level& level);
  void drawItem(CDrawContext* context, const Level& level, int32_t index);
  bool grab();
  void close();

  void handle(XEvent& event);
  // The level and item at a screen point: false outside every level; item
  // -1 on a level's border, padding or separator.
  bool hit(int32_t x, int32_t y, size_t& level, int32_t& item) const;
  void pointAt(size_t level, int32_t item);
  void highlight(size_t level, int32_t item);
  void moveHighlight(int32_t direction);
  // The innermost level's highlighted item is acted on (Return, Right).
  void openHighlightedSubMenu();
  void press(const XButtonEvent& event);
  void release(const XButtonEvent& event);
  void key(XKeyEvent& event);

  static Bool takes(Display*, XEvent* event, XPointer session);

  CFrame* frame;
  Display* display;
  bool rightButtonChooses;
  std::vector<Level> levels;
  // Measures texts (and lends the scheme a context to measure in).
  COffscreenContext* measure = nullptr;
  CRect screenArea;
  Time openTime = 0;
  bool grabbedPointer = false;
  bool grabbedKeyboard = false;
  // A press inside the pop-up, or the pointer moving onto an item: from
  // then on a release chooses.
  bool armed = false;
  bool done = false;
  // The frame ended the loop (it tears down).
  bool ended = false;
  uint32_t chosen = 0;
};

Bool PopupSession::takes(Display*, XEvent* event, XPointer session) {
  const PopupSession* self = reinterpret_cast<const PopupSession*>(session);
  switch (event->type) {
    // The pointer and the keyboard are the pop-up's while it is open.
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case KeyPress:
    case KeyRelease:
      return True;
    case Expose:
      return self->owns(event->xexpose.window);
    default:
      return False;
  }
}

uint32_t PopupSession::run(CMenuPopup* top, const CPoint& at) {
  screenArea =
      CRect(0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display)));
  measure = new (std::nothrow) COffscreenContext(frame, 1, 1, kWhiteCColor);
  if (!measure || !openLevel(top, at, -1) || !grab()) {
    close();
    return 0;
  }
  const int connection = ConnectionNumber(display);
  while (!done && !ended) {
    XEvent event;
    while (!done && !ended && XCheckIfEvent(display, &event, takes, reinterpret_cast<XPointer>(this))) handle(event);
    if (done || ended) break;
    // What a Windows menu loop lets run meanwhile: the host's idle and
    // timers (through the editor's idle step) and the frame's paints. The
    // host may close the editor there, which ends this loop (endLoop).
    frame->doIdleStuff();
    if (ended || frame->isTornDown()) break;
    CFrameWindow::handleExposures(frame);
    // The host destroyed its window, and the frame's with it: the pop-up
    // has no owner any more.
    if (!frame->getWindow()) break;
    pollfd input{connection, POLLIN, 0};
    poll(&input, 1, kTurnMilliseconds);
  }
  close();
  return done && !ended ? chosen : 0;
}

bool PopupSession::layout(Level& level) {
  CMenuPopup* menu = level.menu;
  COptionMenuScheme* scheme = menu->getScheme();
  const int32_t count = menu->count();
  level.items.assign(static_cast<size_t>(count), CRect());
  level.columnLines.clear();
  measure->setFont(kMenuFont);
  // Per item: its column, top and height, and the width it asks for.
  std::vector<int32_t> column(static_cast<size_t>(count)), widths;
  int32_t columns = 1, y = kFrame, bottom = kFrame + 1, columnWidth = 0;
  for (int32_t i = 0; i < count; ++i) {
    const CMenuPopup::Item& item = menu->item(i);
    if (item.columnBreak && y > kFrame) {
      widths.push_back(columnWidth);
      columnWidth = 0;
      y = kFrame;
      ++columns;
    }
    CPoint size;
    if (scheme) {
      // The calls the Windows frame makes for owner-drawn items.
      scheme->getItemSize(isSeparator(item) ? "-" : item.text.c_str(), measure, size);
      // Windows widens owner-drawn items by its check mark's width.
      size.h += kOwnerDrawnMargin;
      if (item.kind == CMenuPopup::ItemKind::kSubMenu) size.h += kArrowColumn;
    } else if (isSeparator(item)) {
      size = CPoint(kTextLeft, kSeparatorHeight);
    } else {
      const auto parts = splitAtTab(shownText(item.text));
      size.h = kTextLeft + measure->getStringWidth(parts.first.c_str()) + kArrowColumn;
      if (!parts.second.empty()) size.h += kTabGap + measure->getStringWidth(parts.second.c_str());
      size.v = kItemHeight;
    }
    size.h = std::max<int32_t>(size.h, 0);
    size.v = std::max<int32_t>(size.v, 1);
    column[static_cast<size_t>(i)] = columns - 1;
    level.items[static_cast<size_t>(i)] = CRect(0, y, 0, y + size.v);
    y += size.v;
    bottom = std::max(bottom, y);
    columnWidth = std::max(columnWidth, size.h);
  }
  widths.push_back(columnWidth);
  // Every item is as wide as its column.
  std::vector<int32_t> lefts;
  int32_t x = kFrame;
  for (size_t c = 0; c < widths.size(); ++c) {
    if (c > 0) {
      level.columnLines.push_back(x + kColumnGap);
      x += 2 * kColumnGap + 1;
    }
    lefts.push_back(x);
    x += widths[c];
  }
  for (int32_t i = 0; i < count; ++i) {
    CRect& r = level.items[static_cast<size_t>(i)];
    const size_t c = static_cast<size_t>(column[static_cast<size_t>(i)]);
    r.left = lefts[c];
    r.right = lefts[c] + widths[c];
  }
  const int32_t width = std::max<int32_t>(x + kFrame, 2 * kFrame + 1);
  const int32_t height = bottom + kFrame;
  level.screen = CRect(0, 0, width, height);
  return true;
}

bool PopupSession::openLevel(CMenuPopup* menu, const CPoint& at, int32_t parentItem) {
  Level level;
  level.menu = menu;
  level.parentItem = parentItem;
  if (!layout(level)) return false;
  const int32_t width = level.screen.getWidth(), height = level.screen.getHeight();
  int32_t x = at.h, y = at.v;
  if (!levels.empty()) {
    // Beside its item: to the right of the menu it opens from, or to the
    // left where the screen ends; its first item level with the item.
    const Level& parent = levels.back();
    const CRect& item = parent.items[static_cast<size_t>(parentItem)];
    x = parent.screen.right - kSubMenuOverlap;
    if (x + width > screenArea.right) x = parent.screen.left - width + kSubMenuOverlap;
    y = parent.screen.top + item.top - kFrame;
  }
  // Inside the screen; a pop-up larger than the screen keeps its top-left
  // corner on it.
  x = std::max<int32_t>(screenArea.left, std::min<int32_t>(x, screenArea.right - width));
  y = std::max<int32_t>(screenArea.top, std::min<int32_t>(y, screenArea.bottom - height));
  level.screen = CRect(x, y, x + width, y + height);

  X11ErrorTrap trap(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.save_under = True;
  // Painted at once from the off-screen surface: no background to flash.
  attributes.background_pixmap = None;
  attributes.event_mask = ExposureMask | (levels.empty() ? PropertyChangeMask : 0);
  const Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned int>(width),
                                      static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &attributes);
  if (trap.failed() || !window) {
    if (window) XDestroyWindow(display, window);
    return false;
  }
  // For compositing managers, which draw pop-up menus their own way.
  const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
  const Atom popupMenu = XInternAtom(display, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
  XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&popupMenu), 1);
  if (levels.empty()) {
    // The server's time as the pop-up appears, from the notification of
    // that change (sent before the answer to the sync): input from before
    // was meant for the frame.
    XSync(display, False);
    XEvent event;
    if (XCheckTypedWindowEvent(display, window, PropertyNotify, &event)) openTime = event.xproperty.time;
  }
  XMapRaised(display, window);
  level.window = window;
  try {
    levels.push_back(std::move(level));
  } catch (const std::bad_alloc&) {
    XDestroyWindow(display, window);
    return false;
  }
  if (trap.failed()) {
    closeLevels(levels.size() - 1);
    return false;
  }
  paint(levels.back());
  return true;
}

void PopupSession::closeLevels(size_t count) {
  if (levels.size() <= count) return;
  X11ErrorTrap trap(display);
  while (levels.size() > count) {
    XDestroyWindow(display, levels.back().window);
    levels.pop_back();
  }
}

void PopupSession::paint(const Level& level) {
  const int32_t width = level.screen.getWidth(), height = level.screen.getHeight();
  COptionMenuScheme* scheme = level.menu->getScheme();
  const CColor back = scheme ? scheme->getMenuBackColor() : systemColor(kMenuSystemBack);
  COffscreenContext* surface = new (std::nothrow) COffscreenContext(frame, width, height, back);
  if (!surface) return;
  surface->setLineColor(kBorderColor);
  surface->drawRect(CRect(0, 0, width, height), kShapeStroked);
  surface->setFillColor(scheme ? scheme->getMenuTextColor() : kSeparatorColor);
  for (int32_t x : level.columnLines) surface->drawRect(CRect(x, kFrame, x + 1, height - kFrame), kShapeFilled);
  for (int32_t i = 0; i < level.menu->count(); ++i) drawItem(surface, level, i);
  CDrawContext* screen = new (std::nothrow) CDrawContext(frame, nullptr, handleOf(level.window));
  if (screen) {
    surface->copyToContext(screen, CRect(0, 0, width, height), CPoint(0, 0));
    screen->forget();
  }
  surface->forget();
}

void PopupSession::drawItem(CDrawContext* context, const Level& level, int32_t index) {
  const CMenuPopup::Item& item = level.menu->item(index);
  const CRect& r = level.items[static_cast<size_t>(index)];
  const bool selected = index == level.highlighted && !isSeparator(item);
  const bool greyed = item.kind == CMenuPopup::ItemKind::kGreyed;
  const bool disabled = greyed || item.kind == CMenuPopup::ItemKind::kTitle;
  COptionMenuScheme* scheme = level.menu->getScheme();
  CColor textColor;
  if (scheme) {
    // Greyed entries and titles are both disabled items on Windows.
    int32_t state = selected ? kMenuItemSelected : 0;
    if (item.checked) state |= kMenuItemChecked;
    if (disabled) state |= kMenuItemDisabled;
    scheme->drawItem(isSeparator(item) ? "-" : item.text.c_str(), static_cast<int32_t>(item.id), state, context, r);
    textColor = selected ? scheme->getSelectedTextColor() : scheme->getMenuTextColor();
  } else {
    if (isSeparator(item)) {
      const int32_t middle = r.top + r.getHeight() / 2;
      context->setFillColor(kSeparatorColor);
      context->drawRect(CRect(r.left + kTextLeft - 2, middle, r.right - 2, middle + 1), kShapeFilled);
      return;
    }
    if (selected) {
      context->setFillColor(systemColor(kMenuSystemSelection));
      context->drawRect(r, kShapeFilled);
    }
    // A title is disabled but not greyed: it keeps the text colour.
    textColor = greyed     ? systemColor(kMenuSystemDisabledText)
                : selected ? systemColor(kMenuSystemSelectedText)
                           : systemColor(kMenuSystemText);
    if (item.checked) {
      // A check mark two pixels thick in the column before the text.
      const int32_t x = r.left + 8, y = r.top + (r.getHeight() - 10) / 2;
      context->setLineWidth(1);
      context->setLineColor(textColor);
      for (int32_t d = 0; d < 2; ++d) {
        context->moveTo(CPoint(x, y + 4 + d));
        context->lineTo(CPoint(x + 3, y + 7 + d));
        context->lineTo(CPoint(x + 10, y + d));
      }
    }
    const auto parts = splitAtTab(shownText(item.text));
    context->setFont(kMenuFont);
    context->setFontColor(textColor);
    context->drawString(parts.first.c_str(), CRect(r.left + kTextLeft, r.top, r.right, r.bottom), 0, kAlignLeft);
    if (!parts.second.empty())
      context->drawString(parts.second.c_str(), CRect(r.left, r.top, r.right - kArrowColumn, r.bottom), 0, kAlignRight);
  }
  if (item.kind == CMenuPopup::ItemKind::kSubMenu) {
    const int32_t x = r.right - 13, middle = r.top + r.getHeight() / 2;
    const CPoint arrow[3] = {CPoint(x, middle - 4), CPoint(x + 4, middle), CPoint(x, middle + 4)};
    context->setFillColor(disabled && !scheme ? systemColor(kMenuSystemDisabledText) : textColor);
    context->fillPolygon(arrow, 3);
  }
}

bool PopupSession::grab() {
  const Window top = levels.front().window;
  // The window must be viewable: its map is done once the server answers.
  XSync(display, False);
  {
    // The keyboard first, so that keys typed once the pointer is held
    // reach the pop-up. Without it the pop-up still works with the pointer.
    X11ErrorTrap trap(display);
    grabbedKeyboard =
        XGrabKeyboard(display, top, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess && !trap.failed();
  }
  for (int attempt = 0; attempt < kGrabAttempts && !grabbedPointer; ++attempt) {
    if (attempt > 0) sleepMilliseconds(10);
    X11ErrorTrap trap(display);
    // Every pointer event goes to the top window, in screen coordinates
    // (x_root, y_root), wherever the pointer is.
    grabbedPointer = XGrabPointer(display, top, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess &&
                     !trap.failed();
  }
  // Without the pointer a click outside would go unseen: no pop-up then.
  return grabbedPointer;
}

void PopupSession::close() {
  if (levels.empty() && !grabbedPointer && !grabbedKeyboard) return;
  X11ErrorTrap trap(display);
  if (grabbedPointer) XUngrabPointer(display, CurrentTime);
  if (grabbedKeyboard) XUngrabKeyboard(display, CurrentTime);
  grabbedPointer = grabbedKeyboard = false;
  closeLevels(0);
}

bool PopupSession::hit(int32_t x, int32_t y, size_t& level, int32_t& item) const {
  const CPoint point(x, y);
  for (size_t l = levels.size(); l-- > 0;) {
    const Level& each = levels[l];
    if (!each.screen.pointInside(point)) continue;
    level = l;
    item = -1;
    const CPoint local(x - each.screen.left, y - each.screen.top);
    for (size_t i = 0; i < each.items.size(); ++i) {
      if (!each.items[i].pointInside(local)) continue;
      if (!isSeparator(each.menu->item(static_cast<int32_t>(i)))) item = static_cast<int32_t>(i);
      break;
    }
    return true;
  }
  return false;
}

void PopupSession::highlight(size_t level, int32_t item) {
  if (levels[level].highlighted == item) return;
  levels[level].highlighted = item;
  paint(levels[level]);
}

void PopupSession::pointAt(size_t level, int32_t item) {
  if (item < 0) {
    // The border or a separator of the innermost level: nothing is
    // highlighted there. Further out the open sub-menu's item stays.
    if (level + 1 == levels.size()) highlight(level, -1);
    return;
  }
  armed = true;
  if (levels.size() > level + 1 && levels[level + 1].parentItem != item) closeLevels(level + 1);
  highlight(level, item);
  const CMenuPopup::Item& pointed = levels[level].menu->item(item);
  // Pointing at a sub-menu's item opens it.
  if (pointed.kind == CMenuPopup::ItemKind::kSubMenu && pointed.subMenu && levels.size() == level + 1)
    openLevel(pointed.subMenu, CPoint(), item);
}

void PopupSession::moveHighlight(int32_t direction) {
  Level& level = levels.back();
  const int32_t count = level.menu->count();
  int32_t at = level.highlighted;
  for (int32_t step = 0; step < count; ++step) {
    at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
    if (!isSeparator(level.menu->item(at))) {
      highlight(levels.size() - 1, at);
      return;
    }
  }
}

void PopupSession::openHighlightedSubMenu() {
  const Level& level = levels.back();
  if (level.highlighted < 0) return;
  const CMenuPopup::Item& item = level.menu->item(level.highlighted);
  if (item.kind != CMenuPopup::ItemKind::kSubMenu || !item.subMenu) return;
  if (openLevel(item.subMenu, CPoint(), level.highlighted)) moveHighlight(1);
}

void PopupSession::press(const XButtonEvent& event) {
  // The wheel's notches (buttons 4 to 7) are no clicks.
  if (event.button > Button3) return;
  size_t level = 0;
  int32_t item = -1;
  if (!hit(event.x_root, event.y_root, level, item)) {
    // A click outside closes the pop-up; nothing is chosen.
    done = true;
    return;
  }
  armed = true;
  pointAt(level, item);
}

void PopupSession::release(const XButtonEvent& event) {
  if (!armed) return;
  if (event.button != Button1 && !(rightButtonChooses && event.button == Button3)) return;
  size_t level = 0;
  int32_t item = -1;
  if (!hit(event.x_root, event.y_root, level, item) || item < 0) return;
  const CMenuPopup::Item& released = levels[level].menu->item(item);
  // Greyed entries, titles and sub-menus' items keep the pop-up open.
  if (!isChoice(released)) return;
  chosen = released.id;
  done = true;
}

void PopupSession::key(XKeyEvent& event) {
  switch (XLookupKeysym(&event, 0)) {
    case XK_Down:
    case XK_KP_Down:
      moveHighlight(1);
      break;
    case XK_Up:
    case XK_KP_Up:
      moveHighlight(-1);
      break;
    case XK_Right:
    case XK_KP_Right:
      openHighlightedSubMenu();
      break;
    case XK_Left:
    case XK_KP_Left:
      if (levels.size() > 1) closeLevels(levels.size() - 1);
      break;
    case XK_Escape:
      if (levels.size() > 1)
        closeLevels(levels.size() - 1);
      else
        done = true;
      break;
    case XK_Return:
    case XK_KP_Enter: {
      const Level& level = levels.back();
      if (level.highlighted < 0) break;
      const CMenuPopup::Item& item = level.menu->item(level.highlighted);
      if (isChoice(item)) {
        chosen = item.id;
        done = true;
      } else {
        openHighlightedSubMenu();
      }
      break;
    }
    default:
      break;
  }
}

void PopupSession::handle(XEvent& event) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count != 0) break;
      for (const Level& level : levels)
        if (level.window == event.xexpose.window) paint(level);
      break;
    // Input from before the pop-up showed (the release of the click that
    // opened it, queued behind its press) was meant for the frame.
    case MotionNotify: {
      if (before(event.xmotion.time, openTime)) break;
      size_t level = 0;
      int32_t item = -1;
      if (hit(event.xmotion.x_root, event.xmotion.y_root, level, item))
        pointAt(level, item);
      else if (levels.back().highlighted >= 0)
        highlight(levels.size() - 1, -1);
      break;
    }
    case ButtonPress:
      if (!before(event.xbutton.time, openTime)) press(event.xbutton);
      break;
    case ButtonRelease:
      if (!before(event.xbutton.time, openTime)) release(event.xbutton);
      break;
    case KeyPress:
      if (!before(event.xkey.time, openTime)) key(event.xkey);
      break;
    default:
      break;
  }
}

}  // namespace

uint32_t CMenuPopup::track(CFrame* frame, const CPoint& at, bool rightButtonChooses) {
  Display* display = CFrameWindow::display(frame);
  if (!display || !frame->getWindow() || frame->isTornDown() || items.empty()) return 0;
  const CFrame::DispatchScope hold(frame);
  PopupSession session(frame, display, rightButtonChooses);
  if (!CFrameWindow::addMenuLoop(frame, &session)) return 0;
  const uint32_t chosen = session.run(this, at);
  CFrameWindow::removeMenuLoop(frame, &session);
  return chosen;
}

}  // namespace VSTGUI
