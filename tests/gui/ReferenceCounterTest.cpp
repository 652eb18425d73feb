// Shared ownership: the last forget destroys.
#include <gtest/gtest.h>

#include "CReferenceCounter.h"

using namespace VSTGUI;

namespace {

class Counted : public CReferenceCounter {
 public:
  explicit Counted(int& destroyed) : destroyed(destroyed) {}
  ~Counted() override { ++destroyed; }

 private:
  int& destroyed;
};

TEST(CReferenceCounter, LastForgetDestroys) {
  struct {
    int remembers;  // calls of remember after construction
    int forgets;    // then calls of forget
    int count;      // count left when it survives
    bool destroyed;
  } cases[] = {{0, 1, 0, true}, {1, 1, 1, false}, {1, 2, 0, true}, {0, 0, 1, false}, {3, 2, 2, false}};
  for (const auto& c : cases) {
    int destroyed = 0;
    Counted* object = new Counted(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    for (int i = 0; i < c.remembers; ++i) object->remember();
    for (int i = 0; i < c.forgets; ++i) object->forget();
    EXPECT_EQ(destroyed, c.destroyed ? 1 : 0) << c.remembers << " " << c.forgets;
    if (!c.destroyed) {
      EXPECT_EQ(object->getReferenceCount(), c.count);
      delete object;
    }
  }
}

TEST(CReferenceCounter, AScopedReferenceOutlivesTheOtherOwners) {
  int destroyed = 0;
  Counted* object = new Counted(destroyed);
  {
    const ScopedReference keep(object);
    object->forget();  // the last other owner lets go inside the scope
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
  const ScopedReference nothing(nullptr);
}

}  // namespace
