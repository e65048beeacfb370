#include <cstdint>

#include "game/actor/cActorMapProbes.h"
#include "game/actor/cHitWork.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"

namespace {

// Codes of the side-view table the cases draw with.
constexpr uint32_t kPlatform = adjcode::kPlatform;  // a block of kind 0
constexpr uint32_t kActorMapProbesDamage = 0x00800000u;           // kind 13
constexpr uint32_t kKind14 = 0x01000000u;
constexpr uint32_t kLadder = 0x00200000u;  // kind 11
constexpr uint32_t kLadderTop = 0x00400000u;  // kind 12
constexpr uint32_t kActorMapProbesKind10 = 0x00100000u;
constexpr uint32_t kActorMapProbesPass = 0x00000100u;  // a bit no kind reads: a pass-through bit

class ActorMapProbes : public AdjustTest {};

TEST_F(ActorMapProbes, BodiesAnswerOnlyWhereTheTileShapeIsEmptyExceptForTheTerrainAttribute) {
  // Row 0 (y 0 to 16): an empty tile, an empty ladder tile, a block carrying
  // bit 0x100000; a damage-floor body lies across all three.
  setTerrain({".LX"}, {{'L', kLadder}, {'X', kActorMapProbesKind10 | 16}});
  Body body = makeBody({24, 8, 0}, 48, 16, kActorMapProbesDamage | 16);
  struct Case {
    float x, y;
    uint32_t attr;     // getMapAttrAt
    uint32_t terrain;  // getTerrainAttr
    bool onClass13;
  };
  const Case cases[] = {
      {8, 8, kActorMapProbesDamage | 16, kActorMapProbesDamage | 16, true},                             // empty tile: the body's code
      {24, 8, kLadder | kActorMapProbesDamage | 16, kLadder | kActorMapProbesDamage | 16, true},        // empty shape with bits: ORed
      {40, 8, kActorMapProbesKind10 | 16, kActorMapProbesKind10 | kActorMapProbesDamage | 16, false},                 // a block keeps its own code
      {8, 24, 0, 0, false},                                                 // above the body and the row
  };
  for (const Case& c : cases) {
    const QelVec3 p{c.x, c.y, 0};
    EXPECT_EQ(getMapAttrAt(p), c.attr) << c.x << ", " << c.y;
    EXPECT_EQ(getTerrainAttr(p), c.terrain) << c.x << ", " << c.y;
    EXPECT_EQ(isPointOnMapClass13(p), c.onClass13) << c.x << ", " << c.y;
  }
  // A prober never meets its own body.
  EXPECT_EQ(getMapAttrAt({8, 8, 0}, body.control.get()), 0u);
  EXPECT_EQ(getTerrainAttr({40, 8, 0}, body.control.get()), kActorMapProbesKind10 | 16);
}

TEST_F(ActorMapProbes, WithoutAStageScrollEveryProbeReadsEmpty) {
  Body body = makeBody({8, 8, 0}, 16, 16, 16);
  EXPECT_EQ(getMapTileCodeAt({8, 8, 0}), 0u);
  EXPECT_EQ(getMapAttrAt({8, 8, 0}), 16u);  // the bodies still answer
  QelSScrollEng::getInstance()->setContext(nullptr);
  EXPECT_EQ(getMapAttrAt({8, 8, 0}), 0u);
  EXPECT_FALSE(checkRectCornersSolid({8, 8, 0}, {0, 0, 4, 4}, 0));
}

TEST_F(ActorMapProbes, Shape16ExcludesPlatformsAndKind14) {
  struct Case {
    uint32_t code;
    bool solid;
  };
  for (const Case& c : {Case{16, true}, Case{kActorMapProbesDamage | 16, true}, Case{kActorMapProbesPass | 16, true}, Case{kPlatform, false},
                        Case{kKind14 | 16, false}, Case{17, false}, Case{0, false}, Case{kKind14, false}}) {
    EXPECT_EQ(isMapAttrShape16(c.code), c.solid) << std::hex << c.code;
  }
}

TEST_F(ActorMapProbes, CornersComeInProbeOrderWithHalfSizesInFloat) {
  QelVec3 c[4];
  getRectCorners({100, 50, 3}, {2, -4, 5, 7}, c);
  EXPECT_EQ(c[0], QelVec3(104.5f, 49.5f, 3));
  EXPECT_EQ(c[1], QelVec3(99.5f, 49.5f, 3));
  EXPECT_EQ(c[2], QelVec3(104.5f, 42.5f, 3));
  EXPECT_EQ(c[3], QelVec3(99.5f, 42.5f, 3));
}

TEST_F(ActorMapProbes, CornerCodesAreTheTilesUnderTheCornersOredAndThePlayerBoxIsOnePixelWider) {
  // Tiles 16 to 32 square in the middle, each neighbour with a bit of its own.
  setTerrain({".TU", ".MR", "..."}, {{'M', kActorMapProbesKind10}, {'R', kLadder}, {'T', kLadderTop}, {'U', kActorMapProbesDamage}});
  EXPECT_EQ(getRectCornerTileCodes({24, 24, 0}, {0, 0, 14, 14}), kActorMapProbesKind10);
  // Corners on the tile lines at 16 and 32 reach the right and upper tiles.
  EXPECT_EQ(getRectCornerTileCodes({24, 24, 0}, {0, 0, 16, 16}), kActorMapProbesKind10 | kLadder | kLadderTop | kActorMapProbesDamage);
  // Body codes never take part.
  Body body = makeBody({24, 8, 0}, 48, 16, kActorMapProbesPass | 16);
  EXPECT_EQ(getRectCornerTileCodes({24, 8, 0}, {0, 0, 14, 14}), 0u);

  QelTSharedPointer<cHitWork> w(new cHitWork);
  w->mObjController.mPosition = {24, 20, 0};
  QelAdjustHitBox& box = w->mAdjustControl->mHitBox;
  box.mOffsetY = 4;
  box.mWidth = 14;
  box.mHeight = 14;
  EXPECT_EQ(terrainBoxOf(*w).mY, 4);
  EXPECT_EQ(getRectCornerAttrs(*w), kActorMapProbesKind10 | kLadder | kLadderTop | kActorMapProbesDamage);
  box.mWidth = box.mHeight = 12;
  EXPECT_EQ(getRectCornerAttrs(*w), kActorMapProbesKind10);
}

TEST_F(ActorMapProbes, TheFirstQualifyingCornerDecidesSolidityAndAPlatformIsNotSolid) {
  // Upper row (y 16 to 32): a platform, a block, a block carrying the
  // pass-through bit; lower row: blocks at both ends.
  setTerrain({".=#P", "#..#"}, {{'P', kActorMapProbesPass | 16}});
  struct Case {
    QelVec3 position;
    uint32_t ignore;
    bool solid;
  };
  const cMapProbeRect box{0, 0, 8, 8};
  const Case cases[] = {
      // Corner 0 on the platform decides before corner 3 on the block.
      {{16, 16, 0}, 0, false},
      // Ignoring the platform's bit passes the decision on to the block.
      {{16, 16, 0}, 0x80000000u, true},
      // Corner 0 on the block decides before corner 1 on the platform.
      {{32, 24, 0}, 0, true},
      // Blocks with an ignored bit are skipped; no corner is left.
      {{56, 24, 0}, kActorMapProbesPass, false},
      {{56, 24, 0}, 0, true},
      // Empty tiles only.
      {{40, 8, 0}, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkRectCornersSolid(c.position, box, c.ignore), c.solid)
        << c.position.x << ", " << c.position.y << " ignore " << std::hex << c.ignore;
  }
  // The box offset moves the corners: centred at (32, 24) from (16, 16).
  EXPECT_TRUE(checkRectCornersSolid({16, 16, 0}, {16, 8, 8, 8}, 0));
  // Under an empty tile a body's block decides, unless the prober owns it.
  Body body = makeBody({40, 8, 0}, 16, 16, 16);
  EXPECT_TRUE(checkRectCornersSolid({40, 8, 0}, box, 0));
  EXPECT_FALSE(checkRectCornersSolid({40, 8, 0}, box, 0, body.control.get()));
}

}  // namespace
