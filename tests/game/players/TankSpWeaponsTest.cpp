// The main tank's special weapons as the player uses them: the Repulsion
// bomb's throws, rest, growth and explosions; the Impact wave; the FullAB
// ball's charge (by itself, by gun shots, hits and landings), its drain
// while exhausted and its release; the Spiral dive and drill with its
// debris; and the recharge flash on leaving the exhausted state.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/flow/cKeyConfig.h"
#include "game/player_shots/cPshWorkS01.h"
#include "game/player_shots/cPshWorkS05.h"
#include "game/players/cPlSMAGiantPibbo.h"
#include "tests/game/players/TankFixture.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTank.h"

namespace {

using B = cPlSMABase;
using S = cPshWorkS05;

// Each test builds the floor, puts the tank down, runs 30 frames to let it settle and presses the
// sub-weapon key through fire(). The shots are then looked up in the player-shot group, so a test
// sees what the key really made.
class TankSpWeapons : public TankTest {
 protected:
  // The base set-up uses fatal assertions that return only from its own body, so the failure check
  // must stop this one before game is used. The base leaves the gauge at 50; it goes to 100 here
  // because the FullAB ball needs it full.
  void SetUp() override {
    TankTest::SetUp();
    if (HasFatalFailure()) return;
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    addPackage(qeldemo::kBattlePackage, qeldemo::battlePackage());
    game->mGameRecord[cGameManager::kRecGauge] = 100;
  }
  // The width follows the floor string, so a test can swap single tiles or ask for a longer stage.
  // With 14 empty rows above, the floor's top stays at y 16, the height the tests put the tank at.
  void ground(const std::string& floor = std::string(40, '#')) {
    std::vector<std::string> rows(14, std::string(floor.size(), '.'));
    rows.push_back(floor);
    stage(rows);
  }
  // Returns a reference into the game record, so a test both sets and reads the gauge through it.
  uint8_t& sp() { return game->mGameRecord[cGameManager::kRecGauge]; }
  void select(int32_t sub) { game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = static_cast<uint8_t>(sub); }
  // A shot that has asked for its end is left out even while the group still lists it, so the
  // counts mean live shots only.
  std::vector<S*> shots(int32_t kind) {
    std::vector<S*> out;
    for (QelWorkBase* w : getWorkGroup(cWorkGroup::kPlayerShots)->members())
      if (S* s = S::dtiCast(w))
        if (!s->isKill() && s->kind() == kind) out.push_back(s);
    return out;
  }
  // Null means none or more than one, so a non-null result also proves that the shot is alone of
  // its kind.
  S* one(int32_t kind) {
    std::vector<S*> all = shots(kind);
    return all.size() == 1 ? all[0] : nullptr;
  }
  // Live sequence effects in the effects' layer playing the track.
  int effectsPlaying(const char* track) {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(8)->getChildren())
      if (cEffWork00* e = cEffWork00::dtiCast(c.get()))
        if (e->seq() != nullptr && e->seq()->trackHash() == hashName(track) && !e->isKill() && !e->isEndRequested())
          ++n;
    return n;
  }
  int explosions() { return effectsPlaying("Bomb_S"); }
  // Presses the sub-weapon key with the sub weapon selected and runs a frame.
  void fire(int32_t sub) {
    // The selection must be in the record before the frame that reads the key. That frame has run
    // when fire() returns, so the new shot can be looked up at once.
    select(sub);
    tap(kKeyAttack2);
    frames(1);
  }
  // Runs frames until the shot has asked for its end; the frames, or -1.
  int untilGone(QelTask* s, int limit) {
    // The shot must still be live at the call. The flag is read after each frame and the loop
    // stops at the first sight of it, so the raw pointer is not touched in a later frame. A result
    // of 1 means it ended in the very next frame.
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (s->isKill()) return n;
    }
    return -1;
  }
  cPlSMATerrun* t = nullptr;
};

