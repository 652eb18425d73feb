/*
 * Keeps the module-wide default scheme and measures and paints owner-drawn pop-up items. A new
 * scheme takes its colours from the platform's menu colours. getItemSize and drawItem both treat
 * exactly "-" as a separator. drawItem always paints the background through drawItemBack first, so
 * a derived scheme that overrides drawItemBack changes every item's back while keeping the text
 * drawing.
 */
#include "COptionMenuScheme.h"

#include <cstring>
#include <string>

#include "CDrawContext.h"

namespace VSTGUI {

namespace {

// The scheme of menus without one of their own; holds a reference.
COptionMenuScheme* defaultScheme = nullptr;

// Null-safe, and only the exact text "-" counts: "-M…" or "-G…" texts are measured and drawn as
// ordinary items.
bool isSeparator(const char* text) { return text && std::strcmp(text, "-") == 0; }

}  // namespace

COptionMenuScheme::COptionMenuScheme()
    : menuBackColor(menuSystemColor(kMenuSystemBack)),
      selectionColor(menuSystemColor(kMenuSystemSelection)),
      menuTextColor(menuSystemColor(kMenuSystemText)),
      selectedTextColor(menuSystemColor(kMenuSystemSelectedText)),
      disabledTextColor(menuSystemColor(kMenuSystemDisabledText)) {}

COptionMenuScheme::~COptionMenuScheme() {}

void COptionMenuScheme::setDefault(COptionMenuScheme* scheme) {
  // Remember before forget: passing the scheme that is already the default would otherwise drop
  // its last reference and free it before it is stored again.
  if (scheme) scheme->remember();
  if (defaultScheme) defaultScheme->forget();
  defaultScheme = scheme;
}

COptionMenuScheme* COptionMenuScheme::getDefault() { return defaultScheme; }

void COptionMenuScheme::getItemSize(const char* text, CDrawContext* context, CPoint& size) {
  // A separator is 6 x 18 whatever the context.
  if (isSeparator(text)) {
    size = CPoint(kMenuSeparatorWidth, kMenuItemHeight);
    return;
  }
  int32_t width = 0;
  if (context && text) {
    context->setFont(menuFont);
    width = context->getStringWidth(text);
  }
  size = CPoint(width + kMenuItemMargin, kMenuItemHeight);
}

void COptionMenuScheme::drawItemBack(CDrawContext* context, const CRect& rect, bool selected) {
  if (!context) return;
  context->setFillColor(selected ? selectionColor : menuBackColor);
  // The whole item: fillRect would leave its top row and left column to
  // whatever the platform painted there.
  context->drawRect(rect, kShapeFilled);
}

void COptionMenuScheme::drawItem(const char* text, int32_t /*itemId*/, int32_t state, CDrawContext* context,
                                 const CRect& rect) {
  if (!context) return;
  const bool selected = (state & kMenuItemSelected) != 0;
  drawItemBack(context, rect, selected);
  if (!text) return;

  if (isSeparator(text)) {
    // A groove: a dark line over a light one.
    const int32_t middle = rect.top + rect.getHeight() / 2;
    context->setLineWidth(1);
    context->setLineColor(CColor(0, 0, 0, 150));
    context->moveTo(CPoint(rect.left + 2, middle - 1));
    context->lineTo(CPoint(rect.right - 2, middle - 1));
    context->setLineColor(CColor(255, 255, 255, 150));
    context->moveTo(CPoint(rect.left + 2, middle));
    context->lineTo(CPoint(rect.right - 2, middle));
    return;
  }

  if (state & kMenuItemChecked) {
    context->setFillColor(selected ? selectedTextColor : menuTextColor);
    // An 8 by 8 circle, from left+6 to left+14 and top+4 to top+12, inside the 18-pixel left
    // margin.
    context->fillEllipse(CRect(rect.left + 6, rect.top + 4, rect.left + 14, rect.top + 12));
  }
  context->setFont(menuFont);
  context->setFontColor((state & kMenuItemDisabled) ? disabledTextColor : selected ? selectedTextColor : menuTextColor);
  const CRect textArea(rect.left + kMenuItemMargin, rect.top, rect.right, rect.bottom);
  // For "Open\tCtrl+O", "Open" is drawn from left+18 and "Ctrl+O" in the last 50 pixels of the
  // item.
  const char* tab = std::strchr(text, '\t');
  if (!tab) {
    context->drawString(text, textArea, 0, kAlignLeft);
    return;
  }
  context->drawString(std::string(text, tab).c_str(), textArea, 0, kAlignLeft);
  context->drawString(tab + 1, CRect(rect.right - kMenuItemTabColumn, rect.top, rect.right, rect.bottom), 0,
                      kAlignLeft);
}

}  // namespace VSTGUI
