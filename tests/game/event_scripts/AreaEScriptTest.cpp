// Area E's side-view script as a player meets it: the chain of talks with
// its event-0 gate, the skip bit that leaves E-05-4 out while the map
// message stays, the mid-boss's demos and the near-point mark.
#include "game/event_scripts/cEvE_Side.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Fixture whose read helper plays a whole demo by itself, so the tests below only ask for events
// and compare the pages and flags that come out.
class AreaE : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_e.tb2", {"E-01", "E-02-1", "E-02-2", "E-02-3", "E-02-4", "E-03-1", "E-03-2", "E-03-3",
                                 "E-03-4", "E-03-5", "E-03-6", "E-03-7", "E-04", "E-05-1", "E-05-2", "E-05-3", "E-05-4",
                                 "E-09", "E-10", "E-11-1", "E-11-2", "E-11-3"});
    addTalks("txt_item_get.tb2", {"MAP_E-03", "KEY_10", "SPIRAL"});
    addPackage("Demo22.osb", menutest::package({{"Demo22", 10, {menutest::standing("picture", 0, 0, 10)}}}));
  }
  Pages read() {
    // The callback does the player's and the boss's part: it closes item messages and answers bit
    // 8 with bit 12. Talks and boss demos can therefore share it, as a demo without either simply
    // never triggers that branch.
    return readPages([&] {
      if (seq->getPopup()) tap(kDecide);
      if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
    });
  }
  void set(std::initializer_list<int32_t> flags) {
    for (int32_t f : flags) game()->setGameFlag(f, true);
  }
};

