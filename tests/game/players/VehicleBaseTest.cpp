// The vehicle base as the main tank shows it on a test stage: placement,
// getting off and boarding, damage and the special state, the escape, the
// attack gate and the per-frame bookkeeping.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/actor/cEmWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWorkMA.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/EvCmdSeqEventSequence.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork17.h"
#include "game/gimmicks/cGmkWork17_01ShareParams.h"
#include "game/setup/cPlayerTypes.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/players/TankFixture.h"

namespace {

using B = cPlSMABase;
// The fixture hands out the address of this object in SetUp, so it has static storage and outlives
// every test that uses the replaced type.
const tanktest::PilotRecord kPilotRecord;

// The vehicle's side of getting off is seen with the recording pilot in
// place of the first character.
class VehicleBase : public TankTest {
 protected:
  // The base fixture comes up before the type is replaced, and TearDown goes the other way round:
  // the replacement is taken back first, while the base fixture still stands.
  void SetUp() override {
    TankTest::SetUp();
    replaceGamePlayerType("cPlSDorran", &kPilotRecord);
  }
  void TearDown() override {
    replaceGamePlayerType("cPlSDorran", nullptr);
    TankTest::TearDown();
  }
  // A pad 01 off the task tree: its own coroutines never run, so the
  // landing link the test sets stays as it is.
  static cGmkWork17_01::SPtr landingPad(const QelVec3& at) {
    // The pad lives by its shared pointer alone, since no task list holds it. The tests therefore
    // keep the returned pointer in a local for as long as the escape may look at the pad.
    cGmkWork17_01::SPtr pad(new cGmkWork17_01);
    pad->setControllerPosition(at);
    return pad;
  }
};

TEST_F(VehicleBase, PlacementModesSnapAppearOrLeaveThePositionAlone) {
  flatStage();
  struct Case {
    int32_t mode;
    float y;          // just after placement
    bool appearing;   // "Pl App" raised on the first frame
  };
  // All three start from a height of 80 over a floor whose resting height is 16. Only the ground
  // mode snaps at once, 80 to 16; mode 2 shows that a tank can be left in the air without
  // appearing.
  for (const Case c : {Case{B::kPlaceOnGround, 16.0f, false}, Case{B::kPlaceAppear, 80.0f, true}, Case{2, 80.0f, false}}) {
    SCOPED_TRACE(c.mode);
    cPlSMATerrun* t = tank({100, 80, 0}, c.mode);
    // The height is read before the frame below runs, so the snap has to be part of the placement
    // and not of the first fall.
    EXPECT_EQ(pos(t).y, c.y);
    frames(1);
    EXPECT_EQ(hasSwitch("Pl App"), c.appearing);
    EXPECT_EQ(stageScene->mPlayerAppearing != 0, c.appearing);
    EXPECT_EQ(t->canAct(), !c.appearing) << "an appearing tank cannot act";
    EXPECT_EQ(effects.tireType, 0) << "tyre type = pilot set";
    EXPECT_EQ(effects.tireLayer, 20);
    // It falls to the floor; the first landing ends the appearance.
    frames(40);
    EXPECT_EQ(pos(t).y, 16.0f);
    EXPECT_FALSE(hasSwitch("Pl App"));
    EXPECT_EQ(stageScene->mPlayerAppearing, 0);
    EXPECT_TRUE(t->canAct());
    // The tank ends before the next case places its own, so the switch and the scene's appearing
    // count read there belong to one tank only.
    t->setKill(true);
    frames(1);
  }
}

TEST_F(VehicleBase, GettingOffOnFlatGroundLeavesAParkedVehicleAndAPilotTwelveHigher) {
  flatStage();
  // The last argument turns the tank to the left. The pilot and the parked vehicle are both
  // expected to take that facing over.
  cPlSMATerrun* t = tank({100, 16, 0}, B::kPlaceOnGround, -1.0f);
  // Getting off ends the tank, yet the test still reads its kill flag and compares its address
  // afterwards. This reference keeps the object alive until then.
  cPlSMATerrun::SPtr hold1(t);
  frames(2);
  tap(kKeyRide);
  EXPECT_TRUE(t->isKill()) << "the vehicle ends";
  cPlWork* pilot = getPlayer();
  ASSERT_NE(pilot, nullptr);
  ASSERT_NE(pilot, t);
  EXPECT_EQ(pilot->mWorkDef & 0xff, 1u);
  EXPECT_EQ(game->playerKind(), 1);
  EXPECT_EQ(pos(pilot).x, 100.0f);
  EXPECT_EQ(pos(pilot).y, 28.0f) << "12 above the vehicle";
  EXPECT_TRUE(pilot->isFacingLeft());
  EXPECT_EQ(pilot->mCreateArgs[0], 1) << "made by the vehicle it left";
  EXPECT_EQ(pilot->mLayerIndex, 4);
  // The pilot starts with full health of its own kind, and the game's record has to say the same
  // as the new pilot.
  EXPECT_EQ(game->mGameRecord[cPlWork::kRecordPilotHp], pilot->getMaxHp(cPlWork::kOwnKind));
  cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle());
  ASSERT_NE(parked, nullptr);
  EXPECT_EQ(pos(parked).x, 100.0f);
  EXPECT_EQ(pos(parked).y, 16.0f);
  EXPECT_TRUE(parked->isFacingLeft());
  EXPECT_FALSE(parked->mSystemCrash);
  // The game keeps the place of the parked vehicle as a record of its own besides the effect, so
  // both are compared with where the tank stood.
  QelVec3 recorded;
  game->getParkedVehiclePos(recorded);
  EXPECT_EQ(recorded, QelVec3(100, 16, 0));
  // The camera has to be handed on too, or it would go on following the vehicle that has just
  // ended.
  EXPECT_EQ(mScene->getCamera()->mFollow[0].get(), pilot);
}

