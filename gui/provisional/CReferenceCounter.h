// Provisional stand-in until the drawing layer's reference counter is merged.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CReferenceCounter {
 public:
  CReferenceCounter() = default;
  virtual ~CReferenceCounter() = default;
  virtual void forget() {
    if (--referenceCount == 0) delete this;
  }
  virtual void remember() { ++referenceCount; }
  int32_t getNbReference() const { return referenceCount; }

 protected:
  int32_t referenceCount = 1;
};

}  // namespace VSTGUI
