/*
 * Keeps an option menu's entries as malloc'd arrays: fixed-size text buffers, a parallel byte
 * array of check marks, and an array of referenced sub-menus. Each entry's kind is encoded in a
 * leading marker: a lone "-" is a separator, and "-M", "-G" and "-T" mark sub-menus, greyed
 * entries and titles. The current index follows insertions and removals. A click opens an edit
 * gesture and calls takeFocus, which builds the platform pop-up through build, tracks it, maps the
 * returned id back to a menu and entry through a PopupTree, reports the choice, then ends the
 * gesture.
 */
#include "COptionMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "CBitmap.h"
#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI {

namespace {

// Writes an entry into buffer (kTextBufferSize bytes): lead ("-M" or
// nothing), the number in the prefix format of width, and text, cut so
// that the entry keeps its terminator.
void formatEntry(char* buffer, const char* lead, int32_t width, int32_t number, const char* text) {
  // Example: width 3, number 7 and text "Saw" give "07 Saw"; a width outside 2 to 4 adds no
  // number. snprintf cuts the result to the buffer and always terminates it.
  switch (width) {
    case 2:
      std::snprintf(buffer, kTextBufferSize, "%s%1d %s", lead, static_cast<int>(number), text);
      break;
    case 3:
      std::snprintf(buffer, kTextBufferSize, "%s%02d %s", lead, static_cast<int>(number), text);
      break;
    case 4:
      std::snprintf(buffer, kTextBufferSize, "%s%03d %s", lead, static_cast<int>(number), text);
      break;
    default:
      std::snprintf(buffer, kTextBufferSize, "%s%s", lead, text);
      break;
  }
}

void copyEntry(char* to, const char* from) {
  // strncpy leaves a long text unterminated, hence the explicit terminator on the last byte.
  std::strncpy(to, from, kTextBufferSize - 1);
  to[kTextBufferSize - 1] = '\0';
}

// Grows a malloc'd array of count elements to capacity, zeroing the new
// slots; false (array untouched) when memory runs out.
template <typename T>
bool growArray(T*& array, int32_t count, int32_t capacity) {
  // realloc of a null array allocates, so the first growth needs no special case; the memset
  // zeroes only the slots past count.
  T* grown = static_cast<T*>(std::realloc(array, sizeof(T) * capacity));
  if (!grown) return false;
  std::memset(grown + count, 0, sizeof(T) * (capacity - count));
  array = grown;
  return true;
}

}  // namespace

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* pressedBackground, int32_t style)
    : CParamDisplay(size, background, style), pressedBackground(pressedBackground) {
  // CParamDisplay's constructor takes no listener or tag, so they are stored here.
  this->listener = listener;
  this->tag = tag;
  // The reference is held until the destructor.
  if (pressedBackground) pressedBackground->remember();
}

COptionMenu::~COptionMenu() {
  // Drops the reference on the last-chosen sub-menu before removeAllEntry releases the sub-menu
  // references.
  setLastItemMenu(nullptr);
  removeAllEntry();
  if (pressedBackground) pressedBackground->forget();
  if (scheme) scheme->forget();
}

bool COptionMenu::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "COptionMenu") == 0) || CParamDisplay::isTypeOf(name);
}

// --- entries ---

bool COptionMenu::growEntries() {
  // Grows by kEntryGrowth slots only when every slot is in use.
  if (entryCount < entriesAllocated) return true;
  const int32_t capacity = entriesAllocated + kEntryGrowth;
  if (!growArray(entries, entriesAllocated, capacity) || !growArray(checks, entriesAllocated, capacity)) return false;
  entriesAllocated = capacity;
  return true;
}

bool COptionMenu::growSubMenus() {
  if (subMenuCount < subMenusAllocated) return true;
  const int32_t capacity = subMenusAllocated + kSubMenuGrowth;
  if (!growArray(subMenus, subMenusAllocated, capacity)) return false;
  subMenusAllocated = capacity;
  return true;
}

