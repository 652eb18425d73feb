// CTextEdit: a parameter display whose text the user can type. Closed, it
// draws like a parameter display but keeps the shown text in its own
// buffer. A click (a double click with kStyleDoubleClick) opens a
// single-line edit field exactly over the control, all text selected; Enter
// or the field losing the keyboard focus closes it and takes the typed text
// over. The control never turns the text into a value: its listener reads
// it with getText and decides what it means.
//
// The field is the platform's: on Windows a native "EDIT" window, which
// paints itself and takes its keys from the system; on X11, which has no
// such thing, a field the control draws itself while it is open (its text,
// the selection and a caret in the font and colours of the native one) and
// edits with the keys that reach the frame (typing, Backspace and Delete,
// Left and Right, Home and End, Return). A click on it places the caret; a
// click elsewhere or the keyboard focus leaving the frame's window closes
// it. Opening it takes the keyboard focus for the frame's window, and
// closing it gives the focus back to whoever had it.
//
// Life of an edit (GUI thread only):
//   1. A qualifying click: beginEdit (the control becomes the frame's focus
//      view, which closes any other open field first, and the host hears
//      the start of a gesture), then takeFocus opens the field.
//   2. The user types into the field; it shows fontColor on backColor
//      (Windows: the frame answers the native field's colour request with
//      editBrush; X11: draw draws the field).
//   3. looseFocus closes it, whichever way it comes (Enter, a click
//      elsewhere in the editor, the keyboard focus moving to another
//      window, the frame moving or dropping its focus): the field, its font
//      and its brush go; if the text changed the listener hears
//      valueChanged; then the gesture ends, once; then, after a change, the
//      idle step runs; last the parent (or the frame) receives
//      kMsgLooseFocus. So the host sees begin, the change, end, in that
//      order. Nested entries (the frame calls looseFocus back while it
//      drops its focus) do nothing.
//   4. The host may close the editor, or the effect, from any of those
//      calls: the control then returns at once (the frame has ended the
//      gesture).
// A text edit destroyed, or whose frame tears down, while its field is open
// closes the field without telling its listener: no field, window procedure,
// font or brush outlives the control, and nothing commits in the middle of
// a tear-down.
//
// The field is in CTextEdit_win.cpp and CTextEdit_x11.cpp; this header
// stays free of platform headers (handles are void*).
#pragma once

#include "CParamDisplay.h"

namespace VSTGUI {

// Sent to the parent view (or the frame) when a text edit's field closes;
// recognised by its address. Its text is "LooseFocus".
extern const char* const kMsgLooseFocus;

// Make the shown text from the stored text (a buffer of kTextBufferSize).
using CEditTextConvertFunction = void (*)(char* text, char* shownText);
using CEditTextConvertWithDataFunction = void (*)(char* text, char* shownText, void* data);

class CTextEdit : public CParamDisplay {
 public:
  // text may be null (empty); at most 255 characters are kept.
  CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text = nullptr,
            CBitmap* background = nullptr, int32_t style = 0);
  ~CTextEdit() override;

  // While the field is open it draws the field where the platform does not
  // (X11), and clears the dirty state. Otherwise the shown text is, by the
  // first that applies: the edit-text conversion with data, without data,
  // the value as text with data, without data (those two also store it as
  // the text), or the text itself.
  void draw(CDrawContext* context) override;
  // Opens the field on a left click (see Life above); no Control+click
  // reset. Modifier clicks are offered to the listener first, before the
  // left-button test.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  void looseFocus(CDrawContext* context = nullptr) override;
  // While the field is open the keys that reach the frame are the field's
  // (X11: 1, the field edits with them and Return closes it; Windows: -1,
  // the native field takes its keys from the system). Closed: -1.
  long onKeyDown(VstKeyCode& key) override;
  long onKeyUp(VstKeyCode& key) override;
  // Opens the native field over the control, in the frame's window; context
  // (may be null) adds its offset to the field's position.
  void takeFocus(CDrawContext* context = nullptr) override;
  bool isTypeOf(const char* name) const override;

  // Copies text (at most 255 characters; null empties it) and marks the
  // control dirty, but only when the text changes.
  virtual void setText(const char* newText);
  // Copies the text into out, a buffer of at least kTextBufferSize bytes;
  // nothing for a null out.
  virtual void getText(char* out) const;
  virtual void setEditTextConvert(CEditTextConvertFunction function) { editTextConvert = function; }
  virtual void setEditTextConvertWithData(CEditTextConvertWithDataFunction function, void* data) {
    editTextConvertWithData = function;
    callbackData = data;
  }

  // The field while it is open (Windows: the native field's HWND; X11: the
  // drawn field's state), else null.
  void* getEditWindow() const { return editWindow; }
  // Set when Enter closed the field; cleared when it opens.
  bool wasReturnPressed() const { return returnPressed; }

  // The character height of the field's font for a field fieldHeight pixels
  // high: the font's own height, or fieldHeight - 2 when the font would not
  // leave a pixel above and below; never below 1.
  static int32_t fieldFontHeight(CFontId id, int32_t fieldHeight);

 protected:
  void* editBrush = nullptr;
  void* editWindow = nullptr;
  bool returnPressed = false;
  void* editFont = nullptr;
  char text[kTextBufferSize] = "";
  CEditTextConvertFunction editTextConvert = nullptr;
  CEditTextConvertWithDataFunction editTextConvertWithData = nullptr;

 private:
  friend struct CFrameWindow;  // answers the field's colour request
  friend struct CTextEditField;

  // The platform half (CTextEdit_win.cpp, CTextEdit_x11.cpp). openField
  // creates the field at rect (the frame window's coordinates) in the
  // frame's window and gives it the keyboard focus; closeField copies its
  // text into typed (when given, kTextBufferSize bytes), lets go of
  // everything the field holds (Windows: puts the field's own window
  // procedure back, destroys the field and deletes the font and the brush;
  // X11: gives the keyboard focus back). Both are safe to call in any state.
  void openField(const CRect& rect);
  void closeField(char* typed);
  // Draws the open field where the platform does not (X11); nothing where
  // the field paints itself (Windows).
  void drawField(CDrawContext* context);
  // A key for the open field: see onKeyDown.
  long fieldKeyDown(const VstKeyCode& key);
  long fieldKeyUp(const VstKeyCode& key);
  // Whether the field, losing the keyboard focus to another window, closes
  // like Enter: not when the frame let go of the control without a word.
  bool closesOnFocusLoss() const;
  // The frame's colour request: sets the colours on deviceContext and
  // answers the field's new brush.
  void* fieldColors(void* deviceContext);

  // The field's own window procedure, put back when it closes.
  void* fieldProcedure = nullptr;
  // beginEdit was called for the field that is open; looseFocus ends it.
  bool gestureOpen = false;
  // looseFocus is running; a nested entry returns at once.
  bool closing = false;
};

}  // namespace VSTGUI
