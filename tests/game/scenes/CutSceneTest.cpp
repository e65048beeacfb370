// The cut-scene base and the cut-scenes as a scene manager runs them, with a
// recording area task in place of the demo maps' scripts: loading with and
// without map files, the state order and its one-frame fades, leaving for
// the scene below, the endings' chains and the post-ending auto-save.
#include <cstring>

#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/maps/scroll/QelScroll.h"
#include "game/flow/cSaveBytes.h"
#include "game/flow/cTaskCamera.h"
#include "game/scenes/cSceneDemo.h"
#include "tests/game/scenes/CutSceneTestEnv.h"

namespace {
const char* gSetFile = nullptr;
const char* gMapFile = nullptr;
const char* gNextScene = nullptr;
}  // namespace

// A cut-scene with the files the test names; its update returns at once and
// it leaves for the scene below, or pushes gNextScene when one is named.
class cTestCutScene : public cSceneDemoBase {
  QEL_DECLARE_SCENE_DTI(cTestCutScene)
 public:
  cTestCutScene(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cSceneDemoBase(owner, window, params, previous) {}
  const char* getSetFileName() override { return gSetFile; }
  const char* getScrollMapFileName() override { return gMapFile; }
  bool coSceneState_ChangeScene(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    if (gNextScene) pushNamedScene(gNextScene);
    else returnToPreviousScene();
    QEL_CO_END();
  }
};
QEL_DEFINE_SCENE_DTI(cTestCutScene, cSceneDemoBase)

// A scene that idles below the cut-scenes, as the game's scenes would.
class cTestIdleScene : public cScene {
  QEL_DECLARE_SCENE_DTI(cTestIdleScene)
 public:
  cTestIdleScene(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cScene(owner, window, params, previous) {}
  bool sceneMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};
QEL_DEFINE_SCENE_DTI(cTestIdleScene, cScene)

namespace {

using namespace cutscenetest;
constexpr uint32_t kOpeningMap = 0x900002d;
const std::string kBootOpening = "boot " + std::to_string(kOpeningMap);
const std::string kBootEnding = "boot " + std::to_string(0x900002e);

class CutScene : public CutSceneTest {
 protected:
  void SetUp() override {
    gSetFile = gMapFile = gNextScene = nullptr;
    CutSceneTest::SetUp();
  }
  // Pushes idle scenes and then the scene over them, suspending each.
  void start(const char* scene, int idleBelow = 0) {
    for (int i = 0; i < idleBelow; ++i) mMgr->pushScene("cTestIdleScene", nullptr, false, false);
    mMgr->pushScene(scene, nullptr, false, false);
  }
  static float f32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
  }
};

TEST_F(CutScene, WithoutFilesOnlyTheSpritesLoadAndTheEventsStillBootOnTheMap) {
  start("cTestCutScene");
  auto* scene = static_cast<cTestCutScene*>(mMgr->topScene());
  ASSERT_TRUE(mEngine->runUntil([&] { return heardAt(kBootOpening) != 0; }, 100, "the boot"));
  EXPECT_EQ(scene->mScroll.get(), nullptr);
  for (const auto& layer : scene->mSetLayers) EXPECT_EQ(layer.get(), nullptr);
  EXPECT_EQ(scene->context().mScroll.mArea.get(), nullptr) << "no scroll map was loaded";
  EXPECT_FALSE(scene->getCamera()->mScriptMode) << "the camera is not placed";
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().empty(); }, 10, "leaving"));
  EXPECT_EQ(heard(), (std::vector<std::string>{kBootOpening, "exit"}));
}

TEST_F(CutScene, BothFilesLoadTheLayersOneAfterAnotherAndPlaceTheCameraAfterTheLast) {
  struct Case {
    const char* set;
    QelVec3 start;
  };
  for (const Case c : {Case{"with_start.stb", {300.0f, 200.0f, 0.0f}}, Case{"set_demo_ed_bad.stb", {}}}) {
    SCOPED_TRACE(c.set);
    mHeard.clear();
    gSetFile = c.set;
    gMapFile = "Area_Omega_Side.scb";
    start("cTestCutScene", 1);
    auto* scene = static_cast<cTestCutScene*>(mMgr->topScene());
    int created = 0;
    bool placedEarly = false, overlapped = false;
    ASSERT_TRUE(mEngine->runUntil(
        [&] {
          int now = 0, ready = 0;
          for (const auto& layer : scene->mSetLayers) {
            now += layer ? 1 : 0;
            ready += layer && layer->isReady() ? 1 : 0;
          }
          // A new layer only once every earlier one is loaded.
          overlapped |= now > created && created > 0 && ready < created;
          created = now;
          placedEarly |= scene->getCamera()->mScriptMode && ready < 4;
          return heardAt(kBootOpening) != 0;
        },
        200, "the boot"));
    EXPECT_EQ(created, 4);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(placedEarly);
    ASSERT_NE(scene->mScroll.get(), nullptr) << "the set file builds the scroll";
    EXPECT_EQ(scene->mStartPos.x, c.start.x);
    EXPECT_EQ(scene->mStartPos.y, c.start.y);
    EXPECT_TRUE(scene->getCamera()->mScriptMode);
    EXPECT_EQ(scene->getCamera()->mScriptPoint.x, c.start.x);
    ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().empty(); }, 10, "leaving"));
  }
}

