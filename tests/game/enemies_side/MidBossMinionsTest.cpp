/*
 * Checks the mid-boss shield and energy ball by handing them hits and contacts directly and by
 * running frames until they change state. Shots the shield would throw back go to a recording
 * maker that is installed for the length of a test and notes their kinds in gThrown. Works made
 * through hold stay referenced by the test, so their state can still be read after they are
 * killed. Owners are kept in separate pointers, because some tests must let them go.
 */
#include <vector>

#include "game/actor/cHitControl.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/mid_bosses/cMBsWorkE01.h"
#include "tests/game/enemies_side/MinionFixture.h"
#include "tests/game/enemy_shots/EnemyFixture.h"

namespace {

constexpr float kMidBossMinionsFloor = 16.0f;

// The shots the shield would throw back, until the mid-boss shots exist.
std::vector<int32_t> gThrown;
cWork* recordShot(cEmWorkMBsD01&, int32_t kind) {
  gThrown.push_back(kind);
  return nullptr;
}

// Only the other side's hit params are filled in, and the rest of the contact keeps its defaults.
// The work passed in must therefore carry hit params that lead back to it.
QelHitContact midBossMinionsContactWith(cHitWork* other) {
  QelHitContact c;
  c.mOther.mParams = other->mHitParams.get();
  return c;
}

// Passes on the target's own answer, which for the shield is true on the hit that kills it.
bool hit(cEmWork& target, uint32_t type) {
  cHitResultData r;
  r.mAttack.mAttackType = type;
  return target.onDamageApplied(QelHitContact(), 1, r);
}

}  // namespace

class MidBossMinionsTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage("Mbsd01_01.osb", miniontest::mbsd01Package());
    addPackage("Mbse01_01.osb", miniontest::mbse01Package());
    gThrown.clear();
    cEmWorkMBsD01::setShotMaker(&recordShot);
  }
  void TearDown() override {
    // The maker is static, so it is reset here or the recorder would stay installed for later
    // tests.
    cEmWorkMBsD01::setShotMaker(nullptr);
    held.clear();
    EnemySceneTest::TearDown();
  }
  template <class W>
  W* hold(W* w, int32_t group = 6) {
    place(w, group);
    held.emplace_back(w);
    return w;
  }
  std::vector<cEmWork::SPtr> held;
};

TEST_F(MidBossMinionsTest, TheShieldNeedsTwoHitsOnlyInVariantOneOnceFlag35IsSet) {
  openStage();
  struct Case {
    int32_t variant;
    bool flag;
    int hits;
  };
  for (const Case& c : {Case{0, false, 1}, Case{0, true, 1}, Case{1, false, 1}, Case{1, true, 2}}) {
    setGameFlag(cEmWorkMBsD01::kToughFlag, c.flag);
    cEmWorkMBsD01::SPtr shield(createMBsD01Shield({100, kMidBossMinionsFloor, 0}, c.variant, cActWork::kDirLeft, nullptr));
    EXPECT_TRUE(shield->isFacingLeft());
    EXPECT_FALSE(hit(*shield, 3)) << "other attacks only push it";
    // The count starts at one and grows with each hit survived, so it ends as the number of the
    // killing hit: one survived hit gives 2.
    int n = 1;
    while (!hit(*shield, 8)) ++n;
    EXPECT_EQ(n, c.hits) << c.variant << c.flag;
  }
  // A type-9 hit that does not kill still marks the flag.
  setGameFlag(cEmWorkMBsD01::kToughFlag, true);
  cEmWorkMBsD01::SPtr shield(createMBsD01Shield({100, kMidBossMinionsFloor, 0}, 1, cActWork::kDirRight, nullptr));
  // Cleared after the shield was made, so the type-9 hit has to set it again. The shield still
  // survives that first hit, which shows that its toughness was settled at creation.
  setGameFlag(cEmWorkMBsD01::kToughFlag, false);
  EXPECT_FALSE(hit(*shield, 9));
  EXPECT_TRUE(checkGameFlag(cEmWorkMBsD01::kToughFlag));
  EXPECT_TRUE(hit(*shield, 15));
  setGameFlag(cEmWorkMBsD01::kToughFlag, false);
}

