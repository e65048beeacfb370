// The actions that replace the common one, as the first character shows
// them: knock-back and its exceptions, death, boarding the parked tank and
// entering gates.
#include <cmath>

#include "game/actor/cHitParams.h"
#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cKeyConfig.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/players/PilotFixture.h"

namespace {

using H = cPlSHumanBase;

// Records 0 to 2 of power 1; a rectangle naming record 1 or 2 as
// unguardable gives a forced hit of that kind (1 unfilterable, 2 without
// knock-back).
const std::vector<HitAttackData> kBlows = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                            {HitAttackData::kAttack, 0, 1.0f, 0, 0, 0},
                                            {HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};

class PilotActions : public PilotTest {
 protected:
  // An enemy striking the pilot's body with the rectangle attribute.
  HitActor* strike(cPlSHumanBase* p, float dx, uint32_t attr = 0) {
    // The attacker stands dx to the side and 6 above the pilot's own position, with a positive dx
    // on the right. The knock-back checks depend on that sign.
    const QelVec3 at = pos(p);
    HitActor* e = place(new HitActor(nullptr, "enemy", 1, at.x + dx, at.y + 6), 5);
    e->setType(kWorkKindEnemy);
    e->setAttacks(kBlows);
    // One attr value carries two things: the low 16 bits name the record in kBlows and the rest
    // are the rectangle's flags. So 2 | kUnguardable arrives as record 2 plus the flag.
    e->attack(0, 0, 8, attr & 0xffff, attr & ~0xffffu);
    frames(1);
    // The attacker is ended after the one frame in which its blow lands, so a later loss of points
    // in the test cannot come from the same enemy.
    e->setKill(true);
    // The reaction's action starts in the next frame.
    frames(1);
    return e;
  }
  int recordHp() const { return game->mGameRecord[cGameManager::kRecPilotHp]; }
};

TEST_F(PilotActions, AHitKnocksThePilotBackFromTheAttackerForSixteenFrames) {
  flatStage();
  for (const float side : {6.0f, -6.0f}) {
    SCOPED_TRACE(side);
    // A new pilot takes its points from this byte, and the pass before left it at 6. Without the
    // reset the second side would start from 6 and fail the check below.
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    cPlSDorran* p = dorran({100, 16, 0});
    frames(2);
    strike(p, side);
    EXPECT_EQ(p->getHp(), 6) << "twice the blow";
    EXPECT_EQ(recordHp(), 6) << "the record byte follows";
    EXPECT_TRUE(p->isActionNamed("co_updateDamageAction"));
    // Only the sign is compared here. A blow from 6 to the right must give a negative speed, one
    // from 6 to the left a positive speed; the size is checked on the next line.
    EXPECT_EQ(std::copysign(1.0f, p->mSpeedX), side > 0 ? -1.0f : 1.0f) << "away from the attacker";
    EXPECT_GT(std::fabs(p->mSpeedX), 120.0f);
    EXPECT_GT(p->mSpeedY, 0.0f) << "the hop";
    // The action is already running, but the track it asks for is read one frame later.
    frames(1);
    EXPECT_EQ(p->getTrackIndex(), 16) << "Damage";
    // A second blow while invincible does nothing.
    strike(p, side);
    EXPECT_EQ(p->getHp(), 6);
    // With the 1 frame above and the 2 inside the second strike, 19 frames have passed since the
    // damage action was first seen, so the sixteen of the reaction are over.
    frames(16);
    EXPECT_TRUE(p->isActionNamed("co_updateCommonAction"));
    // This pilot is ended and a frame run before the next pass places a new one, so the two sides
    // do not share a stage.
    p->setKill(true);
    frames(1);
  }
}

TEST_F(PilotActions, ForcedHitsAndHitsInTheAirOrInALowPassageChangeTheReaction) {
  // Columns 0 to 8 are open floor. From x 144 (column 9) a ceiling with its underside at y 32
  // hangs over the slope, whose surface lies at y 25 to 26, which leaves a gap of only 6 to 7.
  std::vector<std::string> rows(12, std::string(26, '.'));
  rows.push_back(".........#################");
  rows.push_back(".........nmnmnmnmnmnmnmnmn");
  rows.push_back(std::string(26, '#'));
  stage(rows);
  {
    SCOPED_TRACE("a forced hit of kind 2 gives no knock-back");
    cPlSDorran* p = dorran({100, 16, 0});
    frames(2);
    // Kind 2 still costs the doubled blow, 8 to 6, and still starts the damage action. Only the
    // push is left out, so the speed is compared with exactly zero.
    strike(p, 6, 2 | HitRectAttr::kUnguardable);
    EXPECT_EQ(p->getHp(), 6);
    EXPECT_TRUE(p->isActionNamed("co_updateDamageAction"));
    EXPECT_EQ(p->mSpeedX, 0.0f);
    // An unfilterable hit during the invincibility costs its points only.
    frames(20);
    // These two checks set up the case: the reaction must be over while the invincibility still
    // runs. Otherwise the next blow would not show that kind 1 gets through it.
    ASSERT_GT(p->mInvincibleTime, 0.0f);
    ASSERT_TRUE(p->isActionNamed("co_updateCommonAction"));
    // An ordinary blow in this state does nothing, as the test before shows. Record 1 with the
    // unguardable flag takes 2 more points, 6 to 4, and leaves the running action alone.
    strike(p, 6, 1 | HitRectAttr::kUnguardable);
    EXPECT_EQ(p->getHp(), 4);
    EXPECT_EQ(recordHp(), 4);
    EXPECT_TRUE(p->isActionNamed("co_updateCommonAction")) << "no damage action";
    EXPECT_EQ(p->mSpeedX, 0.0f);
    p->setKill(true);
    frames(1);
  }
  {
    SCOPED_TRACE("a hit while falling keeps the fall");
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    cPlSDorran* p = dorran({100, 150, 0});
    // Falls from y 150 until the downward speed reaches 100, for at most 30 frames, so that the
    // blow meets a clear fall and not the first moment after placement.
    for (int i = 0; i < 30 && p->mSpeedY > -100.0f; ++i) frames(1);
    ASSERT_LT(p->mSpeedY, 0.0f);
    strike(p, 6);
    EXPECT_TRUE(p->isActionNamed("co_updateDamageAction"));
    EXPECT_LT(p->mSpeedY, 0.0f) << "no hop while falling";
    p->setKill(true);
    frames(1);
  }
  {
    SCOPED_TRACE("a hit in a low passage stops the pilot dead");
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    cPlSDorran* p = dorran({120, 16, 0});
    frames(2);
    // Down is pressed in the open at x 120, and only then is the pilot moved to x 200, under the
    // ceiling and at the height of the slope's surface.
    tap(kKeyMultiDown);
    p->setPosition(200, 25, 0);
    frames(3);
    // The reaction under test depends on the body overlapping the ground here. If this fails, the
    // stage or the placement is at fault and the checks below would mean nothing.
    ASSERT_TRUE(p->isInSolid());
    // Kept from before the blow, because a normal reaction would switch to track 16. The
    // comparison after the hit shows that the pose in the passage is not replaced.
    const int32_t track = p->getTrackIndex();
    strike(p, 6);
    EXPECT_TRUE(p->isActionNamed("co_updateDamageAction"));
    EXPECT_EQ(p->mSpeedX, 0.0f);
    EXPECT_EQ(p->mSpeedY, 0.0f);
    frames(1);
    EXPECT_EQ(p->getTrackIndex(), track) << "the track stays";
  }
}

TEST_F(PilotActions, TheLastHitPointStartsTheDeathAndNothingMovesTheBodyAfter) {
  flatStage();
  // One point against a blow that costs two: 1 - 2 would be -1, which a byte would store as 255.
  // Both the pilot and the record must stop at 0.
  game->mGameRecord[cGameManager::kRecPilotHp] = 1;
  // Placed 24 above the floor's top, so that a body still under gravity would have room to fall
  // while the death runs.
  cPlSDorran* p = dorran({100, 40, 0});
  frames(2);
  strike(p, 6);
  EXPECT_EQ(p->getHp(), 0);
  EXPECT_EQ(recordHp(), 0) << "clamped, never wrapped";
  EXPECT_TRUE(p->isActionNamed("co_updateDieAction"));
  EXPECT_EQ(p->mHitFlags & cHitWork::kHitEnable, 0u);
  frames(1);
  EXPECT_EQ(p->getTrackIndex(), 17) << "Death";
  const QelVec3 at = pos(p);
  // The position must be exactly the same after 150 frames, with no tolerance, so even a slow
  // drift would show. The death action must still be the current one as well.
  frames(150);
  EXPECT_EQ(pos(p), at) << "the terrain step stopped";
  EXPECT_TRUE(p->isActionNamed("co_updateDieAction"));
}

class PilotBoarding : public PilotTest {
 protected:
  // The tank on the flat floor at x 100, got off: the first character
  // stands beside the parked tank.
  cPlSDorran* offTheTank() {
    cPlSMATerrun* t = place(new cPlSMATerrun, 4);
    // The argument is set before the tank is placed and before its first frame, because it selects
    // how the tank is put on the stage.
    t->mCreateArgs[0] = cPlSMABase::kPlaceOnGround;
    game->setPlayer(t);
    game->getWorkGroup(cWorkGroup::kPlayers)->add(t);
    cPlWork::cLandingInfo info;
    info.position = QelVec3(100, 16, 0);
    info.direction = 1.0f;
    t->findLandingPos(info);
    frames(2);
    tap(kKeyRide);
    // The player is read again after the ride key, since getting off replaces the tank with a new
    // object. The cast gives null if the player is something else, and the callers check for that.
    cPlSDorran* p = cPlSDorran::dtiCast(getPlayer());
    if (p == nullptr) return nullptr;
    pilotRef = p;
    settle(p);
    frames(10);
    return p;
  }
  // Holds the pilot made by offTheTank, so that a test can still ask it isKill() after boarding
  // has ended it. Tests reset it when they want the pilot let go.
  cPlSDorran::SPtr pilotRef;
};

TEST_F(PilotBoarding, GettingOffTheTankMakesTheFirstCharacterAndBoardingMakesTheTankThePlayerAgain) {
  flatStage();
  cPlSDorran* p = offTheTank();
  ASSERT_NE(p, nullptr) << "getting off made the first character";
  EXPECT_EQ(game->playerKind(), 1);
  ASSERT_NE(game->getParkedVehicle(), nullptr);
  EXPECT_EQ(pos(p).y, 16.0f);
  tap(kKeyRide);
  EXPECT_TRUE(p->hasStatus(H::kStatusBoarding));
  EXPECT_EQ(p->mHitFlags & cHitWork::kHitEnable, 0u);
  // Boarding takes several frames, and the test waits for the pilot's end instead of fixing their
  // number. The limit of 60 keeps a boarding that never finishes from hanging the run.
  for (int i = 0; i < 60 && !p->isKill(); ++i) frames(1);
  EXPECT_TRUE(p->isKill()) << "the pilot ends";
  cPlSMATerrun* again = cPlSMATerrun::dtiCast(getPlayer());
  ASSERT_NE(again, nullptr) << "the tank is the player";
  EXPECT_EQ(game->playerKind(), 0);
  EXPECT_EQ(game->getParkedVehicle(), nullptr) << "no vehicle parked any more";
  EXPECT_EQ(mScene->getCamera()->mFollow[0].get(), again) << "the camera follows the tank";
  EXPECT_EQ(pos(again).x, 100.0f);
  // The last hold on the ended pilot is dropped, then a few frames run to show that its going away
  // does not disturb the player pointer, which must still be the tank.
  pilotRef.reset();
  frames(5);
  EXPECT_EQ(getPlayer(), again);
}

TEST_F(PilotBoarding, BoardingIsRefusedOutOfReachOnAnotherFloorWhileSwimmingOrWithNoTankParked) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows.push_back(std::string(26, '#'));
  // With 15 rows of 16 and the top row first, row 8 has its top at (15 - 8) * 16 = 112, and column
  // 5 starts at 5 * 16 = 80.
  rows[8][5] = '#';  // a ledge at x 80 to 96 over the tank's side, its top at 112
  stage(rows);
  cPlSDorran* p = offTheTank();
  ASSERT_NE(p, nullptr);
  struct Case {
    const char* what;
    QelVec3 at;
    bool swim = false;
    bool boards = false;
  };
  // The tank stands at x 100. 11 away boards and 11.5 does not, so the reach ends between them.
  // The ledge case is 10.5 away and the swimming case 5, so neither is refused for its distance.
  // The boarding case comes last because it changes the pilot's state.
  for (const Case& c : {Case{"11.5 away", {111.5f, 16, 0}}, Case{"on the ledge", {89.5f, 112, 0}},
                        Case{"swimming", {105, 16, 0}, true}, Case{"11 away", {111, 16, 0}, false, true}}) {
    SCOPED_TRACE(c.what);
    p->setPosition(c.at.x, c.at.y, c.at.z);
    frames(3);
    // The pilot must be resting at the intended height. A fall from the ledge would turn that case
    // into a different one.
    ASSERT_EQ(pos(p).y, c.at.y);
    // This stage has no water, so the status bit is set by hand, after the settling frames and
    // directly before the key.
    if (c.swim) p->mStatus |= H::kStatusSwim;
    tap(kKeyRide);
    EXPECT_EQ(p->hasStatus(H::kStatusBoarding), c.boards);
  }
  // A tank that has gone cannot be boarded.
  cPlSDorran* q = pilot<cPlSDorran>({100, 16, 0});
  frames(2);
  // The new pilot stands at x 100, where the tank was parked, so the refusal below cannot be put
  // down to distance.
  game->endParkedVehicle();
  frames(1);
  tap(kKeyRide);
  EXPECT_FALSE(q->hasStatus(H::kStatusBoarding));
  EXPECT_EQ(getPlayer(), q);
}

