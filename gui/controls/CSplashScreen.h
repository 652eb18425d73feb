// CSplashScreen: a control that, when clicked, shows a picture (typically an
// information panel) in splashRect of the editor, on top of everything else,
// until the picture itself is clicked. The picture is the part of the
// control's background that starts at splashOffset; it is drawn plainly, or
// with transparency on (setBitmapAlpha) alpha-blended at bitmapAlpha, or
// with the bitmap's transparent colour when bitmapAlpha is 0.
//
// While the picture is up its CSplashScreenView is the frame's modal view, so
// every click goes to it and nothing else in the editor reacts; a click on it
// closes it. The control's value is 1 while the picture is up and 0
// otherwise, and its listener hears 1 when it opens and 0 when it closes.
//
// Life of the picture (GUI thread only):
//   1. A left click on the closed control: value 1, a new view of size
//      splashRect, held by the control; the frame takes it as its modal view
//      (and a reference) and the listener hears 1.
//      If the frame refuses (another modal view is up) or the control has no
//      frame, the view is released at once: the control stays open and draws
//      the picture itself, no view takes the clicks and the listener hears
//      nothing. A second click on it then only sets value 0.
//   2. A left click on the picture: the control's closeSplash (value 0, the
//      listener hears 0), the frame marked dirty so that the editor is
//      repainted without the picture, the view taken out of the frame and
//      released.
//   3. If the control goes first (the editor closes with the picture up, or
//      the control is destroyed), it takes its view out of the frame and
//      releases it. A host that closes the editor from the listener's call
//      while the picture's click is handled leaves nothing behind either.
//
// Without a background the picture has nothing to draw: the view still takes
// the clicks, so that the listener hears 1 and then 0 as with a picture.
//
// splashRect is in the frame's coordinates. Portable: drawing goes through
// CBitmap.
#pragma once

#include <cstdint>

#include "CControl.h"

namespace VSTGUI {

class CSplashScreenView;

class CSplashScreen : public CControl {
 public:
  CSplashScreen(const CRect& size, CControlListener* listener, long tag, CBitmap* background, const CRect& splashRect,
                const CPoint& splashOffset);
  // Takes the picture's view, if it is still up, out of the frame and
  // releases it.
  ~CSplashScreen() override;

  // With value not 0 and a background, the picture into splashRect; then
  // clean. A closed control draws nothing in its own area.
  void draw(CDrawContext* context) override;
  // Opens the picture, or (when it stayed open without a view) sets value 0.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;
  // Inside the mouseable area, right and bottom edges included, and only
  // with the left button: the control never claims a pointer without it.
  bool hitTest(const CPoint& where, long buttons = -1) override;
  bool isTypeOf(const char* name) const override;

  // With value not 0: value 0 and the listener's valueChanged(context, this);
  // otherwise nothing. The picture's view, if up, stays up.
  virtual void closeSplash(CDrawContext* context);

  // Any opacity but 255 turns the view's transparency on, 255 turns it off.
  void setBitmapAlpha(uint8_t alpha);
  uint8_t getBitmapAlpha() const { return bitmapAlpha; }
  const CRect& getSplashRect() const { return splashRect; }
  // The picture's view while it is the frame's modal view, else null.
  CSplashScreenView* getSplashView() const { return splashView; }

 protected:
  friend class CSplashScreenView;

  // Takes the view out of its frame if it is the modal view there, and
  // releases the control's reference to it.
  void releaseSplashView();

  CRect splashRect;
  CPoint splashOffset;
  uint8_t bitmapAlpha = 255;

 private:
  // The picture's view while it is up; the control holds its creator's
  // reference.
  CSplashScreenView* splashView = nullptr;
};

// The picture while it is up: the frame's modal view, made by its control's
// mouse with the control's background and transparency.
class CSplashScreenView : public CView {
 public:
  ~CSplashScreenView() override;

  // The picture into the view's size (splashRect); then clean.
  void draw(CDrawContext* context) override;
  // A left click closes the picture (see CSplashScreen); the view is
  // released on the way.
  void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;

  CSplashScreen* getSplashControl() const { return splashControl; }

 private:
  friend class CSplashScreen;
  CSplashScreenView(const CRect& size, CSplashScreen* control);

  // Not owned; cleared when the control lets the view go.
  CSplashScreen* splashControl;
};

}  // namespace VSTGUI
