// The side-view guest against enemies on a fixture stage: the beam and the
// wall that stops it, the locked shot through the wall, the lock's time and
// reach, the dash that bounces off an enemy, a hit Fumiro takes, the Cantra
// counter of boss 06 and the music hooks.
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/bosses/boss06/cEshBsWork06DamageHit_ModeDive.h"
#include "game/flow/cKeyConfig.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlWork_FumiroControl.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

using Info = cPlSkarleInformation;

// A side-view enemy: a 16 by 16 body and, when asked, an attack rectangle
// over it whose record's attack word is `attackWord`.
class cSideEnemy : public cActWork {
 public:
  // The two records differ only in their fourth value, the attack word: 0 in the first, 1 in the
  // second. They are static because the hit parameters keep a pointer to them.
  static constexpr HitAttackData kBites[2] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0},
                                              {HitAttackData::kAttack, 0, 2.0f, 1, 0, 0}};
  cSideEnemy(int16_t hp, bool attacks, uint32_t attackWord) : cActWork(0, 0, 0, 0) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    // Any attack word other than 0 selects the second record, so passing 5 would still attack with
    // a word of 1.
    mHitParams->mAttackData = &kBites[attackWord != 0 ? 1 : 0];
    mHitParams->mAttackDataCount = 1;
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    if (attacks) mHitRects.mAttackRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cSideEnemy::coRegist, nullptr, kPostProcPriority);
  }
  // Registers the rectangles anew on each frame for as long as the enemy has hit points. An enemy
  // at zero stays in the scene but can no longer strike or be struck.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
};

