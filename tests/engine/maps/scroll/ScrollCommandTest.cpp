/*
 * Checks the command lists stored in a map file and the task layers that start them. A task layer
 * looks up the grid cell under the view and, when the cell's value changes, runs the command list
 * with that number or asks a callback for a task. The commands act on the layer last selected in
 * their list and change its visibility, scrolling, blending or shader set. Tests move the view
 * with viewAt or call runCommandList directly, then read the layer fields.
 */
#include <gtest/gtest.h>

#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelShaderSet.h"
#include "tests/engine/maps/scroll/ScrollFixture.h"

namespace {

// Two layers over 2 x 2 screens of 64 x 64 pixels, a task grid giving the
// left screens value 1 and the right ones value 2.
ms::Map commandMap() {
  ms::Map m = gridMap(2, 2);
  m.layers.push_back({2, 2, 9, {0, 0, 0, 0}});
  // Cells are stored row by row, so each row reads 1, 2 from left to right. With 64-pixel screens,
  // x = 100 falls in column 1 and gives value 2.
  m.taskGrids.push_back({2, 2, {1, 2, 1, 2}});
  // Lists 1 and 2 carry the numbers of the grid values that start them; 3 and 4 are in no cell and
  // run only when called.
  m.commandLists.push_back({1,
                            {ms::selectLayer(0), ms::setLayerVisible(1), ms::setLayerFactorPreset(2, 4),
                             ms::setLayerOffset(3, 4), ms::setLayerDrawLayer(20)}});
  m.commandLists.push_back({2,
                            {ms::selectLayer(1), ms::setLayerVisible(1), ms::setLayerFactor(0.3f, 0.6f),
                             ms::setChipBlendMode(5), ms::setChipModColor(1, 0.5f, 0.25f, 1),
                             ms::setChipAddColor(0, 0, 0.5f, 0), ms::setLayerWave(1, 2, 3, 4, 5, 6)}});
  m.commandLists.push_back({3, {ms::selectLayer(1), ms::setLayerAutoScroll(1, 0, 2, 0)}});
  m.commandLists.push_back({4, {ms::selectLayer(1), ms::setLayerAutoScroll(0, 0, 2, 0)}});
  return m;
}

TEST_F(ScrollTest, WithACommandTreeEveryLayerStartsHidden) {
  ms::Map m = commandMap();
  // Without a task grid no list is started, so nothing can make a layer visible.
  m.taskGrids.clear();
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  for (int f = 0; f < 3; ++f) s->updateFrame();
  EXPECT_EQ(s->drawnLayers(), 0);
  EXPECT_EQ(s->layer(0)->mVisible, 0);
  // With the command lists gone, the same two layers are drawn from the start: hiding depends on
  // the file having commands.
  m.commandLists.clear();
  QelScroll::SPtr plain = build(m);
  ASSERT_TRUE(plain);
  plain->updateFrame();
  EXPECT_EQ(plain->drawnLayers(), 2);
}

TEST_F(ScrollTest, ATaskLayerRunsAListOncePerChangeOfCellValue) {
  QelScroll::SPtr s = build(commandMap());
  ASSERT_TRUE(s);
  QelScroll::QelLayer* a = s->layer(0);
  QelScroll::QelLayer* b = s->layer(1);
  // Left of and below the grid reads cell (0, 0): value 1.
  viewAt(-500, -500);
  s->updateFrame();
  EXPECT_EQ(a->mVisible, 1);
  EXPECT_EQ(a->mFactorX, 0.5f);
  EXPECT_EQ(a->mFactorY, 0.0f);
  EXPECT_EQ(a->mOffset, (QelVec3{3, 4, 0}));
  EXPECT_EQ(a->mDrawLayer, 20);
  // List 1 selects only layer 0, so layer 1 keeps its hidden start state.
  EXPECT_EQ(b->mVisible, 0);
  // Staying on value 1 (another screen of it) runs nothing.
  a->mFactorX = 7;
  viewAt(10, 100);
  s->updateFrame();
  EXPECT_EQ(a->mFactorX, 7.0f);
  viewAt(100, 10);
  s->updateFrame();
  EXPECT_EQ(b->mVisible, 1);
  EXPECT_EQ(b->mFactorX, 0.3f);
  EXPECT_EQ(b->mFactorY, 0.6f);
  EXPECT_EQ(b->chip()->mColorBlend, 5);
  EXPECT_EQ(b->chip()->mParams.mLocalColor[2], 0.25f);
  EXPECT_EQ(b->chip()->mParams.mLocalAddColor[2], 0.5f);
  EXPECT_EQ(b->mWaveAmpY, 4.0f);
  EXPECT_EQ(b->mWaveFreqY, 6.0f);
  // List 2 does not touch layer 0, so what list 1 did to it stays in force and both are drawn.
  EXPECT_EQ(s->drawnLayers(), 2);
  // Back into value 1 runs its list again.
  viewAt(10, 10);
  s->updateFrame();
  EXPECT_EQ(a->mFactorX, 0.5f);
}

TEST_F(ScrollTest, AutoScrollWithoutWrapsLeavesThePlainParallaxPosition) {
  ms::Map m = commandMap();
  m.taskGrids.clear();
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelScroll::QelLayer* b = s->layer(1);
  // Neither list 3 nor list 4 changes visibility, so the layer is shown by hand.
  b->mVisible = 1;
  viewAt(200, 200);
  s->runCommandList(3);
  EXPECT_EQ(b->mWrapX, 64.0f);
  s->updateFrame();
  s->updateFrame();
  // Two updates at 2 pixels each on top of the view's 200.
  EXPECT_EQ(b->mScrolled.x, 204.0f);
  s->runCommandList(4);
  s->updateFrame();
  // Switching auto scroll off also clears the offset gathered so far; otherwise the layer would
  // stay 4 pixels away from the view.
  EXPECT_EQ(b->mScrolled.x, 200.0f);
  EXPECT_EQ(b->mAutoOffset, (QelVec3{}));
}

// A callback that hands the task layer a task of its own per cell value.
QelTask::SPtr taskPerCell(QelScroll::QelMapTaskLayer*, QelScroll*, uint32_t user, uint8_t value) {
  // The type records both arguments: user 3 and value 1 give 301, value 2 gives 302.
  QelTask::SPtr t(new QelTask());
  t->setType(user * 100 + value);
  return t;
}

TEST_F(ScrollTest, ATaskLayerCallbackTaskRunsUnderTheScrollUntilTheCellChanges) {
  QelScroll::SPtr s = build(commandMap());
  ASSERT_TRUE(s);
  QelScroll::QelMapTaskLayer* t = s->taskLayers().front().get();
  t->mCallback = &taskPerCell;
  t->mUser = 3;
  viewAt(10, 10);
  s->updateFrame();
  // This reference keeps the first task alive after the layer has replaced it, so its parent can
  // still be read below.
  QelTask::SPtr first = t->mCellTask;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->getType(), 301u);
  EXPECT_EQ(first->getParent(), s.get());
  viewAt(100, 10);
  s->updateFrame();
  EXPECT_EQ(first->getParent(), nullptr);
  EXPECT_EQ(t->mCellTask->getType(), 302u);
  EXPECT_EQ(s->layer(1)->mVisible, 0) << "the callback replaces the command runner";
}

