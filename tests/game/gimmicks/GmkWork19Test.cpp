// Gimmick 19: the generator measures its pool and lays out its tiles, a
// qualifying hit stops it and purifies the water, and it stays down for good
// or restarts and poisons the water again; the players' floor test follows.
#include <gtest/gtest.h>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/gimmicks/cGmkWork19.h"
#include "tests/game/gimmicks/CellFixture.h"
#include "tools/demo/QelDemoSideGimmicks.h"

namespace {

// Each call of start() replaces gen and water, so a test that needs several generators kills the
// old one first and must not use pointers kept from before.
class GmkWork19Test : public CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    for (const auto& [name, package] : qeldemo::sideGimmickPackages()) addPackage(name, package);
  }
  // A map with the tiles on layer 0 and a generator at (x, y), run for a frame.
  cGmkWork19* start(const Tiles& tiles, float x, float y, int32_t a = 1, int32_t b = 0) {
    startMap({{0, tiles}});
    cameraAt(208, 120);
    gen = place(new cGmkWork19(a, b, 0, 0, 0), 2);
    gen->setPosition(x, y, 0);
    // The water and its tiles exist only after this first update, which is why the position is set
    // before it and mWater is read after it.
    step();
    water = gen->mWater.get();
    return gen;
  }
  // Tiles of one index on a row from a first column.
  static Tiles run(int32_t first, int32_t count, int32_t row, uint16_t tile = cGmkWork19::kWaterTile) {
    // As an example, run(7, 3, 2) fills columns 7, 8 and 9 of row 2, which is x 112 to 160.
    Tiles t;
    for (int32_t c = first; c < first + count; ++c) t[{c, row}] = tile;
    return t;
  }
  std::vector<uint32_t> tileTracks() const {
    std::vector<uint32_t> out;
    // A tile without a sequence gives 0 instead of being skipped, so the list keeps one entry per
    // segment and still shows the order.
    for (const cGmkWork19WaterSeq::SPtr& s : water->mSegments)
      out.push_back(s->mSeq.get() != nullptr ? s->mSeq.get()->trackHash() : 0);
    return out;
  }
  int32_t floorAt(float x, float y) const { return gen->getFloorKindAt(QelVec3(x, y, 0)); }
  // A shot of the attack type over the generator for a frame, then gone.
  void shoot(uint32_t attackType) {
    const QelVec3& at = gen->mObjController.mPosition;
    shot(at.x, at.y + 16, 0, 8, attackType);
    // The shot lives for exactly one update, so the generator gets a single fresh hit and no
    // repeated contact.
    step();
    endShots();
  }
  cGmkWork19* gen = nullptr;
  cGmkWork19Water* water = nullptr;
};

uint32_t tileTrack(int32_t part) { return cGmkWork19WaterSeq::trackHash(part, cGmkWork19WaterSeq::kPoisoned); }

TEST_F(GmkWork19Test, ThePoolIsMeasuredOnTheRowBelowAndLaidOutFromLeftToRight) {
  using W = cGmkWork19WaterSeq;
  // Here dir is the expected mWaterDir, -1 for a pool on the left and 1 for one on the right. It
  // is also 1 when no water is found.
  struct Case {
    const char* what;
    Tiles tiles;
    float x;
    int32_t dir;
    std::vector<uint32_t> tracks;
  };
  // The generator stands at y 40: row 2 is the row 8 pixels below it.
  const Case cases[] = {
      {"one tile on the left", run(9, 1, 2), 160, -1, {tileTrack(W::kLeft)}},
      {"two tiles on the left", run(8, 2, 2), 160, -1, {tileTrack(W::kLeft), tileTrack(W::kRight)}},
      {"four tiles on the right", run(10, 4, 2), 160, 1,
       {tileTrack(W::kLeft), tileTrack(W::kMiddle), tileTrack(W::kMiddle), tileTrack(W::kRight)}},
      {"no water", run(9, 1, 3), 160, 1, {}},
      {"75 is water too", run(10, 3, 2, cGmkWork19::kWaterTileAlt), 160, 1,
       {tileTrack(W::kLeft), tileTrack(W::kMiddle), tileTrack(W::kRight)}},
      {"another index ends the pool", [] {
         // The run covers columns 6 to 9 and index 487 cuts it at column 7. Scanning left from
         // column 9 finds 9 and 8 and stops, so column 6 is not counted although it holds water.
         Tiles t = run(6, 4, 2);
         t[{7, 2}] = 487;
         return t;
       }(), 160, -1, {tileTrack(W::kLeft), tileTrack(W::kRight)}},
      // x = 16k tests column k - 1 on the left, then starts the right scan at k.
      {"a boundary tests the column to its left", run(9, 1, 2), 160, -1, {tileTrack(W::kLeft)}},
      {"a boundary scans right from its own column", run(10, 2, 2), 160, 1,
       {tileTrack(W::kLeft), tileTrack(W::kRight)}},
      {"off a boundary the right scan starts at x + 8", run(10, 2, 2), 156, 1,
       {tileTrack(W::kLeft), tileTrack(W::kRight)}},
  };
  // With x 160, which is 16 times 10, the left test reads column 9 and the right scan starts at
  // column 10. With x 156 the right scan starts at 164, which is also in column 10.
  for (const Case& c : cases) {
    start(c.tiles, c.x, 40);
    ASSERT_NE(water, nullptr) << c.what;
    EXPECT_EQ(gen->mWaterDir, c.dir) << c.what;
    EXPECT_EQ(tileTracks(), c.tracks) << c.what;
    // The left pool mirrors the generator; the tiles go from -16n (left) or 0.
    EXPECT_FLOAT_EQ(gen->mSeq.get()->mParams.mLocalMatrix[0], float(c.dir)) << c.what;
    // Tile positions are relative to the generator and always rise from left to right. Two tiles
    // on the left sit at -32 and -16, four on the right at 0, 16, 32 and 48.
    const float first = c.dir < 0 ? -16.0f * float(water->mSegments.size()) : 0.0f;
    for (size_t i = 0; i < water->mSegments.size(); ++i)
      EXPECT_EQ(water->mSegments[i]->mPos, QelVec3(first + 16.0f * float(i), 0, 0)) << c.what << " tile " << i;
    gen->setKill(true);
    // The water ends only at an update after its generator has gone, so two steps clear both
    // before the next map is started.
    step(2);
  }
}

