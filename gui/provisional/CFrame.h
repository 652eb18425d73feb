// Provisional stand-in until the view tree is merged: only what the drag and
// drop and editor code call.
#pragma once

#include "AEffectX.h"
#include "CDrawContext.h"

namespace VSTGUI {

class CDragContainer;

class CFrame : public CReferenceCounter {
 public:
  virtual bool isOpen() const { return true; }
  virtual void idle() {}
  virtual long onKeyDown(VstKeyCode&) { return -1; }
  virtual long onKeyUp(VstKeyCode&) { return -1; }
  virtual bool onWheel(CDrawContext*, const CPoint&, float) { return false; }
  virtual void getMouseLocation(CDrawContext*, CPoint&) {}
  virtual bool onDrop(CDrawContext*, CDragContainer*, const CPoint&) { return false; }
  virtual void onDragEnter(CDrawContext*, CDragContainer*, const CPoint&) {}
  virtual void onDragLeave(CDrawContext*, CDragContainer*, const CPoint&) {}
  virtual void onDragMove(CDrawContext*, CDragContainer*, const CPoint&) {}
  CDrawContext* createDrawContext() { return new CDrawContext(this, nullptr, nullptr); }
};

}  // namespace VSTGUI
