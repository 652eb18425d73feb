#include "CSplashScreen.h"

#include <cstring>

#include "BitmapBlock.h"
#include "CBitmap.h"
#include "CFrame.h"

namespace VSTGUI {

namespace {

// The picture (picture's pixels from offset on) into rect: with transparency
// on, blended at alpha, or with the transparent colour when alpha is 0;
// otherwise plainly.
void drawSplashPicture(CBitmap* picture, CDrawContext* context, const CRect& rect, const CPoint& offset,
                       bool transparent, uint8_t alpha) {
  const CBlockDrawing how = !transparent ? kBlockOpaque : alpha != 0 ? kBlockAlphaBlend : kBlockTransparent;
  drawBitmapBlock(picture, context, rect, offset, how, alpha);
}

}  // namespace

// --- the control ---

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                             const CRect& splashRect, const CPoint& splashOffset)
    : CControl(size, listener, tag, background), splashRect(splashRect), splashOffset(splashOffset) {}

CSplashScreen::~CSplashScreen() { releaseSplashView(); }

bool CSplashScreen::isTypeOf(const char* name) const {
  return (name && std::strcmp(name, "CSplashScreen") == 0) || CControl::isTypeOf(name);
}

void CSplashScreen::setBitmapAlpha(uint8_t alpha) {
  bitmapAlpha = alpha;
  setTransparency(alpha != 255);
}

bool CSplashScreen::hitTest(const CPoint& where, long buttons) {
  return CControl::hitTest(where, buttons) && (buttons & kButtonLeft);
}

void CSplashScreen::draw(CDrawContext* context) {
  if (value != 0.0f && background) {
    // splashRect is in the frame's coordinates; the context draws in this
    // control's container's.
    CPoint topLeft(splashRect.left, splashRect.top);
    frameToLocal(topLeft);
    CRect rect(splashRect);
    rect.offset(topLeft.h - splashRect.left, topLeft.v - splashRect.top);
    drawSplashPicture(background, context, rect, splashOffset, transparencyEnabled, bitmapAlpha);
  }
  setDirty(false);
}

void CSplashScreen::closeSplash(CDrawContext* context) {
  if (value == 0.0f) return;
  value = 0.0f;
  if (listener) listener->valueChanged(context, this);
}

void CSplashScreen::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  const HandlerScope handling(this);
  if (!mousePreamble(context, buttons, kNoResetToDefault)) return;
  if (value != 0.0f) {
    value = 0.0f;
    return;
  }
  value = 1.0f;
  releaseSplashView();
  CSplashScreenView* view = new CSplashScreenView(splashRect, this);
  view->setTransparency(getTransparency());
  view->setBackground(background);
  splashView = view;
  if (parentFrame && parentFrame->setModalView(view)) {
    if (listener) {
      listener->valueChanged(context, this);
      if (handling.interrupted()) return;
    }
  } else {
    // Nobody would ever release a view that no frame shows.
    releaseSplashView();
  }
  setDirty(true);
}

void CSplashScreen::releaseSplashView() {
  CSplashScreenView* view = splashView;
  if (!view) return;
  splashView = nullptr;
  view->splashControl = nullptr;
  if (CFrame* frame = view->getFrame()) {
    if (frame->getModalView() == view) {
      frame->setDirty(true);
      frame->setModalView(nullptr);
    }
  }
  view->forget();
}

// --- the picture's view ---

CSplashScreenView::CSplashScreenView(const CRect& size, CSplashScreen* control) : CView(size), splashControl(control) {}

CSplashScreenView::~CSplashScreenView() {}

void CSplashScreenView::draw(CDrawContext* context) {
  if (splashControl)
    drawSplashPicture(background, context, size, splashControl->splashOffset, transparencyEnabled,
                      splashControl->bitmapAlpha);
  setDirty(false);
}

void CSplashScreenView::mouse(CDrawContext* context, CPoint& /*where*/, long buttons) {
  if (!(buttons & kButtonLeft)) return;
  // The listener hears the closing and may answer by closing the editor:
  // the frame then takes this view and the control out and releases them,
  // and the control, going, releases this view. Both stay alive until this
  // handler returns.
  const ScopedReference keepView(this);
  CSplashScreen* const control = splashControl;
  const ScopedReference keepControl(control);
  if (control) control->closeSplash(context);
  CFrame* const frame = parentFrame;
  if (!frame) return;
  frame->setDirty(true);
  frame->setModalView(nullptr);
  // The creator's reference, which the control holds.
  if (splashControl) splashControl->releaseSplashView();
}

}  // namespace VSTGUI
