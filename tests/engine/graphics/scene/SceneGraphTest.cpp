/*
 * Checks which objects a pass draws and in what order, how objects store uniform values, and how a
 * scene context measures distances and holds its layer tasks. Logging renderers stand in for two
 * object kinds, so one list of strings shows the draw order and where each run of a kind begins
 * and ends. The graph only links objects into rings; the fixture's own references keep them alive.
 * The context tests make their contexts current by hand and clear them again before those locals
 * die.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/graphics/scene/QelRenderPass.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"

namespace {

using SO = QelSceneGraph::QelSO;

// Logs begin ("<" kind), draw (the object's name) and end (">" kind).
class LogRenderer : public QelSceneGraph::QelSORenderer {
 public:
  LogRenderer(int32_t kind, std::vector<std::string>* log, std::map<SO*, std::string>* names)
      : QelSORenderer(kind), mLog(log), mNames(names) {}
  void begin(QelSceneGraph::QelPassContext*) override { mLog->push_back("<" + std::to_string(kind())); }
  // The lookup is by address, so an object has to be entered in the name map before it is drawn;
  // otherwise it logs as an empty string.
  void draw(QelSceneGraph::QelPassContext*, SO* o) override { mLog->push_back((*mNames)[o]); }
  void end(QelSceneGraph::QelPassContext*) override { mLog->push_back(">" + std::to_string(kind())); }

 private:
  std::vector<std::string>* mLog;
  std::map<SO*, std::string>* mNames;
};

class SceneGraphTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The defaults come first because they also supply the default shader set, which decides
    // whether objects without their own set are drawn. The loop below then replaces just the
    // renderers of kinds 2 and 3.
    mEng->createDefaultRenderers();
    takeCommands();
    for (int32_t kind : {2, 3}) mEng->setRenderer(kind, new LogRenderer(kind, &log, &names));
    pass = new QelSceneGraph::QelPassContext();
    pass->mPassKey = hashName("Diffuse");
  }
  SO* add(const std::string& name, int32_t kind, int layer) {
    objects.emplace_back(new SO(kind));
    names[objects.back().get()] = name;
    // Linking puts the object at the newest end of its layer, so objects added to the same layer
    // draw in the order of these calls.
    graph->linkToPassList(objects.back().get(), layer);
    return objects.back().get();
  }
  std::vector<std::string> draw() {
    log.clear();
    newFrame();
    QelSceneGraph::drawPass(graph.get(), pass.get());
    return log;
  }

  std::vector<std::string> log;
  std::map<SO*, std::string> names;
  std::vector<SO::SPtr> objects;
  QelSceneGraph::SPtr graph{new QelSceneGraph()};
  QelSceneGraph::QelPassContext::SPtr pass;
};

using Log = std::vector<std::string>;

TEST_F(SceneGraphTest, LayersAscendAndObjectsDrawOldestFirst) {
  SO* a = add("A", 2, 5);
  add("B", 2, 5);
  add("C", 2, 5);
  add("L0", 2, 0);
  add("L63", 2, 63);
  EXPECT_EQ(draw(), (Log{"<2", "L0", "A", "B", "C", "L63", ">2"}));
  // Linking an object that is already in the layer moves it to the newest end, so A now draws
  // after C.
  graph->linkToPassList(a, 5);
  EXPECT_EQ(draw(), (Log{"<2", "L0", "B", "C", "A", "L63", ">2"}));
  // Out-of-range layers leave the object where it is.
  graph->linkToPassList(a, 64);
  graph->linkToPassList(a, -1);
  EXPECT_EQ(draw(), (Log{"<2", "L0", "B", "C", "A", "L63", ">2"}));
  // A released object leaves its ring.
  names.erase(objects[1].get());
  objects.erase(objects.begin() + 1);
  EXPECT_EQ(draw(), (Log{"<2", "L0", "C", "A", "L63", ">2"}));
}

TEST_F(SceneGraphTest, UnlinkingJoinsTheNeighboursAndLeavesTheObjectOnItsOwn) {
  SO* a = add("A", 2, 5);
  SO* b = add("B", 2, 5);
  SO* c = add("C", 2, 5);
  QelSceneGraph::unlinkFromPassList(b);
  // An unlinked object points at itself in both directions, which is why unlinking it a second
  // time below is harmless to the others.
  EXPECT_EQ(b->mNext, b);
  EXPECT_EQ(b->mPrev, b);
  // The ring runs newest first: C, B, A.
  EXPECT_EQ(c->mNext, a);
  EXPECT_EQ(a->mPrev, c);
  EXPECT_EQ(draw(), (Log{"<2", "A", "C", ">2"}));
  // Again, or for nothing, changes nothing; linking brings it back.
  QelSceneGraph::unlinkFromPassList(b);
  QelSceneGraph::unlinkFromPassList(nullptr);
  graph->linkToPassList(b, 5);
  EXPECT_EQ(draw(), (Log{"<2", "A", "C", "B", ">2"}));
}

TEST_F(SceneGraphTest, HiddenObjectsAndSubtreesAreSkippedWithoutSplittingRuns) {
  add("A", 2, 1);
  SO* hidden = add("H", 2, 1);
  SO* child = add("child", 2, 1);
  add("B", 2, 1);
  hidden->mParams.mVisible = 0;
  // The child is visible itself and is skipped only because its parent is hidden. A and B stay in
  // a single run although both skipped objects lie between them.
  child->mParams.mParent = &hidden->mParams;
  EXPECT_EQ(draw(), (Log{"<2", "A", "B", ">2"}));
}

TEST_F(SceneGraphTest, EveryChangeOfKindEndsTheRunEvenWithoutARenderer) {
  add("S1", 2, 3);
  add("M", 3, 3);
  add("S2", 2, 3);
  add("light", 4, 3);
  add("S3", 2, 3);
  add("kind99", 99, 3);
  // The kind 4 object logs nothing but still closes the run of S2, so S3, of the same kind, needs
  // a new begin. The kind 99 object closes the last run in the same way.
  EXPECT_EQ(draw(), (Log{"<2", "S1", ">2", "<3", "M", ">3", "<2", "S2", ">2", "<2", "S3", ">2"}));
}

TEST_F(SceneGraphTest, ThePassKeyPicksObjectsThroughTheirShaderSet) {
  add("default", 2, 0);
  SO* other = add("other", 2, 0);
  QelSceneGraph::QelShaderSet::SPtr set(new QelSceneGraph::QelShaderSet());
  // An empty entry is enough, since selection only asks whether the key exists.
  set->setEntry(hashName("Glow"), {});
  other->setShaderSet(set.get());
  // "other" has its own set without "Diffuse" and does not fall back to the default one. With
  // "Glow" it is the reverse: the default set lacks that key, so "default" drops out.
  EXPECT_EQ(draw(), (Log{"<2", "default", ">2"}));
  pass->mPassKey = hashName("Glow");
  EXPECT_EQ(draw(), (Log{"<2", "other", ">2"}));
}

TEST_F(SceneGraphTest, UniformValuesReuseTheirBlockUntilTheCountChanges) {
  const auto freeBytes = [this] {
    uint64_t n = 0;
    for (auto& b : mEng->blockHeap().freeBlocks()) n += b.second;
    return n;
  };
  // Taken before the object exists, so that the last check can prove that releasing it returns
  // every byte.
  const uint64_t empty = freeBytes();
  SO::SPtr o(new SO(2));
  const uint32_t h = hashName("tint");
  const uint32_t four[4] = {1, 2, 3, 4}, five[5] = {5, 6, 7, 8, 9};
  o->setUniformData(h, four, 4);
  const uint32_t* first = o->uniforms().at(h);
  // The count is still 4, so the words are overwritten in place and the fifth element of the array
  // is not read.
  o->setUniformData(h, five, 4);
  EXPECT_EQ(o->uniforms().at(h), first);
  uint32_t count = 0;
  EXPECT_EQ(o->uniformWords(h, count)[0], 5u);
  o->setUniformData(h, five, 5);
  // A new count needs a new block. The address differs because the old block is still held while
  // the new one is allocated.
  EXPECT_NE(o->uniforms().at(h), first);
  EXPECT_EQ(o->uniformWords(h, count)[4], 9u);
  EXPECT_EQ(count, 5u);
  // Blocks are 8-aligned inside their heap allocation.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(o->uniforms().at(h)) % 8, 0u);
  o = nullptr;
  EXPECT_EQ(freeBytes(), empty);
}

TEST_F(SceneGraphTest, AFullHeapKeepsThePreviousValueAndTheObjectStillDraws) {
  SO* o = add("A", 2, 0);
  const uint32_t h = hashName("tint");
  const uint32_t two[2] = {7, 8}, three[3] = {1, 2, 3};
  o->setUniformData(h, two, 2);
  std::vector<void*> filler;
  while (void* p = mEng->blockHeap().alloc(64)) filler.push_back(p);
  // Going from two words to three needs a new block, which the full heap cannot give, so the old
  // block and its count of 2 both stay.
  o->setUniformData(h, three, 3);
  uint32_t count = 0;
  const uint32_t* words = o->uniformWords(h, count);
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(words[0], 7u);
  o->setUniformData(hashName("other"), three, 3);
  // This name never had a value to fall back on, so the lookup gives null and the object simply
  // goes without it.
  EXPECT_EQ(o->uniformWords(hashName("other"), count), nullptr);
  EXPECT_EQ(draw(), (Log{"<2", "A", ">2"}));
  // The fillers belong to the test and not to an object, so they have to be returned by hand.
  for (void* p : filler) mEng->blockHeap().free(p);
}

class SceneContextTest : public SceneTest {};

TEST_F(SceneContextTest, OffScreenDistancesAgainstTheView) {
  QelObjParams camera;
  QelSceneContext ctx;
  // Without a current context there is no view to measure against, and the distance is 0.
  EXPECT_EQ(mContexts->getOffScreenDistance({1000, 0, 0}), 0.0f);
  ctx.initialize(416, 240, nullptr, nullptr, &camera);
  mContexts->setCurrent(&ctx);
  struct Case {
    QelVec3 p;
    float distance, y;
  };
  // The view reaches 208 to each side and 120 up and down. For (250, 170) the overshoots are 250 -
  // 208 = 42 and 170 - 120 = 50, and the larger one, 50, is the distance. A point exactly on the
  // edge, such as (-208, 120), counts as inside.
  for (const Case& c : {Case{{250, 0, 0}, 42, 0}, Case{{250, 170, 0}, 50, 50}, Case{{0, -130, 0}, 10, 10},
                        Case{{0, 130, 0}, 10, 10}, Case{{-208, 120, 0}, 0, 0}, Case{{-300, 0, 0}, 92, 0}}) {
    EXPECT_EQ(mContexts->getOffScreenDistance(c.p), c.distance) << c.p.x << "," << c.p.y;
    EXPECT_EQ(mContexts->getOffScreenY(c.p), c.y) << c.p.x << "," << c.p.y;
  }
  // The camera's matrix takes world points into view space.
  camera.mLocalMatrix.translate({-100, 0, 0});
  // The matrix is applied as it is, not inverted: 350 - 100 = 250, and 250 - 208 = 42.
  EXPECT_EQ(mContexts->getOffScreenDistance({350, 0, 0}), 42.0f);
  mContexts->setCurrent(nullptr);
}

TEST_F(SceneContextTest, LayerTasksHangFromTheSceneAndResetDetachesTheirWorks) {
  QelObjParams camera;
  QelTask::SPtr scene(new QelTask());
  QelSceneContext ctx;
  EXPECT_EQ(mContexts->getLayerParams(0), nullptr);
  ctx.initialize(416, 240, scene.get(), nullptr, &camera);
  mContexts->setCurrent(&ctx);
  EXPECT_EQ(scene->getChildren().size(), 32u);
  EXPECT_EQ(scene->getChildren().front().get(), ctx.layerTask(0));
  EXPECT_EQ(mContexts->getLayerParams(31)->mParent, &camera);
  // Layers run from 0 to 31, and an index past the end gives null, as does having no current
  // context.
  EXPECT_EQ(mContexts->getLayerParams(32), nullptr);
  QelTask::SPtr work(new QelTask());
  mContexts->addToLayer(work.get(), 7);
  EXPECT_EQ(work->getParent(), ctx.layerTask(7));
  QelTask::SPtr scroll(new QelTask());
  // The scroll task becomes the scene's 33rd child, beside the 32 layer tasks.
  scene->addChild(scroll.get());
  ctx.mScroll.mStageScroll = scroll;
  mContexts->resetScene();
  EXPECT_EQ(work->getParent(), nullptr);
  EXPECT_EQ(scroll->getParent(), nullptr);
  EXPECT_FALSE(ctx.mScroll.mStageScroll);
  // The reset removes the work from its layer and the scroll task from the scene, but the layer
  // tasks stay for the next use: 33 - 1 = 32.
  EXPECT_EQ(scene->getChildren().size(), 32u);
  mContexts->setCurrent(nullptr);
}

}  // namespace