TEST_F(TankSpWeapons, RepulsionThrowsByTheTanksMotionAndTheDownKey) {
  struct Case {
    const char* what;
    float speed;
    bool down;
    float vx, vy;
  };
  // The forward throw speed rises from 1.2 to 3.2 with the tank's motion; the third case keeps the
  // speed of 135 and shows that the down key alone takes the throw away.
  for (const Case& c : {Case{"standing", 0.0f, false, 1.2f, 2.5f}, Case{"driving forward", 135.0f, false, 3.2f, 2.5f},
                        Case{"down held", 135.0f, true, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.what);
    sp() = 100;
    ground();
    t = tank({80, 16, 0});
    frames(30);
    // Set right before the press, after the settling frames, so the bomb is thrown while the tank
    // still has this speed.
    t->mSpeedX = c.speed;
    if (c.down) hold(kKeyMultiDown, true);
    fire(4);
    S* bomb = one(S::kRepulsion);
    ASSERT_NE(bomb, nullptr);
    EXPECT_FLOAT_EQ(bomb->getTweenVelocity(QelObjController::kPosX), c.vx);
    if (c.down) EXPECT_LE(bomb->getTweenVelocity(QelObjController::kPosY), 0.0f) << "dropped";
    else EXPECT_GT(bomb->getTweenVelocity(QelObjController::kPosY), 0.0f);
    // Slot 6 of the shot counters belongs to the Repulsion bombs: it rises with a throw and falls
    // when the bomb reports its end.
    EXPECT_EQ(t->mShotCounters[6], 1);
    EXPECT_EQ(sp(), 88) << "a Repulsion costs 12 SP";
    hold(kKeyMultiDown, false);
    // The bomb and the tank of this pass must go before the next one; a bomb left alive would make
    // two, and one() would return null.
    bomb->setKill(true);
    t->setKill(true);
    frames(2);
  }
}

TEST_F(TankSpWeapons, ABombOnSinkingGroundGrowsAndExplodesTwiceFortyFramesLater) {
  std::string floor(40, '#');
  // Tiles 5 to 9 cover x 80 to 160, just ahead of the tank at x 60, so the forward throw comes
  // down on the sand.
  for (int i = 5; i < 10; ++i) floor[i] = 's';
  ground(floor);
  t = tank({60, 16, 0});
  frames(30);
  fire(4);
  S* bomb = one(S::kRepulsion);
  ASSERT_NE(bomb, nullptr);
  int landed = -1;
  // Stops at the first frame the bomb is seen growing, so the rest measured below starts from
  // there; landed stays -1 if that never comes within 120 frames.
  for (int n = 0; n < 120 && landed < 0; ++n) {
    frames(1);
    if (bomb->mGrowing != 0) landed = n;
  }
  ASSERT_GE(landed, 0) << "the bomb grew on the kind-16 floor";
  EXPECT_EQ(bomb->mHitParams->mAttackData->mPower, 50.0f) << "grown record";
  const int rest = untilGone(bomb, 60);
  EXPECT_NEAR(rest, 40, 1);
  // Counted in the same frame the bomb ends, while both explosion effects are still playing.
  EXPECT_EQ(explosions(), 2);
  EXPECT_EQ(t->mShotCounters[6], 0) << "the end was told";
}

TEST_F(TankSpWeapons, AnUntouchedBombRestsFourHundredEightyFramesAndAnEventSetsItOff) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  fire(4);
  S* bomb = one(S::kRepulsion);
  ASSERT_NE(bomb, nullptr);
  int grounded = 0;
  // The 480 frames are counted from the ground, so the flight is run off first.
  while (!bomb->isGrounded() && grounded < 60) {
    frames(1);
    ++grounded;
  }
  const int life = untilGone(bomb, 600);
  EXPECT_NEAR(life, 480, 2);
  EXPECT_EQ(explosions(), 1);

  // The wait lets the first explosion's effect finish; otherwise it would be counted along with
  // the second bomb's.
  frames(40);
  fire(4);
  bomb = one(S::kRepulsion);
  ASSERT_NE(bomb, nullptr);
  frames(10);
  mScene->setPlayerKeyLock(true);
  EXPECT_EQ(untilGone(bomb, 3), 1) << "an event explodes it at once";
  EXPECT_EQ(explosions(), 1);
  mScene->setPlayerKeyLock(false);

  // One carried more than 200 pixels off the screen ends unseen.
  frames(40);
  fire(4);
  bomb = one(S::kRepulsion);
  ASSERT_NE(bomb, nullptr);
  frames(40);
  QelVec3 far = pos(bomb);
  far.x += 1200.0f;
  bomb->setControllerPosition(far);
  EXPECT_EQ(untilGone(bomb, 3), 1);
  // The count of explosions tells this silent end from the one the event caused, as both come one
  // frame after their trigger.
  EXPECT_EQ(explosions(), 0);
  EXPECT_EQ(t->mShotCounters[6], 0) << "its end is told all the same";
}

