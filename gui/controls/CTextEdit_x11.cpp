// The text edit's X11 half: X11 has no native edit field, so the control
// draws one itself while it is open and edits it with the keys that reach
// the frame.
//
// The field looks like the Windows one: the control's rectangle filled with
// backColor, the text in fontColor in the field's font (the font's own
// height, or the field's height less two when that would not fit; normal
// weight; no margins), aligned as the control is, and scrolled sideways when
// it does not fit, so that the caret stays in view. It opens with all its
// text selected, so that typing replaces it. The selection shows in
// reversed colours, the caret as a one-pixel bar.
//
// Keys: printable characters are typed (at most 255), Backspace and Delete
// remove the selection or one character, Left and Right move the caret (and
// end a selection), Home and End go to the ends, Return and Enter close the
// field, which takes the text over; Tab and Escape do nothing, as in the
// native field. Clicks on the field place the caret (CTextEditField::click).
//
// The keyboard focus: without a window manager nobody gives the frame's
// window the focus, so opening the field takes it (XSetInputFocus,
// remembering who had it) and closing it gives it back. A focus that moves
// elsewhere closes the field like Return (CTextEditField::focusLeft).
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "CDrawContext.h"
#include "CFrame.h"
#include "CTextEdit.h"
#include "CTextEditField_x11.h"
#include "FrameAccess.h"
#include "X11Scope_x11.h"

