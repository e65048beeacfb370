#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "tests/engine/maps/scroll/ScrollFixture.h"

namespace {

// Screen s of a 4 x 4 screen holds tiles s * 16 + row * 4 + column, its top
// row first in the file.
std::vector<uint16_t> numberedScreen(uint16_t s) {
  std::vector<uint16_t> t(16);
  for (uint16_t i = 0; i < 16; ++i) t[i] = static_cast<uint16_t>(s * 16 + i);
  return t;
}

TEST_F(ScrollTest, FilesListScreensTopDownAndGridsRunBottomUp) {
  ms::Map m = gridMap(2, 2);
  m.screens = {numberedScreen(0), numberedScreen(1), numberedScreen(2), numberedScreen(3)};
  m.layers[0].screens = {0, 1, 2, 3};  // top row: 0 1; bottom row: 2 3
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->layer(0)->columns(), 8u);
  ASSERT_EQ(s->layer(0)->rows(), 8u);
  // The top screen's top row is the grid's highest row.
  EXPECT_EQ(s->getTile(0, 0, 7), 0);
  EXPECT_EQ(s->getTile(0, 3, 7), 3);
  EXPECT_EQ(s->getTile(0, 0, 4), 12);   // screen 0's bottom row
  EXPECT_EQ(s->getTile(0, 4, 7), 16);   // screen 1, top left
  EXPECT_EQ(s->getTile(0, 0, 3), 32);   // screen 2, top left
  EXPECT_EQ(s->getTile(0, 7, 0), 63);   // screen 3, bottom right
  EXPECT_FLOAT_EQ(s->getMapHeight(), 2 * 4 * 16);
}

TEST_F(ScrollTest, LayersAreKeyedByTheComplementOfTheirIdAndALaterDuplicateWins) {
  ms::Map m = gridMap(1, 1);
  m.screens = {numberedScreen(0), numberedScreen(1), numberedScreen(2)};
  m.layers = {{1, 1, 5, {0}}, {1, 1, 200, {1}}, {1, 1, 5, {2}}};
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->layer(0)->mDrawLayer, 16);
  EXPECT_EQ(s->layer(1)->mDrawLayer, 0);
  EXPECT_EQ(s->layerById(5), s->layer(2));
  EXPECT_EQ(s->getLayerIndex(5), 0u);
  EXPECT_EQ(s->getLayerIndex(200), 1u);
  EXPECT_EQ(s->getLayerIndex(77), 0u);
  // The earlier layer of id 5 still answers by its index, but is not drawn.
  EXPECT_EQ(s->getTile(0, 0, 3), 0);
  EXPECT_EQ(s->getTile(2, 0, 3), 32);
  SG::SPtr graph(new SG());
  s->setSceneGraph(graph.get());
  s->updateFrame();
  EXPECT_EQ(s->drawnLayers(), 2);
  // The highest id is linked first, so lower ids draw over it.
  EXPECT_EQ(graph->layerHead(0)->mNext, s->layer(1)->chip());
  EXPECT_EQ(graph->layerHead(16)->mNext, s->layer(2)->chip());
  EXPECT_EQ(s->layer(0)->chip()->mNext, s->layer(0)->chip());
}

TEST_F(ScrollTest, TileAccessIgnoresCellsLayersAndTilesOutOfRange) {
  ms::Map m = gridMap(1, 1);
  m.layers.push_back(m.layers[0]);
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  s->setTile(1, 2, 3, 7);
  EXPECT_EQ(s->getTile(1, 2, 3), 7);
  EXPECT_EQ(s->getTile(0, 2, 3), 0) << "layers keep their own grids";
  s->setTile(5, 0, 0, 7);
  EXPECT_EQ(s->getTile(5, 0, 0), 0);
  for (auto [c, r] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{4, 0}, std::pair{0, 4}}) {
    s->setTile(0, c, r, 9);
    EXPECT_EQ(s->getTile(0, c, r), 0) << c << "," << r;
  }
  // A tile index beyond the UV and code tables would be read from outside them.
  s->setTile(0, 1, 1, static_cast<uint16_t>(s->layout().tileCount));
  EXPECT_EQ(s->getTile(0, 1, 1), 0);
  s->setTile(0, 1, 1, static_cast<uint16_t>(s->layout().tileCount - 1));
  EXPECT_EQ(s->getTile(0, 1, 1), s->layout().tileCount - 1);
}

