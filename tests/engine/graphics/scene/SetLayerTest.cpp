#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/app/QelStartConfig.h"
#include "tools/setdata/QelSetDataWriter.h"

namespace {

using qelsetdata::Entry;
using qelsetdata::Set;

// A test work placed where its entry says; it records what it was told.
struct PlacedWork : QelWorkBase {
  PlacedWork(const QelVec3& pos, uint8_t param) : param(param) { mLocalMatrix.setTranslation(pos); }
  void applySetParams(const QelSetPlacement& p) override { placement = p; }
  bool canDespawn() override { return despawnable; }
  uint8_t param;
  QelSetPlacement placement{};
  bool despawnable = true;
};

int gMade = 0;
QelWorkBase* makePlaced(const QelVec3& pos, uint32_t, uint8_t param, int32_t, int32_t, int32_t, uint32_t) {
  ++gMade;
  return new PlacedWork(pos, param);
}

// Kinds of the test: a wide one and one with a small margin of its own.
constexpr uint32_t kWide = 0x10001;
constexpr uint32_t kNarrow = 0x10002;
const QelSetKindRecord kWideRecord{kWide, 6, "", &makePlaced, 512.0f};
const QelSetKindRecord kNarrowRecord{kNarrow, 7, "", &makePlaced, 16.0f};

std::vector<std::string> gLoaded;
QelRes::SPtr recordLoad(const std::string& name, QelSetLayer::ResourceKind) {
  gLoaded.push_back(name);
  QelRes::SPtr res(new QelRes(name));
  res->setReady(true);
  return res;
}

class SetLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gMade = 0;
    gLoaded.clear();
    mScenes = QelSSceneContext::create();
    mSets = QelSSetEng::create();
    mSets->registerSetKinds();
    mSets->overrideRecord(&kWideRecord);
    mSets->overrideRecord(&kNarrowRecord);
    mRoot = new QelTask();
    mCtx.initialize(400, 240, mRoot.get(), nullptr, &mCamera);
    mScenes->setCurrent(&mCtx);
  }
  void TearDown() override {
    mRoot->removeAllChildren();
    mScenes->setCurrent(nullptr);
    QelSetLayer::setResourceLoader(nullptr);
    QelSSetEng::destroy();
    QelSSceneContext::destroy();
  }

  void useData(const std::vector<Set>& sets, const std::vector<qelsetdata::Marker>& markers = {}) {
    const std::vector<uint8_t> bytes = qelsetdata::writeSetData(sets, markers);
    std::string reason;
    mValid = QelResSetData::validate(bytes.data(), bytes.size(), reason);
    QelSharedBuffer::SPtr buf(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::copy(bytes.begin(), bytes.end(), buf->data());
    mCtx.mAreaHolder = new QelResSetData("area.stb");
    mCtx.mAreaHolder->setData(buf);
  }
  void cameraAt(float x, float y = 0) {
    mCamera.mLocalMatrix.setTranslation({-x, -y, 0});
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++qelFrameState().frameCounter;
      QelTaskNode::updateTree(mRoot.get());
    }
  }
  PlacedWork* workOf(QelSetLayer* layer, int32_t entry) {
    auto it = layer->slots().find(entry);
    return it != layer->slots().end() ? static_cast<PlacedWork*>(it->second.work.get()) : nullptr;
  }

  QelSSceneContext* mScenes = nullptr;
  QelSSetEng* mSets = nullptr;
  QelTask::SPtr mRoot;
  QelObjParams mCamera;
  QelSceneContext mCtx;
  bool mValid = false;
};

// With a screen of 400 x 240, entries are indexed from 1: 0 is the sentinel.
TEST_F(SetLayerTest, SpawnsWithinTheMarginsTheSmallerOneWinning) {
  useData({Set{"main", {}, {
      Entry{kWide, -200.0f, 0, 0, 3, 4, 5, 6, 9},  // exactly at the spawn distance
      Entry{kWide, -200.5f},                    // just beyond it
      Entry{kWide, 0.0f, 120.0f},               // exactly at the vertical distance
      Entry{kNarrow, 216.0f, -50.0f},           // at its own margin inside a wide spawn margin
      Entry{kNarrow, 217.0f},                   // beyond its own margin
  }}});
  ASSERT_TRUE(mValid);
  QelSetLayer* near = mScenes->addSetLayer(0.0f, 64.0f, "main");
  ASSERT_NE(near, nullptr);
  EXPECT_EQ(mScenes->addSetLayer(0.0f, 64.0f, "absent"), nullptr);
  frames(2);
  ASSERT_TRUE(near->isReady());
  // Entries sorted by x: -200.5 (1), -200 (2), 0 (3), 216 (4), 217 (5).
  std::vector<int32_t> placed;
  for (const auto& [i, slot] : near->slots()) placed.push_back(i);
  EXPECT_EQ(placed, (std::vector<int32_t>{2, 3}));
  PlacedWork* w = workOf(near, 2);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->getParent(), mCtx.layerTask(6));
  EXPECT_EQ(w->QelObjParams::mParent, &mCtx.layerTask(6)->mParams);
  EXPECT_EQ(w->placement.kind, kWide);
  EXPECT_EQ(w->placement.c, 6);
  EXPECT_EQ(w->placement.param, 3);
  EXPECT_EQ(w->placement.extra, 9u);
  EXPECT_EQ(w->placement.setName, hashName("main"));

  // A wider spawn margin lets the small-margin kind in only within its own.
  QelSetLayer* wide = mScenes->addSetLayer(100.0f, 64.0f, "main");  // replaces the first
  frames(2);
  placed.clear();
  for (const auto& [i, slot] : wide->slots()) placed.push_back(i);
  EXPECT_EQ(placed, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(workOf(wide, 4)->getParent(), mCtx.layerTask(7));
  EXPECT_EQ(mCtx.mNamedSets.size(), 1u);
}

