// COptionMenuScheme: colours and a font for drawing the items of an option
// menu's pop-up owner-drawn, instead of leaving them to the platform.
//
// How it is used: a menu with a scheme (COptionMenu::setScheme), or any
// menu while a module-wide default scheme is set (setDefault), builds its
// pop-up with owner-drawn items whose item data is the item's text. During
// the menu loop the platform asks the menu's owner window, the frame's, to
// measure and draw each item; the frame passes both requests to the scheme
// of its focus view, the option menu that opened the pop-up (getItemSize,
// drawItem). On X11 the toolkit's own pop-up makes the same two calls with
// the scheme of the menu it was built for.
//
// Texts: "-" is a separator; any other text is an item, with an optional
// tab character that moves the rest of it to a column at the item's right
// edge (the last 50 pixels). Items are 18 pixels high and 18 pixels wider
// than their text; the check mark is a small filled circle in that margin.
//
// Reference counted like every shared object of the toolkit: a menu holds
// one reference to its scheme, and the default holds one while it is set.
// The colours start as the platform's menu colours (with alpha 0); a
// derived scheme may change them, or draw its own way by overriding the
// three operations. GUI thread only. Portable: the system colours come from
// COptionMenuScheme_win.cpp (_x11.cpp: fixed colours, which the X11 pop-up
// also draws its own look with).
#pragma once

#include <cstdint>

#include "CColor.h"
#include "CFont.h"
#include "CPoint.h"
#include "CRect.h"
#include "CReferenceCounter.h"

namespace VSTGUI {

class CDrawContext;

// State bits of drawItem: the platform's checked, disabled and selected
// states of the item.
constexpr int32_t kMenuItemChecked = 1;
constexpr int32_t kMenuItemDisabled = 2;
constexpr int32_t kMenuItemSelected = 4;

// Item measures: the height of every item, the width of a separator, the
// left margin that holds the check mark, and the right-hand column that
// takes the text after a tab.
constexpr int32_t kMenuItemHeight = 18;
constexpr int32_t kMenuSeparatorWidth = 6;
constexpr int32_t kMenuItemMargin = 18;
constexpr int32_t kMenuItemTabColumn = 50;

class COptionMenuScheme : public CReferenceCounter {
 public:
  COptionMenuScheme();
  ~COptionMenuScheme() override;

  // The item's width and height: 6 x 18 for a separator, the text's width
  // in menuFont plus 18 by 18 for anything else. A null text or context
  // measures as an empty text (18 x 18, or 0 wide without a context).
  virtual void getItemSize(const char* text, CDrawContext* context, CPoint& size);
  // Draws one item in rect, the item's own rectangle (half-open, as the
  // platform gives it): its background, then a separator's two lines or the
  // check mark and the text. state is a set of kMenuItem* bits; itemId is
  // the platform's item number (not used here).
  virtual void drawItem(const char* text, int32_t itemId, int32_t state, CDrawContext* context, const CRect& rect);
  // Fills all of rect, up to and including its right column and bottom
  // row, with selectionColor when selected, else menuBackColor.
  virtual void drawItemBack(CDrawContext* context, const CRect& rect, bool selected);

  CColor getMenuBackColor() const { return menuBackColor; }
  CColor getSelectionColor() const { return selectionColor; }
  CColor getMenuTextColor() const { return menuTextColor; }
  CColor getSelectedTextColor() const { return selectedTextColor; }
  CColor getDisabledTextColor() const { return disabledTextColor; }
  CFontId getMenuFont() const { return menuFont; }

  // The scheme of every menu that has none of its own, or null (the
  // platform draws). The default holds a reference to the scheme while it
  // is set; setting another one, or null, releases it.
  static void setDefault(COptionMenuScheme* scheme);
  static COptionMenuScheme* getDefault();

 protected:
  CColor menuBackColor;
  CColor selectionColor;
  CColor menuTextColor;
  CColor selectedTextColor;
  CColor disabledTextColor;
  CFontId menuFont = kFontSmall;
};

// The platform's system colours a new scheme starts from, with alpha 0
// (COptionMenuScheme_win.cpp, _x11.cpp).
enum CMenuSystemColor {
  kMenuSystemBack,
  kMenuSystemSelection,
  kMenuSystemText,
  kMenuSystemSelectedText,
  kMenuSystemDisabledText
};
CColor menuSystemColor(CMenuSystemColor which);

}  // namespace VSTGUI
