// CTextLabel: a parameter display that shows a fixed text instead of its
// value. It keeps its own heap copy of the text (or none); a label without
// text draws only its background and edges. Setting a new text does not by
// itself request a redraw: the owner marks the label dirty when it wants
// the change shown. Portable: no platform headers.
#pragma once

#include "CParamDisplay.h"

namespace VSTGUI {

class CTextLabel : public CParamDisplay {
 public:
  // text may be null; the label copies it.
  CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* background = nullptr, int32_t style = 0);
  ~CTextLabel() override;

  // drawText with the label's text.
  void draw(CDrawContext* context) override;
  bool isTypeOf(const char* name) const override;

  // Replaces the copy (null: no text); requests no redraw.
  virtual void setText(const char* newText);
  // The label's own copy, or null; valid until the next setText.
  virtual const char* getText() const { return text; }

 protected:
  char* text = nullptr;
};

}  // namespace VSTGUI