TEST_F(SetLayerTest, DespawnsBehindTheCameraButKeepsWorksWhoseSetPlaceIsInRange) {
  useData({Set{"main", {}, {Entry{kWide, 0.0f}, Entry{kWide, 100.0f}}}});
  QelSetLayer* layer = mScenes->addSetLayer(0.0f, 0.0f, "main");
  frames(2);
  PlacedWork* a = workOf(layer, 1);
  PlacedWork* b = workOf(layer, 2);
  ASSERT_TRUE(a && b);
  QelWorkBase::SPtr holdA(a), holdB(b);
  // b walks far away, but its set place stays in range: it stays.
  b->mLocalMatrix.setTranslation({5000, 0, 0});
  frames();
  EXPECT_EQ(workOf(layer, 2), b);
  // The camera leaves both set places far behind (range 200 + 512 each
  // side); b has walked along with it.
  cameraAt(2000);
  b->mLocalMatrix.setTranslation({2500, 0, 0});
  a->despawnable = false;
  frames();
  EXPECT_EQ(workOf(layer, 1), a) << "a work that refuses stays";
  EXPECT_EQ(workOf(layer, 2), b) << "b is in range by its own position";
  b->mLocalMatrix.setTranslation({0, 0, 0});
  frames();
  EXPECT_EQ(workOf(layer, 2), nullptr);
  EXPECT_TRUE(b->isKill());
  EXPECT_FALSE(a->isKill());
}