TEST_F(CutScene, TheRestartIsRefusedThroughTheLoadAndTheFadesLastAFrame) {
  gSetFile = "with_start.stb";
  gMapFile = "Area_Omega_Side.scb";
  start("cTestCutScene");
  bool started = false, allowedWhileLoading = false;
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        auto* scene = static_cast<cTestCutScene*>(mMgr->topScene());
        const bool allowed = mApp->isSoftResetAllowed();
        started |= !allowed;
        // The scroll map is the load's last file.
        allowedWhileLoading |= started && allowed && !scene->context().mScroll.mArea;
        return heardAt(kBootOpening) != 0;
      },
      200, "the boot"));
  EXPECT_TRUE(started);
  EXPECT_FALSE(allowedWhileLoading);
  EXPECT_TRUE(mApp->isSoftResetAllowed());
  // Fade-in in the frame after the boot, fade-out in the same frame.
  uint32_t fading = 0;
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        fading += mMgr->isFading() ? 1 : 0;
        return mMgr->records().empty() && !mMgr->isFading();
      },
      10, "leaving"));
  EXPECT_LE(fading, 2u);
}

TEST_F(CutScene, ReturningRemovesAtMostTwoEntriesAndResumesTheNewTop) {
  struct Case {
    int below;
    size_t left;
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}}) {
    SCOPED_TRACE(c.below);
    mMgr->popScenes(mMgr->count());
    frames(1);
    start("cTestCutScene", c.below);
    ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().size() == c.left; }, 100, "leaving"));
    frames(1);
    if (c.left > 0) {
      ASSERT_NE(mMgr->topScene(), nullptr);
      EXPECT_FALSE(mMgr->topScene()->isSuspended()) << "the new top is resumed";
    }
  }
}

TEST_F(CutScene, AnUnreadableMapFileEndsTheCutSceneWithoutBootingItsEvents) {
  for (const char* missing : {"set", "map"}) {
    SCOPED_TRACE(missing);
    mHeard.clear();
    gSetFile = std::strcmp(missing, "set") == 0 ? "missing.stb" : "with_start.stb";
    gMapFile = std::strcmp(missing, "map") == 0 ? "missing.scb" : "Area_Omega_Side.scb";
    start("cTestCutScene", 1);
    ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().empty(); }, 100, "leaving"));
    EXPECT_TRUE(mHeard.empty());
    EXPECT_TRUE(mApp->isSoftResetAllowed());
  }
}

TEST_F(CutScene, AnUnknownNextSceneReturnsToTheTitle) {
  gNextScene = "cSceneNoSuchScene";
  start("cTestCutScene", 2);
  ASSERT_TRUE(mEngine->runUntil([&] { return topName() == "cSceneTitle"; }, 100, "the title"));
  EXPECT_EQ(stack(), std::vector<std::string>{"cSceneTitle"});
}

TEST_F(CutScene, TheOpeningAsksForItsEventAsItsUpdateStartsAndLeavesForTheTitle) {
  start("cSceneOPDemo");
  ASSERT_TRUE(runTo("cSceneTitle", 200));
  EXPECT_EQ(stack(), std::vector<std::string>{"cSceneTitle"});
  ASSERT_NE(heardAt(kBootOpening), 0u);
  EXPECT_EQ(heardAt("event 1"), heardAt(kBootOpening) + 1);
  EXPECT_EQ(heardAt("exit"), heardAt("event 1") + RecordingAreaTask::kFlagDelay + 1);
}

TEST_F(CutScene, AnEventNoTaskStartsEndsTheCutSceneAtOnce) {
  mTasksAnswer = false;
  start("cSceneOPDemo");
  ASSERT_TRUE(runTo("cSceneTitle", 200));
  EXPECT_EQ(heardAt("exit"), heardAt("event 1"));
}

