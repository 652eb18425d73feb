/*
 * Gives a parameter display a fixed text: the constructor and setText keep a heap copy of it (or
 * null), the destructor frees it, and draw hands it to drawText.
 */
#include "CTextLabel.h"

#include <cstring>

namespace VSTGUI {

CTextLabel::CTextLabel(const CRect& size, const char* text, CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style) {
  setText(text);
}

CTextLabel::~CTextLabel() { delete[] text; }

bool CTextLabel::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CTextLabel") == 0) || CParamDisplay::isTypeOf(name);
}

void CTextLabel::setText(const char* newText) {
  // Copied before the old copy goes: newText may be the label's own text.
  char* copy = nullptr;
  if (newText) {
    const size_t length = std::strlen(newText);
    copy = new char[length + 1];
    std::memcpy(copy, newText, length + 1);
  }
  delete[] text;
  text = copy;
}

void CTextLabel::draw(CDrawContext* context) {
  drawText(context, text);
  // Marked clean once drawn, until its owner marks it dirty again.
  setDirty(false);
}

}  // namespace VSTGUI
