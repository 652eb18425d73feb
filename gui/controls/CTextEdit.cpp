#include "CTextEdit.h"

#include <cstring>

#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI {

const char* const kMsgLooseFocus = "LooseFocus";

namespace {

// Copies at most kTextBufferSize - 1 characters and terminates.
void copyText(char* to, const char* from) {
  size_t length = 0;
  while (length < kTextBufferSize - 1 && from[length]) ++length;
  std::memmove(to, from, length);
  to[length] = '\0';
}

// Sets a flag for the length of a scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag(flag) { flag = true; }
  ~FlagScope() { flag = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag;
};

}  // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, long tag, const char* text, CBitmap* background,
                     int32_t style)
    : CParamDisplay(size, background, style) {
  this->listener = listener;
  this->tag = tag;
  if (text) copyText(this->text, text);
  acceptsFocus = true;
}

CTextEdit::~CTextEdit() {
  // Destroyed while editing (the editor or the effect closed, the frame
  // went): the field goes without a word to anyone.
  closeField(nullptr);
}

bool CTextEdit::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CTextEdit") == 0) || CParamDisplay::isTypeOf(name);
}

int32_t CTextEdit::fieldFontHeight(CFontId id, int32_t fieldHeight) {
  int32_t height = kFontTable[effectiveFontId(id)].height;
  if (height >= fieldHeight - 1) height = fieldHeight - 2;
  return height < 1 ? 1 : height;
}

// --- text ---

void CTextEdit::setText(const char* newText) {
  char candidate[kTextBufferSize] = "";
  if (newText) copyText(candidate, newText);
  if (std::strcmp(candidate, text) == 0) return;
  copyText(text, candidate);
  setDirty(true);
}

void CTextEdit::getText(char* out) const {
  if (out) copyText(out, text);
}

// --- drawing ---

void CTextEdit::draw(CDrawContext* context) {
  if (editWindow) {
    // The field shows the text: a native one paints itself.
    drawField(context);
    setDirty(false);
    return;
  }
  char shown[kTextBufferSize] = "";
  if (editTextConvertWithData) {
    editTextConvertWithData(text, shown, callbackData);
  } else if (editTextConvert) {
    editTextConvert(text, shown);
  } else if (valueToTextWithData || valueToText) {
    if (valueToTextWithData)
      valueToTextWithData(value, shown, callbackData);
    else
      valueToText(value, shown);
    shown[kTextBufferSize - 1] = '\0';
    copyText(text, shown);
  } else {
    copyText(shown, text);
  }
  shown[kTextBufferSize - 1] = '\0';
  drawText(context, shown);
  setDirty(false);
}

// --- editing ---

long CTextEdit::onKeyDown(VstKeyCode& key) {
  if (editWindow) return fieldKeyDown(key);
  return CParamDisplay::onKeyDown(key);
}

long CTextEdit::onKeyUp(VstKeyCode& key) {
  if (editWindow) return fieldKeyUp(key);
  return CParamDisplay::onKeyUp(key);
}

void CTextEdit::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault, kLeftButtonAfterModifiers) || !parentFrame) return;
  // The field is open already (a click on it goes to the field itself).
  if (parentFrame->getFocusView() == this) return;
  if ((style & kStyleDoubleClick) && !isDoubleClick()) return;
  beginEdit();
  if (handling.interrupted()) return;
  gestureOpen = true;
  takeFocus(context);
}

void CTextEdit::takeFocus(CDrawContext* context) {
  // One field at a time: a second one would leave the first without owner.
  if (editWindow) return;
  returnPressed = false;
  CRect rect(size);
  CPoint origin(0, 0);
  if (parentView) parentView->localToFrame(origin);
  rect.offset(origin.h, origin.v);
  if (context) rect.offset(context->offset.h, context->offset.v);
  openField(rect);
}

bool CTextEdit::closesOnFocusLoss() const {
  // Gone with the host's window, or torn down.
  if (!parentFrame || !parentFrame->getOpenFlag()) return false;
  // A field opened by a click made this control the focus view, and every
  // later change of the focus view closed the field through looseFocus;
  // only the frame's tear-down drops the focus view silently, and then the
  // field must not commit. A field opened directly (takeFocus) closes.
  return parentFrame->getFocusView() == this || !gestureOpen;
}

void CTextEdit::looseFocus(CDrawContext* context) {
  if (closing) return;
  const HandlerScope handling(this);
  // The listener, the editor and the host may close the editor from here:
  // the frame stays whole until the context made for the listener is gone.
  const CFrame::DispatchScope dispatch(parentFrame);
  const FlagScope closingNow(closing);

  // Dropping the frame's focus calls this back; the nested call returns.
  if (parentFrame && parentFrame->getFocusView() == this) parentFrame->setFocusView(nullptr);

  const bool wasOpen = editWindow != nullptr;
  bool changed = false;
  if (wasOpen) {
    char typed[kTextBufferSize] = "";
    closeField(typed);
    changed = std::strcmp(typed, text) != 0;
    copyText(text, typed);
  }

  // The change first, then the end of the gesture: a host recording in
  // touch mode keeps the value only while the gesture is open.
  if (changed && listener) {
    CDrawContext* notifyContext = context;
    if (notifyContext)
      notifyContext->remember();
    else if (parentFrame)
      notifyContext = parentFrame->createDrawContext();
    const CPoint savedOffset = notifyContext ? notifyContext->offset : CPoint();
    if (!context && notifyContext && parentView) {
      // Drawing in the listener lands where the control is: the origin of
      // the parent's coordinates in the frame.
      CPoint origin(0, 0);
      notifyContext->offset = parentView->localToFrame(origin);
    }
    listener->valueChanged(notifyContext, this);
    if (notifyContext) {
      notifyContext->offset = savedOffset;
      notifyContext->forget();
    }
    if (handling.interrupted()) return;
  }
  if (gestureOpen) {
    gestureOpen = false;
    endEdit();
    if (handling.interrupted()) return;
  }
  if (!wasOpen) return;
  if (changed) {
    doIdle();
    if (handling.interrupted()) return;
  }
  if (CView* parent = parentView ? parentView : parentFrame) parent->notify(this, kMsgLooseFocus);
}

}  // namespace VSTGUI
