/*
 * Checks how an enemy is built and set up, and how it works with the shells, shadow and direction
 * control around it. The tests create enemies through the fixture, mostly with enemy() or
 * topEnemy(), step the world with frames(), and then read the enemy's fields or what the doubles
 * recorded. A Setup value changes single creation arguments, so a case differs from the default
 * enemy only in what it names. State that an enemy picks up while running, such as its facing or
 * its track, is read only after at least one frame has passed.
 */
#include <string>
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "game/actor/cBaseWorkObjSeqControl.h"
#include "game/actor/cQelObjSeqMatControl.h"
#include "game/actor/cWorkKind.h"
#include "tests/game/actor/EnemyActors.h"

namespace {

using namespace enemytest;

TEST_F(EnemyTest, ConstructionMakesAnEnemyOfTheEnemySide) {
  TestEnemy::Setup s;
  s.userWord = 77;
  TestEnemy* e = enemy(s);
  EXPECT_EQ(e->getType(), kWorkKindEnemy);
  EXPECT_EQ(e->getContextWord(), 77u) << "the fifth value goes to the user word";
  EXPECT_EQ(e->mHitParams->mAttackGroup, 1u);
  EXPECT_EQ(e->mHitParams->mDefenceGroup, 1u);
  EXPECT_TRUE(e->mHitFlags & cHitWork::kHitEnable);
  EXPECT_EQ(e->mAdjustControl->mNextState, QelAdjustControl::kGround);
  EXPECT_EQ(e->mPaletteLabels[0], kWait);
  EXPECT_EQ(e->mPaletteLabels[1], kDamage);
  EXPECT_EQ(e->mPaletteLabels[2], kCritical);
  EXPECT_EQ(e->mDamageBlink->mBlinkLevel, 0);
  const auto& enemies = getWorkGroup(cWorkGroup::kEnemies)->members();
  EXPECT_EQ(std::count(enemies.begin(), enemies.end(), e), 1);

  // Made by class name, with creation values 0.
  QelDTI* record = QelDTI::findByName("cEmWork");
  ASSERT_NE(record, nullptr);
  // The created object comes back as a general type, so it is cast before the shared pointer takes
  // it. The pointer then holds it until the end of the test, although it was never placed in the
  // tree.
  cEmWork::SPtr byName(cEmWork::dtiCast(record->create()));
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->getContextWord(), 0u);
  EXPECT_STREQ(byName->mHitParams->mLabel, "");
}

// An enemy that never joined a tree leaves the enemy group when it goes.
TEST_F(EnemyTest, AnEnemyDestroyedOutsideTheTreeLeavesItsGroups) {
  // The group's size is compared with this starting count, so enemies that might already be in the
  // group do not matter.
  const size_t before = getWorkGroup(cWorkGroup::kEnemies)->size();
  {
    // The inner block drops the only reference made here. The count can fall back only if being a
    // member of the group does not itself keep the enemy alive.
    cEmWork::SPtr loose(new cEmWork(0, 0, 0, 0, 0));
    EXPECT_EQ(getWorkGroup(cWorkGroup::kEnemies)->size(), before + 1);
  }
  EXPECT_EQ(getWorkGroup(cWorkGroup::kEnemies)->size(), before);
}

TEST_F(EnemyTest, SetupResourceSharesTheBodysPrivatePaletteWithAHiddenBlinkSequence) {
  TestEnemy* e = enemy();
  frames(1);
  QelObjSeq* body = e->mSeq.get();
  QelObjSeq* sub = e->mSubSeq.get();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(body->layer(), cEmWork::kSeqLayer);
  EXPECT_EQ(body->trackHash(), hashName("main"));
  EXPECT_EQ(body->hitParams(), e->mHitParams.get()) << "the animation drives the hit rectangles";
  EXPECT_EQ(sub->layer(), cEmWork::kSeqLayer);
  EXPECT_EQ(sub->mParams.mVisible, 0);
  // The body's palette is its own copy, and the blink sequence writes into it.
  ASSERT_NE(body->paletteTexture(), nullptr);
  // The resource's texture set is shared by whatever uses the package. A palette write there would
  // recolour other users too, which is why the body must not point at it.
  EXPECT_NE(body->textureSet(), sub->resource()->textureSet().get());
  EXPECT_EQ(sub->paletteTexture(), body->paletteTexture());
  EXPECT_EQ(e->shownColour(), kWaitColour);
  // The box's y is its bottom; the table gave the hit points.
  const QelAdjustHitBox& box = e->mAdjustControl->mHitBox;
  EXPECT_EQ(box.mOffsetY, 0);
  EXPECT_EQ(box.mHeight, 16);
  EXPECT_STREQ(e->getHitParamLabel(), "EM_TEST");
  EXPECT_EQ(e->getHp(), kHp);
  EXPECT_EQ(e->mCenterOffset.y, 4.0f);
  EXPECT_TRUE(e->isSeqPlaying());
  EXPECT_EQ(e->getCurrentTrack(), hashName("main"));
  EXPECT_EQ(doubles.statusEffects, 1);
  EXPECT_TRUE(e->adjustFlagWord() & cEmWork::kAdjustSideEnemy);
}

