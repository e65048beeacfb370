// The boss trigger box: which boss numbers remove it at once, the inclusive
// box, firing once, waiting while another fight runs, nothing while the
// screen fades, and its set kind.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/events/cEventBossTable.h"
#include "game/events/cWarpInfo.h"
#include "game/gimmicks/cGmkWorkff.h"
#include "tests/game/gimmicks/GimmickActors.h"

namespace {

// Each test puts up a trigger box, moves the player, runs frames and reads what the box reported.
// A box reports by writing its boss number into states.boss, then leaves killed and marked dead;
// while that record holds another fight's code it waits. All boxes of a test share this one
// record, so loops that check it reset it before each case. SetUp uncovers the screen and parks
// the player at (0, 0), outside the boxes used here, so nothing fires until a test moves him.
class GmkTriggerTest : public GmkTest {
 protected:
  void SetUp() override {
    GmkTest::SetUp();
    uncoverScreen();
    player = actor(new TestPlayer);
    player->moveTo(0, 0);
  }
  // A box of 40 by 20 around (200, 100): x 180 to 220, y 90 to 110.
  cGmkWorkff* trigger(int32_t boss) {
    cGmkWorkff* t = actor(new cGmkWorkff(boss, 40, 20, 0, 0));
    t->setPosition(200, 100, 0);
    // The held reference keeps a removed box readable, since the tests look at its flags and
    // parent afterwards.
    held.push_back(t);
    return t;
  }
  // Being killed is not enough: the dead flag must be set as well.
  static bool goneForGood(cGmkWorkff* t) {
    return t->isKill() && (t->mWorkFlags & QelWorkBase::kWorkFlagDead) != 0;
  }
  TestPlayer* player = nullptr;
  std::vector<cGmkWorkff::SPtr> held;
};

TEST_F(GmkTriggerTest, TheBoxIsInclusiveOnAllFourSides) {
  struct Case {
    float x, y;
    bool fires;
  };
  for (const Case c : {Case{180, 100, true}, Case{220, 100, true}, Case{200, 90, true}, Case{200, 110, true},
                       Case{180, 90, true}, Case{179.9f, 100, false}, Case{220.1f, 100, false},
                       Case{200, 89.9f, false}, Case{200, 110.1f, false}}) {
    // A code left by the previous case would hold this box back and would also be read as its
    // report.
    states.boss = cEventBossRecord{};
    player->moveTo(c.x, c.y);
    cGmkWorkff* t = trigger(5);
    frames(2);
    const std::string where = "player at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    EXPECT_EQ(states.boss.mCode, c.fires ? 5 : cEventBossRecord::kNoBoss) << where;
    EXPECT_EQ(goneForGood(t), c.fires) << where;
    // The size is the full width and height, so 40 by 20 reaches 20 and 10 from the centre: 200 -
    // 20 = 180 and 100 - 10 = 90. Bottom is the smaller y.
    EXPECT_FLOAT_EQ(t->mTriggerRect.left, 180);
    EXPECT_FLOAT_EQ(t->mTriggerRect.bottom, 90);
    EXPECT_FLOAT_EQ(t->mTriggerRect.right, 220);
    EXPECT_FLOAT_EQ(t->mTriggerRect.top, 110);
    // A box that did not fire would still stand here in the next case, so it is ended and given a
    // frame to go.
    t->setKill(true);
    frames(1);
  }
}

TEST_F(GmkTriggerTest, ItFiresOnceAndIsGoneForGood) {
  cGmkWorkff* t = trigger(7);
  EXPECT_EQ(t->mWorkDef, cGmkWorkff::kWorkDef);
  frames(5);
  EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss);
  player->moveTo(200, 100);
  frames(1);
  EXPECT_EQ(states.boss.mCode, 7);
  EXPECT_TRUE(goneForGood(t));
  // The player stays in the box: no second report.
  states.boss = cEventBossRecord{};
  frames(10);
  EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss);
  EXPECT_EQ(t->getParent(), nullptr);
}

// A box stood on while another fight runs (a demo sets the player down on
// the next fight's box before the running fight is over) leaves that
// fight's code alone and fires once the fight has finished, if the player
// is still on it; once he has left, it waits for him.
TEST_F(GmkTriggerTest, WhileAnotherFightRunsItWaitsForThatFightsEnd) {
  player->moveTo(200, 100);
  states.boss.mCode = 18;
  states.boss.mFlags = cEventBossRecord::kCodeSet;
  cGmkWorkff* t = trigger(19);
  frames(10);
  EXPECT_EQ(states.boss.mCode, 18) << "the running fight keeps its code";
  EXPECT_FALSE(t->isKill());
  // He leaves and the record is freed before the next frame runs, so the box never sees a free
  // record with the player on it. It has to stay ready without firing for the earlier visit.
  player->moveTo(0, 0);
  states.boss = cEventBossRecord{};
  frames(5);
  EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss);
  player->moveTo(200, 100);
  frames(1);
  EXPECT_EQ(states.boss.mCode, 19);
  EXPECT_TRUE(goneForGood(t));
}

