// The warp destination screen over the demo data: the mini map in warp
// selection, the choice written into the caller's record or nothing.
#include "game/flow/cGameManager.h"
#include "game/flow/cKeyConfig.h"
#include "game/menus/cHudMiniMap.h"
#include "game/menus/cHudMiniMapView.h"
#include "game/scenes/cSceneWarp.h"
#include "tests/game/scenes/FrontEndTestEnv.h"
#include "tools/demo/QelDemoWriter.h"

namespace {

class SceneWarp : public FrontEndTest {
 protected:
  SceneWarp() { mWriteData = &qeldemo::writeDemoData; }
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

}  // namespace