TEST_F(CutScene, TheBadEndingWaitsForTheStartFadeThenResetsSavesAndGoesBack) {
  game()->mSlot = 0;
  for (int32_t flag : {25, 157, 158, 159, 160}) game()->setGameFlag(flag, true);
  start("cSceneEDBadDemo", 2);
  std::vector<std::string> seen;
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        if (seen.empty() || seen.back() != topName()) seen.push_back(topName());
        return mMgr->records().size() == 1;
      },
      800, "the way back"));
  EXPECT_EQ(seen, (std::vector<std::string>{"cSceneEDBadDemo", "cSceneDemoAutoSave", "cSceneEDBadDemo", "cTestIdleScene"}));
  EXPECT_GE(heardAt("event 64"), heardAt(kBootEnding) + 336) << "after the long start fade";
  EXPECT_EQ(cSaveBytes::get32(game()->mResume + cGameManager::kResStageValue), 32u);
  EXPECT_EQ(f32(game()->mResume + cGameManager::kResStagePos), 0.0f);
  EXPECT_EQ(f32(game()->mGameRecord + cGameManager::kRecPosition), 1368.0f);
  EXPECT_EQ(f32(game()->mGameRecord + cGameManager::kRecPosition + 4), 840.0f);
  for (int32_t flag : {25, 157, 158, 159}) EXPECT_FALSE(game()->isGameFlag(flag)) << flag;
  EXPECT_TRUE(game()->isGameFlag(160));
  EXPECT_FALSE(fileBytes().empty()) << "the auto-save wrote the file";
}

TEST_F(CutScene, TheTalkDebugSceneLeavesInTheFrameItsFadeInStarts) {
  start("cSceneTalkDebug", 1);
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().size() == 1; }, 100, "leaving"));
  // The task notes the frame counter as it stands while a frame runs, one
  // below the count after it.
  EXPECT_EQ(heardAt("exit"), heardAt("boot 0") + 1);
  EXPECT_EQ(mEngine->frame(), heardAt("exit") + 1) << "gone in the frame of its fade-in";
}

TEST_F(CutScene, TheGuestEndingPushesItsCreditsOnItsSecondFrame) {
  start("cTestIdleScene");
  frames(1);
  const uint32_t pushed = mEngine->frame();
  mMgr->pushScene("cSceneExPlayerEndingDemo", nullptr, false, false);
  ASSERT_TRUE(runTo("cSceneStaffRollSkarle", 10));
  // Load and initialise return in its first frame; update, finalise, unload
  // and the push run in its second.
  EXPECT_EQ(mEngine->frame() - pushed, 2u);
  EXPECT_TRUE(mHeard.empty()) << "it boots no events";
}

TEST_F(CutScene, TheAutoSaveAloneRemovesItsOwnEntry) {
  start("cSceneDemoAutoSave");
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->records().empty(); }, 400, "leaving"));
  EXPECT_FALSE(fileBytes().empty());
}

TEST_F(CutScene, RestoringTheSlotKeepsThePlayTimeAndMarksTheEnding) {
  cDataManager& data = *mApp->getDataManager();
  game()->mSlot = 2;
  game()->setGameFlag(40, true);
  game()->setGameFlag(28, true);
  game()->mSlotSummary[0] = 0x00000201u;
  game()->storeSaveData(data, 2);
  game()->setGameFlag(40, false);
  game()->mSlotSummary[1] = 777;
  start("cTestCutScene");
  auto* scene = static_cast<cTestCutScene*>(mMgr->topScene());
  scene->restoreSlotAfterEnding();
  EXPECT_TRUE(game()->isGameFlag(40)) << "the slot's flags are back";
  EXPECT_FALSE(game()->isGameFlag(28));
  EXPECT_EQ(game()->mSlotSummary[1], 777u);
  EXPECT_EQ(game()->mSlotSummary[0], 0x00010201u);
  // Without a slot nothing loads, and the ship waits at the ending's place.
  game()->mSlot = static_cast<uint32_t>(-1);
  scene->restoreSlotAfterEnding();
  EXPECT_EQ(f32(game()->mGameRecord + cGameManager::kRecPosition), 1368.0f);
  // A slot no save has stored holds no game to go back to: the game as
  // played stays, with its used flag, for the auto-save after the ending.
  game()->mSlot = 3;
  game()->mSlotSummary[0] = 1;
  game()->setResumePoint(0x1000002, 96.0f, 40.0f, 0.0f, 0);
  scene->restoreSlotAfterEnding();
  EXPECT_EQ(game()->mSlotSummary[0], 0x00010001u) << "used, and the ending's mark";
  EXPECT_TRUE(game()->isGameFlag(40)) << "the flags as played";
  EXPECT_EQ(f32(game()->mResume + cGameManager::kResPos), 96.0f) << "the retry point as played";
}

}  // namespace
