// Gimmick 24's tubes and seeds: the pot's bounds, the tube's drop of a
// seed once opened and asked, the knock-backs and the jump by attack code
// and facing, sinking into a pot, exploding on a damaging floor, the
// seed-out bit cleared whichever way a seed goes, the carried seed, the
// scene's shared word and chain numbers that do not fit it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "tests/game/gimmicks/PlantFixture.h"

namespace {

using planttest::kSeedRestY;
using planttest::Piece;
using S = cGmkWork24::cGmkWork24ShareParams;

// Seeds that piece() makes directly bypass the tube's request, which is what marks a seed as out,
// so tests that check that mark set it first with setBits. In the shared word seed n has bit n - 1
// (seed 1 is 0x1, seed 2 is 0x2), pot 2 planted is 0x8 and tree 1 is 0x10.
class GmkWork24Test : public PlantTest {
 protected:
  // A seed of chain 1 resting on the floor at x.
  Piece* restingSeed(float x) {
    // Starting 4 pixels above the rest height makes the seed fall and land by itself.
    Piece* seed = piece(cGmkWork24::kSeed, 1, x, kSeedRestY + 4);
    EXPECT_LT(until(seed, "coActionSeedStay", 200), 200) << "the seed comes to rest";
    // The first landing makes sounds too; clearing them lets a test count just those that follow
    // its own hit.
    seed->sounds.clear();
    return seed;
  }
  // The direction is the shot's facing, and it decides which way the seed flies.
  void knock(const Piece* seed, uint32_t code, int32_t direction = cActWork::kDirRight) {
    const QelVec3& p = seed->mObjController.mPosition;
    hit<planttest::FacingShot>(p.x, p.y, code, direction);
  }
};

// PotL1 at y 60 gives the range 44 to 60, both ends included, and the markers' x values 100 and
// 140 are inside as well. PotR1's y of 10 plays no part: 43.99 is already outside.
TEST_F(GmkWork24Test, APotHoldsASeedFromItsLeftToItsRightMarkerAndUpTo16BelowTheLeftOne) {
  startRoom({{"PotL1", 100, 60, 0}, {"PotR1", 140, 10, 0}, {"PotL2", 300, 60, 0}});
  Piece* seed = new Piece(cGmkWork24::kSeed, 1, 0, 1);
  // The seed is never placed in the scene, so this pointer owns it, and it stays exactly where
  // setControllerPosition puts it.
  cWork::SPtr hold(seed);
  struct Case {
    float x, y;
    int32_t pot;
    bool inside;
  };
  const Case cases[] = {
      {120, 44, 1, true},      {120, 43.99f, 1, false}, {120, 60, 1, true},  {120, 60.01f, 1, false},
      {100, 50, 1, true},      {140, 50, 1, true},      {99.99f, 50, 1, false}, {140.01f, 50, 1, false},
      {300, 50, 2, false},  // no PotR2
  };
  for (const Case& c : cases) {
    seed->setControllerPosition(QelVec3(c.x, c.y, 0));
    EXPECT_EQ(seed->isInPot(c.pot), c.inside) << "pot " << c.pot << " at (" << c.x << ", " << c.y << ")";
  }
  // This point lies inside pot 1 while the markers exist, so the refusal below can come only from
  // the missing set data.
  seed->setControllerPosition(QelVec3(120, 50, 0));
  mScene->context().mAreaHolder = nullptr;
  EXPECT_FALSE(seed->isInPot(1)) << "no set data, no pot";
}

TEST_F(GmkWork24Test, AnOpenedTubeDropsASeedEightBelowItThatDriftsItsWayAndBouncesOnce) {
  startRoom();
  Piece* tube = piece(cGmkWork24::kTube, 1, 200, 120, 2);
  step();
  // The seed is requested before the tube is opened. The request alone sets the seed-out bit, well
  // before there is a seed.
  tube->requestSeed();
  step(5);
  EXPECT_EQ(findPiece(cGmkWork24::kSeed), nullptr) << "a seed request waits for the tube to open";
  EXPECT_EQ(bits(), 0x1u) << "seed 1 counts as out";
  // The bit is or-ed in because the waiting seed request lives in the same mState; a plain
  // assignment would wipe it and no seed would drop.
  tube->mState |= cGmkWork24::kOpenRequest;
  int frames = 0;
  cGmkWork24* seed = nullptr;
  while ((seed = findPiece(cGmkWork24::kSeed)) == nullptr && frames < 100) {
    step();
    ++frames;
  }
  ASSERT_NE(seed, nullptr);
  EXPECT_NEAR(frames, qeldemo::kTubeEvacuationFrames, 2) << "the seed comes once the opening has played";
  // Both requests are used up by the drop, so the tube does not drop a second seed.
  EXPECT_EQ(tube->mState, 0u);
  EXPECT_TRUE(seed->isFacingLeft()) << "it faces as the tube";
  EXPECT_NEAR(seed->mObjController.mPosition.y, 112, 0.5f);
  const float x0 = seed->mObjController.mPosition.x;
  EXPECT_LT(until(seed, "coActionSeedStay", 300), 300);
  EXPECT_LT(seed->mObjController.mPosition.x, x0) << "drifted left";
  EXPECT_NEAR(seed->mObjController.mPosition.y, kSeedRestY, 0.5f);
  EXPECT_EQ(bits(), 0x1u) << "still out while it rests";
  EXPECT_EQ(tube->mActionHash, hashName("coActionTubeStay"));
}

TEST_F(GmkWork24Test, ATrackThePackageLacksEndsTheWaitForItAtOnce) {
  // A copy is edited, and it is registered before the room and its pieces are made, so that they
  // load it without the two tracks.
  qelosbwriter::Package p = qeldemo::plantPuzzlePackage();
  std::erase_if(p.tracks, [](const qelosbwriter::Track& t) { return t.name == "Tube02_Evacuation" || t.name == "Tree02_In"; });
  addPackage("Set24_01.osb", p);
  startRoom();
  Piece* tube = piece(cGmkWork24::kTube, 2, 200, 120);
  Piece* tree = piece(cGmkWork24::kTree, 2, 300, planttest::kFloorY);
  step();
  // Here the opening comes before the seed request, the reverse of the test above; the tube
  // accepts either order.
  tube->mState |= cGmkWork24::kOpenRequest;
  tube->requestSeed();
  step(3);
  EXPECT_NE(findPiece(cGmkWork24::kSeed), nullptr) << "the tube did not wait for the opening it lacks";
  EXPECT_TRUE(tree->in("coActionTreeAfterGrowStay")) << "nor the tree for its growth";
}

TEST_F(GmkWork24Test, TheAttackCodeChoosesTheKnockBackOrTheJumpAndOthersAreRefused) {
  struct Case {
    uint32_t code;
    int32_t facing;
    const char* action;
    float speed, peak;  // horizontal speed in the first frames, height reached
  };
  // The sign of the speed follows the shot's facing. Code 13 covers 64 pixels in 60 frames, about
  // 1.07 a frame. Codes 2, 8 and 12 must leave the seed at rest, hence speed and peak 0.
  const Case cases[] = {
      {1, cActWork::kDirRight, "coActionSeedHitBack", 1.6f, 8},
      {3, cActWork::kDirRight, "coActionSeedHitBack", 2.0f, 16},
      {7, cActWork::kDirLeft, "coActionSeedHitBack", -2.0f, 16},
      {13, cActWork::kDirLeft, "coActionSeedJump", -64.0f / 60.0f, 128},
      {13, cActWork::kDirRight, "coActionSeedJump", 64.0f / 60.0f, 128},
      {2, cActWork::kDirRight, "coActionSeedStay", 0, 0},
      {8, cActWork::kDirRight, "coActionSeedStay", 0, 0},
      {12, cActWork::kDirRight, "coActionSeedStay", 0, 0},
  };
  startRoom();
  for (const Case& c : cases) {
    Piece* seed = restingSeed(400);
    knock(seed, c.code, c.facing);
    EXPECT_TRUE(seed->in(c.action)) << "code " << c.code;
    step();
    EXPECT_NEAR(seed->getTweenVelocity(QelObjController::kPosX), c.speed, 1e-4f) << "code " << c.code;
    float top = seed->mObjController.mPosition.y;
    // After a refused code the seed is still in its stay action, so the loop does not run and the
    // peak remains 0.
    for (int i = 0; i < 200 && !seed->in("coActionSeedStay"); ++i) {
      step();
      top = std::max(top, seed->mObjController.mPosition.y);
    }
    EXPECT_NEAR(top - kSeedRestY, c.peak, 1.5f) << "code " << c.code;
    if (c.peak > 0) EXPECT_EQ(seed->count(cGmkWork24::kLandSound), 2) << "code " << c.code << ": landing and hop";
    // The seed is removed before the next case puts a new one at the same x.
    seed->setKill(true);
    step();
  }
}

TEST_F(GmkWork24Test, ASeedRestingInAPotSinks32PixelsAndPlantsIt) {
  // Pot 2 reaches from 6 below the rest height to 10 above it and from x 380 to 420, so a seed
  // resting at x 400 is inside.
  startRoom({{"PotL2", 380, kSeedRestY + 10, 0}, {"PotR2", 420, 0, 0}});
  setBits(0x2);  // seed 2 out
  Piece* seed = piece(cGmkWork24::kSeed, 2, 400, kSeedRestY + 4);
  EXPECT_LT(until(seed, "coActionSeedEnterPot", 200), 200);
  // Sinking has only begun here: 0x2 is cleared and 0x8 set as the action starts, not when the
  // seed vanishes.
  EXPECT_EQ(bits(), 0x8u) << "seed 2 in, pot 2 planted";
  EXPECT_EQ(seed->count(cGmkWork24::kPotSound), 1);
  EXPECT_EQ(seed->mSeq.get()->layer(), 8) << "drawn behind the pot";
  const float y0 = seed->mObjController.mPosition.y;
  // The seed ends itself during a step, so the loop watches it through a weak pointer instead of
  // the raw one.
  QelTWeakPointer<Piece> held(seed);
  int frames = 0;
  while (held.get() != nullptr && !held.get()->isKill() && frames < 100) {
    step();
    ++frames;
  }
  // One pixel a frame makes 32 frames for 32 pixels.
  EXPECT_EQ(frames, 32);
  if (held.get() != nullptr) EXPECT_NEAR(y0 - held.get()->mObjController.mPosition.y, 32, 1.01f);
  EXPECT_EQ(bits(), 0x8u) << "its end leaves the pot planted";
}

TEST_F(GmkWork24Test, ADamagingFloorExplodesTheSeedWithoutALandingSound) {
  // The first flight ends on it: no bounce.
  startRoom({}, 20, 30);
  setBits(0x1);
  // Columns are 16 pixels wide, so x 400 is column 25, within the damaging run that starts at
  // column 20 (x 320).
  Piece* seed = piece(cGmkWork24::kSeed, 1, 400, 200);
  EXPECT_LT(until(seed, "coActionSeedExplode", 200), 200);
  EXPECT_EQ(seed->count(cGmkWork24::kLandSound), 0);
  EXPECT_TRUE(seed->isKill());
  EXPECT_EQ(bits(), 0u) << "seed 1 is no longer out";
  step(2);
  // The hop ends on it: one landing sound, then the rest explodes it.
  seed = restingSeed(264);
  // The explosion above cleared the bit, so it is set again for the second seed.
  setBits(0x1);
  // The run begins 56 pixels to the right, 28 frames away at the knock-back's speed of 2. The
  // first landing falls short of it and the hop carries the seed on.
  knock(seed, 3);
  int frames = 0;
  while (!seed->isKill() && frames < 200) {
    step();
    ++frames;
  }
  EXPECT_TRUE(seed->isKill());
  EXPECT_GE(seed->mObjController.mPosition.x, 320) << "it came down on the damaging run";
  EXPECT_EQ(seed->count(cGmkWork24::kLandSound), 1) << "the first landing only";
  EXPECT_EQ(bits(), 0u);
}

TEST_F(GmkWork24Test, DestroyingASeedClearsItsSeedOutBitAndAFruitsItsTreeBit) {
  startRoom();
  Piece* seed = restingSeed(400);
  // Both bits are set to show that each piece clears its own: the seed's end leaves 0x10 standing,
  // and the fruit's end then removes it.
  setBits(0x1 | 0x10);
  seed->setKill(true);
  step(2);
  EXPECT_EQ(bits(), 0x10u);
  Piece* fruit = piece(cGmkWork24::kFruit, 1, 300, 100);
  step();
  fruit->setKill(true);
  step(2);
  EXPECT_EQ(bits(), 0u) << "a grown fruit lost unpicked: tree 1 bears no fruit";
}

TEST_F(GmkWork24Test, ACarriedSeedNeitherFallsNorPlantsButStillExplodesOverADamagingFloor) {
  startRoom({{"PotL1", 100, 100, 0}, {"PotR1", 140, 0, 0}}, 40, 44);
  setBits(0x1);
  Piece* seed = restingSeed(400);
  // What the carrying enemy does: takes it and moves it each frame.
  static_cast<cGmkWork*>(seed)->startCarried();
  EXPECT_EQ(seed->mState & cGmkWork24::kCarried, cGmkWork24::kCarried);
  EXPECT_EQ(seed->mHitFlags & cHitWork::kHitEnable, 0u) << "no longer hit";
  // The first point is in mid-air, where a free seed would fall. The second is inside pot 1 (y 84
  // to 100, x 100 to 140), where a free seed could be planted.
  for (const QelVec3& at : {QelVec3(400, 200, 0), QelVec3(120, 90, 0)}) {
    for (int i = 0; i < 10; ++i) {
      seed->setControllerPosition(at);
      step();
    }
    EXPECT_TRUE(seed->in("coActionSeedStay")) << "at " << at.x << ", " << at.y;
    EXPECT_NEAR(seed->mObjController.mPosition.y, at.y, 0.01f) << "it does not fall";
  }
  EXPECT_EQ(bits(), 0x1u) << "nothing planted";
  const QelTWeakPointer<Piece> held(seed);
  // x 664 is column 41, inside the damaging run that starts at column 40.
  seed->setControllerPosition(QelVec3(664, kSeedRestY, 0));
  step(2);
  EXPECT_TRUE(held.get() == nullptr || held.get()->isKill());
  EXPECT_EQ(bits(), 0u);
}

TEST_F(GmkWork24Test, WithoutAScrollNoFloorDamages) {
  Piece* seed = new Piece(cGmkWork24::kSeed, 1, 0, 1);
  cWork::SPtr hold(seed);
  seed->setControllerPosition(QelVec3(8, 8, 0));
  EXPECT_FALSE(seed->isOnDamageFloor());
  // The seed keeps its position at (8, 8), in column 0, so the new room is all that changes the
  // answer.
  startRoom({}, 0, 4);
  EXPECT_TRUE(seed->isOnDamageFloor());
}

TEST_F(GmkWork24Test, TheWorksOfOneSceneShareOneWordAndAnotherSceneStartsAtZero) {
  startRoom();
  Piece* a = piece(cGmkWork24::kTube, 1, 100, 100);
  Piece* b = piece(cGmkWork24::kTube, 2, 200, 100);
  step();
  a->requestSeed();
  b->requestSeed();
  EXPECT_EQ(S::get(), S::dtiCast(mScene->getShareParams(nullptr, S::kShareKey)));
  // Tube 1 wrote bit 0 and tube 2 bit 1, and both show up in one word.
  EXPECT_EQ(bits(), 0x3u);
  cScene other(nullptr, nullptr, nullptr, nullptr);
  // The second scene must hand out an object of its own, untouched by the two requests made in the
  // first.
  const S* fresh = S::dtiCast(other.getShareParams(&S::sDTI, S::kShareKey));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, S::get());
  EXPECT_EQ(fresh->mBits, 0u);
}

TEST_F(GmkWork24Test, AChainNumberOutsideTheWordReadsClearAndWritesNothing) {
  startRoom();
  // With all bits set, a clear reading can come only from the range check, not from the word's
  // contents.
  setBits(0xFFFFFFFFu);
  for (int32_t bit : {-1, 32, 40})
    EXPECT_FALSE(cGmkWork24::testShareBit(bit)) << bit;
  // Now the word is empty, so that a stray write would show.
  setBits(0);
  Piece* zero = piece(cGmkWork24::kTube, 0, 100, 100);
  Piece* far = piece(cGmkWork24::kTube, 40, 200, 100);
  step();
  // Chain 0 would need bit -1 and chain 40 bit 39, both outside the 32-bit word. Only the write to
  // the word is dropped; the request in mState stays.
  zero->requestSeed();
  far->requestSeed();
  cGmkWork24::writeShareBit(32, true);
  EXPECT_EQ(bits(), 0u);
  EXPECT_EQ(zero->mState, cGmkWork24::kSeedRequest) << "the tube still drops its seed";
}

}  // namespace