bool COptionMenu::addEntry(const char* text, int32_t index) {
  // Refused at kMaxMenuEntries, or when either array cannot grow.
  if (entryCount >= kMaxMenuEntries || !growEntries()) return false;
  char* buffer = new (std::nothrow) char[kTextBufferSize];
  if (!buffer) return false;
  int32_t target = entryCount;
  // An index that is negative or past the end appends.
  if (index >= 0 && index < entryCount) {
    target = index;
    std::memmove(entries + index + 1, entries + index, sizeof(char*) * (entryCount - index));
    std::memmove(checks + index + 1, checks + index, entryCount - index);
  }
  entries[target] = buffer;
  checks[target] = 0;
  // A current entry at or after the insertion point moves down with it, so the same entry stays
  // current; an append leaves the index as it was.
  if (index >= 0 && index <= currentIndex) ++currentIndex;
  buffer[0] = '\0';
  // The number is the one-based position the entry lands at; entries shifted down keep their old
  // numbers. A null text leaves an empty entry, which reads as a plain choice.
  if (text) formatEntry(buffer, "", prefixNumbers, target + 1, text);
  ++entryCount;
  if (currentIndex == -1) currentIndex = 0;
  return true;
}

// Sub-menu entries are always appended, with the "-M" marker before the number.
bool COptionMenu::addSubMenu(COptionMenu* subMenu, const char* text) {
  if (!subMenu || !text || entryCount >= kMaxMenuEntries) return false;
  if (!growEntries() || !growSubMenus()) return false;
  char* buffer = new (std::nothrow) char[kTextBufferSize];
  if (!buffer) return false;
  formatEntry(buffer, "-M", prefixNumbers, entryCount + 1, text);
  entries[entryCount] = buffer;
  checks[entryCount] = 0;
  ++entryCount;
  // The reference is held until removeAllEntry releases it.
  subMenu->remember();
  subMenus[subMenuCount++] = subMenu;
  if (currentIndex == -1) currentIndex = 0;
  return true;
}

bool COptionMenu::removeEntry(int32_t index) {
  if (index < 0 || index >= entryCount) return false;
  char* removed = entries[index];
  const int32_t after = entryCount - index - 1;
  std::memmove(entries + index, entries + index + 1, sizeof(char*) * after);
  std::memmove(checks + index, checks + index + 1, after);
  entries[entryCount - 1] = nullptr;
  checks[entryCount - 1] = 0;
  delete[] removed;
  --entryCount;
  // A current entry after the removed one moves up with it; removing the current entry makes the
  // one before it current, or -1 when it was the first.
  if (index <= currentIndex) --currentIndex;
  if (entryCount == 0) currentIndex = -1;
  return true;
}

bool COptionMenu::removeAllEntry() {
  for (int32_t i = 0; i < entryCount; ++i) delete[] entries[i];
  // Frees every text buffer and releases every sub-menu, then resets counts and capacities so the
  // next add starts from empty arrays.
  for (int32_t i = 0; i < subMenuCount; ++i) subMenus[i]->forget();
  std::free(entries);
  std::free(checks);
  std::free(subMenus);
  entries = nullptr;
  checks = nullptr;
  subMenus = nullptr;
  entryCount = subMenuCount = 0;
  entriesAllocated = subMenusAllocated = 0;
  currentIndex = -1;
  // The sub-menu that held the last choice has left the tree with the list.
  if (lastItemMenu != this) setLastItemMenu(nullptr);
  return true;
}

bool COptionMenu::getEntry(int32_t index, char* text) const {
  if (index < 0 || index >= entryCount) return false;
  // Copies the stored entry with its marker and prefix; text must hold kTextBufferSize bytes.
  if (text) std::strcpy(text, entries[index]);
  return true;
}

bool COptionMenu::setEntry(int32_t index, const char* text) {
  if (index < 0 || index >= entryCount) return false;
  // Stored as given, with no marker or number added, cut to fit the buffer.
  if (text) copyEntry(entries[index], text);
  return true;
}

int32_t COptionMenu::getIndex(const char* text) const {
  if (!text) return -1;
  // Compares the whole stored entry, prefix and marker included.
  for (int32_t i = 0; i < entryCount; ++i)
    if (std::strcmp(entries[i], text) == 0) return i;
  return -1;
}

