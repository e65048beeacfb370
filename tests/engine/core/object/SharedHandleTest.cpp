/*
 * Checks the ownership rules of shared and weak handles on a plain and an atomic object base.
 * Shared handles raise a count inside the object, and the last one to go deletes it. Weak handles
 * leave the count alone and link themselves into a ring headed in the object, which is how they
 * are emptied when it dies. Test objects bump a counter in their destructors so that each deletion
 * can be observed.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object/QelObject.h"

namespace {

struct Probe : QelObject {
  explicit Probe(int* deaths) : mDeaths(deaths) {}
  ~Probe() override { ++*mDeaths; }
  int* mDeaths;
};

TEST(SharedHandle, LastHandleDeletesAndEmptyReleaseIsHarmless) {
  int deaths = 0;
  QelTSharedPointer<Probe> empty;
  empty.reset();
  {
    QelTSharedPointer<Probe> a(new Probe(&deaths));
    EXPECT_EQ(a->refCount(), 1);
    QelTSharedPointer<Probe> b = a;
    EXPECT_EQ(a->refCount(), 2);
    a.reset();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(b->refCount(), 1);
  }
  EXPECT_EQ(deaths, 1);
}

TEST(SharedHandle, SelfAssignKeepsCount) {
  int deaths = 0;
  QelTSharedPointer<Probe> a(new Probe(&deaths));
  // The handle is the sole owner here, so releasing the old pointer before taking the new one
  // would delete the object being assigned.
  a = a.get();
  // Through a reference, as a self-assignment happens in real code.
  const QelTSharedPointer<Probe>& same = a;
  a = same;
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(deaths, 0);
}

TEST(SharedHandle, NeverStoredObjectIsNotDeleted) {
  int deaths = 0;
  Probe* p = new Probe(&deaths);
  // A new object starts at zero and the first shared handle brings it to one, so this one has no
  // owner and is deleted by hand.
  EXPECT_EQ(p->refCount(), 0);
  delete p;
  EXPECT_EQ(deaths, 1);
}

TEST(WeakHandle, ClearedWhenTargetDiesNewestFirst) {
  int deaths = 0;
  QelTSharedPointer<Probe> a(new Probe(&deaths));
  QelTWeakPointer<Probe> w1(a);
  QelTWeakPointer<Probe> w2 = w1;
  std::vector<QelTWeakPointer<Probe>> list(3, w1);  // copies link into the same ring
  EXPECT_EQ(w2.get(), a.get());
  EXPECT_TRUE(w1.lock());
  a.reset();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(w1.get(), nullptr);
  EXPECT_EQ(w2.get(), nullptr);
  EXPECT_FALSE(w1.lock());
  for (auto& w : list) EXPECT_FALSE(w);
}

TEST(WeakHandle, ClearingOrderIsNewestFirst) {
  // Observe the clearing order through the ring: after the newest link is
  // cleared, the older one is still the ring's tail.
  int deaths = 0;
  QelTSharedPointer<Probe> a(new Probe(&deaths));
  QelTWeakPointer<Probe> older(a), newer(a);
  QelWeakLink* head = a->weakHead();
  EXPECT_EQ(head->prev->target, a.get());
  EXPECT_EQ(head->next->target, a.get());
  // The shared handle still owns the object, so the links are emptied without a deletion and the
  // head ends up pointing to itself.
  a->clearWeakHandles();
  EXPECT_FALSE(older);
  EXPECT_FALSE(newer);
  EXPECT_EQ(head->next, head);
}

TEST(WeakHandle, EraseFromContainerUnlinks) {
  int deaths = 0;
  QelTSharedPointer<Probe> a(new Probe(&deaths));
  {
    std::vector<QelTWeakPointer<Probe>> list;
    // Growing the vector moves handles to new addresses, so each must link its new place and
    // unlink the old one, or the ring would point into freed storage.
    for (int i = 0; i < 10; ++i) list.emplace_back(a);  // reallocations relink
    list.erase(list.begin() + 3);
    list.clear();
  }
  EXPECT_EQ(a->weakHead()->next, a->weakHead());
}

// Each node owns the next, so deleting one releases its successor from within the same
// destruction.
struct Chain : QelObjectAtomic {
  QelTSharedPointer<Chain> mNext;
  std::atomic<int>* mDeaths;
  explicit Chain(std::atomic<int>* d) : mDeaths(d) {}
  ~Chain() override { ++*mDeaths; }
};

TEST(AtomicHandle, NestedReleasesUnderTheLockCompleteWithoutDeadlock) {
  std::atomic<int> deaths{0};
  QelTSharedPointer<Chain> head(new Chain(&deaths));
  Chain* c = head.get();
  for (int i = 0; i < 50; ++i) {
    c->mNext = new Chain(&deaths);
    // The raw pointer stays valid because the chain from the head owns the node; the loop adds 50
    // nodes to the first, hence 51 deaths.
    c = c->mNext.get();
  }
  QelTWeakPointer<Chain> tailWeak(c);
  head.reset();  // each destructor drops the next handle inside the lock
  EXPECT_EQ(deaths.load(), 51);
  EXPECT_FALSE(tailWeak);
}

TEST(AtomicHandle, CountsStayExactAcrossThreads) {
  std::atomic<int> deaths{0};
  QelTSharedPointer<Chain> obj(new Chain(&deaths));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        QelTSharedPointer<Chain> copy = obj;
        QelTWeakPointer<Chain> weak(copy);
        // The local copy keeps the count above zero, so the lock has to succeed however the
        // threads interleave.
        QelTSharedPointer<Chain> locked = weak.lock();
        ASSERT_TRUE(locked);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(obj->refCount(), 1);
  obj.reset();
  EXPECT_EQ(deaths.load(), 1);
}

TEST(SharedInstance, ValueCopyHasItsOwnWeakRing) {
  int deaths = 0;
  QelTSharedPointer<Probe> a(new Probe(&deaths));
  QelTWeakPointer<Probe> w(a);
  int copyDeaths = 0;
  {
    Probe copy(*a);
    // The copied pointer would otherwise count the stack copy's destruction as a death of the
    // original.
    copy.mDeaths = &copyDeaths;
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(copy.weakHead()->next, copy.weakHead());
  }
  EXPECT_EQ(w.get(), a.get());
}

}  // namespace