TEST_F(VehicleBase, GettingOffIsRefusedSinkingAirborneInTheEscapeFrameOrWithoutAPilot) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  // The floor is ten solid tiles, six sinking ones and ten solid again. At 16 units a tile, as the
  // one-row floor of height 16 suggests, the sinking part spans x 160 to 256, so 200 lies in it
  // and 40 on solid ground.
  rows.push_back("##########ssssss##########");
  stage(rows);
  cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get();
  ASSERT_NE(share, nullptr);
  // The pad and the escape flag are set up for all four cases, so an escape is possible in each of
  // them and only the held Y key sets the third apart. The link is made by hand, so the pad's
  // distance from the tank does not matter.
  cGmkWork17_01::SPtr pad = landingPad(QelVec3(300, 16, 0));
  share->mLandingPad = pad.get();
  game->setGameFlag(B::kFlagEscape, true);
  struct Case {
    const char* what;
    QelVec3 at;
    bool escape = false;
    bool noPilot = false;
    int32_t mode = cPlSMABase::kPlaceOnGround;
  };
  for (const Case& c : {Case{"airborne", {40, 120, 0}, false, false, 2}, Case{"sinking", {200, 16, 0}},
                        Case{"the escape starts", {40, 16, 0}, true}, Case{"no pilot class", {40, 16, 0}, false, true}}) {
    SCOPED_TRACE(c.what);
    // Mode 2 leaves the first tank at 120, so it is still falling when the key comes three frames
    // later. The other cases use the default mode and start on the ground.
    cPlSMATerrun* t = tank(c.at, c.mode);
    frames(3);
    // The flag is static and would outlast the case, so it is cleared again below before the next
    // tank is placed.
    tanktest::PilotRecord::refuse = c.noPilot;
    // Y goes down before the ride key is tapped, so both are pressed in the same frame and the
    // escape has to win over getting off.
    if (c.escape) hold(kKeyBtnY, true);
    tap(kKeyRide);
    hold(kKeyBtnY, false);
    EXPECT_FALSE(t->isKill());
    EXPECT_EQ(getPlayer(), t) << "the vehicle stays the player";
    // A refusal must leave nothing half done: no parked vehicle may remain beside the tank that is
    // still the player.
    EXPECT_EQ(game->getParkedVehicle(), nullptr);
    tanktest::PilotRecord::refuse = false;
    t->setKill(true);
    frames(1);
  }
}

