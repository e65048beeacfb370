/*
 * Checks the store layer against a scripted client, and the table and single instance behind the
 * achievements. One recorder plays the backend, the user stats and the apps interface at once, so
 * one list shows the calls of all three in the order they came. The backend is global state and
 * the recorder a local object, so each store test ends by setting the backend back to null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/QelSAchievement.h"
#include "port/store/QelPortStore.h"

namespace {

// Records every call the engine makes on the store client.
class RecordingStore : public QelStoreBackend, public QelStoreUserStats, public QelStoreApps {
 public:
  explicit RecordingStore(bool present) : mPresent(present) {}
  bool init() override { calls.push_back("init"); return mPresent; }
  void shutdown() override { calls.push_back("shutdown"); }
  void runCallbacks() override { calls.push_back("runCallbacks"); }
  QelStoreUserStats* userStats() override { return this; }
  QelStoreApps* apps() override { return this; }
  bool requestCurrentStats() override { calls.push_back("request"); return true; }
  bool setAchievement(const char* name) override { calls.push_back(std::string("set ") + name); return true; }
  bool storeStats() override { calls.push_back("store"); return true; }
  const char* getCurrentGameLanguage() override { calls.push_back("language"); return "english"; }
  std::vector<std::string> calls;

 private:
  bool mPresent;
};

TEST(Store, AbsentClientYieldsNoInterfaceAndUnlockMakesNoCall) {
  qelStoreSetBackend(nullptr);
  EXPECT_FALSE(qelStoreInit());
  EXPECT_FALSE(qelStoreActive());
  EXPECT_EQ(qelStoreUserStats(), nullptr);
  EXPECT_EQ(qelStoreApps(), nullptr);
  EXPECT_FALSE(qelUnlockAchievement(3));
  qelStoreShutdown();

  // This client is there but refuses to start. It still gets its shutdown, while the callbacks and
  // the unlock never reach it.
  RecordingStore refusing(false);
  qelStoreSetBackend(&refusing);
  EXPECT_FALSE(qelStoreInit());
  qelStoreRunCallbacks();
  EXPECT_FALSE(qelUnlockAchievement(3));
  qelStoreShutdown();  // called whether or not initialisation succeeded
  EXPECT_EQ(refusing.calls, (std::vector<std::string>{"init", "shutdown"}));
  qelStoreSetBackend(nullptr);
}

TEST(Store, PresentClientUnlockSetsThenStoresEveryTime) {
  RecordingStore present(true);
  qelStoreSetBackend(&present);
  ASSERT_TRUE(qelStoreInit());
  // 17 is the last valid index. 18 and -1 lie just outside 0 to 17 and leave nothing in the list.
  // The repeated 17 must reach the client again, so an earlier unlock may not filter it out.
  EXPECT_TRUE(qelUnlockAchievement(17));
  EXPECT_TRUE(qelUnlockAchievement(17));
  EXPECT_FALSE(qelUnlockAchievement(18));
  EXPECT_FALSE(qelUnlockAchievement(-1));
  EXPECT_EQ(present.calls, (std::vector<std::string>{"init", "set ACHIEVEMENT_COMPLETE", "store",
                                                     "set ACHIEVEMENT_COMPLETE", "store"}));
  // The interface must be gone after the shutdown although the backend is still set.
  qelStoreShutdown();
  EXPECT_EQ(qelStoreUserStats(), nullptr);
  qelStoreSetBackend(nullptr);
}

TEST(Achievement, NameTableHoldsEighteenNamesThenNull) {
  const char* const* names = qelAchievementApiNames();
  EXPECT_STREQ(names[0], "NEW_ACHIEVEMENT_1_0");
  EXPECT_STREQ(names[16], "NEW_ACHIEVEMENT_1_16");
  EXPECT_STREQ(names[17], "ACHIEVEMENT_COMPLETE");
  // The null lets a walk over the names stop without knowing their count.
  EXPECT_EQ(names[18], nullptr);
  EXPECT_EQ(QelSAchievement::getInstance(), nullptr);
  QelSAchievement* a = QelSAchievement::create();
  EXPECT_EQ(QelSAchievement::create(), a);
  QelSAchievement::destroy();
  EXPECT_EQ(QelSAchievement::getInstance(), nullptr);
}

}  // namespace
