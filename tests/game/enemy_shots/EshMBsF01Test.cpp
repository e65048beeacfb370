// The mid-boss F01's shots in a running scene: the shell's flight by
// facing, the missile's burst into a harmless explosion, the smoke that
// fades or goes up, a row of smoke set going by one spark through the hit
// engine, the axel blast's phases and its master going down, and a kind
// outside the table removed.
#include <gtest/gtest.h>

#include <cmath>

#include "game/actor/cHitResultData.h"
#include "game/enemy_shots/cEshWorkMBsF01.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsF01.h"

namespace {

using Shot = cEshWorkMBsF01;

// A master whose hit points run out when told.
struct Master : cEmWork {
  // Lets a test bring the master down while the object itself stays in the scene, which is a
  // different case from a master that has been killed.
  bool isHpEmpty() override { return down; }
  bool down = false;
};

// A fixture for F01's shots on an open stage. The master sits in layer 6 and the shots in layer 7,
// where ofKind() finds those that other shots made, such as explosions. The tests drive a shot by
// setting bits in mShotFlags or by bringing the master down, step the scene, and read the result
// from its track, its flags or its removal.
class EshMBsF01Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsF01Package, qeldemo::mbsF01Package());
    openStage();
    mScene->getCamera()->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    master = place(new Master, 6);
    frames(1);
  }
  Shot* shot(int32_t kind, int32_t facing = cActWork::kDirRight, float angle = 0.0f,
             const QelVec3& at = QelVec3(208.0f, 120.0f, 0.0f)) {
    Shot* s = Shot::create(at, kind, facing, master.get(), angle);
    place(s, 7);
    return s;
  }
  std::vector<Shot*> ofKind(int32_t kind) {
    std::vector<Shot*> out;
    for (Shot* s : live<Shot>(7))
      if (s->kind() == kind) out.push_back(s);
    return out;
  }
  // Held weakly, so each shot is given the plain pointer through get().
  QelTWeakPointer<Master> master;
};

TEST_F(EshMBsF01Test, ShellFliesStraightByFacingAndAnUnknownKindIsRemoved) {
  for (int32_t facing : {cActWork::kDirRight, cActWork::kDirLeft}) {
    Shot* s = shot(Shot::kShell, facing);
    // Two frames let the flight settle; the distance is then measured over exactly one frame,
    // which makes it the speed.
    frames(2);
    const float x0 = pos(s).x;
    frames(1);
    EXPECT_FLOAT_EQ(pos(s).x - x0, facing == cActWork::kDirRight ? 5.0f : -5.0f);
    EXPECT_EQ(s->mObjController.mScale.x < 0.0f, facing == cActWork::kDirLeft) << "mirrored by facing";
    EXPECT_EQ(s->mWorkDef, 19u);
    EXPECT_EQ(s->mHitFlags & cHitWork::kAutoHp, 0u);
  }
  // It would otherwise stay for ever off the screen.
  for (int32_t kind : {-1, 7, 9}) {
    // Kinds on both sides of the table are tried, below it and above it.
    QelTWeakPointer<Shot> stray = shot(kind);
    frames(2);
    EXPECT_TRUE(!stray || stray->isKill()) << "kind " << kind;
  }
}

TEST_F(EshMBsF01Test, MissileBurstsIntoAHarmlessExplosion) {
  const float angle = 0.5f;
  QelTWeakPointer<Shot> m = shot(Shot::kMissile, cActWork::kDirRight, angle);
  frames(2);
  // The angle is in radians and the speed is 6: at 0.5 the velocity is about (5.27, 2.88).
  EXPECT_NEAR(m->getTweenVelocity(0), 6.0f * std::cos(angle), 1e-4f);
  EXPECT_NEAR(m->getTweenVelocity(1), 6.0f * std::sin(angle), 1e-4f);
  // The answer is false, so the caller is not told to destroy the missile, yet within two frames
  // it has gone and left one explosion in its place.
  EXPECT_FALSE(m->checkDestroyOnHit(nullptr, 1)) << "never destroyed by its own hit";
  frames(2);
  EXPECT_TRUE(!m || m->isKill());
  const std::vector<Shot*> blasts = ofKind(Shot::kExplosion);
  ASSERT_EQ(blasts.size(), 1u);
  // Neither the register flag nor hit enable is set, unlike the explosion of ignited smoke in the
  // next test, which carries kRegister.
  EXPECT_EQ(blasts[0]->mShotFlags & Shot::kRegister, 0u);
  EXPECT_EQ(blasts[0]->mHitFlags & cHitWork::kHitEnable, 0u) << "it hits nothing";
}