// The exhaustion has to cross two changes of object: from the tank into the parked vehicle's
// mSystemCrash, and from there into the new tank made on boarding.
TEST_F(VehicleBase, AnExhaustedTankGotOffAndBoardedStaysExhausted) {
  flatStage();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  t->addSpAmount(-100);
  ASSERT_TRUE(t->isExhausted());
  tap(kKeyRide);
  cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle());
  ASSERT_NE(parked, nullptr);
  EXPECT_TRUE(parked->mSystemCrash);
  frames(2);
  enterVehicle(getPlayer());
  cPlSMATerrun* again = cPlSMATerrun::dtiCast(getPlayer());
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, t);
  // This is read before a frame runs, so the state comes with the boarding itself. The main type
  // is read one frame later.
  EXPECT_TRUE(again->isExhausted());
  frames(1);
  EXPECT_EQ(again->getMainType(), 0) << "an exhausted tank fires the weak Crush only";
}

// A hit as the hit pass delivers it, from an attacker left or right.
cHitResultData hitFrom(cPlSMABase* t, float attackerDx, QelHitContact& contact, int32_t reaction = 0) {
  // Only the attacker's x is filled in, because the side it lies on relative to the tank is what
  // picks the direction of the knock.
  contact.mOther.mX = t->mObjController.mPosition.x + attackerDx;
  cHitResultData r;
  r.mDamage = 1;
  r.mReaction = reaction;
  return r;
}

TEST_F(VehicleBase, DamageKnocksBackAwayFromTheAttackerUnlessAHazardTileHitFirst) {
  flatStage();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  struct Case {
    const char* what;
    float dx;
    bool hazard;
    float speed;
  };
  // An attacker at the very same x counts as being on the right, so the tank goes left at -106 and
  // does not stand still.
  for (const Case& c : {Case{"from the right", 10, false, -106}, Case{"from the same x", 0, false, -106},
                        Case{"from the left", -10, false, 106}, Case{"after a hazard tile", 10, true, 0}}) {
    SCOPED_TRACE(c.what);
    t->mSpeedX = 0;
    // One tank serves all cases. Invincible time left from the last hit would make the next one do
    // nothing, as the end of this test shows, and leftover speed would hide the hazard case, which
    // expects 0.
    t->mInvincibleTime = 0;
    if (c.hazard) t->mStateFlags |= B::kStateHazardHit;
    QelHitContact contact;
    cHitResultData r = hitFrom(t, c.dx, contact);
    t->onDamage(contact, 1, r, 0);
    EXPECT_EQ(t->mSpeedX, c.speed);
    EXPECT_FALSE(t->hasState(B::kStateHazardHit)) << "the flag is used up";
    // A running coroutine is told by the hash of its name. The action and the attack are tracked
    // apart, so a hit has to change both: the damage action starts and the attack stops.
    EXPECT_EQ(t->mActionHash, hashName("co_updateDamageAction"));
    EXPECT_EQ(t->mSubActionHash, hashName("co_attackNone"));
    frames(20);
    EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction")) << "16 frames, then back";
    EXPECT_EQ(t->mSubActionHash, hashName("co_attackNone")) << "the attack is not restarted";
  }
  // While invincible a hit changes nothing.
  t->mInvincibleTime = 10;
  t->mSpeedX = 0;
  QelHitContact contact;
  cHitResultData r = hitFrom(t, 10, contact);
  t->onDamage(contact, 1, r, 0);
  EXPECT_EQ(t->mSpeedX, 0.0f);
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction"));
}

TEST_F(VehicleBase, FarAlongAScrolledStageAnEnemyOnTheRightKnocksTheTankLeft) {
  std::vector<std::string> rows(14, std::string(120, '.'));
  rows.push_back(std::string(120, '#'));
  // The stage is 120 tiles long so that the camera can scroll far from x = 0.
  stage(rows);
  cPlSMATerrun* t = tank({1500, 16, 0});
  stageScene->getCamera()->mFollow[0] = t;
  frames(60);
  QelVec3 camera;
  getCameraPos(camera);
  // Only with the camera far along do screen and stage positions differ widely. A knock worked out
  // from a mix of the two could then take the enemy on the right for one on the left, which a tank
  // near the start would not show.
  ASSERT_GT(camera.x, 800.0f) << "the camera followed the tank";
  const float x = t->mObjController.mPosition.x;
  // An enemy just right of the tank whose attack box covers it.
  auto* enemy = place(new HitRects<cEmWork>(1, x + 20.0f, 24.0f), 5);
  enemy->setAttacks({attackOf(1.0f)});
  enemy->attack(0, 0, 48, 0);
  // Here the hit comes through the game's own hit pass and not from a direct call. The wait gives
  // up after five frames, and the assertion below reports a hit that did not come.
  int n = 0;
  while (t->mActionHash != hashName("co_updateDamageAction") && n++ < 5) frames(1);
  ASSERT_EQ(t->mActionHash, hashName("co_updateDamageAction")) << "the tank was hit";
  EXPECT_LT(t->mSpeedX, 0.0f) << "pushed away from the enemy, to the left";
  // With the enemy gone no second hit can disturb the drift that is measured next.
  enemy->setKill(true);
  frames(10);
  EXPECT_LT(t->mObjController.mPosition.x, x);
}