TEST_F(TankSpWeapons, ImpactFollowsTheTankThenEndsAndIsCounted) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  fire(5);
  S* wave = one(S::kImpact);
  ASSERT_NE(wave, nullptr);
  // From 100 to 70: an Impact costs 30 SP.
  EXPECT_EQ(sp(), 70);
  EXPECT_EQ(t->mShotCounters[7], 1);
  fire(5);
  EXPECT_EQ(shots(S::kImpact).size(), 1u) << "one Impact at a time";
  // Counted from after the second press, so the wave's whole life is a little longer than this
  // number.
  const int life = untilGone(wave, 120);
  EXPECT_GT(life, 34);
  EXPECT_EQ(t->mShotCounters[7], 0);
}

TEST_F(TankSpWeapons, FullAbWaitsForSpThenChargesToLevelFourOnly) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  // One point short of a full gauge, the closest value at which the ball must not appear.
  sp() = 99;
  fire(6);
  frames(20);
  EXPECT_TRUE(shots(S::kFullAb).empty());
  EXPECT_EQ(t->mSubActionHash, hashName("co_SubAttackFullAB")) << "it waits in its first stage";
  // Another attack replaces the wait.
  fire(4);
  EXPECT_EQ(t->mSubActionHash, hashName("co_SubAttackRepulsion"));
  frames(40);
  // The Repulsion throw has taken SP from the gauge, so it is filled again for the ball.
  sp() = 100;
  fire(6);
  S* ball = one(S::kFullAb);
  ASSERT_NE(ball, nullptr);
  int n = 0;
  while (ball->mChargeLevel == 0 && n < 60) {
    frames(1);
    ++n;
  }
  ASSERT_EQ(ball->mChargeLevel, 1);
  EXPECT_TRUE(t->hasState(B::kStateFullAbCharge));
  EXPECT_FLOAT_EQ(ball->mChargeValue, 1.0f);
  frames(2);
  EXPECT_EQ(effectsPlaying("FA-BLAST_Charge1"), 1) << "the charge effect from level 1";
  // With the 2 frames above this makes 495 since the value was 1; the 99 points up to 100 work out
  // at five frames each.
  frames(493);
  EXPECT_FLOAT_EQ(ball->mChargeValue, 100.0f);
  EXPECT_EQ(ball->mChargeLevel, 4);
  for (int i = 0; i < 3; ++i) {
    frames(1);
    EXPECT_EQ(effectsPlaying("FA-BLAST_Charge1"), 0) << "none at level 4, not one made and ended each frame";
  }
  frames(60);
  EXPECT_FLOAT_EQ(ball->mChargeValue, 100.0f) << "no further self-charge at level 4";
  EXPECT_TRUE(t->isExhausted()) << "the charge spent the SP, 1 per point and 1 per cent at the start";

  // Gun shots add 2 above level 3, an unpowered one nothing; never past 120.
  cPshWorkS01* gun = new cPshWorkS01(cPshWorkS01::kCrusher, 0, 0, 0);
  // This gun is never placed in the scene, so the pointer holds it for the length of the test. The
  // hits are made by calling its check on the ball directly.
  cPshWorkS01::SPtr keepGun(gun);
  gun->checkDestroyOnHit(ball, 1);
  EXPECT_FLOAT_EQ(ball->mChargeValue, 102.0f);
  cPshWorkS01::SPtr weak(new cPshWorkS01(cPshWorkS01::kNormal, 0, 0, 0));
  weak->checkDestroyOnHit(ball, 1);
  EXPECT_FLOAT_EQ(ball->mChargeValue, 102.0f);
  // Twenty hits of 2 would take 102 to 142, so the value must stop at the maximum.
  for (int i = 0; i < 20; ++i) gun->checkDestroyOnHit(ball, 1);
  EXPECT_FLOAT_EQ(ball->mChargeValue, S::kChargeMax);
  // The level follows the value only when the ball runs, so a frame is needed before it is read.
  frames(1);
  EXPECT_EQ(ball->mChargeLevel, 5) << "level 5 only through fed charge";
}