TEST_F(ScrollTest, TheTerrainQueriesReadLayerZeroAndSeeSetTileAtOnce) {
  ms::Map m = gridMap(1, 1);  // tile t has code t: 16 a full block, 1 a slope
  m.layers.push_back({1, 1, 3, std::vector<uint16_t>(1, 0)});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getMapCode({8, 8, 0}), 0u);
  s->setTile(1, 0, 0, 16);
  EXPECT_EQ(s->getMapCode({8, 8, 0}), 0u) << "only layer 0 is the collision layer";
  s->setTile(0, 0, 0, 16);
  s->setTile(0, 0, 1, 1);
  EXPECT_EQ(s->getMapCode({8, 8, 0}), 16u);
  bool moved = false;
  // Up through the block, then to just above the slope's surface at x 8.
  EXPECT_EQ(s->getSolidExitUp({8, 8, 0}, 0, moved), 8.0f + 9.0f);
  EXPECT_TRUE(moved);
}

TEST_F(ScrollTest, AScrollWithoutLayersHasNoMapHeight) {
  ms::Map m = gridMap(1, 1);
  m.layers.clear();
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getMapHeight(), 0.0f);
  EXPECT_EQ(s->getTile(0, 0, 0), 0);
  EXPECT_EQ(s->getMapCode({8, 8, 0}), 0u);
  s->updateFrame();
  EXPECT_EQ(s->drawnLayers(), 0);
}

TEST_F(ScrollTest, ScreenCellsComeFromTheTableOfTheFileVersionAndClampToIt) {
  // Screens are 64 x 64 pixels.
  ms::Map m = gridMap(1, 1);
  m.cells2Across = 3;
  m.cells2Down = 2;
  m.cells2 = {10, 11, 12, 20, 21, 22};
  m.screensAcross = 2;
  m.screensDown = 2;
  m.cells1 = {1, 2, 3, 4};
  QelScroll::SPtr v140 = build(m);
  ASSERT_TRUE(v140);
  const struct {
    float x, y;
    uint32_t v140, v132;
  } cases[] = {
      {10, 10, 10, 1},   {70, 10, 11, 2},  {140, 70, 22, 4}, {-500, -500, 10, 1},
      {9999, 9999, 22, 4}, {NAN, 70, 20, 3}, {1e30f, -1e30f, 12, 2},
  };
  m.version = 132;
  QelScroll::SPtr v132 = build(m);
  ASSERT_TRUE(v132);
  for (const auto& c : cases) {
    EXPECT_EQ(v140->getScreenCell({c.x, c.y, 0}), c.v140) << c.x << "," << c.y;
    EXPECT_EQ(v132->getScreenCell({c.x, c.y, 0}), c.v132) << c.x << "," << c.y;
  }
  m.version = 140;
  m.cells2Across = 0;
  QelScroll::SPtr none = build(m);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->getScreenCell({10, 10, 0}), 0u);
}

TEST_F(ScrollTest, AFrameTruncatesTheCameraAndPlacesTheWindowByTheParallax) {
  ms::Map m = gridMap(40, 40);  // 160 x 160 tiles
  m.screens = {numberedScreen(0)};
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelScroll::QelLayer* l = s->layer(0);
  l->mFactorX = 0.5f;
  l->mFactorY = 1.0f;
  viewAt(1000.75f, 400.5f);
  s->updateFrame();
  EXPECT_EQ(s->viewPoint(), (QelVec3{1000, 400, 0}));
  EXPECT_EQ(l->mScrolled, (QelVec3{500, 400, 0}));
  const float* chipT = l->chip()->mParams.mLocalMatrix.values() + 12;
  EXPECT_EQ(chipT[0], -4.0f);  // 500 & 15
  EXPECT_EQ(chipT[1], -0.0f);
  EXPECT_FLOAT_EQ(chipT[2], 16 * kStep + kBase);
  const float* layerT = l->mParams.mLocalMatrix.values() + 12;
  EXPECT_EQ(layerT[0], 500.0f);
  EXPECT_EQ(layerT[1], 0.0f);
  // The window starts at column trunc(500 / 16) - 28 = 3 and row 25 - 28 < 0:
  // quad (row 3, column 0) shows grid cell (3, 0); the rows below the grid are
  // left alone.
  const uint32_t n = s->windowTiles();
  ASSERT_EQ(n, 56u);
  const float eu = (1.0f / 256) / 64, ev = (1.0f / 256) / 16;
  const float wuv = 16.0f / 64 - 2 * eu, huv = 16.0f / 16 - 2 * ev;
  const uint16_t tile = s->getTile(0, 3, 0);
  const float* t = s->uv(tile);
  const uint32_t q = 3 * n + 0;
  const float want[4][2] = {{t[0] + eu, t[1] - ev}, {t[0] + eu, t[1] - ev - huv}, {t[0] + eu + wuv, t[1] - ev - huv},
                            {t[0] + eu + wuv, t[1] - ev}};
  for (int k = 0; k < 4; ++k) {
    const float* v = l->chip()->vertex(4 * q + k);
    EXPECT_EQ(v[3], want[k][0]) << "vertex " << k;
    EXPECT_EQ(v[4], want[k][1]) << "vertex " << k;
  }
  EXPECT_EQ(l->chip()->vertex(0)[3], 0.0f) << "a quad below the grid keeps its UVs";
  // The mesh: 56 x 56 quads of 16 units centred on the chip, rows upward.
  EXPECT_EQ(l->chip()->vertex(0)[0], -448.0f);
  EXPECT_EQ(l->chip()->vertex(0)[1], -448.0f);
  EXPECT_EQ(l->chip()->vertex(4 * (n + 1) + 2)[0], -448.0f + 32);
  EXPECT_EQ(l->chip()->vertex(4 * (n + 1) + 2)[1], -448.0f + 32);
}