// The enemy stands at x 0 and the player at x 100, so facing the player means right. A low nibble
// of 2 turns the enemy the other way: 0x12 & 0xF is 2, hence left. The rows with the top view or
// without facing at the start use the same 2 and still expect right, which shows that the value is
// ignored there.
TEST_F(EnemyTest, SideViewFacingComesFromTheFourthCreationValue) {
  cWork* player = place(new cWork, 5);
  player->setControllerPosition(QelVec3(100.0f, 0.0f, 0.0f));
  getGameManager()->setPlayer(player);
  struct Case {
    int32_t fourth;
    int32_t view;
    uint8_t facePlayer;
    int32_t facing;
  };
  const Case cases[] = {
      {0, cActWork::kViewSide, 1, cActWork::kDirRight},  // toward the player on the right
      {1, cActWork::kViewSide, 1, cActWork::kDirRight},
      {2, cActWork::kViewSide, 1, cActWork::kDirLeft},   // even with the player on its right
      {0x12, cActWork::kViewSide, 1, cActWork::kDirLeft},  // the low four bits count
      {2, cActWork::kViewTop, 1, cActWork::kDirRight},   // top view keeps its facing
      {2, cActWork::kViewSide, 0, cActWork::kDirRight},  // no facing at the start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fourth);
    TestEnemy::Setup s;
    s.args[3] = c.fourth;
    s.view = c.view;
    s.facePlayer = c.facePlayer;
    TestEnemy* e = enemy(s, QelVec3(0.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_EQ(e->mDirection, c.facing);
    e->setKill(true);
  }
  // The player on the left.
  player->setControllerPosition(QelVec3(-100.0f, 0.0f, 0.0f));
  // A default enemy now turns left, so the right-hand results above came from the player's
  // position and not merely from the starting direction.
  TestEnemy* e = enemy();
  frames(1);
  EXPECT_EQ(e->mDirection, cActWork::kDirLeft);
}

// The larger side decides the class: up to 26 gives 0, 27 to 46 gives 1, and 47 gives 2. The rows
// sit on both edges of each limit, and {10, 27} and {47, 1} show that either side can be the
// deciding one.
TEST_F(EnemyTest, SpriteSizeClassComesFromTheLargestDisplayRectangle) {
  struct Case {
    int32_t width, height, sizeClass;
  };
  const Case cases[] = {{0, 0, 0}, {26, 10, 0}, {10, 27, 1}, {46, 46, 1}, {47, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width * 100 + c.height);
    TestEnemy* e = enemy();
    // The {0, 0} row sets no rectangle and so tests the group as the loaded sequence left it.
    if (c.width + c.height > 0) {
      // With the first two values at 0, the last two are the size and the far corner at once.
      const int32_t rect[4] = {0, 0, c.width, c.height};
      cDispSortData* group = mScene->getDispSortManager()->getSortData(e);
      group->getObjSeqData(e->mSeq.get())->setRect(rect);
    }
    EXPECT_EQ(e->getSpriteSizeClass(), c.sizeClass);
    e->setKill(true);
    frames(1);
  }
  // No rectangle at all.
  TestEnemy::Setup bare;
  bare.load = false;
  EXPECT_EQ(enemy(bare)->getSpriteSizeClass(), 0);
}

// Each row lists the times expected for one class. The classes 3, 5, -1 and -100000 lie outside
// the table and must give the same numbers as class 0, so neither a large nor a negative class may
// be used as an index. Flame and electric times are the same for every class and are checked as
// constants.
TEST_F(EnemyTest, AilmentTablesAreReadOnlyWithClassesZeroToTwo) {
  struct Case {
    int32_t ailmentClass;
    float stun, strong, stunCool, freeze, freezeCool, stop;
  };
  const Case cases[] = {
      {0, 90, 120, 240, 300, 240, 300},  {1, 90, 120, 480, 150, 480, 180}, {2, 120, 150, 720, 150, 720, 450},
      {3, 90, 120, 240, 300, 240, 300},  {5, 90, 120, 240, 300, 240, 300}, {-1, 90, 120, 240, 300, 240, 300},
      {-100000, 90, 120, 240, 300, 240, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ailmentClass);
    TestEnemy::Setup s;
    s.ailmentClass = c.ailmentClass;
    // The times depend on the class alone, so they can be read with no resources loaded and no
    // frame run.
    s.load = false;
    TestEnemy* e = enemy(s);
    EXPECT_EQ(e->getStunTime(), c.stun);
    EXPECT_EQ(e->getStrongStunTime(), c.strong);
    EXPECT_EQ(e->getStunParam(), c.stunCool);
    EXPECT_EQ(e->getFreezeTime(), c.freeze);
    EXPECT_EQ(e->getFreezeParam(), c.freezeCool);
    EXPECT_EQ(e->getStopParam(), c.stop);
    EXPECT_EQ(e->getFlameTime(), 560.0f);
    EXPECT_EQ(e->getElectricTime(), 1800.0f);
  }
}

// Both shells are fired with no frame between them. The first takes phase 0 and the second phase
// 1; the next would be 2, which wraps to 2 - 1.5 = 0.5 and stays in mShotPhase.
TEST_F(EnemyTest, ShellsOfOneFrameTakePhasesOneStepApartWrappedByTheirTrack) {
  cWork* player = place(new cWork, 5);
  player->setControllerPosition(QelVec3(0.0f, 100.0f, 0.0f));
  getGameManager()->setPlayer(player);
  TestEnemy* e = enemy();
  frames(1);
  doubles.shellLength = 1.5f;
  const QelVec3 muzzle(0.0f, 4.0f, 0.0f);
  e->fireAimedShell(2, muzzle, 3.0f, 7, 8);
  e->createShellInPhase(1, muzzle, 45.0f, 3.0f, 0, 0);
  ASSERT_EQ(doubles.shells.size(), 2u);
  EXPECT_EQ(doubles.shells[0]->shell.mPhase, 0.0f);
  EXPECT_EQ(doubles.shells[1]->shell.mPhase, 1.0f);
  EXPECT_FLOAT_EQ(e->mShotPhase, 0.5f) << "2 passed the track's length of 1.5";
  // The muzzle and the player share x 0, so the direction is purely upward, which is 90 degrees.
  EXPECT_FLOAT_EQ(doubles.shells[0]->shell.mAngleDeg, 90.0f) << "aimed at the player straight above";
  EXPECT_EQ(doubles.shells[0]->shell.mWordA, 7);
  EXPECT_EQ(doubles.shells[0]->shell.mWordB, 8);
  EXPECT_EQ(doubles.shells[0]->shellType, 2);
  // This shell was given its angle directly, so the player's position must not change it.
  EXPECT_EQ(doubles.shells[1]->shell.mAngleDeg, 45.0f);
}


TEST_F(EnemyTest, ShadowOperationsFollowTheShadowWhileItLives) {
  struct ShadowHooks : EnemyDoubles {
    // Stands in for the effect that would be created, and keeps both the work and the requested
    // table index for the checks.
    cWork* attachShadow(cEmWork*, int32_t index) override {
      made = placeWork(new FakeEffectWork);
      tableIndex = index;
      return made;
    }
    FakeEffectWork* made = nullptr;
    int32_t tableIndex = -1;
  } hooks;
  // The local hooks are a fresh object, so they take over the fixture's layer before anything is
  // placed through them.
  hooks.layer = doubles.layer;
  setEmWorkHooks(&hooks);
  TestEnemy* e = enemy();
  EXPECT_EQ(e->getShadowPos().length(), 0.0f) << "no shadow yet";
  e->createShadow(3);
  ASSERT_NE(hooks.made, nullptr);
  EXPECT_EQ(hooks.tableIndex, 3);
  e->setShadowOffset(QelVec3(5.0f, -2.0f, 0.0f));
  EXPECT_EQ(hooks.made->mObjController.mBasePosition.x, 5.0f);
  EXPECT_EQ(e->getShadowPos().y, -2.0f);
  // Once the shadow is gone, the calls below must do nothing and the position must read as zero
  // again. The test does not touch hooks.made after this, since a raw pointer does not keep the
  // work alive.
  hooks.made->setKill(true);
  frames(2);
  e->setShadowOffset(QelVec3(9.0f, 9.0f, 0.0f));
  e->setShadowSeqFlag(0);
  e->playPartTrack(hashName("main"));
  EXPECT_EQ(e->getShadowPos().length(), 0.0f);
  // The hooks are a local of this test. The fixture's doubles go back in before it ends, or the
  // enemy code would be left with a pointer to a dead object.
  setEmWorkHooks(&doubles);
}


// The coroutine asks for the direction track again as it runs: changing dirHash is enough to
// switch from "main" to "hurt" one frame later. Until a track is named, the current one keeps
// playing.
TEST_F(EnemyTest, ADirectionControlPlaysTheEnemysDirectionTrack) {
  TestEnemy* e = topEnemy();
  e->mDirSeqControl = cTop8DirObjSeqControl::create();
  e->startCoroutine(&cEmWork::coObjSeqControl, nullptr, cActWork::kActionPriority);
  frames(1);
  EXPECT_EQ(e->getCurrentTrack(), hashName("main")) << "no direction track yet";
  e->dirHash = hashName("hurt");
  frames(1);
  EXPECT_EQ(e->getCurrentTrack(), hashName("hurt"));
  // Dropping the control ends the coroutine. The new dirHash set next is therefore never played,
  // even after two frames.
  e->mDirSeqControl = nullptr;
  e->dirHash = hashName("main");
  frames(2);
  EXPECT_EQ(e->getCurrentTrack(), hashName("hurt")) << "the control is gone, so is its coroutine";
}

}  // namespace
