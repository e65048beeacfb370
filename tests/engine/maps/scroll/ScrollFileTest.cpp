/*
 * Checks how a scroll file is accepted or refused and how QelScrollContext handles the result.
 * Maps with one deliberate flaw must fail to build and give a reason that names the failed check,
 * and a window needing too many quads is refused as well. The context tests go one level higher:
 * createScroll reads the current area record, replaces the stage scroll it holds and logs the
 * reason when a file is bad.
 */
#include <gtest/gtest.h>

#include "engine/graphics/scene/QelSceneContext.h"
#include "tests/engine/maps/scroll/ScrollFixture.h"

namespace {

ms::Map fullMap() { return ms::sampleMap(); }

TEST_F(ScrollTest, EachBrokenPartOfAFileIsRefusedWithItsCheck) {
  std::string reason;
  // The map must load while it is whole; otherwise a refusal below would prove nothing about the
  // flaw.
  ASSERT_TRUE(build(fullMap(), &reason)) << reason;
  const struct {
    ms::Flaw flaw;
    const char* words;
  } cases[] = {
      {ms::Flaw::kZeroTileSize, "tile size"},
      {ms::Flaw::kUnequalTiles, "tile size"},
      {ms::Flaw::kTileNotPowerOfTwo, "tile size"},
      {ms::Flaw::kZeroScreenSize, "zero screen size"},
      {ms::Flaw::kTooManyLayers, "too many layers"},
      {ms::Flaw::kScreenMapOutside, "screen map outside"},
      {ms::Flaw::kScreenNumberOutside, "screen 65535 outside"},
      {ms::Flaw::kTileIndexOutside, "tile 65535 beyond"},
      {ms::Flaw::kTaskGridOutside, "task layer 0: cells outside"},
      {ms::Flaw::kEmptyTaskGrid, "task layer 0: empty"},
      {ms::Flaw::kBadOpcode, "unknown opcode 18"},
      {ms::Flaw::kCommandLayerOutside, "layer 2 beyond"},
      {ms::Flaw::kFactorPresetOutside, "preset"},
      {ms::Flaw::kSequenceChildOutside, "sequence node 4096: outside"},
      {ms::Flaw::kSequenceLoopOutside, "loop frame"},
      {ms::Flaw::kSequenceSourceOutside, "source tiles"},
      {ms::Flaw::kCellTileOutside, "cell tile"},
      {ms::Flaw::kPaletteOutside, "palette outside"},
      {ms::Flaw::kCells2Outside, "second screen-cell table"},
  };
  for (const auto& c : cases) {
    ms::Map m = fullMap();
    m.flaw = c.flaw;
    // Cleared each time, so that words left from the previous case cannot satisfy the search.
    reason.clear();
    EXPECT_FALSE(build(m, &reason)) << c.words;
    EXPECT_NE(reason.find(c.words), std::string::npos) << "wanted \"" << c.words << "\", got \"" << reason << "\"";
  }
}

TEST_F(ScrollTest, AWindowBeyondSixteenThousandQuadsIsRefused) {
  ms::Map m = gridMap(1, 1);
  // Small tiles raise the number of quads needed to cover a window of fixed size.
  m.tileWidth = m.tileHeight = 4;
  std::string reason;
  EXPECT_FALSE(build(m, &reason));
  EXPECT_NE(reason.find("16384 quads"), std::string::npos) << reason;
  // 512 / 4 = 128 tiles a side is exactly the limit.
  QelScroll::SPtr s = build(m, &reason, QelScroll::kObjSeqWindow);
  ASSERT_TRUE(s) << reason;
  // 128 x 128 = 16384, so the limit itself is still allowed and only more than that is refused.
  EXPECT_EQ(s->layer(0)->chip()->quadCount(), 16384u);
}

class ScrollContextTest : public ScrollTest {
 protected:
  // Wraps the map, loaded under the given name, in an area record; the name is what the error log
  // must show later.
  QelScrollArea::SPtr area(const ms::Map& m, const char* name) {
    QelScrollArea::SPtr a(new QelScrollArea());
    a->mScroll = load(m, name);
    return a;
  }
  QelScrollContext ctx;
};

TEST_F(ScrollContextTest, CreateScrollReplacesTheStageScrollOrClearsIt) {
  EXPECT_EQ(ctx.createScroll(kStep, kBase), nullptr) << "no area record";
  ctx.mArea = area(gridMap(1, 1), "a.scb");
  QelTask::SPtr root(new QelTask());
  QelScroll* first = ctx.createScroll(kStep, kBase);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mDepthStep, kStep);
  // Gives the scroll a parent, as createScroll must also cope with a scroll that is already in a
  // task tree.
  root->addChild(first);
  EXPECT_EQ(first->getParent(), root.get());
  QelScroll* second = ctx.createScroll(kStep, kBase);
  ASSERT_NE(second, nullptr);
  // first is a raw pointer to a scroll the context has now replaced, so it must not be used from
  // here on.
  EXPECT_EQ(ctx.stageScroll(), second);
  // Without an area record the old scroll is detached but still held.
  ctx.mArea.reset();
  // The second scroll needs a parent too, or the detaching checked below could not be seen.
  root->addChild(second);
  EXPECT_EQ(ctx.createScroll(kStep, kBase), nullptr);
  EXPECT_EQ(ctx.stageScroll(), second);
  EXPECT_EQ(second->getParent(), nullptr);
  // An area without a scroll resource clears it.
  ctx.mArea = new QelScrollArea();
  EXPECT_EQ(ctx.createScroll(kStep, kBase), nullptr);
  EXPECT_EQ(ctx.stageScroll(), nullptr);
}

TEST_F(ScrollContextTest, ABadFileGivesNoScrollAndNamesTheFileAndTheCheck) {
  ctx.mArea = area(gridMap(1, 1), "good.scb");
  // A good scroll is in place first, so the null stage scroll at the end shows that the bad file
  // removed it.
  ASSERT_NE(ctx.createScroll(kStep, kBase), nullptr);
  ms::Map bad = gridMap(1, 1);
  bad.flaw = ms::Flaw::kTileIndexOutside;
  ctx.mArea = area(bad, "stage07.scb");
  // Capture begins just before the failing call, so the log holds nothing from the earlier loads.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ctx.createScroll(kStep, kBase), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ctx.stageScroll(), nullptr);
  EXPECT_NE(log.find("stage07.scb"), std::string::npos) << log;
  EXPECT_NE(log.find("tile 65535 beyond the UV and code tables"), std::string::npos) << log;
}

}  // namespace
