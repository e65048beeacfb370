// The growing plant S07 as a player meets it: waking when the player comes
// within its search area, spitting bursts of three shells with a rest
// between, growing once when the player reaches its stem, ducking a player
// shot untouchable and untargetable, and facing from its root surface.
#include <string>
#include <vector>

#include "game/enemies_side/cEmWorkS07.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoSidePlants.h"

namespace {

// Tests run real scene frames and read the plant's state between them; the action under way is
// told by comparing mActionHash with the hash of an action's name.
class S07Test : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kS07Package, qeldemo::s07Package());
  }
  void TearDown() override {
    // The references kept here are dropped before the base fixture ends the scene, so the fixture
    // no longer holds a plant while the scene is taken down.
    held.clear();
    EnemySceneTest::TearDown();
  }
  // Floor top at y 16, a ceiling whose underside is at y 224.
  void room() {
    std::vector<std::string> rows(15, std::string(52, '.'));
    rows[0] = std::string(52, '#');
    rows[14] = std::string(52, '#');
    stage(rows);
  }
  cEmWorkS07* plant(int32_t orientation, int32_t size, const QelVec3& at) {
    // Orientation 0 roots the plant on the floor and 1 on the ceiling; `at` is the root point, so
    // its y must lie on that surface (16 or 224 in this room).
    auto* e = cEmWorkS07::dtiCast(cEmWorkS07::createFromSet(at, 0x10007, uint8_t(orientation), size, 0, 0, 0));
    place(e, 6);
    held.emplace_back(e);
    return e;
  }
  // A stand-in for a player shot: a work of the player-shot group.
  enemytest::Firer* playerShot(const QelVec3& at) {
    enemytest::Firer* shot = firerAt(at);
    getWorkGroup(cWorkGroup::kPlayerShots)->add(shot);
    return shot;
  }
  std::vector<cWork::SPtr> held;
};

TEST_F(S07Test, TheSearchAreaReaches208OutwardAndSixtyFourMoreForALargePlant) {
  room();
  struct Case {
    int32_t size;
    float outward;
    bool wakes;
  };
  // The cases sit in pairs on either side of the edge, which itself counts as inside: 208 wakes
  // and 209 does not. Size 2 adds 64, giving 272, which puts the player at y 288, above the
  // ceiling's underside at 224, so the ceiling does not shorten the area.
  for (const Case c : {Case{0, 208, true}, Case{0, 209, false}, Case{2, 272, true}, Case{2, 273, false}}) {
    cTestPlayer* p = playerAt({0, 0, 0});
    cEmWorkS07* e = plant(0, c.size, {200, 16, 0});
    playerCentreAt(p, 300, 16 + c.outward);
    frames(3);
    EXPECT_EQ(e->mActionHash == hashName("coActionActive"), c.wakes) << c.size << " " << c.outward;
    // Both works must be gone before the next case, or the old player could wake the new plant.
    e->setKill(true);
    p->setKill(true);
    frames(1);
  }
}

TEST_F(S07Test, ABurstIsThreeAimedShellsTenFramesApartThenAThirtyFrameRest) {
  room();
  cTestPlayer* p = playerAt({0, 0, 0});
  cEmWorkS07* e = plant(0, 0, {200, 16, 0});
  playerCentreAt(p, 260, 60);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 5), 0);
  // A wait of ten resumes on the frame after the tenth.
  EXPECT_EQ(shells().size(), 1u);
  frames(10);
  EXPECT_EQ(shells().size(), 1u);
  frames(1);
  EXPECT_EQ(shells().size(), 2u);
  frames(11);
  EXPECT_EQ(shells().size(), 3u);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionActive"); }, 60), 0);
  // The rest is set to 30 and counts down each frame, so a value above 28 shows it has only just
  // begun.
  EXPECT_GT(e->mAttackWait, 28.0f);
  const int next = until([&] { return e->mActionHash == hashName("coActionAttack"); }, 60);
  EXPECT_GE(next, 29);
}

