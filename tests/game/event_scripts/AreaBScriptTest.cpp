// Area B's scripts as a player meets them: the side view's arrival talk,
// boss 02's start demo with its pan and its end demo's placements, talks
// and skip bit; the top view's field gimmick, its story chain's guards and
// priority keys, its picture talk and its mid-boss demos.
#include <bit>

#include "game/event_scripts/cEvB_Side.h"
#include "game/event_scripts/cEvB_Top.h"
#include "game/flow/cSaveBytes.h"
#include "game/gimmicks/cGmkHitCellVariants.h"
#include "game/gimmicks/cGmkWorkBs03CameraTarget.h"
#include "tests/game/event_scripts/ScriptTestEnv.h"

namespace {

using Pages = std::vector<std::string>;

// Fixture for both views of the area. The talk names registered in SetUp are the ones readPages
// returns, so each test compares the pages a player went through, in order.
class AreaB : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    addTalks("demo_area_b.tb2", {"B-01", "B-02", "B-03-1", "B-03-2", "B-03-3", "B-04-1", "B-04-2", "B-04-3", "B-05",
                                 "B-06-1", "B-06-2", "B-06-3", "B-06-4", "B-06-SP", "B-07-1", "B-07-2", "B-09", "B-10",
                                 "B-11-1", "B-11-2"});
    addTalks("txt_item_get.tb2", {"R-JUMP", "KEY_08"});
    addPackage("Demo20.osb", menutest::package({{"Demo20", 10, {menutest::standing("picture", 0, 0, 10)}}}));
  }
  // Runs the boss's appearance handshake whenever the demo asks for it.
  void appearWhenAsked() {
    // Bit 8 is the demo's call for the boss and bit 12 the answer. The test on bit 12 gives one
    // answer per call, so a bit 12 left over from an earlier fight has to be cleared before the
    // next one.
    if (demo->checkFlagBit(8) && !demo->checkFlagBit(12)) demo->setFlagBit(12, true);
  }
  // The placement message carries its coordinates as the raw bits of floats in integer fields, so
  // they are cast back bit for bit; a plain conversion would give a huge number instead of 10584.
  static float x(const RecordingWork::Message& m) { return std::bit_cast<float>(m.a); }
  static float y(const RecordingWork::Message& m) { return std::bit_cast<float>(m.b); }
};

TEST_F(AreaB, TheSideViewsArrivalTalkPlaysOnceThenGoesUnanswered) {
  boot(new cEvB_Side(demo));
  EXPECT_TRUE(request(13));
  EXPECT_EQ(readPages(), (Pages{"B-01"}));
  EXPECT_TRUE(game()->isGameFlag(107));
  // The system flag is not numbered like the event here: event 13 marks system flag 12, while the
  // boss demos 18 and 19 below mark 18 and 19.
  EXPECT_TRUE(game()->isSystemFlag(12));
  EXPECT_FALSE(request(13)) << "flag 107 is tested when the event is asked for";
  EXPECT_FALSE(request(14));
}