// A work is kept while within its kind's margin plus the despawn range,
// and never dropped while still inside the range its entry spawns in, so
// a negative despawn margin does not end each work the frame after it was
// made. Screen 400 wide: half 200.
TEST_F(SetLayerTest, TheKeepRangeNeverFallsBelowTheSpawnRange) {
  struct Case {
    float spawn, despawn;
    uint32_t kind;
    float keptAt;  // the farthest camera x that keeps the work at 0
  } cases[] = {
      {2000.0f, -4000.0f, kWide, 712.0f},   // the kind's margin + half bounds the spawn range
      {2000.0f, -4000.0f, kNarrow, 216.0f},
      {0.0f, -4000.0f, kWide, 200.0f},      // the spawn margin bounds it
      {0.0f, -100.0f, kWide, 612.0f},       // a despawn range above the spawn range holds
      {0.0f, 64.0f, kWide, 776.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spawn " << c.spawn << " despawn " << c.despawn << " kind " << c.kind);
    // A fresh scene context for each case.
    TearDown();
    SetUp();
    useData({Set{"main", {}, {Entry{c.kind, 0.0f}}}});
    cameraAt(0);
    QelSetLayer* layer = mScenes->addSetLayer(c.spawn, c.despawn, "main");
    frames(2);
    PlacedWork* w = workOf(layer, 1);
    ASSERT_NE(w, nullptr);
    QelWorkBase::SPtr hold(w);
    frames(3);
    EXPECT_EQ(workOf(layer, 1), w);
    EXPECT_EQ(gMade, 1) << "made once";
    cameraAt(c.keptAt);
    frames();
    EXPECT_EQ(workOf(layer, 1), w) << "kept at the edge";
    EXPECT_FALSE(w->isKill());
    cameraAt(c.keptAt + 1.0f);
    frames();
    EXPECT_EQ(workOf(layer, 1), nullptr) << "dropped beyond it";
    EXPECT_TRUE(w->isKill());
  }
}

TEST_F(SetLayerTest, AWorkEndedUnderANegativeDespawnMarginStaysEndedWhileInRange) {
  useData({Set{"main", {}, {Entry{kWide, 0.0f}}}});
  QelSetLayer* layer = mScenes->addSetLayer(2000.0f, -4000.0f, "main");
  frames(2);
  ASSERT_NE(workOf(layer, 1), nullptr);
  workOf(layer, 1)->mWorkFlags |= QelWorkBase::kWorkFlagDead;
  frames(3);
  EXPECT_EQ(gMade, 1) << "the empty slot blocks its entry";
  ASSERT_EQ(layer->slots().count(1), 1u);
  EXPECT_FALSE(layer->slots().at(1).work);
  cameraAt(713);
  frames();
  cameraAt(0);
  frames();
  EXPECT_EQ(gMade, 2) << "placed again once it had left the range";
}

TEST_F(SetLayerTest, RespawnRules) {
  useData({Set{"main", {}, {Entry{kWide, 0.0f, 0, 0}, Entry{kWide, 10.0f, 0, 1}, Entry{kWide, 20.0f, 0, 2}}}});
  QelSetLayer* layer = mScenes->addSetLayer(0.0f, 0.0f, "main");
  frames(2);
  ASSERT_EQ(layer->slots().size(), 3u);
  for (int32_t i = 1; i <= 3; ++i) workOf(layer, i)->mWorkFlags |= QelWorkBase::kWorkFlagDead;
  frames();
  // Dead works leave empty slots that block their entries while in range.
  EXPECT_EQ(layer->slots().size(), 3u);
  for (const auto& [i, slot] : layer->slots()) EXPECT_FALSE(slot.work) << "entry " << i;
  cameraAt(5000);
  frames();
  EXPECT_TRUE(layer->slots().empty());
  cameraAt(0);
  const int before = gMade;
  frames();
  // Only rule 0 comes back.
  EXPECT_EQ(gMade, before + 1);
  EXPECT_NE(workOf(layer, 1), nullptr);
  EXPECT_EQ(workOf(layer, 2), nullptr);
  EXPECT_EQ(workOf(layer, 3), nullptr);
  // Rule 2 changed the loaded data: a new layer skips that entry for good.
  QelSetLayer* again = mScenes->addSetLayer(0.0f, 0.0f, "main");
  frames(2);
  EXPECT_NE(workOf(again, 1), nullptr);
  EXPECT_NE(workOf(again, 2), nullptr);
  EXPECT_EQ(workOf(again, 3), nullptr);
}

TEST_F(SetLayerTest, WindowStaysInsideATableWithoutSentinels) {
  Set s{"main", {}, {Entry{kWide, -50.0f}, Entry{kWide, 0.0f}, Entry{kWide, 50.0f}}};
  s.sentinels = false;
  useData({s});
  EXPECT_FALSE(mValid);
  QelSetLayer* layer = mScenes->addSetLayer(0.0f, 0.0f, "main");
  for (float x : {-10000.0f, 0.0f, 10000.0f, 0.0f, -10000.0f}) {
    cameraAt(x);
    frames(2);
    EXPECT_GE(layer->windowFirst(), 0) << "camera " << x;
    EXPECT_LE(layer->windowLast(), 2) << "camera " << x;
  }
  cameraAt(0);
  frames();
  EXPECT_EQ(layer->slots().size(), 3u);
}

TEST_F(SetLayerTest, LoadsEachKindsFilesAndSkipsUnknownKinds) {
  const std::string separator = qelStartConfig().listSeparator;
  qelStartConfig().listSeparator = "|";
  QelSetLayer::setResourceLoader(&recordLoad);
  useData({Set{"main", {0x600E9, 0x600FD, 0x600FD, 0x600FF}, {Entry{0x600FD, 0.0f}, Entry{0x600FD, 5.0f}}}});
  QelSetLayer* layer = mScenes->addSetLayer(0.0f, 0.0f, "main");
  frames(3);
  qelStartConfig().listSeparator = separator;
  // The trailing "|" of 0x600E9's list gives no third name.
  EXPECT_EQ(gLoaded, (std::vector<std::string>{"Set28_01.osb", "Warning_Text.osb"}));
  EXPECT_EQ(layer->objectResources().size(), 2u);
  EXPECT_TRUE(layer->slots().empty());
  EXPECT_EQ(layer->unknownKinds().size(), 1u);
  EXPECT_EQ(layer->unknownKinds().count(0x600FD), 1u);
}

TEST_F(SetLayerTest, MarkersByName) {
  std::vector<qelsetdata::Marker> markers;
  for (int i = 0; i < 9; ++i) markers.push_back({"Start" + std::to_string(i), float(i * 10), float(-i), i - 4});
  useData({Set{"main", {}, {}}}, markers);
  ASSERT_TRUE(mValid);
  for (int i = 0; i < 9; ++i) {
    auto m = mCtx.mAreaHolder->findMarker(("Start" + std::to_string(i)).c_str());
    ASSERT_TRUE(m.has_value()) << "Start" << i;
    EXPECT_EQ(m->x, float(i * 10));
    EXPECT_EQ(m->direction, i - 4);
  }
  EXPECT_FALSE(mCtx.mAreaHolder->findMarker("Start9").has_value());
}

}  // namespace
