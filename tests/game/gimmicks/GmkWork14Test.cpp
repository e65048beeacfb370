// Gimmick 14: flow regions of the stage map answer their direction and set,
// become works on the first query, and sweep their arrow, panel and flow
// tiles when switched.
#include <gtest/gtest.h>

#include "game/gimmicks/cGmkWork14.h"
#include "tests/game/gimmicks/CellFixture.h"

namespace {

using Flow = cGmkWork14::Flow;

class GmkWork14Test : public CellTest {
 protected:
  // Layers by id: 0 terrain (empty), 4 flow, 8 arrows, 10 panels.
  void start(const CellTiles& flow, const CellTiles& arrows = {}, const CellTiles& panels = {},
             uint32_t map = cGmkWork14::kMapA) {
    game().mAreaCode = map;
    startMap({{0, {}}, {4, flow}, {8, arrows}, {10, panels}});
    cameraAt(208, 120);
    step();
  }
  static QelVec3 at(int32_t column, int32_t row) { return QelVec3(column * 16.0f + 8, row * 16.0f + 8, 0); }
  size_t works() const {
    size_t n = 0;
    if (GmkWork14::cShareParams* share = GmkWork14::cShareParams::current())
      for (const auto& w : share->mWorks)
        if (w) ++n;
    return n;
  }
  cGmkWork14* workAt(int32_t column, int32_t row) const {
    for (const auto& w : GmkWork14::cShareParams::current()->mWorks)
      if (w && w->contains(column, row)) return w.get();
    return nullptr;
  }
  uint16_t flowTile(int32_t c, int32_t r) const { return tile(c, r, scroll->getLayerIndex(4)); }
  uint16_t arrowTile(int32_t c, int32_t r) const { return tile(c, r, scroll->getLayerIndex(8)); }
  uint16_t panelTile(int32_t c, int32_t r) const { return tile(c, r, scroll->getLayerIndex(10)); }
  static void fill(CellTiles& t, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint16_t v) {
    for (int32_t c = c0; c <= c1; ++c)
      for (int32_t r = r0; r <= r1; ++r) t[{c, r}] = v;
  }
};

void expectFlow(const Flow& f, int32_t dir, int32_t set) {
  EXPECT_EQ(f.dir, dir);
  EXPECT_EQ(f.set, set);
}

TEST_F(GmkWork14Test, NoFlowOnOtherMapsOrInAreasWithoutADirection) {
  CellTiles flow;
  fill(flow, 2, 2, 6, 2, 18);
  flow[{4, 2}] = 20;
  fill(flow, 10, 2, 14, 4, 19);  // neutral only
  flow[{12, 4}] = 25;            // neutral of the other set
  start(flow, {}, {}, 0x6010001);
  expectFlow(cGmkWork14::getFlowAt(at(3, 2)), cGmkWork14::kNone, 2);
  EXPECT_EQ(works(), 0u);

  game().mAreaCode = cGmkWork14::kMapB;
  expectFlow(cGmkWork14::getFlowAt(at(12, 3)), cGmkWork14::kNone, 2);
  expectFlow(cGmkWork14::getFlowAt(at(12, 4)), cGmkWork14::kNone, 2);
  expectFlow(cGmkWork14::getFlowAt(at(30, 20)), cGmkWork14::kNone, 2);
  expectFlow(cGmkWork14::getFlowAt(QelVec3(-5000, -5000, 0)), cGmkWork14::kNone, 2);
  EXPECT_EQ(works(), 0u);
  cGmkWork14::switchFlowAt(at(3, 2), 0);  // no region: nothing is created
  EXPECT_EQ(works(), 0u);
  expectFlow(cGmkWork14::getFlowAt(at(3, 2)), cGmkWork14::kRight, 0);
  EXPECT_EQ(works(), 1u);
}

TEST_F(GmkWork14Test, ARegionIsTheRectangleOfTheRunsThroughTheFirstQueriedCell) {
  CellTiles flow;
  fill(flow, 3, 5, 8, 5, 18);      // the row through (3, 5)
  fill(flow, 3, 5, 3, 9, 19);      // the column through it, upward
  flow[{3, 8}] = 22;               // the only direction tile: up
  flow[{9, 7}] = 18;               // beside the rectangle, on neither run
  fill(flow, 20, 10, 22, 10, 30);  // a set-1 run pointing down
  start(flow);
  expectFlow(cGmkWork14::getFlowAt(at(3, 5)), cGmkWork14::kUp, 0);
  ASSERT_EQ(works(), 1u);
  cGmkWork14* w = workAt(3, 5);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(std::vector<int32_t>(w->mRegion, w->mRegion + 4), (std::vector<int32_t>{3, 5, 8, 9}));
  // Any cell of the rectangle answers through the work, even off the runs.
  expectFlow(cGmkWork14::getFlowAt(at(8, 9)), cGmkWork14::kUp, 0);
  EXPECT_EQ(works(), 1u);
  // A member cell outside it starts a region of its own; its runs give no
  // direction tile here, so nothing is made.
  expectFlow(cGmkWork14::getFlowAt(at(9, 7)), cGmkWork14::kNone, 2);
  expectFlow(cGmkWork14::getFlowAt(at(21, 10)), cGmkWork14::kDown, 1);
  EXPECT_EQ(works(), 2u);
  EXPECT_EQ(std::vector<int32_t>(workAt(21, 10)->mRegion, workAt(21, 10)->mRegion + 4),
            (std::vector<int32_t>{20, 10, 22, 10}));
}

TEST_F(GmkWork14Test, SwitchingOnSweepsRightFromBehindTheCellAndOffStopsItAgain) {
  CellTiles flow, arrows, panels;
  fill(flow, 3, 5, 8, 6, 18);
  flow[{8, 5}] = 20;                    // right
  fill(arrows, 3, 5, 8, 5, 3361 - 16);  // stopped arrows of set 0, right
  arrows[{6, 6}] = 3364 - 16;           // a stopped arrow of another direction
  panels[{5, 5}] = 96;
  panels[{3, 6}] = 112;
  panels[{7, 6}] = 100;
  start(flow, arrows, panels);
  expectFlow(cGmkWork14::getFlowAt(at(5, 5)), cGmkWork14::kRight, 0);
  cGmkWork14::switchFlowAt(at(5, 5), 0);
  std::vector<int32_t> firstOn(6, 0);  // the frame each of columns 3 to 8 turns on in row 6
  for (int f = 1; f <= 40; ++f) {
    step();
    for (int32_t c = 3; c <= 8; ++c)
      if (flowTile(c, 6) == 20 && firstOn[size_t(c - 3)] == 0) firstOn[size_t(c - 3)] = f;
  }
  // Column 3 lies behind the sweep's start (column 4) and stays off.
  EXPECT_EQ(firstOn[0], 0);
  EXPECT_EQ(firstOn[1], 1);
  for (size_t i = 2; i < firstOn.size(); ++i) EXPECT_EQ(firstOn[i] - firstOn[i - 1], 5) << i;
  for (int32_t c = 4; c <= 8; ++c) {
    EXPECT_EQ(flowTile(c, 5), 20) << c;
    EXPECT_EQ(flowTile(c, 6), 20) << c;
    EXPECT_EQ(arrowTile(c, 5), 3361) << c;
  }
  EXPECT_EQ(flowTile(3, 5), 18);
  EXPECT_EQ(arrowTile(3, 5), 3361 - 16);
  EXPECT_EQ(arrowTile(6, 6), 3364 - 16) << "another direction's arrow is left";
  EXPECT_EQ(panelTile(5, 5), 104);
  EXPECT_EQ(panelTile(7, 6), 108);
  EXPECT_EQ(panelTile(3, 6), 112);

  cGmkWork14::switchFlowAt(at(4, 6), 1);
  step(40);
  for (int32_t c = 3; c <= 8; ++c) {
    EXPECT_EQ(flowTile(c, 5), 18) << c;
    EXPECT_EQ(arrowTile(c, 5), 3361 - 16) << c;
  }
  EXPECT_EQ(panelTile(5, 5), 104) << "a panel changes once";
  EXPECT_EQ(panelTile(3, 6), 120) << "the first sweep over it, switching off";
}

TEST_F(GmkWork14Test, ADownwardRegionSweepsRowsFromAboveTheCellToItsFirstRow) {
  CellTiles flow, arrows;
  fill(flow, 10, 2, 10, 9, 25);
  flow[{10, 9}] = 30;  // set 1, down
  fill(arrows, 10, 2, 10, 9, 3464 - 16);
  start(flow, arrows);
  expectFlow(cGmkWork14::getFlowAt(at(10, 4)), cGmkWork14::kDown, 1);
  cGmkWork14::switchFlowAt(at(10, 6), 0);
  step(60);
  for (int32_t r = 2; r <= 7; ++r) {
    EXPECT_EQ(flowTile(10, r), 30) << r;
    EXPECT_EQ(arrowTile(10, r), 3464) << r;
  }
  EXPECT_EQ(flowTile(10, 8), 25);
  EXPECT_EQ(arrowTile(10, 8), 3464 - 16);
}

}  // namespace