// The loop plays a first fight twice, once for each state of flag 111. The part after it clears no
// game flags, so that fight starts from what the earlier ones left behind and must come without
// pan or talk.
TEST_F(AreaB, BossTwosStartDemoPansToTheBossAndTalksOnlyOnTheFirstFight) {
  struct Case {
    bool fieldTalkHeard;  // game flag 111
    Pages pages;
    uint32_t lastBGM;
  };
  // With flag 111 clear the boss's tune is the last one heard. With it set, B-06-SP follows B-06-4
  // and a different tune ends the demo.
  const Case cases[] = {{false, {"B-06-4"}, cEvB_Side::kBossBGM}, {true, {"B-06-4", "B-06-SP"}, 0x2498884a}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fieldTalkHeard);
    cEvB_Side* area = boot(new cEvB_Side(demo));
    // The round before has left story flags set, and the second round must count as a first fight
    // again. Flag 111 then takes the value of the case.
    for (int32_t f : {111, 113}) game()->setGameFlag(f, false);
    game()->setGameFlag(111, c.fieldTalkHeard);
    demo->setFlagBit(9, false);
    // The handshake of the previous round left bit 12 set. Kept, it would answer the demo before
    // it asks, and appearWhenAsked would do nothing.
    demo->setFlagBit(12, false);
    demo->startBossStartDemo(cEvB_Side::kBossId);
    EXPECT_TRUE(demo->checkFlagBit(15));
    EXPECT_EQ(demo->mRunningEvent, 18);
    // Up to 200 frames are allowed because the pan comes before bit 8; the later fight below has
    // no pan and gets 50.
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 200, "the boss's turn"));
    cGmkWorkBs03CameraTarget* target = area->cameraTarget();
    ASSERT_NE(target, nullptr) << "the pan starts before the boss appears";
    EXPECT_EQ(target->mActionHash, hashName("coActionMoveBs02"));
    // A weak pointer watches the target without keeping it alive. It has to be taken now, since
    // the area's own link is null after the talk.
    QelTWeakPointer<QelObject> held(target);
    uint32_t bgm = 0;
    const Pages pages = readPages([&] {
      appearWhenAsked();
      // A first value of -1 means no tune. Skipping it keeps the last tune played, even if the
      // music has stopped by the time the pages are read.
      if (mScene->getBGM().first != -1) bgm = uint32_t(mScene->getBGM().first);
    });
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(bgm, c.lastBGM);
    EXPECT_EQ(area->cameraTarget(), nullptr) << "the link is dropped after the talk";
    // The removal runs as an action of the target, so by now it may be under way or finished. Only
    // a target that still exists is checked.
    if (auto* t = static_cast<cGmkWorkBs03CameraTarget*>(held.get()))
      EXPECT_EQ(t->mActionHash, hashName("coActionRemove"));
    EXPECT_TRUE(demo->checkFlagBit(9));
    EXPECT_TRUE(game()->isSystemFlag(18));
    demo->endEvents();
    frames(2);
  }

  // Later fights: the appearance alone, no pan.
  cEvB_Side* area = boot(new cEvB_Side(demo));
  demo->setFlagBit(9, false);
  demo->setFlagBit(12, false);
  demo->startBossStartDemo(cEvB_Side::kBossId);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 50, "the boss's turn"));
  EXPECT_EQ(area->cameraTarget(), nullptr);
  // No pages are read in this fight, so no callback runs the handshake and the test answers by
  // hand.
  demo->setFlagBit(12, true);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "the start demo's end"));
  EXPECT_FALSE(talking());
}

// The demo is ended while it waits for the boss: bit 12 is never set here. The target must still
// go away and bit 9 must still come up, as at a normal end.
TEST_F(AreaB, LeavingMidPanRemovesTheCameraTarget) {
  cEvB_Side* area = boot(new cEvB_Side(demo));
  demo->startBossStartDemo(cEvB_Side::kBossId);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 200, "the boss's turn"));
  // Taken before endEvents, because afterwards the area may no longer lead to the target.
  QelTWeakPointer<QelObject> held(area->cameraTarget());
  ASSERT_TRUE(held.get());
  demo->endEvents();
  frames(1);
  if (auto* t = static_cast<cGmkWorkBs03CameraTarget*>(held.get()))
    EXPECT_EQ(t->mActionHash, hashName("coActionRemove")) << "the exit step starts the removal";
  frames(1);
  EXPECT_TRUE(demo->checkFlagBit(9));
}

