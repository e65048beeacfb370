// The actions of the newer side-view framework and the checks that switch
// between them: hits, deaths, the two door warps.
#include "engine/core/text/QelHashName.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cKeyConfig.h"
#include "tests/game/players/SidePlayerFixture.h"

namespace {

// The warp event state's step and the player-death flags, as the event
// states would show them.
struct StateLink : cEventStateLink {
  cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo&) override { return &dead; }
  int32_t* warpKind(EvCmdSeq::cDemo&) override { return &step; }
  cEventBossRecord* bossState(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return nullptr; }
  cEventPlDeadRecord dead;
  int32_t step = 0;
};

bool doing(cPlSideBase* p, const char* action) { return p->mActionHash == hashName(action); }

}  // namespace

class SideActionsTest : public SidePlayerTest {
 protected:
  void SetUp() override {
    SidePlayerTest::SetUp();
    setEventStateLink(&link);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    SidePlayerTest::TearDown();
  }
  cWarpInfo& warp() { return *game->mWarp; }
  StateLink link;
};

TEST_F(SideActionsTest, AFilteredHitLaunchesWithoutInterruptingTheAction) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  hitFromTheRight(p, true, true);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  EXPECT_GT(move(p)->mLaunchSpeed, 0.0f);
  frames(30);
  // An unfiltered hit: hit-stun, a hop and the knock-back away from the
  // attacker, for 30 frames.
  for (int i = 0; i < 60 && !p->isGrounded(); ++i) frames(1);
  hitFromTheRight(p);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionDamage"));
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateDamage);
  EXPECT_LT(move(p)->mSpeed.x, 0.0f);
  frames(29);
  EXPECT_TRUE(doing(p, "coActionNormal"));
}

TEST_F(SideActionsTest, FallingOutOfTheViewNeverReturnsToPlay) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  cTaskCamera* camera = mScene->getCamera();
  ASSERT_NE(camera, nullptr);
  camera->mMode = 15;
  camera->mPosition.y = 16.0f + 169.0f;
  frames(1);
  camera->mPosition.y = 16.0f + 169.0f;
  frames(1);
  ASSERT_TRUE(doing(p, "coActionFallDead"));
  // It waits for the hit points to run out, then dies; it never plays again.
  game->mGameRecord[cGameManager::kRecPilotHp] = 8;
  p->setHp(4, 8);
  frames(20);
  EXPECT_TRUE(doing(p, "coActionFallDead"));
  EXPECT_NE(p->stateCode(), cPlSideBase::kStateFallDead);
  p->setHp(0, 8);
  frames(100);
  EXPECT_TRUE(doing(p, "coActionFallDead"));
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateFallDead);
  EXPECT_EQ(link.dead.mStart, 1);
  EXPECT_EQ(link.dead.mEnd, 1);
  EXPECT_EQ(p->getMoveControl(), nullptr);
}

TEST_F(SideActionsTest, TheSideDoorWalkWaitsForTheGround) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 60.0f, 0.0f));
  frames(1);
  link.step = 3;
  frames(1);
  EXPECT_FALSE(p->isGrounded());
  EXPECT_FALSE(doing(p, "coAction_Warp_SideDoor"));
  for (int i = 0; i < 60 && !doing(p, "coAction_Warp_SideDoor"); ++i) frames(1);
  ASSERT_TRUE(doing(p, "coAction_Warp_SideDoor"));
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateSideDoor);
  EXPECT_TRUE(p->isGrounded());
  // Not busy yet: it waits in the door until the warp start lets it go.
  frames(1);
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusInDoor));
  EXPECT_TRUE(p->isKey24Input());
  p->leaveSpecialState();
  frames(1);
  EXPECT_EQ(p->mWarpStep, 3);
  EXPECT_TRUE(doing(p, "coActionNormal"));
}

TEST_F(SideActionsTest, ABusyBackDoorWarpSkipsTheWaitInTheDoor) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  warp().mFlags |= 0x1;
  p->changeAction(&cPlSideBase::coAction_Warp_BackDoor, "coAction_Warp_BackDoor");
  frames(1);
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateBackDoor);
  EXPECT_FALSE(p->hasSideStatus(cPlSideBase::kStatusInDoor));
  EXPECT_EQ(p->mWarpStep, 2);
  frames(3);
  EXPECT_TRUE(doing(p, "coAction_Warp_BackDoor"));
  warp().mFlags |= cWarpInfo::kFlagInnerFadedOut;
  frames(1);
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateStand);
  warp().mFlags = 0;
  frames(1);
  EXPECT_TRUE(doing(p, "coActionNormal"));
  // Not busy: it waits in the door.
  p->changeAction(&cPlSideBase::coAction_Warp_BackDoor, "coAction_Warp_BackDoor");
  frames(1);
  EXPECT_TRUE(p->hasSideStatus(cPlSideBase::kStatusInDoor));
}

TEST_F(SideActionsTest, HitPointsOutMeanDeath) {
  flatStage();
  cTestSidePlayer* p = side(QelVec3(100.0f, 16.0f, 0.0f));
  frames(3);
  p->setHp(0, 8);
  frames(1);
  EXPECT_TRUE(doing(p, "coActionDead"));
  EXPECT_EQ(p->mHitFlags & cHitWork::kHitEnable, 0u);
  frames(30);
  EXPECT_EQ(p->stateCode(), cPlSideBase::kStateDead);
  frames(60);
  EXPECT_EQ(link.dead.mEnd, 1);
  EXPECT_TRUE(doing(p, "coActionDead"));
}