COptionMenu::EntryKind COptionMenu::kindOf(const char* entry) {
  // Any other second character after "-" leaves a plain choice, shown with its dash.
  if (entry[0] != '-') return EntryKind::kChoice;
  switch (entry[1]) {
    case '\0':
      return EntryKind::kSeparator;
    case 'M':
      return EntryKind::kSubMenu;
    case 'G':
      return EntryKind::kGreyed;
    case 'T':
      return EntryKind::kTitle;
    default:
      return EntryKind::kChoice;
  }
}

const char* COptionMenu::itemText(const char* entry, EntryKind kind) {
  switch (kind) {
    case EntryKind::kSubMenu:
    case EntryKind::kGreyed:
    case EntryKind::kTitle:
      // Skips the two-character marker, so "-M07 Pads" gives "07 Pads".
      return entry + 2;
    default:
      return entry;
  }
}

bool COptionMenu::isSeparatorOrTitle(int32_t index) const {
  const EntryKind kind = kindOf(entries[index]);
  return kind == EntryKind::kSeparator || kind == EntryKind::kTitle;
}

int32_t COptionMenu::prefixLength() const { return prefixNumbers >= 2 && prefixNumbers <= 4 ? prefixNumbers : 0; }

const char* COptionMenu::shownText(int32_t index) const {
  const char* text = entries[index];
  // An entry overwritten with a shorter text has no prefix to skip.
  const size_t skip = static_cast<size_t>(prefixLength());
  const size_t length = std::strlen(text);
  return text + (skip < length ? skip : length);
}

// --- selection and checks ---

int32_t COptionMenu::getCurrent(char* text, bool countSeparators) const {
  if (currentIndex < 0 || currentIndex >= entryCount) return -1;
  if (text) std::strcpy(text, entries[currentIndex]);
  if (countSeparators) return currentIndex;
  int32_t counted = 0;
  // Counts the earlier entries that are neither separators nor titles: for [title, A, separator,
  // B] with B current, the answer is 1.
  for (int32_t i = 0; i < currentIndex; ++i) counted += isSeparatorOrTitle(i) ? 0 : 1;
  return counted;
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparators) {
  if (index < 0 || index >= entryCount) return false;
  if (countSeparators) {
    // Counting separators, a separator or title cannot become current.
    if (isSeparatorOrTitle(index)) return false;
    currentIndex = index;
  } else {
    // Walks the entries that can be chosen; an index past them falls back to the last entry,
    // whatever its kind. For [A, separator, B], index 1 picks entry 2.
    int32_t target = entryCount - 1;
    for (int32_t i = 0, seen = 0; i < entryCount; ++i) {
      if (isSeparatorOrTitle(i)) continue;
      if (seen++ == index) {
        target = i;
        break;
      }
    }
    currentIndex = target;
  }
  // In the multiple-check style each selection flips that entry's check.
  if (style & kStyleMultipleCheck) checks[currentIndex] = !checks[currentIndex];
  setDirty(true);
  return true;
}

void COptionMenu::setValue(float newValue) {
  // Written so that a NaN names no entry either.
  if (!(newValue > -1.0f && newValue < static_cast<float>(entryCount))) return;
  // The range test admits values in (-1, count), so the truncation toward zero turns -0.5 into
  // entry 0.
  currentIndex = static_cast<int32_t>(newValue);
  if (style & kStyleMultipleCheck) checks[currentIndex] = !checks[currentIndex];
  value = newValue;
  setDirty(true);
}

bool COptionMenu::checkEntry(int32_t index, bool state) {
  if (index < 0 || index >= entryCount) return false;
  checks[index] = state ? 1 : 0;
  return true;
}

