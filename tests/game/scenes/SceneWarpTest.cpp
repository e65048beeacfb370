// The warp destination screen over the demo data: the mini map in warp
// selection, the choice written into the caller's record or nothing.
#include <cstring>

#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/scenes/cResMiniMapData.h"
#include "game/scenes/cSceneWarp.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tools/mapb/QelMapbWriter.h"

namespace {

class SceneWarp : public FrontEndTest {
 protected:
  SceneWarp() { mWriteData = &writeDemoDataOnce; }
  void SetUp() override {
    FrontEndTest::SetUp();
    qelsave::buildDefaultImage(*mApp->getDataManager());
    mApp->getGameManager()->loadSystemData(*mApp->getDataManager(), -1);
    mApp->getGameManager()->mAreaCode = 0x1000002;
  }
  // The screen over an empty stack, waiting for the choice.
  cSceneWarp* open(cSceneWarpParams* params) {
    mMgr->pushScene("cSceneWarp", params, true, false);
    auto* scene = dynamic_cast<cSceneWarp*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr);
    EXPECT_TRUE(mEngine->runUntil([&] { return scene->mMiniMap && !scene->mMiniMap->isFading(); }, 200, "the map"));
    frames(1);
    return scene;
  }
  bool leaves() { return mEngine->runUntil([&] { return mMgr->records().empty(); }, 200, "the screen leaves"); }
};

TEST_F(SceneWarp, CancelWritesMinusOneAndARecordWithoutAnAnswerIsLeftAlone) {
  struct Case {
    const char* what;
    bool record, takesResult;
    int32_t key, written;
  };
  const Case cases[] = {
      {"cancel", true, true, kKeyCancel, -1},
      {"no answer wanted", true, false, kKeyCancel, 77},
      {"no record", false, false, kKeyDecide, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cSceneWarpParams::SPtr params(new cSceneWarpParams);
    params->mDestination = 77;
    params->mTakesResult = c.takesResult;
    cSceneWarp* scene = open(c.record ? params.get() : nullptr);
    EXPECT_EQ(scene->mAreaCode, 0x1000002);
    EXPECT_EQ(scene->mMiniMap->mode(), cHudMiniMap::kWarp);
    tap(c.key);
    frames(1);
    EXPECT_EQ(scene->mMiniMap->mCloseRequest, 1);
    ASSERT_TRUE(leaves());
    EXPECT_EQ(params->mDestination, c.written);
  }
}

TEST_F(SceneWarp, AChoiceOnAMapWithoutWarpPointsCountsAsACancel) {
  cSceneWarpParams::SPtr params(new cSceneWarpParams);
  params->mDestination = 77;
  cSceneWarp* scene = open(params.get());
  ASSERT_EQ(scene->mMiniMap->view()->warpCount(), 0u) << "the first area has no warp point visited";
  tap(kKeyDecide);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(params->mDestination, -1);
}

// The first area's map replaced in the pool by a row of three rooms, each with
// a warp icon, the first and the last visited: the second visited warp point
// is the third warp icon, and its number among all icons is handed back.
TEST_F(SceneWarp, TheChosenWarpPointIsHandedBackByItsNumberAmongAllWarpIcons) {
  const uint32_t area = 0x1000002;
  qelmapb::Map m;
  m.width = 3;
  m.height = 1;
  for (int c = 0; c < 3; ++c) {
    m.cellWords.push_back(qelmapb::cellWord(0, 0, 0, 0, 0, 1));
    m.cellValues.push_back(0);
    m.icons.push_back({int16_t(c), 0, 4, 0, 0, 0});
  }
  const qelmapb::Bytes bytes = qelmapb::write(m);
  QelSharedBuffer::SPtr buffer(new QelSharedBuffer(int32_t(bytes.size())));
  std::memcpy(buffer->data(), bytes.data(), bytes.size());
  cResMiniMapData::SPtr map(new cResMiniMapData(getMapFileName(area & 0xff)));
  ASSERT_TRUE(map->setData(buffer)) << map->refusal();
  cGameManager* game = mApp->getGameManager();
  uint8_t* record = game->getAreaMapData(area & 0xff);
  record[0] |= 0x5;  // rooms 0 and 2
  game->bindAreaMap(getMapFileHash(area), 2);

  cSceneWarpParams::SPtr params(new cSceneWarpParams);
  cSceneWarp* scene = open(params.get());
  ASSERT_EQ(scene->mMiniMap->view()->warpCount(), 2u);
  tap(cHudMiniMap::kKeyRight);
  frames(1);
  tap(kKeyDecide);
  ASSERT_TRUE(leaves());
  EXPECT_EQ(params->mDestination, 2);
}

}  // namespace
