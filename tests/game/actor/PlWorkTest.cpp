/*
 * Tests player state that lives outside the player object: hit points and SP are bytes of the game
 * record, and which byte holds the hit points depends on the player's form. The fixture exposes
 * the bytes by offset, so a test can seed a value, call a player method and read the byte back.
 * Other tests follow the facing into the targeting code and items into applyRecovery, first by
 * calling applyPickup directly and then through a hit in a running scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/actor/cActorTargets.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cPlWork.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cItmWork00.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/support/TestPlayer.h"

namespace {

// A test player that notes the recovery kinds it is given.
struct RecoveringPlayer : cTestPlayer {
  using cTestPlayer::cTestPlayer;
  void applyRecovery(uint32_t kind) override {
    // Noted ahead of the real recovery, which still runs, so a test can check the gauge change as
    // well.
    kinds.push_back(kind);
    cTestPlayer::applyRecovery(kind);
  }
  std::vector<uint32_t> kinds;
};

TEST(PlWork, WithoutAGameManagerNothingIsWrittenThroughNull) {
  cTestPlayer::SPtr p(new cTestPlayer);
  ASSERT_EQ(getGameManager(), nullptr);
  EXPECT_EQ(p->getHpRef(), nullptr);
  EXPECT_EQ(p->getSpRef(), nullptr);
  EXPECT_EQ(p->getSpMax(), 100);
  // These calls return nothing to compare; getting through them without a crash is the check.
  p->addGauge(3);
  p->addSp(10);
  p->addSpRate(50);
  p->applyRecovery(3);
  p->checkFloorDamage();
  EXPECT_EQ(p->getFloorKindAt({8, 8, 0}), 0);
}

class PlWorkTest : public PlayerSceneTest {
 protected:
  void SetUp() override {
    PlayerSceneTest::SetUp();
    gm = getGameManager();
    ASSERT_NE(gm, nullptr);
  }
  // Returns a reference, so it serves to seed a byte, to read it and to compare its address with
  // getHpRef.
  uint8_t& record(uint32_t offset) { return gm->mGameRecord[offset]; }
  cGameManager* gm = nullptr;
};

TEST_F(PlWorkTest, HitPointsLiveInTheRecordBytesOfTheForm) {
  record(cPlWork::kRecordPilotHp) = 5;
  record(cPlWork::kRecordVehicleHp) = 7;
  cTestPlayer* pilot = player(cTestPlayer::kPilot);
  cTestPlayer* vehicle = player(cTestPlayer::kVehicle);
  frames(1);
  EXPECT_EQ(pilot->getHpRef(), &record(29));
  EXPECT_EQ(vehicle->getHpRef(), &record(25));
  EXPECT_EQ(pilot->getSpRef(), &record(26));
  EXPECT_EQ(vehicle->getSpRef(), &record(26));
  EXPECT_EQ(pilot->getHp(), 5);
  EXPECT_EQ(vehicle->getHp(), 7);
  // The gauge moves the record byte within [0, the kind's maximum of 8].
  pilot->addGauge(-2);
  // 5 - 2 = 3, and 3 + 100 then stops at 8; for the vehicle 7 - 100 stops at 0 and leaves the
  // pilot's byte alone.
  EXPECT_EQ(record(29), 3);
  pilot->addGauge(100);
  EXPECT_EQ(record(29), 8);
  vehicle->addGauge(-100);
  EXPECT_EQ(record(25), 0);
  EXPECT_EQ(record(29), 8);
}

TEST_F(PlWorkTest, SpStaysBetweenZeroAndTheCurrentPlayersGaugeMaximum) {
  cTestPlayer* p = player();
  frames(1);
  enum Op { kAdd, kRate, kRecovery };
  struct Case {
    uint8_t start;
    Op op;
    int32_t amount;
    uint8_t expected;
  };
  // addSp adds points, addSpRate a percentage of the maximum: 1 percent of 100 turns 50 into 51.
  // Recovery kind 3 adds 40, so 90 stops at 100; kind 2 adds 10 and kind 5 nothing.
  for (const Case& c : {Case{10, kAdd, -20, 0}, Case{0, kAdd, 200, 100}, Case{90, kRecovery, 3, 100},
                        Case{50, kRecovery, 2, 60}, Case{50, kRecovery, 5, 50}, Case{0, kRate, 50, 50},
                        Case{0, kRate, 300, 100}, Case{50, kRate, 300, 100}, Case{50, kRate, 1, 51}}) {
    record(26) = c.start;
    if (c.op == kAdd) p->addSp(c.amount);
    if (c.op == kRate) p->addSpRate(c.amount);
    if (c.op == kRecovery) p->applyRecovery(static_cast<uint32_t>(c.amount));
    EXPECT_EQ(record(26), c.expected) << int{c.start} << " op " << c.op << " " << c.amount;
  }
  // The maximum is the current player's: a vehicle of kind 4 holds 8.
  cTestPlayer* vehicle = player(cTestPlayer::kVehicle, {}, 4);
  EXPECT_EQ(p->getSpMax(), 8);
  record(26) = 0;
  p->addSpRate(50);
  EXPECT_EQ(record(26), 4);
  p->addSp(40);
  EXPECT_EQ(record(26), 8);
  (void)vehicle;
  gm->setPlayer(nullptr);
  EXPECT_EQ(p->getSpMax(), 100);
}

TEST_F(PlWorkTest, RecoveryItemsRestoreHitPointsUpToTheMaximum) {
  cTestPlayer* p = player();
  frames(1);
  struct Case {
    int32_t hp;
    uint32_t kind;
    int32_t expected;
  };
  // Kind 0 restores 1 point and kind 1 restores 4, so 5 + 4 stops at 8. Kinds 5 and 11 leave hit
  // points alone.
  for (const Case& c : {Case{8, 0, 8}, Case{5, 0, 6}, Case{5, 1, 8}, Case{2, 1, 6}, Case{5, 5, 5}, Case{5, 11, 5}}) {
    p->setHp(c.hp, 8);
    p->applyRecovery(c.kind);
    EXPECT_EQ(p->getHp(), c.expected) << c.hp << " kind " << c.kind;
  }
}

TEST_F(PlWorkTest, SetHpClampsIntoTheNewMaximum) {
  cTestPlayer* p = player();
  struct Case {
    int32_t current, maximum, hp;
  };
  for (const Case& c : {Case{12, 8, 8}, Case{-3, 8, 0}, Case{5, 10, 5}, Case{10, 10, 10}}) {
    // The result is the control that was written, or null when the player carries another kind of
    // control.
    cHitControlChara* r = p->setHp(c.current, c.maximum);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mHpMax, c.maximum);
    EXPECT_EQ(r->mHp, c.hp) << c.current << " of " << c.maximum;
  }
  // Another kind of control is left alone.
  p->useNoHitControl();
  EXPECT_EQ(p->setHp(3, 8), nullptr);
}

TEST_F(PlWorkTest, TheFacingIsAUnitVectorAndADirectionNumberThatTheTargetingSees) {
  cTestPlayer* p = player();
  QelVec3 v;
  p->getFacingVec(v);
  EXPECT_EQ(v, QelVec3(1, 0, 0));
  EXPECT_EQ(p->getForwardKey(), 4);
  p->setDirection(cActWork::kDirLeft);
  p->getFacingVec(v);
  EXPECT_EQ(v, QelVec3(-1, 0, 0));
  EXPECT_EQ(p->getForwardKey(), 3);
  getPlayerFacingVec(v, p);
  EXPECT_EQ(v, QelVec3(-1, 0, 0));
  cWork* other = place(new cWork, 5);
  // v still holds the left-facing vector, so the zero shows that the output is overwritten for a
  // work that is no player.
  getPlayerFacingVec(v, other);
  EXPECT_EQ(v, QelVec3(0, 0, 0));
}

TEST_F(PlWorkTest, AnItemYieldsOnlyTheRecoveringTypesOnce) {
  RecoveringPlayer* p = place(new RecoveringPlayer, 5);
  for (uint32_t type = 0; type <= 13; ++type) {
    cItmWork00::SPtr item(new cItmWork00(type));
    applyPickup(p, item.get());
    applyPickup(p, item.get());  // already collected
    EXPECT_TRUE(item->isCollected());
  }
  // Types 8, 9, 10, 12 and 13 are collected too but yield nothing; the others appear once despite
  // two pickups.
  EXPECT_EQ(p->kinds, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 11}));
  // Nothing without either side or for a work that is no item.
  cWork::SPtr plain(new cWork);
  applyPickup(p, plain.get());
  applyPickup(nullptr, plain.get());
  applyPickup(p, nullptr);
  EXPECT_EQ(p->kinds.size(), 9u);
}

// An item work that offers itself to the player's hit shapes.
struct TouchItem : HitRects<cItmWork00> {
  TouchItem(uint32_t type, float x, float y) : HitRects<cItmWork00>(1, x, y) {
    // The type travels in the first creation argument, set before place hands the item to the
    // scene.
    mCreateArgs[0] = static_cast<int32_t>(type);
    setAttacks({attackOf(0, HitAttackData::kPickup)});
    attack(0, 0, 32, 0);
  }
};

TEST_F(PlWorkTest, TouchingAnItemWorkAppliesItsTypeOnce) {
  record(cPlWork::kRecordPilotHp) = 8;
  record(26) = 0;
  RecoveringPlayer* p = place(new RecoveringPlayer, 5);
  cPlWork::cLandingInfo info;
  info.position = {100, 100, 0};
  p->findLandingPos(info);
  frames(1);
  // Held: a taken item ends itself.
  cItmWork00::SPtr sp(place(new TouchItem(3, 100, 108), 5));
  cItmWork00::SPtr ignored(place(new TouchItem(9, 100, 108), 5));
  // Both items touch the player for several frames. Type 3 must count once, taking SP from 0 to
  // 40, and type 9 is used up without a recovery.
  frames(3);
  EXPECT_EQ(p->kinds, std::vector<uint32_t>{3});
  EXPECT_EQ(record(26), 40);
  EXPECT_TRUE(sp->isCollected());
  EXPECT_TRUE(ignored->isCollected());
}

}  // namespace