class SideSkarleCombat : public SidePlayerTest {
 protected:
  void SetUp() override {
    SidePlayerTest::SetUp();
    addPackage(qeldemo::kSkarleBodyPackage, qeldemo::skarleBodyPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    addPackage(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    // The guest's information is fetched after the guest is set, and checked here because the
    // tests use the pointer without looking.
    game->setGuestInfo(7);
    info = Info::getInstance();
    ASSERT_NE(info, nullptr);
  }
  // A floor with a wall two tiles high at column 12 (x 192 to 208).
  cPlSSkarle* guestBesideAWall() {
    // 12 open rows, 2 with the wall and 1 of floor make 15. At 16 pixels a tile the floor's top is
    // y 16, where the guest and the enemies stand, and the wall reaches up to y 48.
    std::vector<std::string> rows(12, std::string(26, '.'));
    rows.push_back("............#.............");
    rows.push_back("............#.............");
    rows.push_back(std::string(26, '#'));
    stage(rows);
    cPlSSkarle* p = side<cPlSSkarle>(QelVec3(100.0f, 16.0f, 0.0f));
    // A few frames for the guest to settle on the floor before a test gives input.
    frames(3);
    return p;
  }
  // The attack word matters only when `attacks` is true, since otherwise no attack rectangle is
  // registered. The enemy is also entered in the game's enemy group, not just placed in the scene.
  cSideEnemy* enemy(float x, bool attacks = false, uint32_t attackWord = 1, int16_t hp = 40) {
    cSideEnemy* e = place(new cSideEnemy(hp, attacks, attackWord), 4);
    e->setControllerPosition(QelVec3(x, 16.0f, 0.0f));
    game->getWorkGroup(cWorkGroup::kEnemies)->add(e);
    return e;
  }
  // One press of attack and the frames the beam needs.
  void shoot() {
    tap(kKeyAttack1);
    frames(4);
  }
  Info* info = nullptr;
};

}  // namespace

// The enemies stand on either side of the wall, at x 160 and x 260. The first shot alone would not
// prove anything about the wall, because the near enemy already ends the beam.
TEST_F(SideSkarleCombat, TheBeamStrikesTheFirstEnemyOnItsWayAndAWallStopsIt) {
  cPlSSkarle* p = guestBesideAWall();
  cSideEnemy* near = enemy(160.0f);
  cSideEnemy* behind = enemy(260.0f);
  frames(1);
  const int32_t nearHp = near->getHp(), behindHp = behind->getHp();
  shoot();
  EXPECT_LT(near->getHp(), nearHp) << "the enemy before the wall";
  EXPECT_EQ(behind->getHp(), behindHp);
  // Moves the near enemy far off the line of fire, so in the second shot only the wall can keep
  // the beam from the one behind.
  near->setControllerPosition(QelVec3(600.0f, 300.0f, 0.0f));
  frames(10);
  shoot();
  EXPECT_EQ(behind->getHp(), behindHp) << "the wall ends the ray";
  (void)p;
}

// The lock is set directly, without a dash, on an enemy past the wall that an unlocked beam could
// not reach. The second half compares the bends of two shots, which must differ and stay from 0 up
// to but not including 360.
TEST_F(SideSkarleCombat, ALockedTargetIsHitThroughTheWallAndEachLineBendsAnew) {
  cPlSSkarle* p = guestBesideAWall();
  cSideEnemy* behind = enemy(260.0f);
  frames(1);
  p->mLockOn->lockTarget(behind, cPsh_Skarle_LockOnWork_Control::kTouchLockTime);
  ASSERT_EQ(p->mLockOn->getTarget(0), behind);
  const int32_t hp = behind->getHp();
  shoot();
  EXPECT_LT(behind->getHp(), hp) << "forced damage, no ray";
  const float first = p->mLaser->mBend;
  frames(10);
  shoot();
  EXPECT_NE(p->mLaser->mBend, first);
  EXPECT_GE(p->mLaser->mBend, 0.0f);
  EXPECT_LT(p->mLaser->mBend, 360.0f);
}

// Each case looks 3 frames before the expected end and again 1 frame after it: 297 and 301 without
// the flag, 597 and 601 with it.
TEST_F(SideSkarleCombat, ALockLastsItsTimeTwiceWithFlag358AndEndsFarOffScreen) {
  const struct {
    bool longLock;
    int frames;
  } cases[] = {{false, 300}, {true, 600}};
  for (const auto& c : cases) {
    cPlSSkarle* p = guestBesideAWall();
    // Set on every round, also to false, so that the flag does not carry over from one case to the
    // next.
    game->setGameFlag(cPsh_Skarle_LockOnWork_Control::kLongLockFlag, c.longLock);
    cSideEnemy* e = enemy(150.0f);
    frames(1);
    p->mLockOn->lockTarget(e, cPsh_Skarle_LockOnWork_Control::kTouchLockTime);
    frames(c.frames - 3);
    EXPECT_EQ(p->mLockOn->getTarget(0), e) << "flag 358 " << c.longLock;
    EXPECT_NE(p->mLockOn->mMarker.get(), nullptr) << "the marker follows the lock";
    frames(4);
    EXPECT_EQ(p->mLockOn->getTarget(0), nullptr) << "flag 358 " << c.longLock;
    EXPECT_EQ(p->mLockOn->mMarker.get(), nullptr) << "the marker ends with the lock";
    // A fresh lock with its full time left, so when it is gone a frame later the distance must
    // have ended it and not the clock.
    p->mLockOn->lockTarget(e, cPsh_Skarle_LockOnWork_Control::kTouchLockTime);
    frames(1);
    e->setControllerPosition(QelVec3(4000.0f, 16.0f, 0.0f));
    frames(1);
    EXPECT_EQ(p->mLockOn->getTarget(0), nullptr) << "far off the screen";
    // Guest and enemy are removed and given two frames to go, as the next round builds its own
    // pair on a new stage.
    p->setKill(true);
    e->setKill(true);
    frames(2);
  }
}

// The enemy does register an attack rectangle, but with a word of 0. The contact must therefore
// count as a touch to bounce off and not as a hit for the guest or for Fumiro.
TEST_F(SideSkarleCombat, AGroundDashBouncesOffAHarmlessBodyRefundingTheChargeAndLockingIt) {
  cPlSSkarle* p = guestBesideAWall();
  cSideEnemy* e = enemy(150.0f, true, 0);
  info->setDashCharges(1);
  const int32_t hp = p->getHp();
  hold(kKeyWepChange, true);
  // Waits for the touch itself instead of a fixed number of frames. The limit of 20 keeps the test
  // from hanging, and the check after the loop reports a dash that never arrived.
  for (int i = 0; i < 20 && p->stateCode() != cPlSSkarle::kStateEnemyTouch; ++i) frames(1);
  hold(kKeyWepChange, false);
  EXPECT_EQ(p->stateCode(), cPlSSkarle::kStateEnemyTouch);
  EXPECT_EQ(info->mDashCharges, 2) << "the touch refunds a charge";
  EXPECT_EQ(p->mLockOn->getTarget(0), e);
  EXPECT_EQ(p->getHp(), hp) << "an attack word of 0 does not hurt a dash";
  EXPECT_FALSE(p->mFumiro->isAbsorbing());
  frames(30);
  EXPECT_EQ(p->stateCode(), cPlSSkarle::kStateHover) << "the top of the hop";
}

// The enemy appears at the guest's own x 100, so the rectangles overlap at once. The charges fall
// from 3 to 1 while the hit points stay as they were.
TEST_F(SideSkarleCombat, FumiroTakesAnEnemysHitForTwoCharges) {
  cPlSSkarle* p = guestBesideAWall();
  info->setDashCharges(3);
  const int32_t hp = p->getHp();
  enemy(100.0f, true, 1);
  frames(2);
  EXPECT_EQ(p->getHp(), hp);
  EXPECT_TRUE(p->mFumiro->isAbsorbing());
  EXPECT_EQ(info->mDashCharges, 1);
}

TEST_F(SideSkarleCombat, TheBossCounterMakesADiveHitEvery45UnitsOfTheMode) {
  cPlSSkarle* p = guestBesideAWall();
  cSideEnemy* boss = enemy(150.0f);
  // Writes the mode directly. The lambda follows mPibBo only when it is called, so the assertion
  // below still comes in time to guard it.
  auto cantra = [&](bool on) { p->mSupportUnit->mPibBo->mMode = on ? 1 : 0; };
  // Gives -1 when no counter exists, which keeps a released counter apart from one that was just
  // reset to 0.
  auto count = [&] { return p->mBossCombat ? p->mBossCombat->mTotal : -1.0f; };
  ASSERT_TRUE(p->mSupportUnit->mPibBo);
  // No frames run in the loop, so each call adds exactly one unit: 44 calls leave 44, and the next
  // one reaches 45 and starts over at 0.
  for (int i = 0; i < 44; ++i) {
    cantra(true);
    p->updateBossCombatModeCantra(nullptr);
  }
  EXPECT_FLOAT_EQ(count(), 44.0f);
  p->updateBossCombatModeCantra(nullptr);
  EXPECT_FLOAT_EQ(count(), 0.0f) << "the 45th unit makes the hit";
  // Starts the count again before the mode ends, so the release is tested on a counter in use.
  p->updateBossCombatModeCantra(nullptr);
  cantra(false);
  frames(1);
  EXPECT_FLOAT_EQ(count(), -1.0f) << "a frame out of the mode releases the counter";
  // The boss's dive hit: one 2.8-point record under the boss.
  cEshBsWork06DamageHit_ModeDive* hit = cEshBsWork06DamageHit_ModeDive::spawn(boss);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->mHitParams->mAttackDataCount, 1u);
  EXPECT_FLOAT_EQ(hit->mHitParams->mAttackData[0].mPower, 2.8f);
  EXPECT_EQ(hit->mOwner.get(), boss);
}

