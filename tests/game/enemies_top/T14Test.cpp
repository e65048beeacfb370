#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cHitControl.h"
#include "game/actor/cHitForceDamage.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemy_shots/cEshWorkT14.h"
#include "game/gimmicks/cGmkWork13.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemies_top/EaterFixture.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/demo/QelDemoHeavies.h"

namespace {

using RecT14 = eatertest::SoundNoter<cEmWorkT14>;

// The boss that throws and drops minions, as minions see it: a work of
// kind 2 with definition word 5, with hit points.
struct StandInBoss : HitActor {
  explicit StandInBoss(int32_t first) : HitActor(nullptr, "B", 1, 300, 200) {
    setType(kWorkKindBoss);
    setWorkDef(cEmWorkT14::kBossDef);
    mCreateArgs[0] = first;
    useCharaHitControl(100);
  }
};

std::vector<std::string> open() { return std::vector<std::string>(15, std::string(26, '.')); }

class T14Test : public EaterSceneTest {
 protected:
  void SetUp() override {
    EaterSceneTest::SetUp();
    addPackage(qeldemo::kT14Package, qeldemo::t14Package());
  }
  RecT14* t14(const QelVec3& at, int32_t variant = 0) { return enemy(new RecT14(variant, 0, 0, 0), at); }
  StandInBoss* boss(int32_t first = 1) {
    StandInBoss* b = place(new StandInBoss(first), 6);
    bosses.emplace_back(b);
    return b;
  }
  static bool in(const cWork* e, const char* action) { return e->mActionHash == hashName(action); }
  static float speed(const cWork* e) {
    return std::hypot(e->getTweenVelocity(QelObjController::kPosX), e->getTweenVelocity(QelObjController::kPosY));
  }
  // Hits the enemy `n` times, two frames apart, with an attack that does not
  // knock it back.
  void hit(cWork* e, int n, float power = 1.0f) {
    for (int i = 0; i < n; ++i) {
      strike(e, 1, power);
      frames(1);
    }
  }
  std::vector<QelTSharedPointer<StandInBoss>> bosses;
};

TEST_F(T14Test, SizeLevelsUseExactBandScalesAndALevelTenOneChasesAt08) {
  EXPECT_EQ(cEmWorkT14::getSizeScale(5), 1.5f);
  EXPECT_EQ(cEmWorkT14::getSizeScale(10), 2.0f);
  EXPECT_FLOAT_EQ(cEmWorkT14::getSizeScale(3), 1.3f);
  topStage(open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  playerCentreAt(p, 300, 120);
  RecT14* e = t14({200, 100, 0}, cEmWorkT14::kLarge);
  frames(2);
  EXPECT_EQ(e->mBoxSize, 10u);
  EXPECT_EQ(e->mAdjustControl->mHitBox.mWidth, 32);
  EXPECT_EQ(e->mAdjustControl->mHitBox.mOffsetY, 26);
  EXPECT_EQ(track(e->mSeq.get()), hashName("L_Wait_Move"));
  EXPECT_EQ(e->count(cEmWorkT14::kChaseSound), 1) << "the player within 120 on both axes wakes it";
  frames(40);
  EXPECT_NEAR(speed(e), 0.8f, 1e-4f) << "after its 30-frame ramp";
}

TEST_F(T14Test, EveryHitGrowsItOneLevelUpToTenAndHaltsTheChase) {
  topStage(open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  playerCentreAt(p, 380, 220);
  RecT14* e = t14({200, 100, 0});
  frames(1);
  hit(e, 3);
  EXPECT_EQ(e->mSize, 3u);
  EXPECT_EQ(e->count(cEmWorkT14::kGrowSound), 3);
  EXPECT_EQ(e->mAdjustControl->mHitBox.mWidth, 20);
  EXPECT_TRUE(in(e, "coActionMove")) << "a hit wakes it";
  hit(e, 2);
  EXPECT_EQ(track(e->mSeq.get()), hashName("M_Wait_Move")) << "level 5 takes the middle sprite";
  e->mTargetSize = e->mSize = 10;
  hit(e, 1);
  EXPECT_EQ(e->mTargetSize, 10u) << "no growth beyond 10";
}

TEST_F(T14Test, KnockBackTypesDriveItAwayFromTheAttackerOthersOnlyWakeIt) {
  topStage(open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  playerCentreAt(p, 380, 220);
  struct Case {
    uint32_t type;
    bool knocked;
  };
  for (const Case& c : {Case{17, true}, Case{48, true}, Case{1, false}}) {
    RecT14* e = t14({200, 100, 0});
    frames(1);
    QelVec3 centre;
    e->getCenterPos(centre);
    strikeAt(centre - QelVec3(6, 0, 0), c.type);  // the attacker just left of its centre
    EXPECT_EQ(in(e, "coActionHitBack"), c.knocked) << "type " << c.type;
    const float x = pos(e).x;
    frames(20);
    if (c.knocked) {
      EXPECT_GT(pos(e).x - x, 60.0f) << "type " << c.type << ": 88 pixels right over 33 frames";
    } else {
      EXPECT_TRUE(in(e, "coActionMove")) << "type " << c.type << ": woken, it chases with no knock-back";
    }
    e->setKill(true);
    frames(1);
  }
}

TEST_F(T14Test, AHitWhileStunnedRaisesTheTargetAndTheSizeCatchesUpAfter) {
  topStage(open());
  keyPlayer({380, 220, 0});
  RecT14* e = t14({200, 100, 0});
  frames(1);
  e->charaHitControl()->mStun.mTime = 20.0f;
  hit(e, 1);
  EXPECT_EQ(e->mTargetSize, 1u);
  EXPECT_EQ(e->mSize, 0u) << "no growth while stunned";
  e->charaHitControl()->mStun.mTime = 0.0f;
  frames(1);
  EXPECT_EQ(e->mSize, 1u);
}

TEST_F(T14Test, AGrowingEnemyAgainstAWallKeepsItsSmallBoxUntilThereIsRoom) {
  std::vector<std::string> rows = open();
  for (std::string& r : rows) r[14] = '#';  // x 224 to 240
  topStage(rows);
  keyPlayer({20, 220, 0});
  RecT14* e = t14({214, 100, 0});
  frames(1);
  e->mTargetSize = 10;
  e->charaHitControl()->mStun.mTime = 0.0f;
  frames(2);
  EXPECT_EQ(e->mSize, 10u);
  EXPECT_EQ(e->mBoxSize, 0u) << "the wall is within half the grown width";
  EXPECT_EQ(e->mAdjustControl->mHitBox.mWidth, 16);
  e->setControllerPosition(QelVec3(150, 100, 0));
  frames(1);
  EXPECT_EQ(e->mBoxSize, 10u);
  EXPECT_EQ(e->mAdjustControl->mHitBox.mWidth, 32);
}

TEST_F(T14Test, KilledAtLevelFiveItBurstsIntoTwelveShotsNotAtFourNorByForcedDamage) {
  struct Case {
    const char* what;
    uint32_t level;
    bool forced;
    size_t shots;
  };
  topStage(open());
  keyPlayer({20, 220, 0});
  for (const Case& c : {Case{"level 5", 5, false, 12}, Case{"level 4", 4, false, 0}, Case{"forced", 7, true, 0}}) {
    RecT14* e = t14({200, 100, 0});
    e->mSize = e->mTargetSize = c.level;
    frames(1);
    e->mTargetSize = c.level;  // the killing hit grows nothing that counts
    e->setHp(1);
    if (c.forced) applyForceDamage(e, cHitForceDamage::kFatal);
    else strike(e, 1, 10.0f);
    frames(1);
    std::vector<cEshWorkT14*> shots = inGroup7<cEshWorkT14>();
    ASSERT_EQ(shots.size(), c.shots) << c.what;
    EXPECT_EQ(e->count(cEmWorkT14::kBurstSound), c.shots == 0 ? 0 : 1) << c.what;
    for (size_t i = 0; i < shots.size(); ++i) {
      const float a = float(i) * 0.5235988f;
      EXPECT_NEAR(shots[i]->mMoveAngle, a, 1e-6f);
      QelVec3 centre;
      e->getCenterPos(centre);
      // Placed 12 pixels out, then flown along a for the frames since.
      const QelVec3 off = pos(shots[i]) - centre;
      const QelVec3 along = off.normalized();
      EXPECT_NEAR(along.x, std::cos(a), 1e-3f) << "shot " << i;
      EXPECT_NEAR(along.y, std::sin(a), 1e-3f) << "shot " << i;
      EXPECT_GE(off.length(), 12.0f - 1e-3f);
    }
    for (cEshWorkT14* s : shots) s->setKill(true);
    frames(2);
  }
}

TEST_F(T14Test, TheEyeLooksTowardThePlayerAndBothEndsOfTheAngleMapToLeft) {
  topStage(open());
  eatertest::KeyPlayer* p = keyPlayer({0, 0, 0});
  RecT14* e = t14({200, 100, 0});
  frames(1);
  QelVec3 c;
  e->getCenterPos(c);
  struct Case {
    float dx, dy;
    int32_t eye;
  };
  for (const Case& k : {Case{-50, 0, 2}, Case{-50, -1e-6f, 2}, Case{0, 40, 0}, Case{40, -40, 7}, Case{40, 0, 3}}) {
    playerCentreAt(p, c.x + k.dx, c.y + k.dy);
    EXPECT_EQ(e->getEyeDirToPlayer(), k.eye) << k.dx << ", " << k.dy;
  }
  EXPECT_EQ(e->mEyeDir, cEmWorkT14::kEyeCentre) << "it keeps the centre while it waits";
  playerCentreAt(p, c.x - 60, c.y);
  frames(3);
  EXPECT_EQ(e->mEyeDir, 2);
  QelObjSeq::QelNode* left = e->mSeq.get()->findNode(hashName("Eye_Left"));
  QelObjSeq::QelNode* centre = e->mSeq.get()->findNode(hashName("Eye_Center"));
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->mParams.mVisible, 1);
  EXPECT_EQ(centre->mParams.mVisible, 0);
  EXPECT_TRUE(left->mSubSequence) << "the eye track hangs on the chosen node";
}

TEST_F(T14Test, AMinionVanishesWithoutBurstOrDropWhenItsParentIsGoneOrDead) {
  topStage(open());
  keyPlayer({20, 220, 0});
  struct Case {
    const char* what;
    bool nullParent, killParent;
  };
  for (const Case& c : {Case{"no parent", true, false}, Case{"parent out of hit points", false, true}}) {
    StandInBoss* b = boss();
    cEmWorkT14* m = cEmWorkT14::createThrown({200, 150, 0}, {200, 100, 0}, c.nullParent ? nullptr : b);
    ASSERT_NE(m, nullptr);
    cEmWorkT14::SPtr hold(m);
    m->mSize = m->mTargetSize = 6;
    if (c.killParent) b->setHp(0);
    ASSERT_GT(until([&] { return m->isKill(); }, 5), 0) << c.what;
    EXPECT_NE(m->mStateFlags & cEmWorkT14::kVanish, 0u);
    EXPECT_TRUE(inGroup7<cEshWorkT14>().empty()) << c.what << ": no burst";
    frames(1);
  }
}

TEST_F(T14Test, AMinionTouchingTheBossVanishes) {
  topStage(open());
  keyPlayer({20, 220, 0});
  StandInBoss* b = boss();
  cEmWorkT14* m = cEmWorkT14::createFalling({200, 100, 0}, {200, 100, 0}, b);
  cEmWorkT14::SPtr hold(m);
  EXPECT_TRUE(m->checkDestroyOnHit(b, 1));
  EXPECT_EQ(m->mStateFlags & (cEmWorkT14::kVanish | cEmWorkT14::kTouched), cEmWorkT14::kVanish | cEmWorkT14::kTouched);
  EXPECT_EQ(m->mHitParams->mAttackGroup, 2u);
}

TEST_F(T14Test, AMinionSparesTargetsByTheirDefenceGroup) {
  topStage(open());
  keyPlayer({20, 220, 0});
  StandInBoss* b = boss();
  cEmWorkT14::SPtr m(cEmWorkT14::createFalling({200, 100, 0}, {200, 100, 0}, b));
  cEmWorkT14::SPtr other(new cEmWorkT14(0, 0, 0, 0));
  QelTSharedPointer<HitActor> plain(new HitActor(nullptr, "P", 0));
  struct Case {
    const char* what;
    cHitWork* target;
    uint32_t group;
    bool hits;
  };
  const Case cases[] = {{"group 0", plain.get(), 0, true},      {"group 1, not the boss", plain.get(), 1, false},
                        {"group 1, the boss", b, 1, true},       {"group 2, a T14", other.get(), 2, false},
                        {"group 2, anything else", plain.get(), 2, true}, {"group 3", plain.get(), 3, true},
                        {"no target", nullptr, 0, false}};
  const cHitContactGroup none;
  for (const Case& c : cases) {
    if (c.target != nullptr) c.target->mHitParams->mDefenceGroup = c.group;
    EXPECT_EQ(m->allowsHitOn(c.target, none), c.hits) << c.what;
  }
  EXPECT_TRUE(other->allowsHitOn(nullptr, none)) << "the placed enemy spares nothing";
}

TEST_F(T14Test, ADroppedMinionWaitsFortyFramesForAFirstValueZeroParentElseThirty) {
  topStage(open());
  keyPlayer({20, 220, 0});
  for (int32_t first : {0, 1}) {
    StandInBoss* b = boss(first);
    cEmWorkT14* m = cEmWorkT14::createFalling({200, 200, 0}, {200, 80, 0}, b);
    cEmWorkT14::SPtr hold(m);
    const int shown = until([&] { return m->mSeq.get()->mParams.mVisible != 0; }, 60);
    EXPECT_EQ(shown, first == 0 ? 41 : 31) << "first value " << first;
    ASSERT_GT(until([&] { return in(m, "coActionStay"); }, 60), 0);
    EXPECT_NEAR(pos(m).y, 80.0f, 1e-3f) << "landed";
    EXPECT_EQ(m->getShadowPos(), QelVec3());
    EXPECT_NE(m->mHitFlags & cHitWork::kHitEnable, 0u);
    m->setKill(true);
    b->setKill(true);
    frames(1);
  }
}

TEST_F(T14Test, AThrownMinionsShadowHoldsHalfwayThenClosesAndAZeroThrowLandsAtOnce) {
  topStage(open());
  keyPlayer({20, 220, 0});
  StandInBoss* b = boss();
  cEmWorkT14* m = cEmWorkT14::createThrown({100, 100, 0}, {180, 100, 0}, b);  // D = 40 frames
  cEmWorkT14::SPtr hold(m);
  frames(1);
  EXPECT_EQ(m->getShadowPos(), QelVec3(0, -20, 0));
  frames(18);
  EXPECT_EQ(m->getShadowPos(), QelVec3(0, -20, 0)) << "held through the first half";
  frames(10);
  EXPECT_GT(m->getShadowPos().y, -20.0f);
  ASSERT_GT(until([&] { return in(m, "coActionStay"); }, 20), 0);
  EXPECT_EQ(m->getShadowPos(), QelVec3());
  EXPECT_NEAR(pos(m).x, 180.0f, 1e-3f);
  cEmWorkT14* z = cEmWorkT14::createThrown({150, 60, 0}, {150, 60, 0}, b);
  cEmWorkT14::SPtr holdZ(z);
  frames(1);
  EXPECT_TRUE(in(z, "coActionStay")) << "a throw of no length lands on its first frame";
  EXPECT_EQ(pos(z), QelVec3(150, 60, 0));
}

// ---- the burst shot ----

TEST_F(T14Test, ABurstShotFliesOnItsAngleAndEndsOnAWallOrATargetTouch) {
  std::vector<std::string> rows = open();
  for (std::string& r : rows) r[15] = '#';  // x 240
  topStage(rows);
  struct Case {
    const char* what;
    QelVec3 at;
    float angle;
    int before;  // frames until it ends, at most
  };
  for (const Case& c : {Case{"inside the wall", {248, 100, 0}, 0.0f, 2}, Case{"toward the wall", {200, 100, 0}, 0.0f, 20}}) {
    cEshWorkT14::SPtr s(cEshWorkT14::create(c.at, 0, c.angle));
    s->attachToLayer(7, nullptr);
    const int ended = until([&] { return track(s->mSeq.get()) == hashName("Shell_End"); }, 40);
    ASSERT_GT(ended, 0) << c.what;
    EXPECT_LE(ended, c.before) << c.what;
    EXPECT_EQ(s->getTweenVelocity(QelObjController::kPosX), 0.0f) << c.what;
    EXPECT_GT(until([&] { return s->isKill(); }, 20), 0) << c.what;
  }
  cEshWorkT14::SPtr up(cEshWorkT14::create({100, 100, 0}, 12, 1.5707964f));
  up->attachToLayer(7, nullptr);
  EXPECT_NEAR(pos(up.get()).y, 112.0f, 1e-4f);
  frames(2);
  EXPECT_NEAR(up->getTweenVelocity(QelObjController::kPosY), 2.5f, 1e-5f);
  EXPECT_NEAR(up->mObjController.mRotation.z, 1.5707964f, 1e-6f) << "turned to its flight";
  up->checkDestroyOnHit(nullptr, 1);
  frames(1);
  EXPECT_EQ(track(up->mSeq.get()), hashName("Shell_End")) << "a touch ends it on its next frame";
}

}  // namespace

namespace {

class T14PinchTest : public T14Test {
 protected:
  void SetUp() override {
    T14Test::SetUp();
    for (const auto& [name, package] : qeldemo::cellGimmickPackages()) addPackage(name, package);
  }
  GmkWork13::cBlock* block(float x, float y) {
    auto* b = place(new GmkWork13::cBlock(cGmkWork13::kSand, cGmkWork13::kBlockA, 1, 0), 2);
    b->setPosition(x, y, 0);
    blocks.emplace_back(b);
    return b;
  }
  std::vector<GmkWork13::cBlock::SPtr> blocks;
};

TEST_F(T14PinchTest, PressedByBlocksOnTwoSidesItEscapesAwayFromTheLastOneTouched) {
  topStage(open());
  keyPlayer({20, 220, 0});
  block(212, 60);   // below it: y 36 to 84
  block(244, 110);  // on its right: x 220 to 268
  RecT14* e = t14({214, 80, 0});  // its box overlaps both a little
  ASSERT_GT(until([&] { return in(e, "coActionHitBack"); }, 5), 0);
  EXPECT_EQ(e->mAdjustControl->mNextState, QelAdjustControl::kFree) << "squeezed out through the walls";
  frames(40);
  EXPECT_LT(pos(e).x, 214.0f - 60.0f) << "along the dominant axis away from the right block";
  EXPECT_NEAR(pos(e).y, 80.0f, 5.0f);
  EXPECT_EQ(e->mAdjustControl->mState, QelAdjustControl::kGround) << "back on the ground after T / 10 frames";
}

TEST_F(T14PinchTest, TheEscapeTakesTheNearestFreeSideOfTheBlockOrNoneWhenAllAreBlocked) {
  std::vector<std::string> rows = open();
  // A pocket of 2 by 2 tiles (x 32 to 64, y 176 to 208) walled round, which
  // the block overlaps on every side, and a wall row over x 224 to 288 at
  // y 160.
  for (int r = 1; r <= 4; ++r) rows[r][1] = rows[r][4] = '#';
  rows[1].replace(1, 4, "####");
  rows[4].replace(1, 4, "####");
  rows[4].replace(14, 4, "####");
  topStage(rows);
  keyPlayer({20, 20, 0});
  RecT14* e = t14({200, 40, 0});
  GmkWork13::cBlock* free = block(100, 80);
  GmkWork13::cBlock* under = block(256, 136);
  GmkWork13::cBlock* boxed = block(48, 192);
  frames(2);
  struct Case {
    const char* what;
    cWork* block;
    QelVec3 d, escape;
  };
  const Case cases[] = {{"no block", nullptr, {3, -5, 0}, {0, -5, 0}},
                        {"a free block", free, {0, 1, 0}, {0, 1, 0}},
                        {"a wall above the block", under, {0, 1, 0}, {1, 0, 0}},
                        {"walled on every side", boxed, {0, 1, 0}, {0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(e->getEscapeDir(c.d, c.block), c.escape) << c.what;
}

}  // namespace