TEST_F(ScrollTest, TheChipFollowsATileChangeAUVChangeAndAMoveOfTheWindow) {
  ms::Map m = gridMap(40, 40);
  m.screens = {numberedScreen(0)};
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelScroll::QelLayer* l = s->layer(0);
  const uint32_t n = s->windowTiles();
  viewAt(1000, 1000);
  s->updateFrame();
  // The quad in the window's middle and the grid cell it shows.
  const uint32_t q = (n / 2) * n + n / 2;
  const uint32_t column = 1000 / 16, row = 1000 / 16;
  const float eu = (1.0f / 256) / 64;
  auto shownU = [&] { return l->chip()->vertex(4 * q)[3]; };
  auto uOf = [&](uint16_t tile) { return std::as_const(*s).uv(tile)[0] + eu; };
  ASSERT_EQ(shownU(), uOf(l->tile(column, row)));

  const uint16_t other = static_cast<uint16_t>((l->tile(column, row) + 1) % 16);
  l->setTileAt(column, row, other);
  s->updateFrame();
  EXPECT_EQ(shownU(), uOf(other)) << "a tile written in place shows on the next frame";

  s->uv(other)[0] = 0.5f;
  s->updateFrame();
  EXPECT_EQ(shownU(), 0.5f + eu) << "a tile's new texture place shows on the next frame";

  viewAt(1016, 1000);
  s->updateFrame();
  EXPECT_EQ(shownU(), uOf(l->tile(column + 1, row))) << "the window moved a column";
  viewAt(1020, 1000);
  s->updateFrame();
  EXPECT_EQ(shownU(), uOf(l->tile(column + 1, row))) << "a move within the tile keeps the window";
}

TEST_F(ScrollTest, AWaveShiftsEachWindowRowAndGoesBackWhenItStops) {
  QelScroll::SPtr s = build(gridMap(30, 30));
  ASSERT_TRUE(s);
  QelScroll::QelLayer* l = s->layer(0);
  l->mWaveAmpX = 3;
  l->mWaveFreqX = 0.5f;
  l->mWaveAmpY = 2;
  l->mWaveFreqY = 0.25f;
  l->mWaveSpeedY = 1;
  viewAt(960, 960);
  s->updateFrame();
  // The phase advanced by one frame before the chip was placed.
  EXPECT_EQ(l->mWavePhaseY, 1.0f);
  const uint32_t n = s->windowTiles(), row = 5, q = row * n + 7;
  const float wx = std::sin(0.5f * row) * 3, wy = std::sin(0.25f * row + 1) * 2;
  const float prevY = std::sin(0.25f * (row - 1) + 1) * 2;
  const float* bl = l->chip()->vertex(4 * q);
  const float* tl = l->chip()->vertex(4 * q + 1);
  EXPECT_FLOAT_EQ(bl[0], -448.0f + 7 * 16 + wx);
  EXPECT_FLOAT_EQ(bl[1], -448.0f + row * 16 + prevY);
  EXPECT_FLOAT_EQ(tl[1], -448.0f + row * 16 + 16 + wy);
  l->mWaveAmpX = l->mWaveAmpY = 0;
  s->updateFrame();
  EXPECT_EQ(bl[0], -448.0f + 7 * 16);
  EXPECT_EQ(tl[1], -448.0f + row * 16 + 16);
}

