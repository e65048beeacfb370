// The two main characters on foot: the first one's gun, muzzle flash and
// doubled damage; the second one's attack, special, recovery, event actions
// and her swimming track.
#include <cmath>
#include <vector>

#include "game/actor/cHitParams.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffLismeUnchainDDF.h"
#include "game/flow/cKeyConfig.h"
#include "game/player_shots/cPshWorkS02.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/players/PilotFixture.h"

namespace {

using H = cPlSHumanBase;

class FirstCharacter : public PilotTest {
 protected:
  cPlSDorran* standing() {
    flatStage();
    cPlSDorran* p = dorran({100, 16, 0});
    frames(2);
    return p;
  }
};

TEST_F(FirstCharacter, EachPressFiresOneShotAndRestartsTheTwentyFramePose) {
  cPlSDorran* p = standing();
  // Held instead of tapped, so that the same press lasts through the ten frames below and can be
  // shown to fire only once.
  hold(kKeyAttack1, true);
  frames(1);
  EXPECT_EQ(p->mShotCount, 1);
  EXPECT_EQ(p->mSubActionHash, hashName("co_MainAttack"));
  EXPECT_EQ(p->mTracks.mRequestedTrack, 8) << "Attack, shown in the frame of the press";
  frames(10);
  EXPECT_EQ(p->mShotCount, 1) << "holding fires once";
  hold(kKeyAttack1, false);
  frames(1);
  // What is left of the first pose is kept so that the second press can be seen to restart the
  // timer and not let it run on.
  const float left = p->mPoseTimer;
  tap(kKeyAttack1);
  EXPECT_EQ(p->mShotCount, 2);
  EXPECT_GT(p->mPoseTimer, left) << "the pose starts again";
  EXPECT_GE(p->mPoseTimer, 18.0f);
  // A third, then a fourth is refused while three are alive.
  tap(kKeyAttack1);
  tap(kKeyAttack1);
  EXPECT_EQ(p->mShotCount, 3);
  // All end within their life; each tells the pilot once.
  frames(40);
  EXPECT_EQ(p->mShotCount, 0);
  frames(20);
  EXPECT_EQ(p->mSubActionHash, hashName("co_attackNone")) << "the pose ran out";
  EXPECT_EQ(p->mTracks.mRequestedTrack, 0);
}

TEST_F(FirstCharacter, AFourthShotWaitsForOneOfThreeToEnd) {
  cPlSDorran* p = standing();
  // The shots must follow each other quickly: the first has to be alive still when the fourth key
  // press comes, or its place would be free again.
  for (int i = 0; i < 4; ++i) tap(kKeyAttack1);
  EXPECT_EQ(p->mShotCount, 3);
}

TEST_F(FirstCharacter, TheMuzzleSitsByThePose) {
  struct Case {
    int32_t track;
    float up;
  };
  // The tracks fall into groups: 2 and 10 put the muzzle at 5, 4 and 12 at 12, and 7 at 8. Tracks
  // 0, 16 and 21 share the height of 10. The distance forward is 18 in each row.
  for (const Case c : {Case{0, 10}, Case{2, 5}, Case{10, 5}, Case{4, 12}, Case{12, 12}, Case{7, 8}, Case{16, 10},
                       Case{21, 10}}) {
    float forward = 0, up = 0;
    cPlSDorran::muzzleOffset(c.track, forward, up);
    EXPECT_EQ(forward, 18.0f) << c.track;
    EXPECT_EQ(up, c.up) << c.track;
  }
}

TEST_F(FirstCharacter, TheFlashPaletteStaysDuringTheInvincibility) {
  cPlSDorran* p = standing();
  tap(kKeyAttack1);
  EXPECT_EQ(p->mFlashIndex, 2) << "the muzzle flash";
  frames(10);
  EXPECT_EQ(p->mFlashIndex, 0);
  // Set directly and not through a blow, so that no damage action stands in the way of the second
  // shot.
  p->mInvincibleTime = 30.0f;
  frames(20);
  tap(kKeyAttack1);
  EXPECT_EQ(p->mFlashIndex, 0) << "kept while invincible";
}

TEST_F(FirstCharacter, NoShotOnALadder) {
  std::vector<std::string> rows(11, std::string(26, '.'));
  rows.push_back("..........H...............");
  rows.push_back("..........H...............");
  rows.push_back("..........H...............");
  rows.push_back(std::string(26, '#'));
  stage(rows);
  // The ladder is in column 10, x 160 to 176, and stands on the floor, so a pilot at x 165 can
  // take hold of it at once.
  cPlSDorran* p = dorran({165, 16, 0});
  frames(2);
  tap(kKeyMultiUp);
  ASSERT_TRUE(p->isOnLadder());
  tap(kKeyAttack1);
  EXPECT_EQ(p->mShotCount, 0);
}

TEST_F(FirstCharacter, DamageIsDoubledWithinSixteenBits) {
  cPlSDorran* p = standing();
  QelHitContact contact;
  for (const int16_t in : {int16_t(1), int16_t(300), int16_t(20000)}) {
    cHitResultData r;
    r.mDamage = in;
    p->scaleTakenDamage(contact, 1, r);
    // The doubling is worked out in 32 bits before the limit is applied: 300 gives 600, while
    // 20000 would give 40000 and is held at 32767. In 16 bits it would turn negative.
    EXPECT_EQ(r.mDamage, std::min<int32_t>(in * 2, INT16_MAX)) << in;
  }
}

class SecondCharacter : public PilotTest {
 protected:
  cPlSLisme* standing(float x = 100) {
    cPlSLisme* p = pilot<cPlSLisme>({x, 16, 0});
    frames(2);
    return p;
  }
  void SetUp() override {
    PilotTest::SetUp();
    // Her shots are recorded instead of made. The function captures nothing, so the two lists it
    // fills must be static; they outlive a test and are emptied here for the next one.
    cPlSLisme::setShotMaker([](cPlSLisme& shooter, const QelVec3& at, int32_t facing) {
      shots.push_back(at);
      facings.push_back(facing);
      (void)shooter;
    });
    shots.clear();
    facings.clear();
  }
  void TearDown() override {
    // The maker belongs to the class and not to one pilot, so it is taken out again before the
    // scene is torn down and does not reach later tests.
    cPlSLisme::setShotMaker(nullptr);
    PilotTest::TearDown();
  }
  static inline std::vector<QelVec3> shots;
  static inline std::vector<int32_t> facings;
};

TEST_F(SecondCharacter, SheAttacksFromFlag38WithAShortStandingAction) {
  flatStage();
  cPlSLisme* p = standing();
  tap(kKeyAttack1);
  EXPECT_TRUE(shots.empty()) << "no attack before flag 38";
  EXPECT_TRUE(p->isActionNamed("co_updateCommonAction"));
  game->setGameFlag(cPlSLisme::kFlagAttack, true);
  // She is already walking right when the attack comes, and the key stays held during it. The zero
  // speed below then shows that the attack itself stops her.
  hold(kKeyMultiRight, true);
  frames(3);
  hold(kKeyAttack1, true);
  frames(2);
  hold(kKeyAttack1, false);
  ASSERT_EQ(shots.size(), 1u);
  // The shot starts 8 ahead of her and 11 up. Her position is read after the shot, which works
  // because she does not move on while attacking.
  EXPECT_FLOAT_EQ(shots[0].x, pos(p).x + 8.0f);
  EXPECT_FLOAT_EQ(shots[0].y, pos(p).y + 11.0f);
  EXPECT_TRUE(p->isActionNamed("coActionI_HIX"));
  frames(2);
  EXPECT_EQ(p->mSpeedX, 0.0f) << "she stands while firing";
  EXPECT_EQ(p->getTrackIndex(), 8) << "Attack";
  frames(20);
  hold(kKeyMultiRight, false);
  EXPECT_TRUE(p->isActionNamed("co_updateCommonAction"));
  EXPECT_EQ(p->mShotCount, 0) << "her shots are not counted";
}

TEST_F(SecondCharacter, HerSpecialPausesTheGameAndKeepsEnemiesAndHazardsOffForItsFortySixFrames) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows.push_back("######hhh#################");
  stage(rows);
  game->setGameFlag(cPlSLisme::kFlagAttack, true);
  cPlSLisme* p = standing(40);
  // Half a point under the cost of 20, so the comparison has to be made on the fractional gauge;
  // rounding up would start the special.
  p->mUnchainControl->mGauge = 19.5f;
  tap(kKeyRide);
  EXPECT_FALSE(p->isSpecialRunning()) << "19.5 is short of 20";
  p->mUnchainControl->mGauge = 50.0f;
  tap(kKeyRide);
  frames(1);
  ASSERT_TRUE(p->isSpecialRunning());
  EXPECT_TRUE(p->isActionNamed("coActionUnchainDDF"));
  EXPECT_FALSE(p->isDamageAccepted());
  // Onto the hazard strip, and a blow from an enemy: neither hurts.
  p->setPosition(120, 16, 0);
  // On the players' layer: the pause stops the enemies' layer.
  HitActor* e = place(new HitActor(nullptr, "enemy", 1, 126, 22), 4);
  e->setType(kWorkKindEnemy);
  e->setAttacks({{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}});
  e->attack(0, 0, 8, 0);
  frames(20);
  EXPECT_EQ(p->getHp(), 8);
  // The enemy is removed before the special ends, so the loss of points checked at the end comes
  // from the strip alone.
  e->setKill(true);
  const float unpaid = p->mUnchainControl->mGauge;
  EXPECT_GE(unpaid, 50.0f) << "not yet paid: the game is paused";
  frames(10);
  // 20 is taken when the background starts, not at the key press. The gauge may change a little in
  // the ten frames, which the tolerance of 0.5 allows for.
  EXPECT_NEAR(p->mUnchainControl->mGauge, unpaid - 20.0f, 0.5f) << "the background started";
  EXPECT_TRUE(p->mUnchainControl->isActive());
  // Since the ride key 1 + 20 + 10 + 14 = 45 frames have been run, and the special still holds.
  // The single frame after this is the 46th and must end it.
  frames(14);
  EXPECT_TRUE(p->isSpecialRunning()) << "45 frames in all";
  frames(1);
  EXPECT_FALSE(p->isSpecialRunning());
  EXPECT_FALSE(p->isActionNamed("coActionUnchainDDF"));
  // She still stands on the strip at x 120, so once the protection is gone the next frames must
  // cost her points.
  frames(2);
  EXPECT_LT(p->getHp(), 8) << "the hazard strip hurts again";
  // The game keeps whole points only, so the fraction is cut off before the two are compared.
  EXPECT_EQ(game->mSpecialGauge, static_cast<int>(p->mUnchainControl->mGauge)) << "the game keeps the gauge";
}