TEST_F(VehicleBase, ReactionOneHoldsTheSpecialStateForTwentyFramesAndRefusesJumps) {
  flatStage();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  QelHitContact contact;
  cHitResultData r = hitFrom(t, 10, contact, 1);
  t->onDamage(contact, 1, r, 0);
  ASSERT_TRUE(t->hasState(B::kStateSpecial));
  EXPECT_EQ(t->mSpecialTimer, 20.0f);
  // This counts the frames after which the state still holds. Of the timer's 20 frames the last
  // one clears it, so frames 0 to 18 count, 19 in all, and the loop breaks at frame 19. The 25 is
  // only an upper bound.
  int held = 0;
  // Jump stays down through the whole stretch, so a jump let through in any of its frames would
  // show in mJumpState.
  hold(kKeyJump, true);
  for (int f = 0; f < 25; ++f) {
    frames(1);
    if (!t->hasState(B::kStateSpecial)) break;
    ++held;
    EXPECT_EQ(t->mSpeedY, 300.0f) << "frame " << f;
    EXPECT_EQ(t->mJumpState, B::kJumpIdle) << "no jump, frame " << f;
  }
  hold(kKeyJump, false);
  EXPECT_EQ(held, 19) << "the timer ran 20 frames from the hit";
}

TEST_F(VehicleBase, AKillEndsInTheDeathWithItsEffectAndNotices) {
  flatStage();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  QelHitContact contact;
  cHitResultData r = hitFrom(t, 10, contact);
  // The last argument is 1 here and 0 in the other direct hits; it is what sends the tank into its
  // death and not into the damage action.
  t->onDamage(contact, 1, r, 1);
  EXPECT_EQ(t->mActionHash, hashName("co_updateDieAction"));
  frames(1);
  EXPECT_EQ(t->mVisible, 0);
  EXPECT_EQ(t->mHitFlags & cHitWork::kHitEnable, 0u);
  // The two axes are added, so a shake along either one is enough.
  EXPECT_NE(mScene->getCamera()->mShakeDuration.x + mScene->getCamera()->mShakeDuration.y, 0.0f) << "the camera shakes";
  const QelVec3 at = pos(t);
  frames(130);
  EXPECT_EQ(pos(t), at) << "a dead tank moves no more";
}

TEST_F(VehicleBase, TheEscapeDrivesOntoTheGimmickSinksRisesWithTheEffectAndRequestsTheWarp) {
  flatStage();
  cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get();
  // The distance of 10.2 is no multiple of the 0.75 step, so the tank can reach the pad's x
  // exactly only by snapping to it.
  cGmkWork17_01::SPtr pad = landingPad(QelVec3(110.2f, 16, 0));
  share->mLandingPad = pad.get();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  tap(kKeyBtnY);
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction")) << "not without game flag 307";
  game->setGameFlag(B::kFlagEscape, true);
  tap(kKeyBtnY);
  ASSERT_EQ(t->mActionHash, hashName("co_updateEscape"));
  EXPECT_EQ(pad->mEscapeRequest, 1);
  // 10.2 to go at 0.75 a frame: 13 steps leave 0.45, one more leaves 0.3.
  float last = pos(t).x;
  int steps = 0;
  // Each frame but the snapping one must move by a full step. The bound of 30 ends the loop if the
  // tank misses the spot, and the check after it then fails.
  while (pos(t).x != 110.2f && steps < 30) {
    frames(1);
    if (pos(t).x != 110.2f) EXPECT_NEAR(pos(t).x - last, 0.75f, 1e-4f);
    last = pos(t).x;
    ++steps;
  }
  EXPECT_EQ(pos(t).x, 110.2f) << "snapped exactly onto the gimmick";
  frames(20 + 30);
  EXPECT_FLOAT_EQ(pos(t).y, 1.0f) << "sunk 15 units";
  EXPECT_EQ(pad->mLandingRequest, 1);
  frames(31);
  ASSERT_EQ(effects.escapes, 1);
  cEffWork00* effect = effects.escape.get();
  ASSERT_NE(effect, nullptr);
  // The effect rises; the tank follows it until well off the screen.
  for (int f = 0; f < 400 && !effect->isEndRequested(); ++f) {
    // The test moves the effect itself, before the frame runs, so the tank has to take over the
    // new height within that same frame. The loop ends once the tank has asked the effect to end.
    effect->mObjController.mPosition.y += 2.0f;
    frames(1);
    EXPECT_EQ(pos(t).y, effect->mObjController.mPosition.y);
  }
  EXPECT_TRUE(effect->isEndRequested());
  // The end of the effect does not bring the warp request at once; it is due only after the
  // further wait below.
  EXPECT_EQ(game->mWarp->mFlags & cWarpInfo::kRequestPlanetMap, 0u);
  frames(121);
  EXPECT_NE(game->mWarp->mFlags & cWarpInfo::kRequestPlanetMap, 0u);
}