// One playthrough, with each step building on the flags before it, so the order of the blocks
// matters. Events 39, 40, 44 and 45 each need an event 0 first; 36 and 46 do not.
TEST_F(AreaE, TheChainFollowsItsFlagsAndFourTalksNeedAFreshEventZero) {
  cEvE_Side* area = boot(new cEvE_Side(demo));
  EXPECT_TRUE(request(36));
  EXPECT_EQ(read(), (Pages{"E-01"}));
  EXPECT_FALSE(request(36)) << "once per game";

  set({133});
  EXPECT_FALSE(request(39)) << "no event 0 yet";
  // The request reports false, yet it has an effect: it raises mEventZeroFlag, which the next
  // gated talk uses up.
  EXPECT_FALSE(request(0)) << "event 0 answers no demo";
  EXPECT_EQ(area->mEventZeroFlag, 1);
  EXPECT_TRUE(request(39));
  EXPECT_EQ(read(), (Pages{"E-04"}));
  EXPECT_EQ(area->mEventZeroFlag, 0);
  EXPECT_FALSE(request(39)) << "it needs another event 0";
  request(0);
  EXPECT_TRUE(request(39)) << "its own flag 134 does not stop it";
  EXPECT_EQ(read(), (Pages{"E-04"}));

  // Parts 302 to 304 all found: E-05 in place of E-04, then E-09 and E-10.
  set({302, 303, 304});
  request(0);
  // The refused request must not use up the event 0, since event 40 starts right after it without
  // another one.
  EXPECT_FALSE(request(39));
  EXPECT_TRUE(request(40));
  EXPECT_EQ(read(), (Pages{"E-05-1", "E-05-2", "E-05-3", "E-05-4"}));
  for (int32_t f : {135, 279}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
  request(0);
  EXPECT_TRUE(request(44));
  EXPECT_EQ(read(), (Pages{"E-09"}));
  EXPECT_TRUE(game()->isGameFlag(171));
  request(0);
  EXPECT_TRUE(request(45));
  EXPECT_EQ(read(), (Pages{"E-10"}));

  // E-11 needs flag 294 and no event 0.
  EXPECT_FALSE(request(46));
  set({294});
  EXPECT_FALSE(request(45));
  // Event 46 starts with no event 0 since E-10, so flag 294 alone opens it. Its demo also takes
  // back flag 171, which E-09 had set.
  EXPECT_TRUE(request(46));
  EXPECT_EQ(read(), (Pages{"E-11-1", "E-11-2", "E-11-3"}));
  EXPECT_TRUE(game()->isGameFlag(297));
  EXPECT_FALSE(game()->isGameFlag(171));
  for (int32_t f : {36, 39, 40, 44, 45, 46}) EXPECT_TRUE(game()->isSystemFlag(f)) << f;
}

TEST_F(AreaE, SkippingEFiveKeepsTheMapMessageAndLeavesOutItsLastTalk) {
  cEvE_Side* area = boot(new cEvE_Side(demo));
  set({133, 302, 303, 304});
  // This lets the skip through. Flag 40 is bit 8 of word 1, as 40 / 32 = 1 and 40 % 32 = 8.
  game()->mSystemFlags[40 / 32] |= 1u << (40 % 32);
  // Stands in for a request of event 0, without which event 40 would be refused.
  area->mEventZeroFlag = 1;
  ASSERT_TRUE(request(40));
  ASSERT_GE(untilTalk(), 0);
  frames(5);
  skip();
  frames(2);
  // The skip is remembered in this bit, because the last talk comes only after the map message and
  // must still be left out then.
  EXPECT_TRUE(demo->checkFlagBit(cEvE_Side::kSkipBit));
  bool popup = false;
  const Pages pages = readPages([&] {
    if (seq->getPopup()) {
      popup = true;
      // A skip is tried on the message first and only then the decide key, so the message is seen
      // to hold until it is closed properly.
      skip();
      tap(kDecide);
    }
  });
  EXPECT_TRUE(popup) << "the map message cannot be skipped";
  EXPECT_EQ(pages, Pages{}) << "no page after the skip";
  EXPECT_FALSE(demoRunning());
}

TEST_F(AreaE, TheMidBossTalksOnItsFirstFightOnly) {
  boot(new cEvE_Side(demo));
  demo->startBossStartDemo(cEvE_Side::kBossId);
  EXPECT_TRUE(demo->checkFlagBit(16));
  EXPECT_EQ(demo->mRunningEvent, 37);
  EXPECT_EQ(read(), (Pages{"E-02-1", "E-02-2", "E-02-3", "E-02-4"}));
  EXPECT_TRUE(demo->checkFlagBit(9));
  demo->startBossEndDemo(cEvE_Side::kBossId);
  // The start demo raised bit 16, and it must be down again as soon as the end demo is asked for.
  EXPECT_FALSE(demo->checkFlagBit(16));
  EXPECT_EQ(read(), (Pages{"E-03-1", "E-03-2", "E-03-3", "E-03-4", "E-03-5", "E-03-6", "E-03-7"}));
  EXPECT_TRUE(game()->isSystemFlag(38));
  // A second win plays nothing, and the boss state still goes on.
  demo->setFlagBit(11, false);
  demo->startBossEndDemo(cEvE_Side::kBossId);
  // Two frames are enough because no demo runs. Bit 11 was cleared just before, so it must have
  // been raised by this second win.
  frames(2);
  EXPECT_TRUE(demo->checkFlagBit(11));
  EXPECT_FALSE(talking());
}

TEST_F(AreaE, TheNearMarkFollowsThePlayerEveryFrame) {
  QelTSharedPointer<RecordingWork> player(new RecordingWork);
  boot(new cEvE_Side(demo));
  struct Case {
    float x, y;
    // The mark is a box around (2704, 1800) with its edges left out: 207 across and 119 up is
    // near, while exactly 208 across or 120 down is not.
    bool near;
  };
  // The recording work's centre is its origin.
  const Case cases[] = {{2704, 1800, true}, {2704 + 207, 1800 - 119, true}, {2704 + 208, 1800, false},
                        {2704, 1800 + 120, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    game()->setPlayer(player.get());
    player->setControllerPosition(QelVec3(c.x, c.y, 0));
    frames(1);
    EXPECT_EQ(demo->checkFlagBit(cEvE_Side::kNearBit), c.near);
  }
  // The last case left the bit clear, so it is set by hand. Only a script that writes the bit
  // every frame, player or not, takes it down again.
  demo->setFlagBit(cEvE_Side::kNearBit, true);
  game()->setPlayer(nullptr);
  frames(1);
  EXPECT_FALSE(demo->checkFlagBit(cEvE_Side::kNearBit)) << "no player: the zero vector, far from the point";
}

}  // namespace