TEST_F(ScrollTest, TheShaderSetCommandLooksInTheFilesGroup) {
  ms::Map m = commandMap();
  m.shaderGroup = 0x77;
  m.commandLists.push_back({5, {ms::selectLayer(0), ms::setChipShaderSet(hashName("Glow"))}});
  m.commandLists.push_back({6, {ms::selectLayer(0), ms::setChipShaderSet(0)}});
  m.commandLists.push_back({7, {ms::selectLayer(0), ms::setChipShaderSet(hashName("Dim"))}});
  QelScroll::SPtr s = build(m);
  ASSERT_TRUE(s);
  QelSOMapChip* chip = s->layer(0)->chip();
  s->runCommandList(5);
  // The name is looked up when the command runs, not when the scroll is built: the same list finds
  // the set once the group has been filled below.
  EXPECT_EQ(chip->shaderSet(), nullptr) << "no group: nothing";
  SG::QelShaderSet::SPtr glow(new SG::QelShaderSet());
  mEng->shaderSetGroup(0x77)[hashName("Glow")] = glow;
  s->runCommandList(5);
  EXPECT_EQ(chip->shaderSet(), glow.get());
  s->runCommandList(7);
  EXPECT_EQ(chip->shaderSet(), nullptr) << "a group without the name: none";
  // Puts the set back first, so that the clearing by list 6, whose name hash is 0, can be seen.
  s->runCommandList(5);
  s->runCommandList(6);
  EXPECT_EQ(chip->shaderSet(), nullptr);
  s->runCommandList(99);  // no such list
}

}  // namespace
