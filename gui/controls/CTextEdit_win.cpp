// The text edit's Windows half: the native "EDIT" field, its window
// procedure, and the colours the frame hands it.
//
// The field is a child of the frame's window. Its window's user data holds
// the control and its window procedure is replaced by
// CTextEditField::procedure; the field's own procedure is kept per control
// and put back before the field is destroyed, so that no message of a
// closing field reaches the control. Pointer-sized slots throughout
// (GWLP_USERDATA, GWLP_WNDPROC): the 32-bit calls would cut the addresses
// in half in a 64-bit host.
#include <windows.h>

#include "CFrame.h"
#include "CTextEdit.h"
#include "ModuleInstance.h"

namespace VSTGUI {

struct CTextEditField {
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The field went with its parent (the frame's window, or the host's):
  // the control lets go of it and of its font and brush.
  static LRESULT destroyed(CTextEdit* edit, HWND window, WPARAM wParam, LPARAM lParam);
};

namespace {

DWORD alignmentStyle(CTextAlign align) {
  switch (align) {
    case kAlignLeft:
      return ES_LEFT;
    case kAlignRight:
      return ES_RIGHT;
    default:
      return ES_CENTER;
  }
}

CTextEdit* editOf(HWND window) { return reinterpret_cast<CTextEdit*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

}  // namespace

void CTextEdit::openField(const CRect& rect) {
  HWND parent = parentFrame ? static_cast<HWND>(parentFrame->getWindow()) : nullptr;
  // Without a window there is nothing to put a field in: the control stays
  // open with no field, and the next loss of focus only ends the gesture.
  if (!parent) return;
  const DWORD windowStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | alignmentStyle(horizontalAlign);
  HWND field = CreateWindowExA(0, "EDIT", text, windowStyle, rect.left, rect.top, rect.getWidth(), rect.getHeight(),
                               parent, nullptr, static_cast<HINSTANCE>(moduleInstance), nullptr);
  if (!field) return;

  const CFontDescription& description = kFontTable[effectiveFontId(fontId)];
  LOGFONTA logFont{};
  logFont.lfHeight = -fieldFontHeight(fontId, rect.getHeight());
  logFont.lfWeight = FW_NORMAL;
  logFont.lfOutPrecision = OUT_STRING_PRECIS;
  logFont.lfClipPrecision = CLIP_STROKE_PRECIS;
  logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  lstrcpynA(logFont.lfFaceName, description.faceName, LF_FACESIZE);
  editFont = CreateFontIndirectA(&logFont);
  editBrush = nullptr;  // made by the frame when the field first asks for its colours
  editWindow = field;

  SetWindowLongPtrA(field, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageA(field, WM_SETFONT, reinterpret_cast<WPARAM>(editFont), TRUE);
  SendMessageA(field, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  SendMessageA(field, EM_SETSEL, 0, -1);
  SendMessageA(field, EM_LIMITTEXT, kTextBufferSize - 1, 0);
  SetFocus(field);
  fieldProcedure = reinterpret_cast<void*>(
      SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CTextEditField::procedure)));
}

void CTextEdit::closeField(char* typed) {
  HWND field = static_cast<HWND>(editWindow);
  editWindow = nullptr;
  if (field && IsWindow(field)) {
    if (typed) GetWindowTextA(field, typed, kTextBufferSize);
    // Untied before it goes: the focus loss and the destruction messages
    // of the field no longer reach this control.
    if (fieldProcedure) SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fieldProcedure));
    SetWindowLongPtrA(field, GWLP_USERDATA, 0);
    DestroyWindow(field);
  }
  fieldProcedure = nullptr;
  if (editFont) DeleteObject(static_cast<HFONT>(editFont));
  editFont = nullptr;
  if (editBrush) DeleteObject(static_cast<HBRUSH>(editBrush));
  editBrush = nullptr;
}

// The native field paints itself and takes its keys from the system.
void CTextEdit::drawField(CDrawContext* /*context*/) {}

long CTextEdit::fieldKeyDown(const VstKeyCode& /*key*/) { return -1; }

long CTextEdit::fieldKeyUp(const VstKeyCode& /*key*/) { return -1; }

void* CTextEdit::fieldColors(void* deviceContext) {
  HDC dc = static_cast<HDC>(deviceContext);
  SetTextColor(dc, fontColor.colorReference());
  SetBkColor(dc, backColor.colorReference());
  // The field uses the brush only while it paints this time.
  if (editBrush) DeleteObject(static_cast<HBRUSH>(editBrush));
  editBrush = CreateSolidBrush(backColor.colorReference());
  return editBrush;
}

LRESULT CTextEditField::destroyed(CTextEdit* edit, HWND window, WPARAM wParam, LPARAM lParam) {
  const WNDPROC own = reinterpret_cast<WNDPROC>(edit->fieldProcedure);
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  edit->editWindow = nullptr;
  edit->fieldProcedure = nullptr;
  const LRESULT result = CallWindowProcA(own, window, WM_NCDESTROY, wParam, lParam);
  // Nothing paints with them any more.
  edit->closeField(nullptr);
  return result;
}

LRESULT CALLBACK CTextEditField::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CTextEdit* edit = editOf(window);
  // Only a tied field runs this procedure: closing puts the field's own one
  // back before it clears the user data.
  if (!edit || !edit->fieldProcedure) return DefWindowProcA(window, message, wParam, lParam);
  const WNDPROC own = reinterpret_cast<WNDPROC>(edit->fieldProcedure);

  switch (message) {
    case WM_GETDLGCODE:
      // Enter, Tab, Escape and the arrows reach the field, not the host's
      // dialog handling.
      return DLGC_WANTALLKEYS;
    case WM_NCDESTROY:
      return destroyed(edit, window, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KILLFOCUS: {
      const bool enter = message == WM_KEYDOWN && wParam == VK_RETURN;
      const bool focusGone = message == WM_KILLFOCUS && edit->closesOnFocusLoss();
      if (!enter && !focusGone) break;
      // Closing reaches the listener, the editor and the host, which may
      // close the editor: the control stays alive until this message is
      // handled.
      const ScopedReference keep(edit);
      if (enter) edit->returnPressed = true;
      edit->looseFocus(nullptr);
      // The field is gone; nothing is left to hand the message to.
      if (edit->editWindow != window) return 0;
      return CallWindowProcA(own, window, message, wParam, lParam);
    }
    default:
      break;
  }
  return CallWindowProcA(own, window, message, wParam, lParam);
}

}  // namespace VSTGUI