TEST_F(TankSpWeapons, ChargeFedByGunsThenHitsAndLandingsInsteadOfSp) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  fire(6);
  S* ball = one(S::kFullAb);
  ASSERT_NE(ball, nullptr);
  frames(30);
  ASSERT_EQ(ball->mChargeLevel, 1);
  // No frame runs from here to the end of the test, so self-charge cannot add to the sums: 3 from
  // the gun, 8 with the hit, 14 with the landing.
  const float before = ball->mChargeValue;
  cPshWorkS01::SPtr gun(new cPshWorkS01(cPshWorkS01::kCluster, 0, 0, 0));
  gun->checkDestroyOnHit(ball, 1);
  EXPECT_FLOAT_EQ(ball->mChargeValue, before + 3.0f) << "3 up to level 3";
  const uint8_t spBefore = sp();
  t->onDamageReceived();
  EXPECT_FLOAT_EQ(ball->mChargeValue, before + 8.0f) << "a hit adds 5 to the charge";
  EXPECT_EQ(sp(), spBefore) << "and no SP";
  // A 200-unit fall lands with level 2: 6 to the charge.
  t->mFallStartY = 216.0f;
  t->playLandingEffect();
  EXPECT_FLOAT_EQ(ball->mChargeValue, before + 14.0f);
  EXPECT_EQ(sp(), spBefore);
}

TEST_F(TankSpWeapons, ATouchAtLevelTwoLosesThirtyAndExhaustionDrainsTheBallToItsEnd) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  fire(6);
  S* ball = one(S::kFullAb);
  ASSERT_NE(ball, nullptr);
  frames(30);
  // Adds just the difference, so the value is 40 whatever the ball has charged by itself; the next
  // frame turns that into level 2.
  ball->addCharge(40.0f - ball->mChargeValue);
  frames(1);
  ASSERT_EQ(ball->mChargeLevel, 2);
  const float v = ball->mChargeValue;
  // False means the touch does not destroy the ball; it pays with charge instead. The tolerance of
  // 1 below leaves room for what the ball gains in the frame between.
  EXPECT_FALSE(ball->checkDestroyOnHit(nullptr, 1));
  frames(1);
  EXPECT_NEAR(ball->mChargeValue, v - 30.0f, 1.0f);
  EXPECT_EQ(ball->mChargeLevel, 1);

  t->addSpAmount(-100);
  ASSERT_TRUE(t->isExhausted());
  const float start = ball->mChargeValue;
  frames(10);
  EXPECT_LT(ball->mChargeValue, start) << "drains while exhausted";
  const int gone = untilGone(ball, 600);
  ASSERT_GT(gone, 0);
  EXPECT_EQ(t->mShotCounters[9], 0) << "onShotEnd(9)";
  EXPECT_FALSE(t->hasState(B::kStateFullAbCharge));
}

