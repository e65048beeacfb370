// The breakable block the red drill knocks out of a wall: its straight and
// parabolic flights, its break off screen and under a rider, the debris it
// leaves and its solid body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/flow/cWorkGroup.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/final_boss/BsWork07Block.h"
#include "tests/game/final_boss/Bs07SecondFixture.h"
#include "tools/demo/QelDemoArt.h"

namespace {

using BsWork07::SecondForm::cGmkWork98;


// Blocks are spawned in the group kBlocks and followed until isKill; the checks then read the last
// position and the debris left on its scene layer. The player is kept apart at x 64 until ride()
// puts it on a block.
class Bs07BlockTest : public Bs07SecondTest {
 protected:
  void SetUp() override {
    Bs07SecondTest::SetUp();
    arena();
    player = playerAt(QelVec3(64, 40, 0));
    frames(1);
  }
  // The mode and angle, in degrees, are set before the block is spawned. Size 0 uses the "1cell"
  // tracks and size 1 the "2cell" ones.
  cGmkWork98* straight(const QelVec3& at, float angle, int32_t size = 0) {
    cGmkWork98* b = new cGmkWork98(size, 0, 0, 0);
    b->mMoveMode = cGmkWork98::kStraight;
    b->mAngle = angle;
    return spawn(b, at, kBlocks);
  }
  std::vector<cEffBrokenPiece02*> debris() {
    std::vector<cEffBrokenPiece02*> out;
    // The layer may hold other works, for which the cast gives null; pieces already marked to be
    // killed are not counted.
    for (const auto& c : mScene->context().layerTask(cEffBrokenPiece02::kSceneLayer)->getChildren())
      if (cEffBrokenPiece02* e = cEffBrokenPiece02::castFrom(c.get()); e != nullptr && !e->isKill()) out.push_back(e);
    return out;
  }
  // Stands the player on the block's body: it rides the block from the
  // next terrain step on.
  void ride(cGmkWork98* b) {
    if (cWorkGroup* players = getWorkGroup(cWorkGroup::kPlayers)) players->add(player);
    // The player is put 4 above the block's position, over its body, and ground mode lets the next
    // terrain step find the block as its carrier.
    player->setControllerPosition(QelVec3(pos(b).x, pos(b).y + 4.0f, 0));
    player->setTerrainMode(QelAdjustControl::kGround);
  }
  cTestPlayer* player = nullptr;
};

// At 150 degrees a step of 2 is about -1.73 across and +1.0 up.
TEST_F(Bs07BlockTest, AStraightBlockFliesAtTwoPerFrameAndBreaksSixteenPixelsOffScreen) {
  cGmkWork98* b = straight(QelVec3(200, 120, 0), 150.0f);
  frames(2);
  ASSERT_TRUE(b->isSolid());
  QelVec3 last = pos(b);
  frames(1);
  const float a = 150.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(pos(b).x - last.x, 2.0f * std::cos(a), 1e-3f);
  EXPECT_NEAR(pos(b).y - last.y, 2.0f * std::sin(a), 1e-3f);
  QelVec3 before = pos(b);
  ASSERT_GT(until([&] {
              // Updated only while the block lives, so it ends as the last position seen before
              // the kill.
              if (!b->isKill()) before = pos(b);
              return b->isKill();
            }, 600), 0);
  EXPECT_GT(offScreen(pos(b)), 16.0f);
  // One step back from the last living position must still be within the 16 pixel margin, so the
  // block cannot have flown on for long beyond it.
  EXPECT_LE(offScreen(before - QelVec3(2.0f * std::cos(a), 2.0f * std::sin(a), 0)), 16.0f)
      << "it breaks on its first frame past the margin";
  const std::vector<cEffBrokenPiece02*> pieces = debris();
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_EQ(pieces[0]->mPieces.size(), 4u);
  // The dot product with the flight direction is positive when a piece moves forward along it,
  // whatever its sideways speed.
  for (const cEffBrokenPiece02::cPiece& p : pieces[0]->mPieces)
    EXPECT_GT(p.velocity.x * std::cos(a) + p.velocity.y * std::sin(a), 0.0f) << "debris along the flight";
}

// The block moves 2 per frame, so in about 60 frames it covers some 120 pixels; the check for more
// than 100 would fail if it stopped on cracking.
TEST_F(Bs07BlockTest, ARiddenBlockCracksAtOnceAndBreaksSixtyFramesLaterStillFlying) {
  cGmkWork98* b = straight(QelVec3(200, 120, 0), 0.0f, 1);
  frames(2);
  EXPECT_EQ(track(b->mObjSeq.get()), h("2cell"));
  ride(b);
  ASSERT_GT(until([&] { return track(b->mObjSeq.get()) == h("2cell_Crack"); }, 3), 0) << "cracked once stood on";
  EXPECT_EQ(player->mAdjustControl->getCarrier(), b->mAdjustControl.get());
  const float x = pos(b).x;
  const int n = until([&] { return b->isKill(); }, 120);
  EXPECT_NEAR(n, 60, 1);
  EXPECT_GT(pos(b).x, x + 100.0f) << "it kept flying while cracked";
  EXPECT_EQ(debris().size(), 1u);
}

// The 60 frames are a minimum: a crack track that runs longer holds the break back until it ends,
// here at about 90.
TEST_F(Bs07BlockTest, ACrackLongerThanSixtyFramesBreaksTheBlockAtItsEnd) {
  qelosbwriter::Package p = qeldemo::set98BlockPackage();
  for (qelosbwriter::Track& t : p.tracks)
    if (t.name == "1cell_Crack") t = qeldemo::cellTrack("1cell_Crack", {1}, 90.0f, true);
  // The changed package has to be in place before the block is created, so that the block plays
  // the longer track.
  addPackage(qeldemo::kSet98BlockPackage, p);
  cGmkWork98* b = straight(QelVec3(100, 120, 0), 0.0f);
  frames(2);
  ride(b);
  const int n = until([&] { return b->isKill(); }, 200);
  EXPECT_NEAR(n, 90, 2);
}

// From (200, 120) the peak should be near y 184, and the block should pass its starting height
// again near x 136, the negative distance meaning toward -x. The tolerance of 2 allows for
// positions being seen only once per frame.
TEST_F(Bs07BlockTest, AParabolicBlockRisesToItsHeightAndComesDownItsDistanceAway) {
  cGmkWork98* b = new cGmkWork98(0, 0, 0, 0);
  b->mMoveMode = cGmkWork98::kParabolic;
  b->mHeight = 64.0f;
  b->mDistance = -64.0f;
  const QelVec3 start(200, 120, 0);
  spawn(b, start, kBlocks);
  float top = start.y;
  frames(2);
  ASSERT_GT(until([&] {
              // The peak is gathered inside the condition because it is evaluated as the flight
              // goes on; after the wait only the final position is left to read.
              top = std::max(top, pos(b).y);
              return pos(b).y < start.y;
            }, 400), 0);
  EXPECT_NEAR(top - start.y, 64.0f, 2.0f);
  EXPECT_NEAR(pos(b).x - start.x, -64.0f, 2.0f);
}

}  // namespace
