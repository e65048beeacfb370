#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cPlWork.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork19.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// A test player that notes every result its hits gave (the last hit's when
// it dies) and can be put under scripted control.
struct NotingPlayer : cTestPlayer {
  using cTestPlayer::cTestPlayer;
  bool isEventControlled() override { return controlled; }
  void onHitResolved(cHitResultData& r) override { results.push_back(r); }
  void onKilled(cHitLastHit& last) override { results.push_back(last.mResult); }
  bool controlled = false;
  std::vector<cHitResultData> results;
};

// Codes of the side-view table: damage floor (kind 13), special floor
// (kind 15).
constexpr uint32_t kDamageFloor = 0x00800000u;
constexpr uint32_t kSpecialFloor = 0x08000000u;

class PlDamageTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    gm = getGameManager();
    ASSERT_NE(gm, nullptr);
    gm->mGameRecord[cPlWork::kRecordPilotHp] = 8;
    ASSERT_NE(getForceDamageSource(), nullptr);
  }
  void TearDown() override {
    PlayerSceneTest::TearDown();
    QelMapCodeManager::destroy();
  }
  NotingPlayer* noting(const QelVec3& at = {100.0f, 100.0f, 0.0f}) {
    NotingPlayer* p = place(new NotingPlayer, 5);
    gm->setPlayer(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    p->findLandingPos(info);
    frames(1);  // sets itself up
    return p;
  }
  // An enemy-side attacker with one 32-pixel rectangle of the power, over
  // the point.
  HitActor* enemyHit(float power, const QelVec3& at = {100.0f, 108.0f, 0.0f}) {
    HitActor* a = place(new HitActor(nullptr, "E", 1, at.x, at.y), 5);
    a->setAttacks({attackOf(power)});
    a->attack(0, 0, 32, 0);
    return a;
  }
  // A stage whose bottom row is drawn with `floor`: the floor's top at y 16.
  void stage(uint32_t floor) {
    setupMapCodeTable(false);
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows.push_back(std::string(26, 'F'));
    startStageScroll(qelscroll::terrainMap(rows, {{'F', floor}}));
  }
  cGameManager* gm = nullptr;
};

TEST_F(PlDamageTest, AHitCostsItsPowerAndOpensSixtyFramesInWhichFurtherHitsDealNothing) {
  NotingPlayer* p = noting();
  enemyHit(3);
  frames(1);
  ASSERT_EQ(p->results.size(), 1u);
  EXPECT_EQ(p->getHp(), 5);
  EXPECT_EQ(p->mInvincibleTime, cPlWork::kHitInvincibleTime);
  // The attacker stays on the player: it gets through again only once the
  // timer has run out, 60 frames after the first hit.
  int frame = 0;
  while (p->getHp() == 5 && frame < 200) {
    frames(1);
    ++frame;
  }
  EXPECT_EQ(frame, 60);
  EXPECT_EQ(p->getHp(), 2);
  for (const cHitResultData& r : p->results) {
    if (r.mDamage == 0) {
      EXPECT_NE(r.mFlags & cHitResultData::kFiltered, 0u);
    }
  }
}