TEST_F(MidBossMinionsTest, AShieldOffScreenStillThrowsBackWhatItGuards) {
  openStage();
  enemytest::Firer* owner = firerAt({100, kMidBossMinionsFloor, 0});
  cEmWorkMBsD01* shield = hold(createMBsD01Shield({5000, kMidBossMinionsFloor, 0}, 0, cActWork::kDirRight, owner));
  frames(2);
  ASSERT_FALSE(shield->isNearScreen());
  enemytest::Firer* shot = firerAt({5000, kMidBossMinionsFloor, 0});
  shot->setType(kWorkKindPlayerShot);
  shield->onGuarded(midBossMinionsContactWith(shot), 1);
  ASSERT_EQ(gThrown, std::vector<int32_t>{2});
  shot->setType(kWorkKindEnemyShot);
  shot->setWorkDef(cEmWorkMBsD01::kD01ShotDef);
  // The first create argument tells the shield's own shot from other D01 shots: 6 is thrown back,
  // 2 below is left alone.
  shot->mCreateArgs[0] = 6;
  shield->onGuarded(midBossMinionsContactWith(shot), 1);
  EXPECT_EQ(gThrown, (std::vector<int32_t>{2, 3})) << "its own shot caught: thrown back as kind 3";
  shot->mCreateArgs[0] = 2;
  shield->onGuarded(midBossMinionsContactWith(shot), 1);
  EXPECT_EQ(gThrown.size(), 2u) << "other D01 shots are not caught";
}

TEST_F(MidBossMinionsTest, TheShieldFollowsItsMidBossIntoDeath) {
  openStage();
  cMBsWorkE01::SPtr owner(place(new cMBsWorkE01(0, 0, 0, 0, 0), 6));
  frames(1);
  ASSERT_NE(owner->charaHitControl(), nullptr);
  owner->charaHitControl()->mHp = 50;
  cEmWorkMBsD01* shield = hold(createMBsD01Shield({120, kMidBossMinionsFloor, 0}, 0, cActWork::kDirRight, owner.get()));
  frames(3);
  EXPECT_FALSE(shield->isKill());
  owner->setKill(true);
  // The kill alone leaves the test's reference in place. Dropping it lets the mid-boss go, so the
  // shield's link can empty.
  owner = nullptr;
  ASSERT_GT(until([&] { return shield->isKill(); }, 5), 0);
  EXPECT_FALSE(shield->mOwner);
}

TEST_F(MidBossMinionsTest, TheEnergyBallBreaksAtOnceWithoutAnOwnerAndADetonationKeepsItsEnd) {
  openStage({20});  // a wall from x 320 to 336
  cEmWorkMbsE01Energy* orphan = hold(new cEmWorkMbsE01Energy(nullptr, {100, 120, 0}, 2.0f, 0, 0, 0.0f));
  frames(2);
  EXPECT_NE(orphan->mEndState & cEmWorkMbsE01Energy::kBreaking, 0);
  EXPECT_EQ(orphan->mActionHash, hashName("coActionBreak"));

  cMBsWorkE01::SPtr owner(place(new cMBsWorkE01(0, 0, 0, 0, 0), 6));
  owner->setPosition(60, kMidBossMinionsFloor, 0);
  cEmWorkMbsE01Energy* ball = hold(new cEmWorkMbsE01Energy(owner.get(), {250, 120, 0}, 4.0f, 0, 0, 0.0f));
  ASSERT_GT(until([&] { return ball->mEndState != 0; }, 60), 0);
  EXPECT_EQ(ball->mEndState, cEmWorkMbsE01Energy::kDetonating) << "it met the wall";
  EXPECT_EQ(ball->mActionHash, hashName("coActionExplode"));
  // Four hits leave a count of 3: the ball is already detonating, the third hit completes the pair
  // of end bits, and the fourth no longer counts.
  for (int i = 0; i < 4; ++i) hit(*ball, 1);
  frames(5);
  EXPECT_EQ(ball->mHitCount, 3) << "hits count until both end bits are set";
  EXPECT_EQ(ball->mActionHash, hashName("coActionExplode")) << "still detonating";
  EXPECT_GT(ball->mDetonateTimer, 0.0f);
  frames(240);
  ASSERT_GT(until([&] { return ball->isKill(); }, 30), 0);
}

TEST_F(MidBossMinionsTest, TheShieldOpensThreeTimesOnRequestThenBurstsAndEnds) {
  openStage();
  cMBsWorkE01::SPtr owner(place(new cMBsWorkE01(0, 0, 0, 0, 0), 6));
  frames(1);
  owner->charaHitControl()->mHp = 50;
  cEmWorkMBsD01* shield = hold(createMBsD01Shield({120, kMidBossMinionsFloor, 0}, 0, cActWork::kDirRight, owner.get()));
  frames(200);
  EXPECT_EQ(shield->mHitParams->mDefenceGroup, 1u) << "closed until asked";
  shield->mStartRequest = 1;
  int opened = 0;
  bool wasOpen = false;
  // The frame limit makes a shield that does not end fail the checks below instead of looping for
  // ever.
  for (int n = 0; n < 1200 && !shield->isKill(); ++n) {
    frames(1);
    const bool open = shield->mHitParams->mDefenceGroup == 2;
    // Only the change from closed to open counts, so an opening that lasts many frames adds one.
    if (open && !wasOpen) {
      ++opened;
      EXPECT_EQ(shield->mLoopSound->mLabel, cEmWorkMBsD01::kLoopSound) << "near the screen its hum plays";
    }
    wasOpen = open;
  }
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(shield->isKill());
}