TEST_F(GmkTriggerTest, NothingFiresWhileTheScreenFadesOrIsCovered) {
  player->moveTo(200, 100);
  // The fade starts before the box is made, so the box gets no frame with an open screen.
  mManager->startFadeOut(10);
  cGmkWorkff* t = trigger(7);
  frames(20);
  EXPECT_TRUE(mManager->fadeState() == cSceneManager::kBlack && !mManager->isFading());
  EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss);
  mManager->startFadeIn(10);
  // Ten frames into the fade-in the screen still counts as fading, which the assertion below
  // confirms before the box is checked. Two frames later the fade is over and the waiting box
  // fires.
  frames(10);
  ASSERT_TRUE(mManager->isFading());
  EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss);
  EXPECT_FALSE(t->isKill());
  frames(2);
  EXPECT_EQ(states.boss.mCode, 7);
}

TEST_F(GmkTriggerTest, BossTenNeedsFlagSixAndNoSpanningFight) {
  struct Case {
    int32_t boss;
    bool flag6, flag4, marked;
    bool removed;
  };
  // Boss 10 stays only with flag 6 set, flag 4 clear and the warp unmarked; each of its other rows
  // breaks one of these. Boss 26 goes when the warp is marked, even with both flags clear, and
  // boss 5 stays with flag 4 and the mark set.
  for (const Case c : {Case{10, false, false, false, true}, Case{10, true, false, false, false},
                       Case{10, true, true, false, true}, Case{10, true, false, true, true},
                       Case{26, false, false, true, true}, Case{26, false, false, false, false},
                       Case{5, false, true, true, false}}) {
    game().setGameFlag(6, c.flag6);
    game().setGameFlag(4, c.flag4);
    game().mWarp->mFlags = c.marked ? cWarpInfo::kFlagMarked : 0;
    cGmkWorkff* t = trigger(c.boss);
    // The player is still at (0, 0), so a box that is gone here was removed by its conditions and
    // not by firing.
    frames(1);
    EXPECT_EQ(goneForGood(t), c.removed) << "boss " << c.boss << " flag 6 " << c.flag6 << " flag 4 " << c.flag4
                                         << " marked " << c.marked;
    t->setKill(true);
    frames(1);
  }
}

TEST_F(GmkTriggerTest, ABeatenBossOrABossNumberWithoutARowNeverFires) {
  game().setGameFlag(getBossBeatenFlag(12), true);
  // He stands in the box from the start, so only its early removal keeps the code at kNoBoss.
  player->moveTo(200, 100);
  for (int32_t boss : {12, 39, -1, 200}) {
    states.boss = cEventBossRecord{};
    cGmkWorkff* t = trigger(boss);
    frames(2);
    EXPECT_TRUE(goneForGood(t)) << "boss " << boss;
    EXPECT_EQ(states.boss.mCode, cEventBossRecord::kNoBoss) << "boss " << boss;
  }
}

TEST_F(GmkTriggerTest, TheSetKindMakesTheTriggerAtItsEntry) {
  // After the kind come the position (120, 60, 0), boss number 9 and the size 30 by 30, which puts
  // the right edge at 120 + 15 = 135 and the top at 60 + 15 = 75. The player is later set on
  // exactly that corner.
  QelSetLayer* layer = startSetLayer({"main", {0x600FF}, {qelsetdata::Entry{0x600FF, 120, 60, 0, 9, 30, 30, 0}}});
  ASSERT_NE(layer, nullptr);
  frames(2);
  cGmkWorkff* t = cGmkWorkff::castFrom(onlyWork(layer));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->bossNumber(), 9);
  EXPECT_EQ(t->mWorkDef, cGmkWorkff::kWorkDef);
  EXPECT_EQ(t->getContextWord(), hashName("main"));
  EXPECT_EQ(t->mPlacedPos, QelVec3(120, 60, 0));
  EXPECT_FLOAT_EQ(t->mTriggerRect.right, 135);
  player->moveTo(135, 75);
  frames(1);
  EXPECT_EQ(states.boss.mCode, 9);
}

}  // namespace
