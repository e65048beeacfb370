/*
 * Checks the name lookup and live count of QelSResPool as resources come and go. A QelRes
 * registers itself when constructed and leaves when its last handle is dropped, so the tests steer
 * the pool mostly by creating and resetting handles. The fixture's QelTestSingletons member gives
 * each test a pool of its own.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/resource/QelRes.h"
#include "tests/support/QelTestSingletons.h"

namespace {
struct CountingRes : QelRes {
  explicit CountingRes(const std::string& name, int* lost, int* reset) : QelRes(name), mLost(lost), mReset(reset) {}
  void onDeviceLost() override { ++*mLost; }
  void onDeviceReset() override { ++*mReset; }
  int* mLost;
  int* mReset;
};

class ResPool : public ::testing::Test {
 protected:
  QelSResPool& pool() { return *QelSResPool::getInstance(); }
  QelTestSingletons mSingletons{{"QelSResPool"}};
};
}  // namespace

TEST_F(ResPool, NewestResourceOfANameIsFound) {
  QelRes::SPtr first(new QelRes("a.osb"));
  QelRes::SPtr second(new QelRes("a.osb"));
  EXPECT_EQ(pool().find("a.osb"), second.get());
  first.reset();  // the older one leaves the newer entry alone
  EXPECT_EQ(pool().find("a.osb"), second.get());
  QelRes::SPtr older(new QelRes("b.osb"));
  QelRes::SPtr newer(new QelRes("b.osb"));
  newer.reset();  // the newest goes: the older one is no longer found by name
  EXPECT_EQ(pool().find("b.osb"), nullptr);
  // second and older are still alive; older counts although its name no longer finds it.
  EXPECT_EQ(pool().liveCount(), 2u);
}

TEST_F(ResPool, EmptyNamesAreKeptButNeverFound) {
  int lost = 0, reset = 0;
  QelRes::SPtr anon(new CountingRes("", &lost, &reset));
  QelRes::SPtr named(new CountingRes("x", &lost, &reset));
  EXPECT_EQ(anon->nameHash(), 0u);
  EXPECT_EQ(pool().find(""), nullptr);
  pool().releaseDeviceObjects();
  pool().restoreDeviceObjects();
  EXPECT_EQ(lost, 2);
  EXPECT_EQ(reset, 2);
}

TEST_F(ResPool, SerialsKeepRisingAndReadyStartsSet) {
  std::vector<int32_t> serials;
  for (int i = 0; i < 10; ++i) {
    // r is released at the end of each turn, yet the numbers go up by 1, so a freed serial is not
    // reused.
    QelRes::SPtr r(new QelRes("s"));
    EXPECT_TRUE(r->isReady());
    serials.push_back(r->serial());
  }
  for (size_t i = 1; i < serials.size(); ++i) EXPECT_EQ(serials[i], serials[i - 1] + 1);
}

TEST_F(ResPool, RenameToAPackageHash) {
  QelRes::SPtr r(new QelRes("target"));
  r->renameToHash(0x00abcdefu);
  EXPECT_EQ(r->name(), "ManualHash:00abcdef");
  EXPECT_EQ(r->nameHash(), 0x00abcdefu);
  EXPECT_EQ(pool().find("target"), nullptr);
}

TEST_F(ResPool, ResourcesReleasedOnOtherThreadsKeepThePoolConsistent) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 500; ++i) {
        QelRes::SPtr r(new QelRes("w" + std::to_string(t) + "_" + std::to_string(i % 7)));
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    // The shared handle keeps the resource alive while its name is read, even if the worker thread
    // drops its own at that moment. A raw pointer from find() could dangle here.
    QelRes::SPtr found = pool().findShared("w0_3");
    if (found) {
      EXPECT_EQ(found->name(), "w0_3");
    }
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(pool().liveCount(), 0u);
}

TEST(ResPoolGone, ResourcesOutlivingThePoolSkipUnregistering) {
  QelTestSingletons singletons({"QelSResPool"});
  QelRes::SPtr r(new QelRes("late"));
  // With the pool gone first, r's destructor has nothing to unregister from; reaching SUCCEED() is
  // the check.
  singletons.destroy();
  r.reset();
  SUCCEED();
}
