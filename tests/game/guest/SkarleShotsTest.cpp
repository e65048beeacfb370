// The guest's side-view shots on a fixture stage: the two dash-contact
// shots that ride on the pilot and hurt nothing, and the FlintNova's
// lightning with its three flags, its bolts and its hit retry.
#include <cmath>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/core/math/QelMatrix.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/guest/cPsh_Skarle_DashShots.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/guest/cPsh_Skarle_Stromscale.h"
#include "tests/game/players/SidePlayerFixture.h"
#include "tools/demo/QelDemoArt.h"
#include "tools/demo/QelDemoSkarle.h"

namespace {

namespace w = qelosbwriter;

// A target of any work kind and definition word: a 16 by 16 body that
// counts the hits it takes and the attack type of the last one.
class cTarget : public cActWork {
 public:
  // High enough that the longest test, at 120 a hit, does not use it up.
  static constexpr int16_t kHp = 1000;
  // The kind, the definition word and the first boot word are what the contact shots' filters look
  // at, so a test can pose as different works by changing just these.
  cTarget(uint32_t kind, uint32_t def, int32_t firstWord = 0) : cActWork(firstWord, 0, 0, 0) {
    setType(kind);
    setWorkDef(def);
    setHitGroup(1);
    useCharaHitControl(kHp);
    mHitFlags |= kHitEnable | kAutoHp;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    startCoroutine(&cTarget::coRegist, nullptr, kPostProcPriority);
  }
  // Registers the body again on each resume, so it is still there to be hit in tests that run for
  // hundreds of frames.
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // Counts each call before the base class decides the outcome and pays no heed to fresh, so hits
  // shows how often contact was reported, even where no HP is lost. The HP loss the tests read is
  // left to the base class.
  int32_t getHitReaction(const QelHitContact& contact, uint8_t fresh, cHitResultData& r) override {
    ++hits;
    attackType = r.mAttack.mAttackType;
    return cActWork::getHitReaction(contact, fresh, r);
  }
  cHitRectList mHitRects;
  int hits = 0;
  uint32_t attackType = 0;
};

// The body package with an attack rectangle of 32 pixels on the dash's
// search track, so that the contact shots touch what stands on the pilot.
w::Package dashSearchPackage() {
  w::Package p = qeldemo::skarleBodyPackage();
  const uint32_t cell = 0;
  // The rect lists are indexed by cell, so there must be one per cell before cell 0 is written.
  p.cellRects.resize(p.cells.size());
  p.cellRects[cell].list1.push_back({0, 8, 32, 32, 0});
  // The search track is cut down to one still node showing cell 0, the cell that now carries the
  // rect. The shot therefore has the same 32 by 32 reach on each frame of the track.
  for (w::Track& t : p.tracks)
    if (t.name == cPsh_Skarle_DashContactBase::kTrack) t.nodes = {qeldemo::still("Root", cell)};
  return p;
}

class SkarleShots : public SidePlayerTest {
 protected:
  // The changed body package takes the place of the plain one and must be in before the player and
  // the shots are made.
  void SetUp() override {
    SidePlayerTest::SetUp();
    addPackage(qeldemo::kSkarleBodyPackage, dashSearchPackage());
    addPackage(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    flatStage();
    player = side(QelVec3(100.0f, 16.0f, 0.0f));
    frames(3);
  }
  // Returns the pointer it was given, so a target can be created, placed and kept in one
  // expression.
  template <class T>
  T* target(T* t, const QelVec3& at) {
    place(t, 4);
    t->setControllerPosition(at);
    return t;
  }
  // Gives 0 when no sequence is playing, so a comparison with a track's hash fails instead of
  // reading through a null pointer.
  static uint32_t track(cObjSeq& seq) { return seq.get() != nullptr ? seq.get()->trackHash() : 0; }
  // The lock is written straight after creation and before a frame runs, so a shot made locked
  // begins with the lock's in track and skips the normal one.
  cPsh_Skarle_Stromscale* lightning(const QelVec3& at, bool lock = false, int32_t kind = 0) {
    cPsh_Skarle_Stromscale::BootParam param;
    param.mOwner = player;
    param.mPos = at;
    param.mKind = kind;
    cPsh_Skarle_Stromscale* shot = param.create();
    shot->mLock = lock ? 1 : 0;
    return shot;
  }
  // Frames until the shot plays the track, at most the limit.
  void until(cPsh_Skarle_Stromscale* shot, const char* name, int limit = 60) {
    // Looks before it steps, so a track that is already playing costs no frame. A failed assertion
    // leaves only this helper, and the calling test carries on with its next line.
    for (int i = 0; i < limit && track(shot->mSeq) != hashName(name); ++i) frames(1);
    ASSERT_EQ(track(shot->mSeq), hashName(name)) << "after " << limit << " frames";
  }
  cTestSidePlayer* player = nullptr;
};

}  // namespace

TEST_F(SkarleShots, EachContactShotTouchesOnlyItsOwnKindsOfWork) {
  cPsh_Skarle_BlockMove* block = cPsh_Skarle_BlockMove::create(player);
  cPsh_Skarle_Hit_BurnSpark* burn = cPsh_Skarle_Hit_BurnSpark::create(player);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(burn, nullptr);
  // The block-move accepts just two rows: enemy shot 10 and gimmick 42. The burn-spark accepts
  // those and more, but refuses gimmick 23 and an enemy shot 9 whose first word is 1. The two rows
  // for shot 9 differ in that word alone.
  const struct {
    uint32_t kind, def;
    int32_t firstWord;
    bool block, burn;
  } cases[] = {
      {kWorkKindEnemyShot, 10, 0, true, true},  {kWorkKindGimmick, 42, 0, true, true},
      {kWorkKindEnemy, 10, 0, false, true},     {kWorkKindBoss, 0, 0, false, true},
      {kWorkKindEnemyShot, 9, 0, false, true},  {kWorkKindEnemyShot, 9, 1, false, false},
      {kWorkKindGimmick, 23, 0, false, false},  {kWorkKindGimmick, 12, 0, false, true},
      {kWorkKindEnemyShot, 11, 0, false, true},
  };
  const QelHitContact contact;
  for (const auto& c : cases) {
    // The target stands 300 pixels from the pilot, and the filter is asked directly with an empty
    // contact, so no real touch plays a part.
    cTarget* t = target(new cTarget(c.kind, c.def, c.firstWord), QelVec3(400.0f, 16.0f, 0.0f));
    EXPECT_EQ(block->canHitTarget(t, contact), c.block) << "kind " << c.kind << " def " << c.def;
    EXPECT_EQ(burn->canHitTarget(t, contact), c.burn) << "kind " << c.kind << " def " << c.def << " word "
                                                      << c.firstWord;
    t->setKill(true);
  }
  EXPECT_FALSE(burn->canHitTarget(nullptr, contact));
}

TEST_F(SkarleShots, ContactShotsRideThePilotHurtNothingAndEndWithIt) {
  EXPECT_EQ(cPsh_Skarle_BlockMove::create(nullptr), nullptr);
  // A work that is not a player is refused as an owner just as null is.
  cTarget* notAPlayer = target(new cTarget(kWorkKindEnemy, 0), QelVec3(400.0f, 16.0f, 0.0f));
  EXPECT_EQ(cPsh_Skarle_Hit_BurnSpark::create(notAPlayer), nullptr);
  notAPlayer->setKill(true);

  // The scale's sign is the facing, and it is turned before the shots are created so that they are
  // born facing left.
  player->mObjController.mScale.x = -1.0f;
  // Held by SPtr because both shots are still questioned after they have been killed.
  cPsh_Skarle_Hit_BurnSpark::SPtr burn = cPsh_Skarle_Hit_BurnSpark::create(player);
  cPsh_Skarle_BlockMove::SPtr block = cPsh_Skarle_BlockMove::create(player);
  QelVec3 forward;
  burn->getForwardVec(forward);
  EXPECT_EQ(forward.x, -1.0f) << "the pilot's facing";
  // Standing on the pilot, the enemy overlaps the 32 pixel search rect for both frames, yet the
  // burn-spark may count only one hit.
  cTarget* enemy = target(new cTarget(kWorkKindEnemy, 0), pos(player));
  frames(2);
  EXPECT_EQ(enemy->getHp(), cTarget::kHp) << "no damage";
  EXPECT_EQ(enemy->hits, 1) << "the burn-spark's hit, once";
  EXPECT_EQ(enemy->attackType, cPsh_Skarle_Hit_BurnSpark::kAttackType);
  EXPECT_EQ(block->mHit, 0) << "an enemy is not the block-move's";

  player->setControllerPosition(QelVec3(160.0f, 16.0f, 0.0f));
  frames(1);
  EXPECT_FLOAT_EQ(pos(burn.get()).x, 160.0f) << "it rides the pilot";
  // With the three frames already run this makes nine since creation, past the block-move's six,
  // while the burn-spark lives on until its pilot is removed.
  frames(6);
  EXPECT_TRUE(block->isKill()) << "six frames of life";
  EXPECT_FALSE(burn->isKill()) << "no life of its own";
  player->setKill(true);
  frames(2);
  EXPECT_TRUE(burn->isKill()) << "its pilot is gone";
}

TEST_F(SkarleShots, TheBlockMoveHitFlagIsSetByItsHitAndFreshOnANewShot) {
  cTarget* shot = target(new cTarget(kWorkKindEnemyShot, cPsh_Skarle_BlockMove::kEnemyShotDef), pos(player));
  cPsh_Skarle_BlockMove::SPtr block = cPsh_Skarle_BlockMove::create(player);
  frames(2);
  EXPECT_EQ(block->mHit, 1);
  EXPECT_EQ(shot->getHp(), cTarget::kHp);
  EXPECT_EQ(shot->attackType, cPsh_Skarle_BlockMove::kAttackType);
  // Made while the first shot's flag is still 1, so a 0 here shows that the flag belongs to the
  // single shot.
  cPsh_Skarle_BlockMove::SPtr next = cPsh_Skarle_BlockMove::create(player);
  EXPECT_EQ(next->mHit, 0);
}

TEST_F(SkarleShots, TheLightningTakesItsViewsRecordAndAnyOtherKindReadsTheSideView) {
  // Kinds 0 and 1 have records of their own. The values 2 and -1 lie on either side of that range
  // and must both give the record of kind 0.
  const struct {
    int32_t kind;
    float boltLength, power;
    uint32_t attackType;
  } cases[] = {{0, 32.0f, 120.0f, 42}, {1, 64.0f, 80.0f, 47}, {2, 32.0f, 120.0f, 42}, {-1, 32.0f, 120.0f, 42}};
  for (const auto& c : cases) {
    const cPsh_Skarle_Stromscale::Param& p = cPsh_Skarle_Stromscale::paramOf(c.kind);
    EXPECT_EQ(p.mBoltLength, c.boltLength) << "kind " << c.kind;
    EXPECT_EQ(p.mHits[0].mPower, c.power) << "kind " << c.kind;
    EXPECT_EQ(p.mHits[0].mAttackType, c.attackType) << "kind " << c.kind;
    EXPECT_EQ(p.mHits[1].mKind, 2u) << "kind " << c.kind;
  }
}

TEST_F(SkarleShots, AnUnlockedBurstLoopsUntilReleasedAndLoopsAgainWhenTakenUpDuringItsOut) {
  cPsh_Skarle_Stromscale::SPtr shot = lightning(QelVec3(120.0f, 40.0f, 0.0f));
  frames(1);
  EXPECT_FLOAT_EQ(pos(shot.get()).x, 120.0f);
  EXPECT_EQ(track(shot->mSeq), hashName("Stormscale_Normal_Side_In"));
  until(shot.get(), "Stormscale_Normal_Side_Loop");
  EXPECT_EQ(shot->mActionHash, hashName("coActionNormal"));
  shot->mRelease = 1;
  frames(2);
  EXPECT_EQ(track(shot->mSeq), hashName("Stormscale_Normal_Side_Out"));
  // The release is read during the out track too: clearing it there returns the burst to its loop,
  // while leaving it set lets the track run out and remove the shot.
  shot->mRelease = 0;
  frames(2);
  EXPECT_EQ(track(shot->mSeq), hashName("Stormscale_Normal_Side_Loop")) << "taken up again";
  shot->mRelease = 1;
  for (int i = 0; i < 60 && !shot->isKill(); ++i) frames(1);
  EXPECT_TRUE(shot->isKill()) << "removed when the out track ends";
  EXPECT_FALSE(shot->isHitOn()) << "an unlocked burst never hurts";
}

TEST_F(SkarleShots, ALockedLightningHurtsOnlyAfterItsHitFlagAndAgainEverySixtyFrames) {
  // The enemy's body is centred at y 24, exactly where the lightning is put, so a missing hit
  // cannot be blamed on distance.
  cTarget* enemy = target(new cTarget(kWorkKindEnemy, 0), QelVec3(200.0f, 16.0f, 0.0f));
  cPsh_Skarle_Stromscale::SPtr shot = lightning(QelVec3(200.0f, 24.0f, 0.0f));
  until(shot.get(), "Stormscale_Normal_Side_Loop");
  // Locking during the normal loop must switch the action within one frame, without playing the
  // normal out track first.
  shot->mLock = 1;
  frames(1);
  EXPECT_EQ(shot->mActionHash, hashName("coActionLock")) << "the normal out is skipped";
  until(shot.get(), "Stormscale_Lock_Side_Loop");
  // Thirty frames of contact with mLock set and mHit clear: the lock alone does no harm.
  frames(30);
  EXPECT_FALSE(shot->isHitOn());
  EXPECT_EQ(enemy->hits, 0) << "locked, but the hit flag is clear";
  shot->mHit = 1;
  frames(2);
  EXPECT_TRUE(shot->isHitOn());
  EXPECT_EQ(enemy->hits, 1) << "the first contact";
  EXPECT_EQ(cTarget::kHp - enemy->getHp(), 120) << "the lightning's power";
  // A target staying in the lightning is hit once per clearing of the
  // shot's hit history: 60 frame units apart.
  std::vector<int> at;
  // Notes the frames on which the count rises. Only the gaps between later hits are compared,
  // since the first hit came before this loop. In 150 frames at most three more can land, 480 HP
  // in all with the first.
  for (int f = 0, seen = enemy->hits; f < 150; ++f) {
    frames(1);
    if (enemy->hits != seen) at.push_back(f);
    seen = enemy->hits;
  }
  // With fewer than two entries the loop below would compare nothing and pass.
  ASSERT_GE(at.size(), 2u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 60) << "hit " << i;
  // Release stops the hurting on the next frame, though the out track is still to play.
  shot->mRelease = 1;
  frames(1);
  EXPECT_FALSE(shot->isHitOn());
  EXPECT_EQ(track(shot->mSeq), hashName("Stormscale_Lock_Side_Out"));
  for (int i = 0; i < 60 && !shot->isKill(); ++i) frames(1);
  EXPECT_TRUE(shot->isKill());
}

TEST_F(SkarleShots, BoltsStretchToTheirTargetsAndHaveNoLengthToATargetOnTheShot) {
  cPsh_Skarle_Stromscale::SPtr shot = lightning(QelVec3(100.0f, 40.0f, 0.0f), true);
  frames(1);
  EXPECT_EQ(track(shot->mSeq), hashName("Stormscale_Lock_Side_In")) << "created locked";
  until(shot.get(), "Stormscale_Lock_Side_Loop");
  // A bolt's x axis is the way to its target divided by the bolt length of 32. From (100, 40) the
  // first target is 64 to the right, giving (2, 0); the second 32 up, giving (0, 1); the fourth 32
  // to the left, giving (-1, 0).
  shot->mLockTargetPos[0] = QelVec3(164.0f, 40.0f, 0.0f);
  shot->mLockTargetPos[1] = QelVec3(100.0f, 72.0f, 0.0f);
  // The third target sits on the shot itself. Its bolt must shrink to a zero axis, with no element
  // spoiled by a division by zero length.
  shot->mLockTargetPos[2] = pos(shot.get());
  shot->mLockTargetPos[3] = QelVec3(68.0f, 40.0f, 0.0f);
  frames(1);
  const struct {
    float xx, xy;
  } want[] = {{2.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(shot->mBolts[i].get(), nullptr);
    const QelMatrix& m = shot->mBolts[i].get()->mParams.mLocalMatrix;
    EXPECT_NEAR(m[0], want[i].xx, 1e-4f) << "bolt " << i;
    EXPECT_NEAR(m[1], want[i].xy, 1e-4f) << "bolt " << i;
    for (int k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(m[k])) << "bolt " << i << " element " << k;
  }
  EXPECT_EQ(track(shot->mBolts[0]), hashName("FlintNovar_Lock_Side_Loop"));
  // Releasing the lightning sends its bolts to their out track on the same frame.
  shot->mRelease = 1;
  frames(1);
  EXPECT_EQ(track(shot->mBolts[0]), hashName("FlintNovar_Lock_Side_Out"));
}

TEST_F(SkarleShots, ASubWeaponShotEndsAndTheLightningLetsGoWhenThePlayerIsGone) {
  cPsh_Skarle_S02Control::SPtr weapons(new cPsh_Skarle_S02Control);
  cPsh_Skarle_S02_T_Snare::SPtr shell = weapons->fireT_Snare(player, pos(player), 0.0f, 0.0f);
  cPsh_Skarle_S02_GlowTrap::SPtr mine = weapons->fireGlowTrap(player, pos(player), false, nullptr, 0.0f);
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(mine, nullptr);
  cPsh_Skarle_Stromscale::SPtr shot = lightning(QelVec3(160.0f, 40.0f, 0.0f), true);
  // Thirty frames with the player alive show that nothing ends by itself in that time, so the
  // endings below come from the player's removal.
  frames(30);
  EXPECT_FALSE(shell->isEnd());
  EXPECT_EQ(shot->mRelease, 0);
  player->setKill(true);
  frames(2);
  // Either state is accepted, as two frames may carry a shot from ended to removed. The lightning
  // instead sets its own release and goes out through its usual track.
  EXPECT_TRUE(shell->isEnd() || shell->isKill()) << "a shell stopped at rest ends with its player";
  EXPECT_TRUE(mine->isEnd() || mine->isKill());
  EXPECT_EQ(shot->mRelease, 1);
  EXPECT_EQ(weapons->fireT_Snare(nullptr, QelVec3(), 0.0f, 1.0f), nullptr) << "no player, no shot";
}

TEST_F(SkarleShots, EachSubWeaponShotPlaysItsOwnEndTrackAndIsThenRemoved) {
  cPsh_Skarle_S02Control::SPtr weapons(new cPsh_Skarle_S02Control);
  const QelVec3 at(200.0f, 80.0f, 0.0f);
  // The order matters: the checks on the blast below pick the glow trap as cases[1].
  const struct {
    cPshWorkSideBase* shot;
    const char* end;
  } cases[] = {
      {weapons->fireHookVertex(player, 0.0f), "HookVertex_Cone_Out"},
      {weapons->fireGlowTrap(player, at, false, nullptr, 90.0f), "GlowTrap_Bome_In"},
      {weapons->fireGustCoil(player, at), "GustCoil_Out"},
      {weapons->fireT_Snare(player, at, 90.0f, 0.5f), "T.Snare_Shell_End"},
  };
  // The table holds bare pointers. These references are taken before a frame runs and keep the
  // shots readable after their removal.
  std::vector<cPshWorkSideBase::SPtr> held;
  for (const auto& c : cases) {
    ASSERT_NE(c.shot, nullptr) << c.end;
    held.emplace_back(c.shot);
  }
  frames(2);
  for (const auto& c : cases) c.shot->mEndRequest = 1;
  frames(2);
  for (const auto& c : cases) EXPECT_EQ(track(c.shot->mSeq), hashName(c.end)) << c.end;
  // That makes 22 frames since the request, with the blast in its loop. The loop began no later
  // than that, so its 40 frames are over by frame 62, where the out track is expected.
  frames(20);
  EXPECT_EQ(track(cases[1].shot->mSeq), hashName("GlowTrap_Bome_Loop")) << "the blast holds 40 frames";
  frames(40);
  EXPECT_EQ(track(cases[1].shot->mSeq), hashName("GlowTrap_Bome_Out"));
  frames(20);
  for (const auto& c : cases) EXPECT_TRUE(c.shot->isKill()) << c.end << ": removed after its end track";
}

TEST_F(SkarleShots, AGustCoilBlowsFortyFiveFramesThenPlaysItsOut) {
  cPsh_Skarle_S02Control::SPtr weapons(new cPsh_Skarle_S02Control);
  cPsh_Skarle_S02_GustCoil::SPtr coil = weapons->fireGustCoil(player, QelVec3(300.0f, 40.0f, 0.0f));
  ASSERT_NE(coil, nullptr);
  // Frame 44 is the last on which the coil must still blow. The check for the end comes at 47,
  // leaving two frames of slack past 45.
  frames(44);
  EXPECT_FALSE(coil->isEnd());
  frames(3);
  EXPECT_TRUE(coil->isEnd());
  EXPECT_EQ(track(coil->mSeq), hashName("GustCoil_Out"));
  // The wind reaches 32 across and 256 up or down of its centre, bounds in.
  QelVec3 c;
  // The area is measured from the coil's own centre, which need not be the point it was fired at.
  // One corner tests both inclusive bounds together, then half a unit more on either axis falls
  // outside.
  coil->getCenterPos(c);
  EXPECT_TRUE(coil->isInBlowArea(c + QelVec3(32.0f, -256.0f, 0.0f)));
  EXPECT_FALSE(coil->isInBlowArea(c + QelVec3(32.5f, 0.0f, 0.0f)));
  EXPECT_FALSE(coil->isInBlowArea(c + QelVec3(0.0f, 256.5f, 0.0f)));
}