TEST_F(TankSpWeapons, ReleasedBeamsDealTheirLevelsDamage) {
  struct Case {
    float charge;
    int16_t damage;
    float margin;
  };
  for (const Case& c : {Case{80.0f, int16_t(60 + 200), S::kBeamMargin}, Case{100.0f, 500, S::kBigBeamMargin},
                        Case{120.0f, 700, S::kBigBeamMargin}}) {
    SCOPED_TRACE(c.charge);
    // 200 tiles give a floor 3200 units long instead of the usual 640.
    ground(std::string(200, '#'));
    t = tank({80, 16, 0});
    frames(30);
    sp() = 100;
    fire(6);
    S* ball = one(S::kFullAb);
    ASSERT_NE(ball, nullptr);
    frames(30);
    ball->addCharge(c.charge - ball->mChargeValue);
    frames(2);
    // Sub weapon 6 is still selected from fire(), so the second press of the same key releases the
    // ball.
    tap(kKeyAttack2);
    frames(2);
    EXPECT_EQ(t->mFullAbShot.get(), nullptr) << "released";
    ASSERT_EQ(ball->mActionHash, hashName("coActionFullABShot"));
    cHitResultData result;
    // Starts from the power in the ball's attack data, as a hit would, and lets the ball adjust
    // it. No target is needed; at charge 80 the result must be 260.
    result.mDamage = static_cast<int16_t>(ball->mHitParams->mAttackData->mPower);
    ball->modifyDealtDamage(QelHitContact{}, result);
    EXPECT_EQ(result.mDamage, c.damage);
    const int life = untilGone(ball, 3000);
    ASSERT_GT(life, 0);
    // Read before another frame runs, while the ended ball still has its last position. The larger
    // beams must get farther off the screen before they end.
    EXPECT_GE(QelSSceneContext::getInstance()->getOffScreenDistance(ball->mObjController.mPosition), c.margin);
    EXPECT_EQ(t->mShotCounters[9], 0);
    t->setKill(true);
    frames(2);
  }
}

TEST_F(TankSpWeapons, SpiralDivesInTheAirAndDrillsOnTheGround) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  // On the ground: 6 start frames then 30 drilling, debris flying.
  fire(3);
  EXPECT_TRUE(t->hasState(B::kStateSpiral));
  EXPECT_EQ(sp(), 90);
  ASSERT_NE(one(S::kSpiral), nullptr);
  int n = 0;
  bool debris = false;
  while (t->hasState(B::kStateSpiral) && n < 100) {
    frames(1);
    ++n;
    // Gathered over all the frames, since debris need not be there in the last one.
    debris |= !shots(S::kSpiralParts).empty();
  }
  EXPECT_NEAR(n, 36, 2);
  EXPECT_TRUE(debris);
  frames(20);
  EXPECT_TRUE(shots(S::kSpiral).empty());
  EXPECT_EQ(t->mShotCounters[8], 0);

  // High in the air: the dive, steered right, ends after 20 air frames.
  t->setControllerPosition({80, 200, 0});
  // Moving the tank does not clear its landed mark; without this it could start the ground drill
  // instead of the dive.
  t->mLanded = 0;
  frames(2);
  hold(kKeyMultiRight, true);
  fire(3);
  // The extremes of the whole dive are kept because the speeds at its end may differ. Down is
  // negative, so the fastest fall is the minimum.
  float minSpeedY = 0.0f, maxSpeedX = 0.0f;
  n = 0;
  while (t->hasState(B::kStateSpiral) && n < 100) {
    frames(1);
    ++n;
    minSpeedY = std::fmin(minSpeedY, t->mSpeedY);
    maxSpeedX = std::fmax(maxSpeedX, t->mSpeedX);
  }
  hold(kKeyMultiRight, false);
  // The dive asks for 430 down; the vehicles' fall limit holds it at 420.
  EXPECT_FLOAT_EQ(minSpeedY, -420.0f);
  EXPECT_FLOAT_EQ(maxSpeedX, 340.0f);
  EXPECT_NEAR(n, 32, 2) << "12 start frames and 20 diving";
}