TEST_F(EshMBsF01Test, SmokeFadesWhenItsMasterIsDownAndGoesUpWhenIgnited) {
  QelTWeakPointer<Shot> faded = shot(Shot::kSmoke);
  // It is 108 pixels from the other cloud, far beyond the reach of its explosion, so the first
  // cloud is still there for the fade.
  QelTWeakPointer<Shot> ignited = shot(Shot::kSmoke, 0, 0.0f, QelVec3(100.0f, 120.0f, 0.0f));
  frames(2);
  // Both marks are set before the same update, to show that igniting wins over fading.
  ignited->mShotFlags |= Shot::kIgnited | Shot::kFaded;
  frames(2);
  EXPECT_TRUE(!ignited || ignited->isKill());
  ASSERT_EQ(ofKind(Shot::kExplosion).size(), 1u) << "a fading and an igniting hit: it explodes";
  EXPECT_NE(ofKind(Shot::kExplosion)[0]->mShotFlags & Shot::kRegister, 0u) << "that explosion hits";
  // The master goes down only after the ignited cloud has ended, so the two ways for smoke to end
  // are not mixed.
  master->down = true;
  frames(2);
  ASSERT_TRUE(faded);
  EXPECT_EQ(faded->mSeq.get()->trackHash(), hashName("Fairymissile_Smoke_L_End"));
  ASSERT_GT(until([&] { return !faded || faded->isKill(); }, 30), 0);
  // The one explosion still counted is the one left by the ignited cloud.
  EXPECT_EQ(ofKind(Shot::kExplosion).size(), 1u) << "a fade makes no explosion";
}

TEST_F(EshMBsF01Test, AxelBlastFollowsItsPhasesAndVanishesWhenTheMasterFallsInTheTurn) {
  QelTWeakPointer<Shot> beam = shot(Shot::kAxelBlast);
  // The blast plays a starting phase first, and the flags are set once its main track runs.
  ASSERT_GT(until([&] { return beam->mSeq.get()->trackHash() == hashName("Axelblast"); }, 40), 0);
  // The test only adds flags and does not clear them: kTurn starts the turn, kTurned ends it and
  // kFinish leads to the end track.
  beam->mShotFlags |= Shot::kTurn;
  frames(1);
  EXPECT_EQ(beam->mSeq.get()->trackHash(), hashName("Axelblast_Turn"));
  frames(3);
  EXPECT_EQ(beam->mSeq.get()->trackHash(), hashName("Axelblast_Turn")) << "turning until told the turn is over";
  beam->mShotFlags |= Shot::kTurned;
  frames(1);
  EXPECT_EQ(beam->mSeq.get()->trackHash(), hashName("Axelblast"));
  beam->mShotFlags |= Shot::kFinish;
  frames(1);
  EXPECT_EQ(beam->mSeq.get()->trackHash(), hashName("Axelblast_End"));
  ASSERT_GT(until([&] { return !beam || beam->isKill(); }, 40), 0);

  QelTWeakPointer<Shot> second = shot(Shot::kAxelBlast);
  ASSERT_GT(until([&] { return second->mSeq.get()->trackHash() == hashName("Axelblast"); }, 40), 0);
  second->mShotFlags |= Shot::kTurn;
  frames(1);
  // The master falls while the turn track is playing. One frame later the blast must be gone,
  // whereas kFinish above let it play its end track.
  master->down = true;
  frames(1);
  EXPECT_TRUE(!second || second->isKill()) << "gone at once, without its end track";
  // If the blast no longer exists, 0 stands in for its track, so the comparison does not touch a
  // dead object.
  EXPECT_NE(second ? second->mSeq.get()->trackHash() : 0u, hashName("Axelblast_End"));
}