TEST_F(SecondCharacter, APitStillHurtsDuringHerSpecial) {
  std::vector<std::string> rows(14, std::string(26, '.'));
  rows.push_back("######ppp#################");
  stage(rows);
  game->setGameFlag(cPlSLisme::kFlagAttack, true);
  // She starts on solid ground at x 40, to the left of the pit, which covers columns 6 to 8, x 96
  // to 144.
  cPlSLisme* p = standing(40);
  p->mUnchainControl->mGauge = 50.0f;
  tap(kKeyRide);
  frames(1);
  ASSERT_TRUE(p->isSpecialRunning());
  // She hangs in the air during it: into the pit.
  p->setPosition(120, 8, 0);
  frames(5);
  // Unlike the hazard strip, the pit takes all 8 points at once, although the special is running
  // and refuses other damage.
  EXPECT_EQ(p->getHp(), 0) << "the pit's fall";
  EXPECT_TRUE(p->isActionNamed("co_updateDieAction"));
}

TEST_F(SecondCharacter, RecoveryFillsHerGaugeUpToAHundred) {
  flatStage();
  cPlSLisme* p = standing();
  struct Case {
    uint32_t kind;
    float before, after;
  };
  // Kinds 0 to 3 add 10, 30, 15 and 40. The sum stops at 100, so 95 + 40 gives 100 and a full
  // gauge stays full. Kind 5 adds nothing.
  for (const Case c : {Case{0, 50, 60}, Case{1, 50, 80}, Case{2, 50, 65}, Case{3, 50, 90}, Case{3, 95, 100},
                       Case{1, 100, 100}, Case{5, 50, 50}}) {
    p->mUnchainControl->mGauge = c.before;
    p->applyRecovery(c.kind);
    EXPECT_EQ(p->mUnchainControl->mGauge, c.after) << "kind " << c.kind << " from " << c.before;
  }
}