namespace VSTGUI {

namespace {

Window xid(void* window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// What an open field holds; CTextEdit::editWindow points at it.
struct DrawnField {
  char text[kTextBufferSize] = "";
  size_t length = 0;
  // The selection runs between anchor and caret; none when they meet.
  size_t anchor = 0;
  size_t caret = 0;
  // Pixels the text is moved left to keep the caret in view.
  int32_t scroll = 0;
  // Where the field lies in the frame's window.
  CRect area;
  // Who had the keyboard focus before the field took it.
  Window previousFocus = None;
  bool focusTaken = false;
};

DrawnField* fieldOf(void* editWindow) { return static_cast<DrawnField*>(editWindow); }

size_t selectionStart(const DrawnField& field) { return std::min(field.anchor, field.caret); }
size_t selectionEnd(const DrawnField& field) { return std::max(field.anchor, field.caret); }

// Removes the characters from..to (to excluded) and leaves the caret there.
void erase(DrawnField& field, size_t from, size_t to) {
  std::memmove(field.text + from, field.text + to, field.length - to + 1);
  field.length -= to - from;
  field.caret = field.anchor = from;
}

// Removes the selection; false when there is none.
bool eraseSelection(DrawnField& field) {
  if (field.anchor == field.caret) return false;
  erase(field, selectionStart(field), selectionEnd(field));
  return true;
}

void insert(DrawnField& field, char c) {
  eraseSelection(field);
  if (field.length >= kTextBufferSize - 1) return;  // 255 characters, as the native field's limit
  std::memmove(field.text + field.caret + 1, field.text + field.caret, field.length - field.caret + 1);
  field.text[field.caret] = c;
  ++field.length;
  field.anchor = ++field.caret;
}

// The width of the first count characters of the field's text.
int32_t widthOf(CDrawContext* context, const DrawnField& field, size_t count) {
  char part[kTextBufferSize];
  std::memcpy(part, field.text, count);
  part[count] = '\0';
  return context->getStringWidth(part);
}

// Where the text starts in box with the context's font: as aligned when it
// fits; else at the left, scrolled so that the caret is in view (the scroll
// is kept for the next time).
int32_t textLeft(CDrawContext* context, DrawnField& field, const CRect& box, CTextAlign align) {
  const int32_t width = context->getStringWidth(field.text);
  if (width < box.getWidth()) {
    field.scroll = 0;
    if (align == kAlignLeft) return box.left;
    if (align == kAlignRight) return box.right - width;
    return box.left + (box.getWidth() - width) / 2;
  }
  const int32_t caret = widthOf(context, field, field.caret);
  if (caret - field.scroll > box.getWidth() - 1) field.scroll = caret - (box.getWidth() - 1);
  if (caret < field.scroll) field.scroll = caret;
  field.scroll = std::max<int32_t>(0, std::min(field.scroll, width - (box.getWidth() - 1)));
  return box.left - field.scroll;
}

// Draws the characters from..to at x.
void drawPart(CDrawContext* context, const DrawnField& field, size_t from, size_t to, int32_t x, const CRect& box) {
  if (from >= to) return;
  char part[kTextBufferSize];
  std::memcpy(part, field.text + from, to - from);
  part[to - from] = '\0';
  // Right-aligned text ends exactly at the rectangle's right edge.
  context->drawString(part, CRect(box.left, box.top, x + context->getStringWidth(part), box.bottom), 0, kAlignRight);
}

}  // namespace

void CTextEdit::openField(const CRect& rect) {
  // Without a window there is nothing to put a field in: the control stays
  // open with no field, and the next loss of focus only ends the gesture.
  Display* display = parentFrame ? static_cast<Display*>(frameDisplay(parentFrame)) : nullptr;
  const Window own = parentFrame ? xid(parentFrame->getWindow()) : 0;
  if (!display || !own) return;
  DrawnField* field = new (std::nothrow) DrawnField;
  if (!field) return;
  std::memcpy(field->text, text, sizeof(field->text));
  field->length = std::strlen(field->text);
  field->anchor = 0;
  field->caret = field->length;
  field->area = rect;
  {
    // Nobody gives the frame's window the keyboard focus by itself. When the
    // window goes while the field has it, the focus goes to the host's.
    X11ErrorTrap trap(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XSetInputFocus(display, own, RevertToParent, CurrentTime);
    if (!trap.failed() && focus != own) {
      field->previousFocus = focus;
      field->focusTaken = true;
    }
  }
  editWindow = field;
  // Shown at once, not at the next idle.
  setDirty(true);
  parentFrame->idle();
}

void CTextEdit::closeField(char* typed) {
  DrawnField* field = fieldOf(editWindow);
  editWindow = nullptr;
  if (!field) return;
  if (typed) std::memcpy(typed, field->text, kTextBufferSize);
  Display* display = parentFrame ? static_cast<Display*>(frameDisplay(parentFrame)) : nullptr;
  const Window own = parentFrame ? xid(parentFrame->getWindow()) : 0;
  // Given back only while the frame's window still has it: a focus that
  // moved on meanwhile stays where the user put it.
  if (field->focusTaken && display && own) {
    X11ErrorTrap trap(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == own) {
      XSetInputFocus(display, field->previousFocus, RevertToParent, CurrentTime);
      // The window that had it went meanwhile.
      if (trap.failed()) XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    }
  }
  delete field;
  // The control draws itself again.
  setDirty(true);
}

void CTextEdit::drawField(CDrawContext* context) {
  DrawnField* field = fieldOf(editWindow);
  if (!field || !context) return;
  const CRect box = size;
  CRect savedClip;
  context->getClipRect(savedClip);
  CRect clip = box;
  clip.bound(savedClip);
  context->setClipRect(clip);
  context->setFillColor(backColor);
  context->drawRect(box, kShapeFilled);
  // The native field's font: the table's face at the field's height, normal
  // weight, no style.
  context->setFont(fontId, fieldFontHeight(fontId, box.getHeight()), 0);
  const int32_t left = textLeft(context, *field, box, horizontalAlign);
  const size_t from = selectionStart(*field), to = selectionEnd(*field);
  const int32_t selectionLeft = left + widthOf(context, *field, from);
  const int32_t selectionRight = left + widthOf(context, *field, to);
  context->setFontColor(fontColor);
  drawPart(context, *field, 0, from, left, box);
  drawPart(context, *field, to, field->length, selectionRight, box);
  if (from < to) {
    context->setFillColor(fontColor);
    context->drawRect(CRect(selectionLeft, box.top + 1, selectionRight, box.bottom - 1), kShapeFilled);
    context->setFontColor(backColor);
    drawPart(context, *field, from, to, selectionLeft, box);
  } else {
    const int32_t caret = std::min(left + widthOf(context, *field, field->caret), box.right - 1);
    context->setFillColor(fontColor);
    context->drawRect(CRect(caret, box.top + 2, caret + 1, box.bottom - 2), kShapeFilled);
  }
  context->setClipRect(savedClip);
}

long CTextEdit::fieldKeyDown(const VstKeyCode& key) {
  DrawnField* field = fieldOf(editWindow);
  if (!field) return -1;
  const HandlerScope handling(this);
  switch (key.virt) {
    case VKEY_RETURN:
    case VKEY_ENTER:
      // Closing reaches the listener, the editor and the host, which may
      // close the editor: the handler scope keeps the control meanwhile.
      returnPressed = true;
      looseFocus(nullptr);
      return 1;
    case VKEY_BACK:
      if (!eraseSelection(*field) && field->caret > 0) erase(*field, field->caret - 1, field->caret);
      break;
    case VKEY_DELETE:
      if (!eraseSelection(*field) && field->caret < field->length) erase(*field, field->caret, field->caret + 1);
      break;
    case VKEY_LEFT:
      field->caret = field->anchor != field->caret ? selectionStart(*field) : field->caret - (field->caret > 0);
      field->anchor = field->caret;
      break;
    case VKEY_RIGHT:
      field->caret =
          field->anchor != field->caret ? selectionEnd(*field) : field->caret + (field->caret < field->length);
      field->anchor = field->caret;
      break;
    case VKEY_HOME:
      field->caret = field->anchor = 0;
      break;
    case VKEY_END:
      field->caret = field->anchor = field->length;
      break;
    default: {
      // A character, unless Control or Alt make it a shortcut. Other keys
      // (Tab, Escape, the other arrows) do nothing, as in the native field,
      // which has the keyboard while it is open.
      const VstInt32 c = key.character;
      if (c < 0x20 || c == 0x7F || c > 0xFF || (key.modifier & (MODIFIER_CONTROL | MODIFIER_ALTERNATE))) return 1;
      insert(*field, static_cast<char>(c));
      break;
    }
  }
  setDirty(true);
  if (parentFrame) parentFrame->idle();
  return 1;
}

long CTextEdit::fieldKeyUp(const VstKeyCode& /*key*/) { return 1; }

namespace {

// The focus view's open field, or null.
CTextEdit* openEditOf(CFrame* frame) {
  CView* focus = frame ? frame->getFocusView() : nullptr;
  if (!focus || !focus->isTypeOf("CTextEdit")) return nullptr;
  CTextEdit* edit = static_cast<CTextEdit*>(focus);
  return edit->getEditWindow() ? edit : nullptr;
}

}  // namespace

bool CTextEditField::click(CFrame* frame, const CPoint& where) {
  CTextEdit* edit = openEditOf(frame);
  if (!edit) return false;
  DrawnField* field = fieldOf(edit->editWindow);
  if (!field->area.pointInside(where)) return false;
  CDrawContext* context = frame->createDrawContext();
  if (!context) return true;
  const CRect box = field->area;
  context->setFont(edit->fontId, CTextEdit::fieldFontHeight(edit->fontId, box.getHeight()), 0);
  const int32_t left = textLeft(context, *field, box, edit->horizontalAlign);
  // The caret goes to the gap between characters nearest to the click.
  size_t caret = 0;
  int32_t previous = left;
  for (size_t count = 1; count <= field->length; ++count) {
    const int32_t edge = left + widthOf(context, *field, count);
    if (where.h < (previous + edge + 1) / 2) break;
    caret = count;
    previous = edge;
  }
  context->forget();
  field->caret = field->anchor = caret;
  edit->setDirty(true);
  frame->idle();
  return true;
}

void CTextEditField::focusLeft(CFrame* frame) {
  CTextEdit* edit = openEditOf(frame);
  if (!edit || !edit->closesOnFocusLoss()) return;
  // The focus may have come back since the event was sent: a click from
  // one field into the next gives the focus back as the first closes and
  // takes it again as the next opens, and that stale FocusOut must not
  // close the next field.
  Display* display = static_cast<Display*>(frameDisplay(frame));
  if (display && frame->getWindow()) {
    X11ErrorTrap trap(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (!trap.failed() && focus == xid(frame->getWindow())) return;
  }
  // Closing reaches the listener, the editor and the host, which may close
  // the editor: the control stays alive until it has closed.
  const ScopedReference keep(edit);
  edit->looseFocus(nullptr);
}

}  // namespace VSTGUI