TEST_F(EshMBsF01Test, OneSparkSetsARowOfSmokeGoingUpInAChain) {
  // Clouds 20 apart (an explosion reaches 14 either side, a cloud 10), the
  // igniting spark on the first; one cloud further off stays.
  std::vector<QelTWeakPointer<Shot>> row;
  // An explosion reaches 14 + 10 = 24 pixels to a cloud's centre. That covers the neighbour at 20
  // but not the next cloud at 40, so the fire has to pass from one to the next.
  for (float x : {120.0f, 140.0f, 160.0f, 180.0f}) row.emplace_back(shot(Shot::kSmoke, 0, 0.0f, {x, 120, 0}));
  // 120 pixels from the last cloud of the row, so no explosion in the chain can touch it.
  QelTWeakPointer<Shot> apart = shot(Shot::kSmoke, 0, 0.0f, {300, 120, 0});
  frames(2);
  shot(Shot::kIgniter, 0, 0.0f, {120, 120, 0});
  // -1 marks a cloud that has not gone yet; the first check that finds it gone writes the count
  // once and later checks leave it alone.
  std::vector<int> goneAt(row.size(), -1);
  int n = 0;
  until(
      [&] {
        ++n;
        for (size_t i = 0; i < row.size(); ++i)
          if (goneAt[i] < 0 && (!row[i] || row[i]->isKill())) goneAt[i] = n;
        // Waits for the last cloud only. An earlier one that was skipped would keep its -1 and be
        // caught below.
        return goneAt.back() >= 0;
      },
      60);
  for (size_t i = 0; i < row.size(); ++i) {
    ASSERT_GE(goneAt[i], 0) << "cloud " << i << " went up";
    // Strictly later, so two neighbours going up in the same frame would fail as well.
    if (i > 0) EXPECT_GT(goneAt[i], goneAt[i - 1]) << "cloud " << i << " after its neighbour";
  }
  EXPECT_EQ(std::fabs(mScene->getCamera()->mShakeAmplitude.x), 4.0f);
  EXPECT_EQ(mScene->getCamera()->mShakeDuration.x, 10.0f);
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->mShotFlags & (Shot::kIgnited | Shot::kFaded), 0u) << "out of reach";
}

// A player-side attacker whose record 0 has the attack type.
struct TypedAttacker : HitRects<cHitWork> {
  explicit TypedAttacker(uint32_t type) : HitRects<cHitWork>(0, 0.0f, 0.0f) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = type;
    // A single record, so its index is 0, and the rectangle's mAttr is set to the same 0.
    setAttacks({d});
    rect.mAttr = 0;
  }
  // Builds one fresh contact that points at this attacker's parameters and rectangle, so the
  // attacker must outlive the group.
  cHitContactGroup group() {
    QelHitContact c;
    c.mOther.mParams = mHitParams.get();
    c.mOther.mRect = &rect;
    cHitContactGroup g;
    g.mFresh = 1;
    g.mOrdinary.push_back(c);
    return g;
  }
  QelHitRect rect{};
};

TEST_F(EshMBsF01Test, OnlySmokeAndTheMissileCanBeStruckAndOnlyByTheirAttacks) {
  // Attack types 14 and 4 fade smoke; 14 alone bursts a missile; the rest
  // of the kinds take no hit at all.
  struct Case {
    int32_t kind;
    bool by14, by4, byOther;
  };
  const Case cases[] = {{Shot::kShell, false, false, false},     {Shot::kMissile, true, false, false},
                        {Shot::kSmoke, true, true, false},       {Shot::kIgniter, false, false, false},
                        {Shot::kSpark, false, false, false},     {Shot::kExplosion, false, false, false},
                        {Shot::kAxelBlast, false, false, false}};
  TypedAttacker a14(14), a4(4), a5(5);
  for (const Case& c : cases) {
    // The shots are not placed in the scene; acceptsHit is asked directly, without a hit pass.
    Shot::SPtr s(Shot::create({208, 120, 0}, c.kind, 0, master.get(), 0.0f));
    EXPECT_EQ(s->acceptsHit(&a14, a14.group()), c.by14) << "kind " << c.kind;
    EXPECT_EQ(s->acceptsHit(&a4, a4.group()), c.by4) << "kind " << c.kind;
    EXPECT_EQ(s->acceptsHit(&a5, a5.group()), c.byOther) << "kind " << c.kind;
  }
  Shot::SPtr smoke(Shot::create({208, 120, 0}, Shot::kSmoke, 0, master.get(), 0.0f));
  cHitContactGroup stale = a14.group();
  // Type 14 would be accepted by smoke, so the refusal can come only from the group not being
  // fresh.
  stale.mFresh = 0;
  EXPECT_FALSE(smoke->acceptsHit(&a14, stale)) << "a contact group already seen";
  // What each accepted hit does to smoke.
  for (uint32_t type : {14u, 4u, 5u}) {
    Shot::SPtr cloud(Shot::create({208, 120, 0}, Shot::kSmoke, 0, master.get(), 0.0f));
    cHitResultData r;
    r.mAttack.mAttackType = type;
    // Called directly, so acceptsHit is not asked first. That is how type 5, which smoke refuses
    // from this attacker, reaches the branch that ignites; types 14 and 4 fade.
    EXPECT_FALSE(cloud->onDamageApplied(QelHitContact(), 1, r));
    // Masking with both flags also proves that the other one stays clear.
    EXPECT_EQ(cloud->mShotFlags & (Shot::kFaded | Shot::kIgnited), type == 5u ? Shot::kIgnited : Shot::kFaded)
        << "type " << type;
  }
}

}  // namespace