TEST_F(PilotBoarding, InABossBattleATankPartlyOffTheScreenCannotBeBoarded) {
  flatStage();
  RecordingEventStates states;
  // The link points at a local object, so it is cleared again at the end of the test.
  setEventStateLink(&states);
  cPlSDorran* p = offTheTank();
  ASSERT_NE(p, nullptr);
  cEffWorkMA* tank = cEffWorkMA::dtiCast(game->getParkedVehicle());
  ASSERT_NE(tank, nullptr);
  // The view held still, its right edge along the floor found.
  mScene->getCamera()->mFollow[0] = nullptr;
  frames(2);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  // Steps right one unit at a time while the next point on the floor is still on the screen, so
  // edge ends as the last visible whole unit. The bound of 4096 stops the search if no edge is
  // found.
  float edge = 100.0f;
  while (scenes->getOffScreenDistance({edge + 1.0f, 16.0f, 0.0f}) <= 0.0f && edge < 4096.0f) edge += 1.0f;
  // The tank's right end past it, the pilot 10 to its left.
  tank->setPosition(edge - 4.0f, 16, 0);
  // The tank is at edge - 4 and the pilot at edge - 14. They are 10 apart, inside the reach of 11,
  // so only the screen rule can differ between the two halves.
  p->setPosition(edge - 14.0f, 16, 0);
  frames(3);
  ASSERT_TRUE(tank->isInScreen()) << "outside a boss battle";
  tap(kKeyRide);
  EXPECT_TRUE(p->hasStatus(H::kStatusBoarding)) << "outside a boss battle";
  // The pilot is ended as soon as boarding has begun, before it can finish, so the tank stays
  // parked for the second half.
  p->setKill(true);
  frames(1);
  pilotRef.reset();
  // Again, in a boss battle.
  cPlSDorran* q = pilot<cPlSDorran>({edge - 14.0f, 16, 0});
  frames(3);
  // The one condition changed between the halves. The tank has not moved, yet isInScreen now
  // answers false for the same place.
  states.boss.mFlags = cEventBossRecord::kBattleStarted;
  ASSERT_FALSE(tank->isInScreen());
  tap(kKeyRide);
  EXPECT_FALSE(q->hasStatus(H::kStatusBoarding)) << "partly out of the view in a boss battle";
  setEventStateLink(nullptr);
}