TEST_F(SecondCharacter, EventsDownHerRaiseHerAndWalkHerToMarkers) {
  flatStage();
  cPlSLisme* p = standing();
  cPlEventData down;
  down.mType = H::kEventDowned;
  p->setEventData(down);
  frames(2);
  EXPECT_TRUE(p->isActionNamed("coActionDowned"));
  EXPECT_EQ(p->getTrackIndex(), 20) << "FallDown";
  frames(30);
  EXPECT_TRUE(p->isActionNamed("coActionDowned")) << "she lies until raised";
  cPlEventData stop;
  // The stop record comes before the command that raises her. Being downed has no time limit of
  // its own, as the thirty frames above show.
  stop.mType = H::kEventStop;
  p->setEventData(stop);
  p->onEventCommand(7, 1, 0);
  frames(1);
  EXPECT_TRUE(p->isActionNamed("coActionStandUp"));
  EXPECT_EQ(p->getTrackIndex(), 21) << "GetUp";
  frames(9);
  EXPECT_TRUE(p->isActionNamed("co_updateCommonAction"));
  // No marker on this stage: the walk to it ends at once.
  p->onEventCommand(7, 2, 0);
  // Checked before any frame: the command takes control at once, and the missing marker is noticed
  // only in the next update, which gives control back without moving her.
  EXPECT_TRUE(p->isEventControlled());
  frames(1);
  EXPECT_FALSE(p->isEventControlled());
  EXPECT_EQ(pos(p).x, 100.0f);
  // Control was just given back, so an argument that was wrongly accepted would show here as a new
  // event walk.
  p->onEventCommand(7, 9, 0);
  EXPECT_FALSE(p->isEventControlled()) << "arguments above 4 are ignored";
}

TEST_F(SecondCharacter, SwimmingShowsHerLandingTrack) {
  std::vector<std::string> rows(11, std::string(26, '.'));
  // Three rows of water over the floor reach from y 16 to 64, so the start at y 40 is already
  // under the surface.
  for (int i = 0; i < 3; ++i) rows.push_back(std::string(26, 'w'));
  rows.push_back(std::string(26, '#'));
  stage(rows);
  cPlSLisme* p = pilot<cPlSLisme>({100, 40, 0});
  for (int i = 0; i < 30 && !p->isSwimming(); ++i) frames(1);
  ASSERT_TRUE(p->isSwimming());
  frames(1);
  // The track is compared by the hash of its name, so the check does not depend on its place in
  // her package.
  EXPECT_EQ(p->getTrackHash(), hashName("Landing"));
}

}  // namespace