TEST_F(ScrollTest, AutoScrollWrapsLikeRepeatedStepsWithoutLooping) {
  QelScroll::SPtr s = build(gridMap(1, 1));
  ASSERT_TRUE(s);
  QelScroll::QelLayer* l = s->layer(0);
  const float w = 64;
  const struct {
    float velocity, wrapX, wrapY, want;
  } cases[] = {
      {-3 * w, w, 0, -w},          // stops at -wrap, not below
      {2.5f * w, w, 0, 0.5f * w},
      {w, w, 0, w},                // exactly the wrap stays
      {-1e30f, 0, w, -1e30f},      // an axis without a wrap is left alone
      {1e7f, w, 0, NAN},           // a long way wraps at once
  };
  for (const auto& c : cases) {
    l->mAutoOffset = {};
    l->mAutoVelocity = {c.velocity, 0, 0};
    l->mWrapX = c.wrapX;
    l->mWrapY = c.wrapY;
    l->advanceScroll(1);
    if (std::isnan(c.want)) {
      EXPECT_GE(l->mAutoOffset.x, -w) << c.velocity;
      EXPECT_LE(l->mAutoOffset.x, w) << c.velocity;
    } else {
      EXPECT_EQ(l->mAutoOffset.x, c.want) << c.velocity;
    }
  }
  // Without any wrap the automatic offset is dropped.
  l->mWrapX = l->mWrapY = 0;
  l->advanceScroll(1);
  EXPECT_EQ(l->mAutoOffset, (QelVec3{}));
}

TEST_F(ScrollTest, TheChipRecordsPointFiltersAndThePassBlendOverrides) {
  mEng->createDefaultRenderers();
  QelScroll::SPtr s = build(gridMap(2, 2));
  ASSERT_TRUE(s);
  SG::SPtr graph(new SG());
  s->setSceneGraph(graph.get());
  s->setMinFilterPoint();
  s->setMagFilterPoint();
  s->layer(0)->chip()->mAlphaBlend = 4;
  s->updateFrame();
  takeCommands();
  SG::QelPassContext::SPtr pass(new SG::QelPassContext());
  pass->mPassKey = hashName("Diffuse");
  pass->mFlags |= SG::QelPassParams::kForceColorBlend;
  pass->mForcedColorBlend = 3;
  newFrame();
  SG::drawPass(graph.get(), pass.get());
  std::vector<RecordedCmd> cmds = takeCommands();
  const std::vector<uint32_t> order = ids(cmds);
  const std::vector<uint32_t> want = {
      G::CmdSetFaceCullingMode::kId, G::CmdSetCurrentShader::kId, G::CmdSetViewProjMat::kId, G::CmdSetCurrentTex::kId,
      26, 26, 26, 26, G::CmdSetModelMat::kId, G::CmdSetModColor::kId, G::CmdSetAddColor::kId, G::CmdSetBlendMode::kId,
      G::CmdSetCurrentVB::kId, G::CmdWriteVB::kId, G::CmdSetCurrentIB::kId, G::CmdDrawIndexed::kId};
  ASSERT_EQ(order, want);
  EXPECT_EQ(cmds[4].b, 0u);
  EXPECT_EQ(cmds[5].b, 0u);
  EXPECT_EQ(cmds[11].a, 3u) << "flag 0x20 replaces the blend mode";
  EXPECT_EQ(cmds[11].b, 4u);
  // Of the 56 x 56 quads of the window only the map's 8 x 8 on its grid are
  // sent and drawn: the others show no tile.
  EXPECT_EQ(cmds[13].a, 64u * 80);
  EXPECT_EQ(cmds[15].a, 64u * 6);
  pass->mFlags |= SG::QelPassParams::kForceAlphaBlend;
  pass->mForcedAlphaBlend = 1;
  newFrame();
  SG::drawPass(graph.get(), pass.get());
  cmds = takeCommands();
  EXPECT_EQ(cmds[11].b, 1u) << "flag 0x40 replaces the second setting";
}

TEST_F(ScrollTest, ADeletedScrollLeavesThePassListsWithoutItsChips) {
  SG::SPtr graph(new SG());
  {
    QelScroll::SPtr s = build(gridMap(1, 1));
    ASSERT_TRUE(s);
    s->setSceneGraph(graph.get());
    s->updateFrame();
    EXPECT_NE(graph->layerHead(16)->mNext, graph->layerHead(16));
  }
  EXPECT_EQ(graph->layerHead(16)->mNext, graph->layerHead(16));
}

}  // namespace
