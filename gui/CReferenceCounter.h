// CReferenceCounter: the root of every toolkit object that several owners
// may hold at once (views, draw contexts, bitmaps, drag containers, menu
// schemes).
//
// Ownership rule: the creator holds the first reference. Whoever stores a
// pointer to a shared object calls remember when it stores it and forget when
// it lets it go; the last forget destroys the object. Holders never delete a
// shared object directly. GUI thread only: the count is a plain integer.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CReferenceCounter {
 public:
  CReferenceCounter() = default;
  virtual ~CReferenceCounter() = default;
  CReferenceCounter(const CReferenceCounter&) = delete;
  CReferenceCounter& operator=(const CReferenceCounter&) = delete;

  // Drops one reference; destroys the object when the count reaches exactly
  // 0. A count already below 0 only goes further down.
  virtual void forget() {
    if (--referenceCount == 0) delete this;
  }
  virtual void remember() { ++referenceCount; }

  int32_t getReferenceCount() const { return referenceCount; }

 private:
  int32_t referenceCount = 1;
};

// Holds one reference for the length of a scope. A handler that calls out
// (to a listener, the editor or the host) keeps its own object alive this
// way: if the call releases every other reference (a host that closes the
// editor from a callback deletes the views), the object is destroyed only
// when the handler has returned. A null object is allowed.
class ScopedReference {
 public:
  explicit ScopedReference(CReferenceCounter* object) : object(object) {
    if (object) object->remember();
  }
  ~ScopedReference() {
    if (object) object->forget();
  }
  ScopedReference(const ScopedReference&) = delete;
  ScopedReference& operator=(const ScopedReference&) = delete;

 private:
  CReferenceCounter* object;
};

}  // namespace VSTGUI
