// The alter ego's attacks: what it fires, from where and at which angle, its
// recoil, when it is idle again, and the starts and destroys it ignores.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07AlterEgo.h"
#include "game/final_boss/BsWork07Drill.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/final_boss/BsWork07Shells.h"
#include "game/final_boss/cSecondForm.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"

namespace {

using BsWork07::SecondForm::cAlterEgo;
using BsWork07::SecondForm::cBlueShell;
using BsWork07::SecondForm::cGreenShell;
using BsWork07::SecondForm::cRedShell;
using BsWork07::cSecondForm;


// Each test makes its alter ego with ego(), which spawns it in the group kShots, and looks for the
// shells it fires in that same group by type. The player stands at x 64, to the left of the alter
// ego's place at x 300.
class Bs07AlterEgoTest : public Bs07SecondTest {
 protected:
  void SetUp() override {
    Bs07SecondTest::SetUp();
    arena();
    player = playerAt(QelVec3(64, 40, 0));
    frames(1);
  }
  // Facing 1 is left and 0 is right. The walls are set before the first frame and lie far from x
  // 300, leaving room for the recoil.
  cAlterEgo* ego(const QelVec3& at, int32_t facing) {
    cAlterEgo* e = spawn(new cAlterEgo(0, 0, 0, 0), at, kShots, facing);
    e->mRightWallX = 900.0f;
    e->mLeftWallX = 16.0f;
    frames(1);
    return e;
  }
  cTestPlayer* player = nullptr;
};

// At 225 degrees both the cosine and the sine are about -0.707, so the ball goes left and down,
// and the recoil is the opposite: +x and +y. From (300, 200) the ball starts at (296, 224).
TEST_F(Bs07AlterEgoTest, ABlueAttackFacingLeftFiresDownForwardAndRecoilsBackAndUp) {
  const QelVec3 at(300, 200, 0);
  cAlterEgo* e = ego(at, 1);
  e->startCombinationAttack(cSecondForm::kBlue);
  ASSERT_GT(until([&] { return !live<cBlueShell>(kShots).empty(); }, 120), 0);
  cBlueShell* ball = live<cBlueShell>(kShots).front();
  EXPECT_FLOAT_EQ(ball->mMoveAngle, 225.0f);
  EXPECT_EQ(ball->mCreateArgs[2], 1) << "the long fuse";
  EXPECT_NEAR(ball->mPlacedPos.x, at.x - 4.0f, 1e-3f);
  EXPECT_NEAR(ball->mPlacedPos.y, at.y + 24.0f, 1e-3f);
  frames(12);
  EXPECT_GT(pos(e).x, at.x) << "pushed toward +x";
  EXPECT_GT(pos(e).y, at.y) << "and up";
}

// The alter ego faces right, so the melon starts 12 in front, at x 312. Both axes are checked 12
// frames later, the same wait that shows the blue attack's recoil.
TEST_F(Bs07AlterEgoTest, AGreenAttackFiresAHorizontalMelonAndStaysPut) {
  const QelVec3 at(300, 32, 0);
  cAlterEgo* e = ego(at, 0);
  e->startCombinationAttack(cSecondForm::kGreen);
  ASSERT_GT(until([&] { return !live<cGreenShell>(kShots).empty(); }, 120), 0);
  cGreenShell* melon = live<cGreenShell>(kShots).front();
  EXPECT_EQ(melon->mCreateArgs[0], 0);
  EXPECT_NEAR(melon->mPlacedPos.x, at.x + 12.0f, 1e-3f);
  frames(12);
  EXPECT_NEAR(pos(e).x, at.x, 1e-3f) << "no recoil";
  EXPECT_NEAR(pos(e).y, at.y, 1e-3f);
}

// The alter ego stays busy through three stages: the attack, the warp out, and the fading of the
// aura held as effect 1. Only when that effect's action has ended does isIdle turn true and a new
// start become possible.
TEST_F(Bs07AlterEgoTest, ItIsIdleOnlyOnceItsAuraHasFadedAndIgnoresStartsMeanwhile) {
  cAlterEgo* e = ego(QelVec3(300, 100, 0), 0);
  e->startActionDestroy();
  frames(1);
  EXPECT_TRUE(e->isIdle()) << "destroying an idle alter ego does nothing";
  // None of these values starts an attack, so the alter ego remains idle.
  for (int32_t element : {0, 4, 5}) {
    e->startCombinationAttack(element);
    frames(1);
    EXPECT_TRUE(e->isIdle()) << "element " << element;
  }
  e->startCombinationAttack(cSecondForm::kRed);
  frames(1);
  EXPECT_EQ(e->mActionHash, h("coActionCombinationAttackRed"));
  e->startCombinationAttack(cSecondForm::kGreen);
  frames(1);
  EXPECT_EQ(e->mActionHash, h("coActionCombinationAttackRed")) << "a second start is ignored";
  ASSERT_GT(until([&] { return e->currentTrack() == cSecondForm::getTrackHash(cSecondForm::kWarpOut); }, 200), 0);
  ASSERT_GT(until([&] { return e->mObjSeq.hasPlayedOut(); }, 60), 0);
  EXPECT_FALSE(e->isIdle()) << "warped out, its aura still fading";
  EXPECT_EQ(e->mEffects[1]->currentTrack(), h("aura_end"));
  ASSERT_GT(until([&] { return e->isIdle(); }, 60), 0);
  EXPECT_EQ(e->mEffects[1]->mActionHash, 0u);
  // Exactly one red shell came of it: the ignored start did not make the attack fire again.
  EXPECT_EQ(live<cRedShell>(kShots).size(), 1u);
}

// The destroy comes 2 frames into the attack, before the shot is fired. It replaces the running
// action and goes straight to the warp-out track, and no shell has appeared by the time the alter
// ego is idle.
TEST_F(Bs07AlterEgoTest, DestroyingAnAttackingAlterEgoWarpsItOutWithoutItsShot) {
  cAlterEgo* e = ego(QelVec3(300, 100, 0), 0);
  e->startCombinationAttack(cSecondForm::kRed);
  frames(2);
  e->startActionDestroy();
  frames(1);
  EXPECT_EQ(e->mActionHash, h("coActionDestroy"));
  EXPECT_EQ(e->currentTrack(), cSecondForm::getTrackHash(cSecondForm::kWarpOut));
  ASSERT_GT(until([&] { return e->isIdle(); }, 80), 0);
  EXPECT_TRUE(live<cRedShell>(kShots).empty());
}

}  // namespace