TEST_F(PilotActions, UpAtAnOpenGateEntersItAndTheWarpsFadeLetsThePilotStandAgain) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  frames(2);
  cWarpInfo& warp = *game->mWarp;
  // Names gate 0 as the nearest inner gate directly, so the stage needs no gate object of its own.
  warp.mNearest[cWarpInfo::kInner] = 0;
  tap(kKeyMultiUp);
  EXPECT_TRUE(p->hasStatus(H::kStatusGate));
  EXPECT_EQ(p->mHitFlags & cHitWork::kHitEnable, 0u);
  EXPECT_EQ(p->getTrackIndex(), 21) << "LookingBack";
  // The flags are kept as name hashes, so the request for the warp's event layer is looked up by
  // the hash of its name.
  const std::vector<uint32_t>& flags = game->mMultilayerFlag.flags();
  EXPECT_NE(std::find(flags.begin(), flags.end(), hashName("cEventWarpState")), flags.end());
  // Walking is ignored while entering.
  hold(kKeyMultiRight, true);
  frames(5);
  hold(kKeyMultiRight, false);
  EXPECT_EQ(pos(p).x, 100.0f);
  // The warp's fade is not played here; its finished flag is set by hand. The pilot waits for this
  // flag, then drops the gate status and can be hit again.
  warp.mFlags |= cWarpInfo::kFlagInnerFadedOut;
  frames(2);
  EXPECT_FALSE(p->hasStatus(H::kStatusGate));
  EXPECT_NE(p->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(PilotActions, ASidePassageTakesAPilotPushingTowardItOnlyOnTheGround) {
  flatStage();
  cPlSDorran* p = dorran({100, 16, 0});
  frames(2);
  cWarpInfo& warp = *game->mWarp;
  warp.mNearest[cWarpInfo::kSide] = 0;
  // With a scale of 1 the passage lies to the right, so holding left pushes away from it and
  // holding right pushes toward it.
  warp.setWarpObjectScale(1.0f);
  hold(kKeyMultiLeft, true);
  frames(3);
  hold(kKeyMultiLeft, false);
  EXPECT_EQ(warp.mFlags & cWarpInfo::kRequestSide, 0u) << "pushing away from it";
  tap(kKeyJump);
  hold(kKeyMultiRight, true);
  frames(2);
  ASSERT_FALSE(p->isGrounded());
  EXPECT_EQ(warp.mFlags & cWarpInfo::kRequestSide, 0u) << "in the air";
  // Right stays held through the whole jump and the loop stops in the frame the request appears.
  // The grounded check after it therefore shows that the request came with the landing and not in
  // the air.
  for (int i = 0; i < 120 && (warp.mFlags & cWarpInfo::kRequestSide) == 0; ++i) frames(1);
  hold(kKeyMultiRight, false);
  EXPECT_TRUE(p->isGrounded());
  EXPECT_NE(warp.mFlags & cWarpInfo::kRequestSide, 0u) << "landed, pushing toward it";
}

}  // namespace