bool COptionMenu::checkEntryAlone(int32_t index) {
  if (index < 0 || index >= entryCount) return false;
  // Clears only the entries in use before checking the one.
  std::memset(checks, 0, entryCount);
  checks[index] = 1;
  return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const {
  if (index < 0 || index >= entryCount) return false;
  return checks[index] != 0;
}

// --- sub-menus and schemes ---

COptionMenu* COptionMenu::getSubMenu(int32_t index) const {
  if (index < 0 || index >= subMenuCount) return nullptr;
  return subMenus[index];
}

COptionMenu* COptionMenu::getLastItemMenu(int32_t& index) const {
  // The last chosen menu counts only while it is still in this menu's tree; its index is its value
  // truncated.
  COptionMenu* menu = lastItemMenu && holds(lastItemMenu) ? lastItemMenu : nullptr;
  index = menu ? static_cast<int32_t>(menu->getValue()) : -1;
  return menu;
}

void COptionMenu::setLastItemMenu(COptionMenu* menu) {
  // Not this menu itself, which would then keep itself alive.
  if (menu && menu != this) menu->remember();
  COptionMenu* const previous = lastItemMenu;
  lastItemMenu = menu;
  // Released after the new one is remembered, so setting the same menu again keeps it alive.
  if (previous && previous != this) previous->forget();
}

bool COptionMenu::holds(const COptionMenu* menu) const {
  if (menu == this) return true;
  // The walking flag stops a cycle of sub-menus from recursing without end: a menu met again
  // mid-walk answers false.
  if (walking) return false;
  walking = true;
  bool found = false;
  for (int32_t i = 0; i < subMenuCount && !found; ++i) found = subMenus[i]->holds(menu);
  walking = false;
  return found;
}

COptionMenu* COptionMenu::getItemMenu(int32_t command, int32_t& index, int32_t& offset) {
  if (walking) return nullptr;
  const int32_t base = offset;
  // Example: this menu has 3 entries and its first sub-menu 2; commands 0 to 2 are here with index
  // equal to the command, commands 3 and 4 are in the sub-menu with index command - 3. offset ends
  // as the number of entries passed.
  offset += entryCount;
  if (offset > command) {
    index = command - base;
    return this;
  }
  walking = true;
  COptionMenu* found = nullptr;
  for (int32_t i = 0; i < subMenuCount && !found; ++i) found = subMenus[i]->getItemMenu(command, index, offset);
  walking = false;
  return found;
}

// Without a scheme of its own, the menu uses the default scheme.
COptionMenuScheme* COptionMenu::getScheme() const { return scheme ? scheme : COptionMenuScheme::getDefault(); }

void COptionMenu::setScheme(COptionMenuScheme* newScheme) {
  // Remembered before the old one is released, so setting the same scheme again keeps it alive.
  if (newScheme) newScheme->remember();
  if (scheme) scheme->forget();
  scheme = newScheme;
}

void* COptionMenu::appendItems(int32_t& offset) { return build(offset, getScheme(), nullptr); }

COptionMenu::PopupTree::~PopupTree() {
  // The tree holds a reference on every menu it built, released when the tree goes.
  for (const Built& each : menus) each.menu->forget();
}

void COptionMenu::PopupTree::built(COptionMenu* menu, void* handle) {
  menu->remember();
  menus.push_back(Built{menu, handle});
}

void COptionMenu::PopupTree::add(int32_t number, COptionMenu* menu, int32_t index) {
  items.push_back(MenuCommand{number, menu, index});
}

const COptionMenu::MenuCommand* COptionMenu::PopupTree::find(uint32_t id) const {
  for (const MenuCommand& item : items)
    if (static_cast<uint32_t>(item.number) + 1 == id) return &item;
  return nullptr;
}

const char* COptionMenu::PopupTree::keepText(const char* text) {
  texts.emplace_back(text);
  return texts.back().c_str();
}

// --- drawing and input ---

void COptionMenu::draw(CDrawContext* context) {
  // With no valid current entry, no text is drawn.
  if (currentIndex < 0 || currentIndex >= entryCount)
    drawText(context, nullptr);
  else
    drawText(context, shownText(currentIndex));
}

void COptionMenu::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  const HandlerScope handling(this);
  if (!mouseEnabled || !parentFrame || !context) return;
  // -1 asks the context for the buttons that are down.
  if (buttons == -1) buttons = context->getMouseButtons();
  lastButtons = buttons;
  if (listener && (buttons & kModifierMask)) {
    // A listener that handles the modifier click, or an interruption while it runs, ends the click
    // here.
    if (listener->modifierClicked(context, this, buttons) != 0 || handling.interrupted()) return;
  }
  // The right button opens the menu as well as the left.
  if (!(buttons & (kButtonLeft | kButtonRight | kModifierFourth))) return;
  if (pressedBackground) {
    const bool selected = currentIndex >= 0 && currentIndex < entryCount;
    // The pressed look shows the stored entry, prefix included.
    drawText(context, selected ? entries[currentIndex] : "", pressedBackground);
  }
  beginEdit();
  // beginEdit may end in the host; an interrupted handler stops before the gesture is marked open.
  if (handling.interrupted()) return;
  gestureOpen = true;
  takeFocus(context);
}