TEST_F(GmkWork19Test, TheFloorQueryCoversThePoolBoundsIncluded) {
  start(run(7, 3, 2), 160, 40);
  struct Case {
    float x, y;
    int32_t kind;
  };
  // The pool spans x 112 to 160, and its height runs from the generator's y 40 down 16 pixels to
  // 24. Points exactly on an edge count, and a tenth of a pixel beyond gives 0.
  for (const Case& c : {Case{112, 24, 2}, Case{160, 40, 2}, Case{111.9f, 30, 0}, Case{160.1f, 30, 0},
                        Case{130, 23.9f, 0}, Case{130, 40.1f, 0}})
    EXPECT_EQ(floorAt(c.x, c.y), c.kind) << c.x << ", " << c.y;
  // No water on either side: only the generator's own x.
  start(run(7, 3, 5), 160, 40);
  // The tiles on row 5 are not on the row that is measured, so the pool has no width and only x
  // 160 itself still answers 2.
  EXPECT_EQ(floorAt(160, 30), 2);
  EXPECT_EQ(floorAt(160.5f, 30), 0);
}

TEST_F(GmkWork19Test, OnlyFreshHitsOfTypesOneAndThirtySixStopIt) {
  for (const uint32_t type : {1u, 36u, 11u, 0u, 13u}) {
    start(run(7, 3, 2), 160, 40);
    shoot(type);
    step(2);
    const bool stops = type == 1 || type == 36;
    EXPECT_EQ(gen->mAnimIndex, stops ? cGmkWork19::kStopping : cGmkWork19::kRunning) << "type " << type;
    // Stopping also clears kHitEnable, so no further hit is taken until the generator runs again;
    // a refused type leaves the bit set.
    EXPECT_EQ(gen->mHitFlags & cHitWork::kHitEnable, stops ? 0u : cHitWork::kHitEnable) << "type " << type;
    gen->setKill(true);
    step(2);
  }
}

TEST_F(GmkWork19Test, PurifyingTakesTheHitShapeOutAfterFiveFramesAndTheWaterBackAfterFive) {
  start(run(7, 3, 2), 160, 40, 1);
  shoot(1);
  // Stopping plays out, then the generator goes down and purifies.
  int n = 0;
  // The limit of 100 keeps a generator that never purifies from hanging the test; the animation
  // check that follows would then fail.
  while (water->mPurified == 0 && n < 100) {
    step();
    ++n;
  }
  // Down, and with parameter 1 not 0 at once restarting.
  ASSERT_EQ(gen->mAnimIndex, cGmkWork19::kRestarting);
  EXPECT_NEAR(n, qeldemo::kGeneratorStopFrames, 2.0);
  // The query comes before each step, so the floor is still poisonous in the purifying frame and
  // the four after it, and clear on the sixth look.
  for (int f = 0; f < 5; ++f) {
    EXPECT_EQ(floorAt(130, 30), 2) << "purification frame " << f;
    step();
  }
  EXPECT_EQ(floorAt(130, 30), 0);
  for (const cGmkWork19WaterSeq::SPtr& s : water->mSegments) EXPECT_EQ(s->mState, cGmkWork19WaterSeq::kClean);
  // The tiles are already kClean here, but their effect sequences run on for five more frames
  // until the water reaches coActionClean.
  step(5);
  EXPECT_EQ(water->mActionHash, hashName("coActionClean"));
  for (const cGmkWork19WaterSeq::SPtr& s : water->mSegments) EXPECT_EQ(s->mEffectSeq.get(), nullptr);
}

