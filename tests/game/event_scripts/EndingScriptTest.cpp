// The ending script as a player meets it: the bad ending once per save,
// the true ending every time with its achievement on the black screen
// before the talks, the epilogue only after the true ending, each demo's
// end bit on every way out, and the skip refused on a first playing.
#include <cstring>
#include <string>
#include <vector>

#include "game/event_scripts/cEvEnding.h"
#include "port/store/QelPortStore.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

class FakeStore : public QelStoreBackend, public QelStoreUserStats, public QelStoreApps {
 public:
  bool init() override { return true; }
  void shutdown() override {}
  void runCallbacks() override {}
  QelStoreUserStats* userStats() override { return this; }
  QelStoreApps* apps() override { return this; }
  bool requestCurrentStats() override { return true; }
  bool setAchievement(const char* name) override {
    calls.push_back(std::string("set ") + name);
    return true;
  }
  bool storeStats() override {
    calls.push_back("store");
    return true;
  }
  const char* getCurrentGameLanguage() override { return "english"; }
  std::vector<std::string> calls;
};

class Ending : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks(cEvEnding::kBadTable, {"BAD-01", "BAD-02", "BAD-03", "BAD-04", "BAD-05", "BAD-06"});
    addTalks(cEvEnding::kTrueTable, {"TRUE-01-1", "TRUE-01-2", "TRUE-02-1", "TRUE-02-2"});
    for (const char* stem : {"Demo26", "Demo27", "Demo33", "Demo34"})
      addPackage(std::string(stem) + ".osb", menutest::package({{stem, 10, {menutest::standing("picture", 0, 0, 10)}}}));
    area = boot(new cEvEnding(demo));
  }
  void TearDown() override {
    qelStoreShutdown();
    qelStoreSetBackend(nullptr);
    ScriptTest::TearDown();
  }
  void withStore() {
    qelStoreSetBackend(&store);
    ASSERT_TRUE(qelStoreInit());
  }
  // Reads the ending, asking to skip on each page; the pages seen and the
  // store's calls made before the first page showed.
  Pages play(int32_t event, std::vector<std::string>* callsBeforeTalk = nullptr) {
    for (int32_t bit : {15, 16, 17}) demo->setFlagBit(bit, false);
    store.calls.clear();
    bool first = true;
    EXPECT_TRUE(request(event));
    return readPages([&] {
      if (talking() && first) {
        if (callsBeforeTalk) *callsBeforeTalk = store.calls;
        first = false;
      }
      if (talking()) skip();
    });
  }
  cEvEnding* area = nullptr;
  FakeStore store;
};

TEST_F(Ending, TheBadEndingPlaysOnceUnlocksItsAchievementAndAlwaysSetsItsBit) {
  withStore();
  EXPECT_EQ(play(64), (Pages{"BAD-01", "BAD-02", "BAD-03", "BAD-04", "BAD-05", "BAD-06"}))
      << "the first playing cannot be skipped";
  EXPECT_EQ(store.calls, (std::vector<std::string>{"set NEW_ACHIEVEMENT_1_1", "store"}));
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kBadEndBit));
  EXPECT_TRUE(game()->isGameFlag(159));
  EXPECT_TRUE(game()->isSystemFlag(64));

  EXPECT_EQ(play(64), Pages{});
  EXPECT_TRUE(store.calls.empty()) << "seen in this save: no achievement call";
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kBadEndBit));
}

TEST_F(Ending, TheTrueEndingUnlocksOnTheBlackScreenEveryTimeAndASeenOneCanBeSkipped) {
  withStore();
  std::vector<std::string> before;
  EXPECT_EQ(play(73, &before), (Pages{"TRUE-01-1", "TRUE-01-2"}));
  EXPECT_EQ(before, (std::vector<std::string>{"set NEW_ACHIEVEMENT_1_0", "store"})) << "before the talks";
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kTrueEndBit));
  EXPECT_TRUE(game()->isSystemFlag(73));

  // Seen once: the skip now stops the running batch at once.
  const Pages again = play(73);
  EXPECT_LT(again.size(), 2u);
  EXPECT_EQ(store.calls, (std::vector<std::string>{"set NEW_ACHIEVEMENT_1_0", "store"})) << "no guard";
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kTrueEndBit));
}

TEST_F(Ending, TheEpilogueFollowsOnlyATrueEndingAndEndsWithItsBit) {
  EXPECT_EQ(play(74), Pages{});
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kOmakeEndBit)) << "set at once";
  EXPECT_FALSE(game()->isGameFlag(169));

  // Without a store the endings run the same.
  game()->setGameFlag(168, true);
  EXPECT_EQ(play(74), (Pages{"TRUE-02-1", "TRUE-02-2"}));
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kOmakeEndBit));
  EXPECT_TRUE(game()->isGameFlag(169));
  EXPECT_TRUE(game()->isSystemFlag(74));
}

TEST_F(Ending, EndingTheScriptMidDemoStillSetsTheBitTheSceneWaitsFor) {
  ASSERT_TRUE(request(64));
  ASSERT_GE(untilTalk(400), 0);
  demo->endEvents();
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(cEvEnding::kBadEndBit));
}

}  // namespace