// A pad 01 that notes its sounds.
struct SoundPad01 : cGmkWork17_01 {
  // Labels are noted in place of the sound being played, so the test can ask later which ones came
  // up.
  void playSound(SoundSPtr&, uint32_t label, uint32_t, float, int32_t) override { sounds.push_back(label); }
  bool played(uint32_t label) const { return std::find(sounds.begin(), sounds.end(), label) != sounds.end(); }
  std::vector<uint32_t> sounds;
};

TEST_F(VehicleBase, OnAPlacedPadOneTheEscapeKeyTakesTheVehicleInAndThePadShowsTheLanding) {
  flatStage();
  addPackage("Set17_01.osb", movingPackage({"Before_Wait", "After_Wait", "LandingPoint"}, 10));
  EvCmdSeq::cDemo* demo = game->getDemo();
  demo->setScene(stageScene);
  game->setGameFlag(B::kFlagEscape, true);
  SoundPad01* pad = new SoundPad01;
  pad->setPosition(110, 16, 0);
  // Unlike the pads of landingPad, this one is placed in the scene, so its own code runs and sets
  // or clears the landing link without help from the test.
  cGmkWork17_01::SPtr held(place(pad, 2));
  cPlSMATerrun* t = tank({300, 16, 0});
  frames(3);
  cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::find();
  ASSERT_NE(share, nullptr);
  // The tank is 190 units away, so the pad has made its share params but not yet offered itself as
  // the landing place.
  EXPECT_EQ(share->mLandingPad.get(), nullptr);
  tap(kKeyBtnY);
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction")) << "away from the pad no escape starts";
  t->setPosition(100, 16, 0);
  frames(2);
  EXPECT_EQ(share->mLandingPad.get(), pad);
  EXPECT_NE(pad->mPrompt.get(), nullptr) << "the pad offers the escape";
  tap(kKeyBtnY);
  ASSERT_EQ(t->mActionHash, hashName("co_updateEscape"));
  EXPECT_TRUE(pad->played(cGmkWork17_01::kEscapeSound));
  EXPECT_TRUE(hasSwitch("cGmkWork17_01"));
  EXPECT_EQ(demo->getEventSequence()->keyLockCount(), 1);
  EXPECT_EQ(pad->mPrompt.get(), nullptr) << "no prompt once the escape is asked for";
  // The pad reports the landing request once the tank has sunk, so the test waits for that and
  // does not count the frames of the drive.
  ASSERT_TRUE(mEngine->runUntil([&] { return pad->mLandingRequest != 0; }, 120, "sunk"));
  EXPECT_EQ(pos(t).x, 110.0f) << "driven onto the pad";
  frames(1);
  EXPECT_TRUE(pad->played(cGmkWork17_01::kLandingSound));
  // The landing is shown over time: one frame after the request its sound has started but the pad
  // is not landed, and 23 frames later both the second sound and mLanded are there.
  EXPECT_EQ(pad->mLanded, 0);
  frames(23);
  EXPECT_TRUE(pad->played(cGmkWork17_01::kLandedSound));
  EXPECT_EQ(pad->mLanded, 1);
}

