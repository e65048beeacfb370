// The cell gimmicks of the areas: dimension strips that open once and stay
// open, the ice floor melting both layers, the sand and snow cells handing
// their hits to gimmick 08, and the area-B field painted under the player.
#include <gtest/gtest.h>

#include "engine/core/object/QelDTI.h"
#include "game/gimmicks/cGmkHitCellVariants.h"
#include "game/gimmicks/cGmkWork08.h"
#include "tests/game/gimmicks/CellFixture.h"

namespace {

class HitCellVariantsTest : public CellTest {
 protected:
  template <class G>
  G* start(const std::vector<std::pair<uint8_t, CellTiles>>& layers) {
    startMap(layers);
    cameraAt(208, 120);
    G* g = G::create();
    step(2);
    return g;
  }
  static bool hasSprite(cGmkHitCell* g, int32_t c, int32_t r) { return g->mSprites.count(cGmkHitCell::keyOf(c, r)); }
};

// A strip of pattern 0 (0x410 at the top to 0x413 at the bottom) in
// column 5 from row 2, and one of pattern 1 in column 9.
CellTiles strips() {
  CellTiles t;
  for (int32_t i = 0; i < 4; ++i) t[{5, 2 + i}] = uint16_t(0x413 - i);
  for (int32_t i = 0; i < 8; ++i) t[{9, 2 + i}] = uint16_t(0x437 - i);
  return t;
}

TEST_F(HitCellVariantsTest, EachVariantIsMadeByNameAndByItsRoutineOnLayerTwo) {
  startMap({{0, {}}});
  for (const char* name : {"cGmkHitCellAreaBField", "cGmkHitCellDimension", "cGmkHitCellIceFloor", "cGmkHitCellS08Sand",
                           "cGmkHitCellS08Snow"}) {
    const QelDTI* dti = QelDTI::findByName(name);
    ASSERT_NE(dti, nullptr) << name;
    cGmkHitCell::SPtr g(cGmkHitCell::dtiCast(dti->create()));
    ASSERT_TRUE(g) << name;
    EXPECT_FALSE(g->mPatterns.empty()) << name;
  }
  cGmkHitCellDimension* d = cGmkHitCellDimension::create();
  EXPECT_EQ(d->mLayerIndex, 2);
  EXPECT_EQ(d->getParent(), mScene->context().layerTask(2));
  EXPECT_EQ(d->mPatterns.size(), 4u);
}

TEST_F(HitCellVariantsTest, ADimensionStripOpensOnceAndStaysOpen) {
  CellTiles t = strips();
  // The strip in column 9 has a cell already changed.
  t[{9, 4}] = 0x445;
  auto* d = start<cGmkHitCellDimension>({{0, t}});
  ASSERT_TRUE(hasSprite(d, 5, 2));
  ASSERT_TRUE(hasSprite(d, 9, 2));
  shot(5 * 16 + 8, 4 * 16, 0, 4, 16);
  shot(9 * 16 + 8, 5 * 16, 0, 4, 44);
  step(2);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(tile(5, 2 + i), 0x423 - i) << i;
  EXPECT_EQ(tile(9, 4), 0x445) << "a changed cell is not rewritten";
  EXPECT_EQ(tile(9, 2), 0x447);
  EXPECT_TRUE(game().isGameFlag(692));
  EXPECT_TRUE(game().isGameFlag(693));
  EXPECT_FALSE(hasSprite(d, 5, 2)) << "its codes are no longer the pattern's";
  // A fresh strip of an opened pattern gets no sprite.
  endShots();
  scroll->setTile(0, 20, 2, 0x413);
  scroll->setTile(0, 20, 3, 0x412);
  step(2);
  EXPECT_FALSE(hasSprite(d, 20, 2));
}

TEST_F(HitCellVariantsTest, ADimensionStripTakesOnlyItsAttackTypes) {
  auto* d = start<cGmkHitCellDimension>({{0, strips()}});
  shot(5 * 16 + 8, 4 * 16, 0x30, 4, 10);
  step(3);
  EXPECT_EQ(tile(5, 2), 0x413);
  EXPECT_FALSE(game().isGameFlag(692));
  EXPECT_TRUE(hasSprite(d, 5, 2));
}

TEST_F(HitCellVariantsTest, TheIceFloorMeltsBothLayersAndDropsItsSpriteThatFrame) {
  auto* ice = start<cGmkHitCellIceFloor>({{0, {{{4, 3}, 0x23}, {{7, 3}, 0x19}}}, {1, {{{4, 3}, 100}, {{7, 3}, 60}}}});
  ASSERT_TRUE(hasSprite(ice, 4, 3));
  // A sub-kind 1 rectangle (a flame) on the first, another kind on the second.
  CellAttacker* flame = shot(4 * 16 + 8, 3 * 16 + 8, 0);
  flame->attacks[0].mElement = 1;
  shot(7 * 16 + 8, 3 * 16 + 8, 0x30);
  step(2);
  EXPECT_EQ(tile(4, 3), 0x24);
  EXPECT_EQ(tile(4, 3, 1), 92);
  EXPECT_FALSE(hasSprite(ice, 4, 3));
  EXPECT_EQ(tile(7, 3), 0x19);
  EXPECT_EQ(tile(7, 3, 1), 60);
  EXPECT_TRUE(hasSprite(ice, 7, 3));
}

class SandSnowCellsTest : public HitCellVariantsTest {
 protected:
  // The attribute layer (id 1) is the map's first layer: its tiles are the
  // cells' codes.
  template <class G>
  G* startArea(const CellTiles& attributes) {
    game().mAreaCode = cGmkWork08::kAreaA;
    return start<G>({{1, attributes}, {0, {}}});
  }
  static size_t launchers() { return GmkWork08::cShareParams::current()->mLaunchers.size(); }
  static size_t destroyers() { return GmkWork08::cShareParams::current()->mDestroyers.size(); }
};

TEST_F(SandSnowCellsTest, ASandCellHitByADigLaunchesAndKeepsItsSprite) {
  auto* sand = startArea<cGmkHitCellS08Sand>({{{4, 3}, cGmkWork08::kSand}});
  ASSERT_TRUE(hasSprite(sand, 4, 3));
  shot(4 * 16 + 8, 3 * 16 + 8, 0, 4, 13);
  step(2);
  EXPECT_EQ(launchers(), 1u);
  EXPECT_EQ(tile(4, 3), cGmkWork08::kSand);
  EXPECT_TRUE(hasSprite(sand, 4, 3));
}

TEST_F(SandSnowCellsTest, ASnowCellLaunchesUnderADigAndClearsUnderABlow) {
  auto* snow = startArea<cGmkHitCellS08Snow>({{{4, 3}, cGmkWork08::kSnow}, {{9, 3}, cGmkWork08::kSnow}});
  shot(4 * 16 + 8, 3 * 16 + 8, 0, 4, 13);
  step(2);
  EXPECT_EQ(launchers(), 1u);
  EXPECT_EQ(destroyers(), 0u);
  EXPECT_TRUE(hasSprite(snow, 4, 3)) << "a dig keeps the sprite";
  endShots();
  shot(9 * 16 + 8, 3 * 16 + 8, 0, 4, 10);
  step(2);
  EXPECT_EQ(destroyers(), 1u);
  EXPECT_FALSE(hasSprite(snow, 9, 3)) << "a blow removes it";
}

TEST_F(HitCellVariantsTest, TheAreaBFieldPaintsUnderThePlayerAndTheFlagComesAfterTheCounterIsFull) {
  CellTiles t;
  for (int32_t c = 0; c < 40; ++c) t[{c, 2}] = uint16_t(0xD0 + c % 9);
  auto* field = start<cGmkHitCellAreaBField>({{0, t}});
  EXPECT_TRUE(hasSprite(field, 3, 2));
  TestPlayer* player = actor(new TestPlayer);
  game().setPlayer(player);
  field->mPainted = cGmkHitCellAreaBField::kPaintedFull - 1;
  player->moveTo(3 * 16 + 8, 2 * 16 + 8);
  step(2);
  EXPECT_EQ(tile(3, 2), 0xD3 + 0x10);
  EXPECT_EQ(field->mPainted, cGmkHitCellAreaBField::kPaintedFull);
  EXPECT_FALSE(game().isGameFlag(cGmkHitCellAreaBField::kFieldFlag)) << "the counter only filled";
  player->moveTo(4 * 16 + 8, 2 * 16 + 8);
  step(2);
  EXPECT_TRUE(game().isGameFlag(cGmkHitCellAreaBField::kFieldFlag));
  player->moveTo(5 * 16 + 8, 2 * 16 + 8);
  step(2);
  EXPECT_EQ(tile(5, 2), 0xD5 + 0x10);
  EXPECT_TRUE(game().isGameFlag(cGmkHitCellAreaBField::kFieldFlag));
  EXPECT_EQ(field->mPainted, cGmkHitCellAreaBField::kPaintedFull);
}

}  // namespace