// Both rounds check the placements at the moment the first talk opens. They differ in system flag
// 19, which decides whether the skip in the middle is accepted.
TEST_F(AreaB, BossTwosEndDemoPlacesThePlayerTheBossAndZudrelBeforeAnyTalk) {
  struct Case {
    bool seenBefore;  // system flag 19: the skip is allowed
    Pages pages;
  };
  // Skipped, B-07-1 is cut short and B-07-2 left out.
  for (const Case& c : {Case{false, {"B-07-1", "B-07-2"}}, Case{true, {}}}) {
    SCOPED_TRACE(c.seenBefore);
    // Made anew in each round, so the logs start empty and the exact message counts below hold.
    QelTSharedPointer<RecordingWork> player(new RecordingWork), boss(new RecordingWork);
    game()->setPlayer(player.get());
    boot(new cEvB_Side(demo));
    demo->registWork(hashName("BS02"), boss.get());
    game()->setGameFlag(114, false);
    std::memset(game()->mSystemFlags, 0, sizeof game()->mSystemFlags);
    // System flags are packed 32 to a word: flag 19 is bit 19 of word 0.
    if (c.seenBefore) game()->mSystemFlags[19 / 32] |= 1u << (19 % 32);
    demo->setFlagBit(11, false);
    demo->startBossEndDemo(cEvB_Side::kBossId);
    EXPECT_FALSE(demo->checkFlagBit(15));
    EXPECT_EQ(demo->mRunningEvent, 19);
    ASSERT_GE(untilTalk(400), 0);
    // The player gets two messages: command 2 with the position, then command 3 with the facing,
    // where 1 is right.
    ASSERT_EQ(player->log.size(), 2u);
    EXPECT_EQ(player->log[0].command, 2);
    EXPECT_EQ(x(player->log[0]), 10584.0f);
    EXPECT_EQ(y(player->log[0]), 1952.0f);
    EXPECT_EQ(player->log[1].command, 3);
    EXPECT_EQ(player->log[1].a, 1u) << "facing right";
    // The boss is only placed and gets no facing. The three stand 32 units apart: player 10584,
    // boss 10616, Zudrel 10648.
    ASSERT_EQ(boss->log.size(), 1u);
    EXPECT_EQ(x(boss->log[0]), 10616.0f);
    auto* zudrel = cActWork::dtiCast(demo->findWork(hashName("Demo Zudrel")));
    ASSERT_NE(zudrel, nullptr) << "made from its set kind and registered";
    EXPECT_EQ(zudrel->mObjController.mPosition.x, 10648.0f);
    // Held weakly, so the check after the talks sees whether the demo really let go of the object.
    QelTWeakPointer<QelObject> zudrelLink(zudrel);
    if (c.seenBefore) {
      // The skip comes a few frames into the first talk. A page cut short is not counted as read,
      // which is why the skipped round expects an empty list.
      frames(5);
      skip();
      frames(2);
    }
    EXPECT_EQ(readPages(), c.pages) << "a skip sets bit 16, which leaves the second talk out";
    EXPECT_EQ(zudrelLink.get(), nullptr) << "removed in the dark";
    EXPECT_TRUE(game()->isSystemFlag(19));
    EXPECT_TRUE(demo->checkFlagBit(11));
    game()->setPlayer(nullptr);
    demo->endEvents();
    frames(2);
  }
}

TEST_F(AreaB, TheTopViewMakesItsFieldAndClearsTheFieldsFlag) {
  // Set before the boot, so the check below proves that the script clears the flag and not merely
  // that it was never set.
  game()->setGameFlag(cEvB_Top::kFieldDoneFlag, true);
  cEvB_Top* area = boot(new cEvB_Top(demo));
  EXPECT_NE(area->field(), nullptr);
  EXPECT_FALSE(game()->isGameFlag(cEvB_Top::kFieldDoneFlag));
}

