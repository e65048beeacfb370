// The third boss's arena floors as a player meets them: the layouts built
// and broken down, the walls that turn solid only after their pusher has
// cleared their place, the debris of every cell, the room light switch and
// the debris block's defaults.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "game/actor/cEffBrokenPiece02.h"
#include "game/bosses/boss03/cBsWork03MapFloorCtrl.h"
#include "game/bosses/boss03/cGmkBsWork03MapFloor.h"
#include "tests/game/bosses/Bs03Fixture.h"

namespace {

using Ctrl = cBsWork03MapFloorCtrl;
using Floor = cGmkBsWork03MapFloor;

// The block is default-constructed and const, so each value here comes from its own initialisers.
// A burst that leaves a field unset takes the value listed here, so changing a default also
// changes those bursts.
TEST(Bs03Floor, DebrisBlockDefaultsFollowTheTable) {
  const cEffBrokenPiece02::cCreateInfo d;
  EXPECT_EQ(d.userWord, 0);
  EXPECT_EQ(d.position, QelVec3());
  EXPECT_EQ(d.count, 0);
  EXPECT_EQ(d.spriteFile, nullptr);
  EXPECT_EQ(d.partCount, 0);
  EXPECT_EQ(d.partHashes, nullptr);
  EXPECT_EQ(d.boxes, nullptr) << "the per-piece records";
  EXPECT_EQ(d.layer, 23);
  EXPECT_EQ(d.scale, QelVec3(1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(d.distinctParts) << "the name-cycling switch";
  EXPECT_TRUE(d.randomFlipX);
  EXPECT_TRUE(d.randomFlipY);
  EXPECT_EQ(d.spreadX, 8.0f);
  EXPECT_EQ(d.spreadY, 8.0f);
  EXPECT_EQ(d.accel, QelVec3(0.0f, -0.375f, 0.0f));
  EXPECT_EQ(d.offScreenMargin, 32.0f);
  EXPECT_EQ(d.lifetime, -1.0f);
  EXPECT_EQ(d.motionMode, 1) << "the first mode word";
  EXPECT_TRUE(d.blockSolid) << "the second mode byte";
  EXPECT_EQ(d.directionMode, 0) << "the word after the modes";
  EXPECT_EQ(d.direction, QelVec3()) << "the first position";
  EXPECT_EQ(d.centre, QelVec3()) << "the second position";
  EXPECT_EQ(d.speed, 8.0f);
  EXPECT_EQ(d.angleSpread, 0.3f);
  EXPECT_EQ(d.speedVariation, 0.5f);
  EXPECT_EQ(d.maxBounceSpeed, 16.0f);
  EXPECT_EQ(d.bounceSpeedVariation, 1.0f);
  EXPECT_EQ(d.restitution, 0.6f);
  EXPECT_EQ(d.collisionCeiling, FLT_MAX) << "the last float";
  // The one difference: the landed block carries a launch rate of the
  // height for the top-view throw after the last float, which the table
  // does not list; it defaults to 0 and only mode 3 reads it.
  EXPECT_EQ(d.liftSpeed, 0.0f);
}

class Bs03FloorTest : public Bs03SceneTest {
 protected:
  // The controller gets the owner here, and the sounds it plays land in owner->sounds, where
  // soundsOf counts them.
  void SetUp() override {
    Bs03SceneTest::SetUp();
    owner = firerAt({bs03test::kHomeX, bs03test::kFloor, 0});
    ctrl.setup(owner, QelVec3(bs03test::kHomeX, bs03test::kFloor, 0), 0);
  }
  // Counts every play of the label, not just whether it was heard, so a sound played twice by
  // mistake shows up as 2.
  int soundsOf(uint32_t label) const {
    int n = 0;
    for (const enemytest::Sound& s : owner->sounds) n += s.label == label;
    return n;
  }
  int debrisEffects() {
    int n = 0;
    // Bursts already killed can still hang on the layer, so they are left out of the count.
    for (const auto& c : mScene->context().layerTask(cEffBrokenPiece02::kSceneLayer)->getChildren())
      if (auto* e = dynamic_cast<cEffBrokenPiece02*>(c.get())) n += !e->isKill();
    return n;
  }
  // Sums the pieces over the live bursts, so 25 bursts of two pieces give 50.
  int debrisPieces() {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(cEffBrokenPiece02::kSceneLayer)->getChildren())
      if (auto* e = dynamic_cast<cEffBrokenPiece02*>(c.get()))
        if (!e->isKill()) n += static_cast<int>(e->mPieces.size());
    return n;
  }
  Ctrl ctrl;
  enemytest::Firer* owner = nullptr;
};

TEST_F(Bs03FloorTest, RemovingNothingIsSilent) {
  ctrl.make(Ctrl::kLayoutNone);
  EXPECT_EQ(ctrl.mLayout, Ctrl::kLayoutNone);
  EXPECT_TRUE(owner->sounds.empty());
  EXPECT_TRUE(live<Floor>(2).empty());
}

TEST_F(Bs03FloorTest, ANewLayoutBreaksTheOldAndBuildsInOneFrame) {
  ctrl.make(Ctrl::kLayoutPunch);
  EXPECT_EQ(ctrl.mLayout, Ctrl::kLayoutPunch);
  EXPECT_EQ(live<Floor>(2).size(), 9u);
  EXPECT_EQ(soundsOf(Ctrl::kBuildSound), 1);
  // Six frames are enough for the walls as well, which turn solid on their fourth.
  frames(6);
  // These raw pointers are taken before the change because the controller's own list then holds
  // only the new blocks. They may be read for one more frame, while the removed blocks still
  // exist, and not after that.
  std::vector<Floor*> old = live<Floor>(2);
  for (Floor* f : old) EXPECT_TRUE(f->isSolid());
  ctrl.make(Ctrl::kLayoutMissile);
  EXPECT_EQ(soundsOf(Ctrl::kRemoveSound), 1);
  EXPECT_EQ(soundsOf(Ctrl::kBuildSound), 2);
  EXPECT_EQ(ctrl.mFloors.size(), 7u);
  // Building the new layout only marks the old blocks. Each one gives up its solidity in its own
  // next update, which is why a frame passes before the next check.
  for (Floor* f : old) EXPECT_TRUE(f->mRemove);
  frames(1);
  for (Floor* f : old) EXPECT_FALSE(f->isSolid()) << "a removed block stops being solid at once";
  frames(1);
  EXPECT_EQ(live<Floor>(2).size(), 7u) << "the old blocks are gone a frame later";
}

TEST_F(Bs03FloorTest, EveryRemovedCellThrowsTwoPieces) {
  // The 25-cell platform of layout 1, in the middle of the view so that no
  // piece starts off screen.
  Floor* platform = Floor::create({208.0f, 72.0f, 0}, Floor::kKindWall, 25, 1, 0, QelVec3());
  // The block goes straight onto the layer without the controller, so the debris counted below can
  // only come from its own removal.
  platform->attachToLayer(2, nullptr);
  frames(12);
  EXPECT_EQ(debrisPieces(), 0);
  platform->mRemove = true;
  frames(1);
  // 25 cells of two pieces each make 50, counted one frame after the mark.
  EXPECT_EQ(debrisPieces(), 50);
  EXPECT_EQ(debrisEffects(), 25) << "one burst per cell";
}

TEST_F(Bs03FloorTest, AWallTurnsSolidOnlyAfterItsPusherClearedItsPlace) {
  ctrl.make(Ctrl::kLayoutMissile);
  // The strong reference keeps the wall readable through all the frames that follow.
  cGmkBsWork03MapFloor::SPtr wall = ctrl.mFloors[0].lock();
  ASSERT_TRUE(wall);
  // A direction of 1 means the push goes right, so this wall's pusher has to start on its left.
  EXPECT_EQ(wall->mDir.x, 1.0f);
  frames(1);
  std::vector<cGmkBsWork03MapFloorPlAdj*> pushers = live<cGmkBsWork03MapFloorPlAdj>(2);
  ASSERT_EQ(pushers.size(), 2u) << "one per wall";
  EXPECT_LT(pushers[0]->mObjController.mPosition.x, wall->mObjController.mPosition.x) << "it comes from outside";
  EXPECT_GE(pushers[0]->mObjController.mPosition.x, bs03test::kHomeX - 248.0f - 24.0f);
  // The pusher heads for the wall's own position, so it sweeps the player out of the very place
  // that turns solid.
  EXPECT_EQ(pushers[0]->mDest, wall->mObjController.mPosition);
  // One frame has already run, so the passes look at the wall after frames 1, 2 and 3. The frame
  // at the end of the last pass is the fourth, after which the wall must be solid.
  for (int n = 1; n < 4; ++n) {
    EXPECT_FALSE(wall->isSolid()) << "frame " << n;
    frames(1);
  }
  EXPECT_TRUE(wall->isSolid());
  frames(2);
  EXPECT_TRUE(live<cGmkBsWork03MapFloorPlAdj>(2).empty()) << "the pushers have gone";
}

// The second setDark(true) changes nothing, so it must not play the sound again. Only the step
// from light to dark is heard.
TEST_F(Bs03FloorTest, TheRoomGoesDarkOnceWithOneSound) {
  cBsWork03RoomDarkCtrl dark;
  dark.setup(owner);
  dark.setDark(true);
  dark.setDark(true);
  EXPECT_TRUE(dark.mDark);
  EXPECT_EQ(soundsOf(cBsWork03RoomDarkCtrl::kDarkSound), 1);
  dark.setDark(false);
  EXPECT_FALSE(dark.mDark);
  EXPECT_EQ(soundsOf(cBsWork03RoomDarkCtrl::kDarkSound), 1) << "the light comes on without it";
}

}  // namespace