// Three requests in turn: area music is refused but remembered, the song's own cue must not
// overwrite what was remembered, and once the mode and the song are both off the same area music
// is let through.
TEST_F(SideSkarleCombat, AreaMusicDuringTheSongIsStoredAndTheSongItselfLeavesThePair) {
  cPlSSkarle* p = guestBesideAWall();
  game->setGuestInfoPlayer(p);
  cEffSkarle_WarUrn_Side_Control& unit = *p->mSupportUnit;
  unit.mPibBo->mMode = 1;
  unit.mSongPlaying = 1;
  EXPECT_FALSE(info->allowBGMPlay(game, 0x1234, 0x8001)) << "held while the song plays";
  EXPECT_EQ(info->getBGMOverride(game).id, 0x1234);
  EXPECT_FALSE(info->allowBGMPlay(game, cEffSkarle_WarUrn_Base_Control::kSongCue, cEffSkarle_WarUrn_Base_Control::kSongId));
  EXPECT_EQ(unit.mSavedBgm.id, 0x1234) << "the song's own request leaves the pair";
  unit.mPibBo->mMode = 0;
  unit.mSongPlaying = 0;
  EXPECT_TRUE(info->allowBGMPlay(game, 0x1234, 0x8001));
}

// From the guest at x 100 the targets are 40 and 30 pixels away, so the second one is nearest
// although it was added last.
TEST_F(SideSkarleCombat, TheNearestTargetIsFoundAndAMissedBeamFliesOff) {
  cPlSSkarle* p = guestBesideAWall();
  cSideEnemy* far = enemy(60.0f);
  cSideEnemy* close = enemy(130.0f);
  frames(1);
  QelVec3 centre;
  p->getCenterPos(centre);
  EXPECT_EQ(cPsh_Skarle_LockOnWork_Control::findNearestTarget(centre), close);
  (void)far;
  // Facing left from x 100 nothing stands before the stage's west edge.
  far->setControllerPosition(QelVec3(900.0f, 300.0f, 0.0f));
  // Both enemies are moved out of the way, so that nothing can end the beam before it leaves the
  // screen.
  close->setControllerPosition(QelVec3(900.0f, 300.0f, 0.0f));
  cPsh_Skarle_PhotonLaser_Hit::BootParam boot;
  boot.mOwner = p;
  boot.mStart = QelVec3(90.0f, 24.0f, 0.0f);
  // 180 degrees points left, which is why x goes down by 20 in one frame below.
  boot.mAngle = 180.0f;
  cPsh_Skarle_PhotonLaser_Hit::SPtr beam(cPsh_Skarle_PhotonLaser_Hit::create(boot));
  frames(3);
  const float x0 = beam->mObjController.mPosition.x;
  frames(1);
  EXPECT_FLOAT_EQ(beam->mObjController.mPosition.x, x0 - 20.0f) << "20 pixels a frame unit";
  // At 20 pixels a frame the limit allows 4000 pixels of flight, and it stops the loop if the beam
  // never ends.
  for (int i = 0; i < 200 && !beam->isKill(); ++i) frames(1);
  EXPECT_TRUE(beam->isKill()) << "ended once far off the screen";
  // A position that is no longer a number never leaves the screen test.
  cPsh_Skarle_PhotonLaser_Hit::SPtr lost(cPsh_Skarle_PhotonLaser_Hit::create(boot));
  frames(3);
  // A NaN compares false with every limit, so a test of the form "x beyond the edge" would keep
  // this beam alive for good. It has to be gone within two frames.
  lost->setControllerPosition(QelVec3(std::nanf(""), 24.0f, 0.0f));
  frames(2);
  EXPECT_TRUE(lost->isKill());
}