TEST_F(VehicleBase, APadEndedDuringTheEscapeGivesBackTheKeysAndThePause) {
  flatStage();
  EvCmdSeq::cDemo* demo = game->getDemo();
  demo->setScene(stageScene);
  game->setGameFlag(B::kFlagEscape, true);
  // No shared pointer is kept here, unlike in the test above, so that the test does not hold the
  // pad alive once it is killed.
  cGmkWork17_01* pad = new cGmkWork17_01;
  pad->setPosition(104, 16, 0);
  place(pad, 2);
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(3);
  tap(kKeyBtnY);
  ASSERT_EQ(t->mActionHash, hashName("co_updateEscape"));
  ASSERT_EQ(demo->getEventSequence()->keyLockCount(), 1);
  // The pad ends while the tank is still on its way from 100 to 104. The switch and the key lock
  // that the escape took must go with it, or the player would stay locked out.
  pad->setKill(true);
  frames(2);
  EXPECT_FALSE(hasSwitch("cGmkWork17_01"));
  EXPECT_EQ(demo->getEventSequence()->keyLockCount(), 0);
  const float x = pos(t).x;
  frames(60);
  EXPECT_EQ(pos(t).x, x) << "the drive stops where the pad went, never heading for x = 0";
}

TEST_F(VehicleBase, AnEscapeWithoutItsEffectStillEndsAndWithoutAGimmickNeverStarts) {
  flatStage();
  game->setGameFlag(B::kFlagEscape, true);
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  tap(kKeyBtnY);
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction")) << "no share params";
  // Asking with get makes the share params, which then exist with no pad linked. That is a case of
  // its own, apart from having no params at all.
  cGmkWork17_01ShareParams* share = cGmkWork17_01ShareParams::get();
  tap(kKeyBtnY);
  EXPECT_EQ(t->mActionHash, hashName("co_updateCommonAction")) << "share params without a gimmick";
  cGmkWork17_01::SPtr pad = landingPad(QelVec3(100, 16, 0));
  share->mLandingPad = pad.get();
  effects.makeEscape = false;
  tap(kKeyBtnY);
  ASSERT_EQ(t->mActionHash, hashName("co_updateEscape"));
  // The pad lies at the tank's own x, so the drive takes a single frame. The rest are the
  // stretches of the full escape: 20 and 30 until sunk, 31 to the effect and 121 to the warp
  // request.
  frames(1 + 20 + 30 + 31 + 121);
  EXPECT_EQ(effects.escapes, 1);
  EXPECT_NE(game->mWarp->mFlags & cWarpInfo::kRequestPlanetMap, 0u) << "a missing effect counts as ended";
}