void COptionMenu::takeFocus(CDrawContext* context) {
  if (!parentFrame) return;
  const HandlerScope handling(this);
  // The menu loop handles messages, any of which may end in the host; the
  // frame and its window stay whole until this returns.
  const CFrame::DispatchScope dispatch(parentFrame);
  // The gesture that mouse opened is this call's to end, whichever way it
  // ends.
  const bool gestureToEnd = std::exchange(gestureOpen, false);
  // lastResult stays -1 unless a choice is made.
  lastResult = -1;
  setLastItemMenu(nullptr);
  COptionMenuScheme* itemScheme = getScheme();
  // The scheme stays alive for the whole loop, even if it is replaced meanwhile.
  const ScopedReference keepScheme(itemScheme);
  if (!focusForScheme(itemScheme)) return;

  PopupTree tree;
  const MenuCommand* choice = runPopup(context, itemScheme, tree);
  // An interrupted handler touches nothing more, the focus and the gesture included.
  if (handling.interrupted()) return;
  if (choice) lastResult = choice->number;
  // Repaints so the pressed look gives way to the normal one.
  if (pressedBackground) setDirty(true);
  // A menu detached by the listener stops before ending the gesture.
  if (choice && !reportChoice(context, *choice)) return;
  endGesture(gestureToEnd);
}

bool COptionMenu::focusForScheme(COptionMenuScheme* itemScheme) {
  // A click made the menu the focus view already; a menu opened otherwise
  // becomes it only when the frame must find its scheme.
  if (itemScheme && parentFrame->getFocusView() != this) parentFrame->setFocusView(this);
  return isAttached();
}

const COptionMenu::MenuCommand* COptionMenu::runPopup(CDrawContext* context, COptionMenuScheme* itemScheme,
                                                      PopupTree& tree) {
  // The corner is taken from the context before the tree is built.
  const CPoint corner = popupCorner(context);
  int32_t offset = 0;
  void* menu = build(offset, itemScheme, &tree);
  uint32_t chosen = 0;
  // An empty pop-up would open nothing to click, or wait for ever.
  if (menu && platformItemCount(menu) > 0) chosen = trackPopup(menu, corner);
  // The platform menus go before the id is looked up; the tree's command records stay.
  tree.destroyMenus();
  const MenuCommand* choice = tree.find(chosen);
  // A sub-menu that the owner took out of the tree while the loop ran is
  // no longer shown by the owner: what was chosen there is no choice (and
  // the menu goes with the tree).
  return choice && holds(choice->menu) ? choice : nullptr;
}

bool COptionMenu::reportChoice(CDrawContext* context, const MenuCommand& chosen) {
  CDrawContext* own = nullptr;
  // Without a context, one is made on the frame's window for the report and released after it.
  if (!context) context = own = new CDrawContext(parentFrame, nullptr, parentFrame->getWindow());
  setLastItemMenu(chosen.menu);
  // Sets the value of the menu that holds the entry; in the multiple-check style this also flips
  // that entry's check.
  chosen.menu->setValue(static_cast<float>(chosen.index));
  // The listener hears the menu that holds the entry, not necessarily this
  // one.
  if (listener) listener->valueChanged(context, chosen.menu);
  if (own) own->forget();
  return isAttached();
}

void COptionMenu::endGesture(bool gestureToEnd) {
  // The focus is cleared whether or not a gesture was open.
  parentFrame->setFocusView(nullptr);
  // Only a gesture that mouse opened is ended: the host hears one end for
  // each begin.
  if (isAttached() && gestureToEnd) endEdit();
}

}  // namespace VSTGUI