TEST_F(GmkWork19Test, ParameterZeroSetsTheFlagAndStaysDownOthersRestartAfter1800FramesAndTheStart) {
  start(run(7, 3, 2), 160, 40, 0, 4);
  shoot(36);
  step();
  // The second parameter is an offset to the flag number, so 4 sets kStoppedFlag + 4.
  EXPECT_TRUE(checkGameFlag(cGmkWork19::kStoppedFlag + 4));
  // This is well past the 1800 frames after which the other parameters bring the generator back.
  step(2000);
  EXPECT_EQ(gen->mAnimIndex, cGmkWork19::kDown);
  EXPECT_EQ(water->mPurified, 1);
  EXPECT_EQ(floorAt(130, 30), 0);
  gen->setKill(true);
  step(2);

  // The flag set by the first half is cleared, or the later check that parameter 2 leaves it alone
  // would read the old value.
  setGameFlag(cGmkWork19::kStoppedFlag + 4, false);
  start(run(7, 3, 2), 160, 40, 2, 4);
  shoot(1);
  while (water->mPurified == 0) step();
  EXPECT_FALSE(checkGameFlag(cGmkWork19::kStoppedFlag + 4));
  int n = 0;
  // Counting begins in the frame that purified the water, so n is the 1800-frame wait plus the
  // whole start animation, with the stop animation left out.
  while (water->mPurified == 1 && n < 3000) {
    step();
    ++n;
  }
  EXPECT_EQ(n, 1800 + int(qeldemo::kGeneratorStartFrames));
  EXPECT_EQ(gen->mAnimIndex, cGmkWork19::kRunning);
  EXPECT_EQ(gen->mHitFlags & cHitWork::kHitEnable, cHitWork::kHitEnable);
  step(4);
  EXPECT_EQ(floorAt(130, 30), 0) << "the hit shape comes back 5 frames after the water";
  step(1);
  EXPECT_EQ(floorAt(130, 30), 2);
}

TEST_F(GmkWork19Test, ADestroyedGeneratorsWaterEndsAtItsNextUpdate) {
  start(run(7, 3, 2), 160, 40);
  // The weak link turns false when the water is destroyed, which the raw pointer in the fixture
  // could not show.
  QelTWeakPointer<cGmkWork19Water> link(water);
  gen->setKill(true);
  step(2);
  EXPECT_FALSE(link);
  // The query goes through the global function the players' floor test uses, since the generator
  // that floorAt() asks is gone.
  EXPECT_EQ(getWaterFloorKindAt(QelVec3(130, 30, 0)), 0);
}

TEST_F(GmkWork19Test, TheSetKindAndTheTypeRecordsMakeTheGeneratorWithItsIntegers) {
  startMap({{0, run(7, 3, 2)}});
  QelSetLayer* layer = startSetLayer({"main", {0x6001B}, {qelsetdata::Entry{0x6001B, 160, 40, 0, 3, 5, 0, 0}}});
  ASSERT_NE(layer, nullptr);
  step(2);
  cGmkWork19* placed = cGmkWork19::castFrom(onlyWork(layer));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->mPlacedPos, QelVec3(160, 40, 0));
  // The entry's integers 3 and 5 follow its position and arrive as the first two creation
  // arguments.
  EXPECT_EQ(placed->mCreateArgs[0], 3);
  EXPECT_EQ(placed->mCreateArgs[1], 5);
  EXPECT_EQ(placed->mWorkDef, cGmkWork19::kWorkDef);
  EXPECT_EQ(placed->mWater.get()->mSegments.size(), 3u);

  cWork::SPtr made(createWorkByName("cGmkWork19", 1, 2, 3, 4));
  ASSERT_NE(cGmkWork19::castFrom(made.get()), nullptr);
  EXPECT_EQ(made->mCreateArgs[3], 4);
  cWork::SPtr water(createWorkByName("cGmkWork19Water", 0, 0, 0, 0));
  EXPECT_NE(cGmkWork19Water::castFrom(water.get()), nullptr);
  // The tile is made through its own type record, without a generator to choose its part or track,
  // so the test sees the defaults: the right-hand part and no sequence.
  QelTSharedPointer<QelObject> tile(static_cast<QelObject*>(cGmkWork19WaterSeq::staticDTI()->create()));
  const cGmkWork19WaterSeq* plain = cGmkWork19WaterSeq::castFrom(tile.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->mPart, cGmkWork19WaterSeq::kRight);
  EXPECT_EQ(plain->mSeq.get(), nullptr);
}

}  // namespace