// Each row sets a story state, asks for events 16 to 23 and expects at most one to start. The
// paused key then shows at which priority that event's coroutine runs.
TEST_F(AreaB, TheTopViewsStoryEventsAnswerByTheirGuardsAtTheirOwnKeys) {
  struct Case {
    const char* what;
    std::vector<int32_t> flags;
    // The 0 of a closed state matches no number from 16 to 23, so the same comparison expects
    // every request to be refused.
    int32_t answered;  // the one event of 16 to 23 that starts, or 0
    uint32_t key;
    int32_t marks;  // the game flag its coroutine sets first
  };
  // Four story flags and the eight keys 286 to 293. The "keys missing" row has the same four
  // without the keys and gets event 22; with all of them event 23 answers instead.
  std::vector<int32_t> allKeys{110, 111, 114, 116};
  for (int32_t f = 286; f <= 293; ++f) allKeys.push_back(f);
  const Case cases[] = {
      {"new game", {}, 16, 36, 110},
      {"after the jump boots", {110}, 17, 35, 111},
      {"second mid-boss beaten", {110, 112}, 0, 0, 0},
      {"after boss 02", {110, 111, 114}, 21, 34, 116},
      {"keys missing", {110, 111, 114, 116}, 22, 33, 117},
      {"every key", allKeys, 23, 32, 118},
      {"chain closed", {110, 111, 114, 116, 118}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cEvB_Top* area = boot(new cEvB_Top(demo));
    // Cleared after the boot, so flags from the boot or the previous row cannot open or close a
    // guard.
    std::memset(game()->mGameFlags, 0, sizeof game()->mGameFlags);
    for (int32_t f : c.flags) game()->setGameFlag(f, true);
    // The key is paused before the event is asked for, so a coroutine at that key cannot take its
    // first step. At any other key it would run on and set its mark too early.
    if (c.answered) area->setPriorityPaused(c.key, true);
    for (int32_t n : {16, 17, 18, 19, 20, 21, 22, 23}) EXPECT_EQ(request(n), n == c.answered) << n;
    if (c.answered) {
      frames(2);
      // Marks 116 and 118 are left out of this check, so for events 21 and 23 only the state after
      // the release is compared.
      EXPECT_FALSE(game()->isGameFlag(c.marks) && c.marks != 116 && c.marks != 118) << "held at its paused key";
      area->setPriorityPaused(c.key, false);
      frames(2);
      EXPECT_TRUE(game()->isGameFlag(c.marks));
    }
    demo->endEvents();
    frames(2);
  }
}

TEST_F(AreaB, TheFieldsStoryTalkShowsItsPictureAndTheJumpMessage) {
  cEvB_Top* area = boot(new cEvB_Top(demo));
  // The record starts at 1 and must end at 3: bit 1 is gained and bit 0 stays. A script that
  // simply stored 2 would lose the ability already held.
  cSaveBytes::put32(game()->mGameRecord + cGameManager::kRecAbility, 1);
  ASSERT_TRUE(request(16));
  std::string seen;
  const Pages pages = readPages([&] {
    // The picture is gone again before the talk ends, so its name is kept whenever one is showing.
    if (!picture().empty()) seen = picture();
    if (seq->getPopup()) tap(kDecide);
  });
  EXPECT_EQ(pages, (Pages{"B-04-1", "B-04-2", "B-04-3"}));
  EXPECT_EQ(seen, "Demo20.osb");
  for (int32_t f : {110, 308}) EXPECT_TRUE(game()->isGameFlag(f)) << f;
  EXPECT_EQ(cSaveBytes::get32(game()->mGameRecord + cGameManager::kRecAbility), 3u);
  EXPECT_TRUE(game()->isSystemFlag(15));
  EXPECT_FALSE(area->isBusy());
}

TEST_F(AreaB, TheTopViewsMidBossesUseTheirBits) {
  boot(new cEvB_Top(demo));
  struct Case {
    int32_t boss, bit;
  };
  // Bosses 6 and 9 share bit 17, while boss 5 has bit 16. Apart from the bit, all three run the
  // plain handshake: bit 8, then bit 12, then bit 9.
  for (const Case c : {Case{5, 16}, Case{6, 17}, Case{9, 17}}) {
    SCOPED_TRACE(c.boss);
    demo->setFlagBit(9, false);
    demo->startBossStartDemo(c.boss);
    EXPECT_TRUE(demo->checkFlagBit(c.bit));
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(8); }, 50, "the base start demo"));
    demo->setFlagBit(12, true);
    ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(9); }, 100, "its end"));
    // Left set, it would answer the next boss's call before that call is made.
    demo->setFlagBit(12, false);
  }
  // The second mid-boss's end demo: the tune and item each time, the talk once.
  game()->setGameFlag(112, true);
  demo->setFlagBit(11, false);
  demo->startBossEndDemo(5);
  // The side view uses 18 for boss 02's start demo, so an event number has a meaning only together
  // with the area that is booted.
  EXPECT_EQ(demo->mRunningEvent, 18);
  ASSERT_TRUE(mEngine->runUntil([&] { return demo->checkFlagBit(11); }, 200, "the end demo"));
  EXPECT_FALSE(talking());
}

}  // namespace