TEST_F(S07Test, APlayerAtTheStemMakesItGrowOnceAndOnlyLeavingShrinksIt) {
  room();
  cTestPlayer* p = playerAt({0, 0, 0});
  cEmWorkS07* e = plant(0, 0, {200, 16, 0});
  playerCentreAt(p, 210, 16 + 32 + 40);  // over the stem, above the head
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionGrow"); }, 5), 0);
  ASSERT_GT(until([&] { return e->mGrown != 0; }, 60), 0);
  // The player stays at the stem all this time, so what set off the growth still holds and only
  // mGrown keeps it from starting again.
  for (int f = 0; f < 200; ++f) {
    frames(1);
    ASSERT_NE(e->mActionHash, hashName("coActionGrow")) << "grown plants never grow again";
  }
  EXPECT_EQ(e->mGrown, 1);
  playerCentreAt(p, 600, 30);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionStay"); }, 60), 0);
  EXPECT_EQ(e->mGrown, 0);
}

TEST_F(S07Test, DuckingAShotItTakesNoHitsIsNoTargetAndRisesFiveFramesAfterItPasses) {
  room();
  cTestPlayer* p = playerAt({0, 0, 0});
  cEmWorkS07* e = plant(0, 0, {200, 16, 0});
  playerCentreAt(p, 260, 60);
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 5), 0);
  enemytest::Firer* shot = playerShot({230, 30, 0});
  frames(1);
  EXPECT_EQ(e->mActionHash, hashName("coActionAvoid"));
  // The shot cuts the burst off after its first shell, yet the full rest of 30 is charged.
  EXPECT_FLOAT_EQ(e->mAttackWait, 30.0f) << "a cut-short burst rests too";
  frames(6);
  EXPECT_TRUE(e->isUntargetable());
  EXPECT_EQ(e->mHitFlags & cHitWork::kHitEnable, 0u);
  frames(20);
  EXPECT_TRUE(e->isUntargetable()) << "still ducked while the shot is near";
  // The frame that finds the shot gone starts a wait of five, which resumes on the frame after the
  // fifth: 1 + 5 + 1, so the plant is still down after six frames and up on the seventh.
  shot->setPosition(600, 200, 0);
  frames(6);
  EXPECT_TRUE(e->isUntargetable());
  frames(1);
  EXPECT_FALSE(e->isUntargetable()) << "rising";
  EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(S07Test, ADuckEndedFromOutsideLeavesThePlantTargetable) {
  room();
  playerAt({600, 200, 0});
  cEmWorkS07* e = plant(0, 0, {200, 16, 0});
  playerShot({210, 30, 0});
  ASSERT_GT(until([&] { return e->isUntargetable(); }, 10), 0);
  // The duck is cut off before its own rising step can run, so ending the action must itself give
  // back the hit and target state.
  e->stopCoroutines(cActWork::kActionPriority);
  EXPECT_FALSE(e->isUntargetable());
  EXPECT_NE(e->mHitFlags & cHitWork::kHitEnable, 0u);
}

TEST_F(S07Test, ACeilingPlantFacingRightLooksTowardMinusX) {
  room();
  cTestPlayer* p = playerAt({0, 0, 0});
  playerCentreAt(p, 150, 150);  // left of and below the plant
  cEmWorkS07* e = plant(1, 0, {200, 224, 0});
  ASSERT_GT(until([&] { return e->mActionHash == hashName("coActionAttack"); }, 10), 0);
  // The facing is told from the plant's own root surface: hanging upside down, its right is the
  // world's left, so kDirRight goes with a muzzle at x below 200.
  EXPECT_EQ(e->mDirection, cActWork::kDirRight);
  EXPECT_LT(e->getMuzzlePos().x, 200.0f);
  EXPECT_LT(e->getMuzzlePos().y, 224.0f);
  ASSERT_FALSE(shells().empty());
  EXPECT_LT(shells().front()->mObjController.mPosition.x, 200.0f);
}

}  // namespace