TEST_F(PlDamageTest, EventsAndInvincibilityFilterDamageButFallDamagePasses) {
  // The demo holds an event state with a state word other than 0.
  struct BusyStates : cEventStateLink {
    cEventPlDeadRecord* plDeadState(EvCmdSeq::cDemo&) override { return nullptr; }
    int32_t* warpKind(EvCmdSeq::cDemo&) override { return nullptr; }
    cEventBossRecord* bossState(EvCmdSeq::cDemo&) override { return nullptr; }
    cEventWormholeRecord* wormholeState(EvCmdSeq::cDemo&) override { return nullptr; }
    int32_t activeStateWord(EvCmdSeq::cDemo&) override { return 3; }
  } busy;
  struct Case {
    const char* what;
    bool controlled, keyLock, eventState;
    float invincible;
  };
  for (const Case& c : {Case{"scripted control", true, false, false, 0.0f},
                        Case{"scene key lock", false, true, false, 0.0f},
                        Case{"event state", false, false, true, 0.0f}, Case{"invincible", false, false, false, 30.0f}}) {
    SCOPED_TRACE(c.what);
    NotingPlayer* p = noting();
    p->controlled = c.controlled;
    if (c.keyLock) mScene->setPlayerKeyLock(true);
    setEventStateLink(c.eventState ? &busy : nullptr);
    p->mInvincibleTime = c.invincible;
    HitActor* a = enemyHit(3);
    frames(1);
    ASSERT_FALSE(p->results.empty());
    EXPECT_EQ(p->results.front().mDamage, 0);
    EXPECT_NE(p->results.front().mFlags & cHitResultData::kFiltered, 0u);
    EXPECT_EQ(p->getHp(), 8);
    a->setKill(true);
    // Floor damage is filtered too; fall damage (result flag 0x8) is not.
    p->results.clear();
    p->takeFloorDamage();
    frames(1);
    ASSERT_EQ(p->results.size(), 1u);
    EXPECT_EQ(p->getHp(), 8);
    frames(1);  // a frame without the source's touch, so its next one is fresh
    p->takeFallDamage();
    frames(1);
    ASSERT_EQ(p->results.size(), 2u);
    EXPECT_NE(p->results.back().mFlags & 0x8u, 0u);
    EXPECT_EQ(p->results.back().mFlags & cHitResultData::kFiltered, 0u);
    EXPECT_TRUE(p->isHpEmpty());
    if (c.keyLock) mScene->setPlayerKeyLock(false);
    setEventStateLink(nullptr);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(PlDamageTest, NothingHitsThePlayerWhileAWarpIsUnderWay) {
  NotingPlayer* p = noting();
  gm->mWarp->mFlags = 0x200;  // a slot-3 warp requested
  enemyHit(3);
  frames(3);
  EXPECT_TRUE(p->results.empty());
  EXPECT_EQ(p->getHp(), 8);
  // Once the warp is over a new touch hits.
  gm->mWarp->mFlags = 0;
  enemyHit(3);
  frames(1);
  EXPECT_EQ(p->getHp(), 5);
}

TEST_F(PlDamageTest, TheDamagePaletteShowsExactlyWhileTheTimerRuns) {
  NotingPlayer* p = noting();
  EXPECT_EQ(p->shownColour(), playertest::kWaitColour);
  ASSERT_NE(p->mDamageBlink->mSeq.get(), nullptr);
  EXPECT_EQ(p->mDamageBlink->mSeq.get()->mParams.mVisible, 0);  // it only drives the palette
  HitActor* a = enemyHit(1);
  frames(1);
  a->setKill(true);
  ASSERT_EQ(p->getHp(), 7);
  // The blink starts in the player's next frame and reads the timer each
  // frame: it shows "Damage" from then on until it sees the timer at 0.
  int damageFrames = 0;
  for (int i = 0; i < 80; ++i) {
    const bool running = p->mInvincibleTime > 0.0f;
    frames(1);
    EXPECT_EQ(p->shownColour(), running ? playertest::kDamageColour : playertest::kWaitColour) << i;
    if (p->shownColour() == playertest::kDamageColour) ++damageFrames;
  }
  EXPECT_EQ(damageFrames, 60);
  // A hit during the blink restarts it; a second blink reuses the object.
  const cPlWork::cPlDagameBlink* blink = p->mDamageBlink.get();
  enemyHit(1);
  frames(2);
  EXPECT_EQ(p->shownColour(), playertest::kDamageColour);
  EXPECT_EQ(p->mDamageBlink.get(), blink);
}

TEST_F(PlDamageTest, APlayerWithoutItsBlinkSequenceTakesHitsWithoutBlinking) {
  struct Unblinking : NotingPlayer {
    bool main(QEL_CO_PARAMS) override {
      QEL_CO_BEGIN();
      setHp(8, 8);
      for (;;) QEL_CO_YIELD();
      QEL_CO_END();
    }
  };
  Unblinking* p = place(new Unblinking, 5);
  frames(1);
  p->startDamageBlink();
  EXPECT_EQ(p->mDamageBlink.get(), nullptr);
  p->takeFloorDamage();
  frames(1);
  EXPECT_EQ(p->getHp(), 7);
  EXPECT_EQ(p->mDamageBlink.get(), nullptr);
}

TEST_F(PlDamageTest, AFloorOfKind13HurtsOncePerInvincibility) {
  stage(kDamageFloor | 16);
  NotingPlayer* p = noting({100.0f, 16.0f, 0.0f});
  frames(1);
  ASSERT_EQ(p->getHp(), 7);  // the first frame on the floor
  frames(59);
  EXPECT_EQ(p->getHp(), 7);
  // The timer has run out: the next check hurts again.
  frames(2);
  EXPECT_EQ(p->getHp(), 6);
  EXPECT_EQ(p->results.size(), 2u);
}

TEST_F(PlDamageTest, FloorKindsFollowKinds15And13) {
  setupMapCodeTable(false);
  startStageScroll(qelscroll::terrainMap({"ABC"}, {{'A', 16}, {'B', kSpecialFloor | 16},
                                                    {'C', kSpecialFloor | kDamageFloor | 16}}));
  NotingPlayer* p = noting();
  EXPECT_EQ(p->getFloorKindAt({8, 8, 0}), 0);
  EXPECT_EQ(p->getFloorKindAt({24, 8, 0}), 1);
  EXPECT_EQ(p->getFloorKindAt({40, 8, 0}), 2);
  EXPECT_EQ(p->getFloorKindAt({56, 8, 0}), 0);
}

TEST_F(PlDamageTest, APoisonedPoolMakesItsSpecialFloorDamaging) {
  setupMapCodeTable(false);
  startStageScroll(qelscroll::terrainMap({"BBBBBB"}, {{'B', kSpecialFloor | 16}}));
  NotingPlayer* p = noting();
  // A generator at (64, 16) whose pool of two cells lies to its left: x 32
  // to 64, y 0 to 16.
  cGmkWork19* gen = place(new cGmkWork19, 5);
  gen->setPosition(64, 16, 0);
  cGmkWork19Water* water = place(new cGmkWork19Water, 5);
  water->buildSegments(2, -1, false, 0);
  gen->mWater = water;
  water->mOwner = gen;
  gen->mWaterDir = -1;
  struct Case {
    float x;
    int32_t kind;
  };
  for (const Case& c : {Case{24, 1}, Case{40, 2}, Case{60, 2}, Case{72, 1}}) {
    EXPECT_EQ(p->getFloorKindAt({c.x, 8, 0}), c.kind) << c.x;
  }
  // Clean water: plain special floor.
  water->mHitFlags &= ~cHitWork::kHitEnable;
  EXPECT_EQ(p->getFloorKindAt({40, 8, 0}), 1);
}

TEST_F(PlDamageTest, TheInvincibleSubActionHoldsTheTimerAndLeavesSixFrames) {
  NotingPlayer* p = noting();
  p->startCoroutine(&cPlWork::coSubActionInvincible, nullptr, 128);
  frames(30);
  EXPECT_GT(p->mInvincibleTime, 0.0f);
  enemyHit(3);
  frames(1);
  EXPECT_EQ(p->getHp(), 8);
  // The last hold leaves 6 frames, of which its own frame spends one.
  p->stopCoroutines(128);
  frames(4);
  EXPECT_EQ(p->getHp(), 8);
  frames(1);
  EXPECT_EQ(p->getHp(), 5);
}

}  // namespace