TEST_F(VehicleBase, TheAttackGateKeepsTheLimitsTheExhaustedRuleAndTheShortcutOrder) {
  flatStage();
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  // Limits: main types 0 and 1 by counters 0 and 1; sub types by theirs.
  struct Limit {
    int32_t counter, limit;
  };
  for (const Limit l : {Limit{0, 3}, Limit{1, 18}, Limit{4, 3}, Limit{5, 1}, Limit{6, 2}, Limit{9, 1}})
    EXPECT_EQ(t->getShotLimit(l.counter), l.limit) << "counter " << l.counter;
  // A count that has reached its limit refuses the type: 3 of 3 blocks main type 0, while type 2
  // goes on. One shot ending brings the count under the limit again.
  t->mShotCounters[0] = 3;
  EXPECT_FALSE(t->canFireMainType(0));
  EXPECT_TRUE(t->canFireMainType(2));
  t->onShotEnd(0);
  EXPECT_TRUE(t->canFireMainType(0));
  // Counter 4 belongs to sub type 0, so filling it must leave sub type 2 free to fire.
  t->mShotCounters[4] = 3;
  EXPECT_FALSE(t->canFireSubType(0));
  EXPECT_TRUE(t->canFireSubType(2));
  t->mStateFlags |= B::kStateSpiral;
  EXPECT_FALSE(t->canFireSubType(2));
  EXPECT_FALSE(t->canMainAttack());
  t->mStateFlags &= ~B::kStateSpiral;
  t->mStateFlags |= B::kStateSpExhausted;
  EXPECT_FALSE(t->canFireSubType(6));
  t->mStateFlags |= B::kStateFullAbCharge;
  EXPECT_TRUE(t->canFireSubType(6)) << "only a FullAB release while exhausted";
  EXPECT_FALSE(t->canFireSubType(3));
  // The flags and counts are cleared so that nothing set above can hold back the shortcut cases
  // below.
  t->mStateFlags &= ~(B::kStateSpExhausted | B::kStateFullAbCharge);
  t->mShotCounters[0] = t->mShotCounters[4] = 0;

  // Shortcut codes: 0 none, 1-3 main types 0-2, 4-10 sub weapons 0-6.
  struct Case {
    const char* what;
    uint8_t code0, code1;
    int32_t pressed;  // which button
    bool main, sub;
    int32_t mainType, subType;
  };
  // These are the chosen weapons, main 0 and sub 5, that remain active when no pressed shortcut
  // names another. Code 3 on button 0 gives main type 3 - 1 = 2 and leaves sub 5; code 6 on button
  // 1 gives sub type 6 - 4 = 2 and leaves main 0.
  game->mGameRecord[cGameManager::kRecVehicleMainWeapon] = 0;
  game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = 5;
  const Case cases[] = {
      {"a main code on button 0", 3, 0, 0, true, false, 2, 5},
      {"a sub code on button 1", 0, 6, 1, false, true, 0, 2},
      {"button 0 pressed, its sub code", 5, 2, 0, false, true, 0, 1},
      {"button 1 pressed, its main code after an unpressed button 0", 2, 3, 1, true, false, 2, 5},
      {"codes of nothing", 0, 11, 1, false, false, 0, 5},
  };
  // The gate alone: the presses start no attack and no special move.
  t->stopCoroutines(B::kKeyAttackInput);
  t->stopCoroutines(B::kKeyInputCo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Records 62 and 63 hold the codes of buttons 0 and 1. Code 11 is one past the last sub weapon
    // and has to count as nothing.
    game->mGameRecord[62] = c.code0;
    game->mGameRecord[63] = c.code1;
    const int32_t key = c.pressed == 0 ? kKeyShortCut1 : kKeyShortCut2;
    hold(key, true);
    frames(1);
    EXPECT_EQ(t->checkMainAttackInput(), c.main);
    EXPECT_EQ(t->checkSubAttackInput(), c.sub);
    EXPECT_EQ(t->getActiveMainType(), c.mainType);
    EXPECT_EQ(t->getActiveSubType(), c.subType);
    // The key is let go and a frame run, so the next case does not start with this button still
    // down.
    hold(key, false);
    frames(1);
  }
}

TEST_F(VehicleBase, MultiUpAtAnInnerDoorEntersItAndHoldsTheTankUntilTheFadeOut) {
  flatStage();
  // The nearest inner door is written straight into the warp info, so the stage needs no door of
  // its own.
  game->mWarp->mNearest[cWarpInfo::kInner] = 2;
  cPlSMATerrun* t = tank({100, 16, 0});
  frames(2);
  // The tank drives for ten frames first, so the speed of 0 checked below has to come from
  // entering the door.
  hold(kKeyMultiRight, true);
  frames(10);
  hold(kKeyMultiUp, true);
  frames(1);
  hold(kKeyMultiUp, false);
  ASSERT_TRUE(t->hasState(B::kStateDoorEntry));
  // The masked value is compared with the whole constant, so every bit of the request has to be
  // set and not just one of them.
  EXPECT_EQ(game->mWarp->mFlags & cWarpInfo::kRequestInner, cWarpInfo::kRequestInner);
  EXPECT_TRUE(hasSwitch("cEventWarpState"));
  EXPECT_EQ(t->mSpeedX, 0.0f);
  EXPECT_EQ(t->mHitFlags & cHitWork::kHitEnable, 0u) << "not hit while entering";
  // The action step waits: holding right moves nothing.
  const float x = pos(t).x;
  frames(10);
  EXPECT_EQ(pos(t).x, x);
  // The fade-out is reported by hand. One frame later the tank has to leave the door state and
  // take hits again.
  game->mWarp->mFlags |= cWarpInfo::kFlagInnerFadedOut;
  frames(1);
  EXPECT_FALSE(t->hasState(B::kStateDoorEntry));
  EXPECT_NE(t->mHitFlags & cHitWork::kHitEnable, 0u);
  hold(kKeyMultiRight, false);
}

}  // namespace