TEST_F(TankSpWeapons, LeavingExhaustionFlashesOnceAndDebrisTracksFollowTheArea) {
  ground();
  t = tank({80, 16, 0});
  frames(30);
  // One point left, so taking one empties the gauge and starts the exhausted state.
  sp() = 1;
  t->addSpAmount(-1);
  ASSERT_TRUE(t->isExhausted());
  t->addSpAmount(100);
  EXPECT_FALSE(t->isExhausted());
  EXPECT_EQ(shots(S::kRecharge).size(), 1u);
  frames(1);
  t->addSpAmount(10);
  EXPECT_EQ(shots(S::kRecharge).size(), 1u) << "only on leaving";

  // Debris of variant 0 flies left, 1 right.
  for (int32_t side : {0, 1}) {
    // Fired straight from the tank, without the drill, so the variant can be chosen. The frame
    // after it lets the debris set its velocity.
    S* debris = t->fireSpecialShot(S::kSpiralParts, side);
    frames(1);
    EXPECT_EQ(debris->getTweenVelocity(QelObjController::kPosX) > 0.0f, side == 1) << side;
  }
  // The second argument is a place in the row, not the number in the name: place 3 gives a track
  // ending in 02, place 2 one ending in 03.
  EXPECT_STREQ(S::debrisTrack(1, 3), "Hahen_A0_02");
  EXPECT_STREQ(S::debrisTrack(8, 2), "Hahen_Omega0_03");
  EXPECT_EQ(S::debrisTrack(9, 0), nullptr) << "no row past group 8";
  EXPECT_EQ(S::chargeLevelOf(29.0f), 1);
  // Level 5 already begins below the maximum of 120, while self-charge stops at 100 with level 4.
  EXPECT_EQ(S::chargeLevelOf(119.5f), 5);
}

// The third pilot set's tank: the same rules with its own packages, kept
// on the tank planet, where a level-3 landing still flashes the recharge.
TEST_F(TankSpWeapons, TheAddOnTankKeepsItsBodyOnTheTankPlanetAndFlashesOnAHardLanding) {
  addPackage(qeldemo::kAddonBodyPackage, qeldemo::tankBodyPackage(qeldemo::kAddonBodyPackage));
  addPackage("Pl_GiantPibbo_Effect.osb", qeldemo::tankEffectPackage());
  addPackage("Pl_GiantPibbo_SubWeapon_S.osb", qeldemo::subWeaponPackage());
  game->mAreaCode = 0x8000010;
  game->setPlayerKind(6);
  ground();
  // The same steps as the fixture's tank(), written out because that one makes a cPlSMATerrun. The
  // member t stays null here, and the helpers used below do not need it.
  cPlSMAGiantPibbo* v = place(new cPlSMAGiantPibbo, 4);
  v->mCreateArgs[0] = B::kPlaceOnGround;
  game->setPlayer(v);
  game->getWorkGroup(cWorkGroup::kPlayers)->add(v);
  cPlWork::cLandingInfo info;
  info.position = QelVec3(80, 16, 0);
  info.direction = 1.0f;
  v->findLandingPos(info);
  frames(30);
  EXPECT_EQ(v->playerKind(), 6);
  EXPECT_EQ(v->pilotSet(), 2);
  // A class of its own on the vehicle base: a test for the first set's tank
  // does not take it, while the tank's shared rules still find it.
  EXPECT_EQ(cPlSMAGiantPibbo::sDTI.getParent(), &cPlSMABase::sDTI);
  EXPECT_EQ(cPlSMATerrun::dtiCast(v), nullptr);
  EXPECT_EQ(cPlSMATank::tankCast(v), v);
  EXPECT_STREQ(v->getBodyOsbName(), "Pl_GiantPibbo_01.osb");
  EXPECT_STREQ(cPlSMATerrun::bodyOsbName(), "Pl_G-Vantor_03.osb") << "the first set's tank would switch";
  // A 150-unit fall is level 3 on the tank planet.
  v->mFallStartY = 166.0f;
  v->playLandingEffect();
  // From 166 to the floor at 16 is 150. Elsewhere in these tests a longer fall of 200 reaches only
  // level 2, so the area code set above decides the result.
  EXPECT_EQ(shots(S::kRecharge).size(), 1u);
  // Its sub weapons are the tank's.
  fire(4);
  S* bomb = one(S::kRepulsion);
  ASSERT_NE(bomb, nullptr);
  // Player kind 6 gives pilot set 2, and the bomb carries the same number as its group.
  EXPECT_EQ(bomb->mVehicleGroup, 2) << "the add-on sub-weapon package";
}

}  // namespace
