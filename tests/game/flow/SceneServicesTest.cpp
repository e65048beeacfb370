// What a scene offers its coroutines and works: music with delays, lists of
// packages loaded one after another, shared parameters, timers and the fit
// of the picture into the window.
#include <string>
#include <vector>

#include "engine/graphics/wnd/QelWnd.h"
#include "engine/platform/resource/QelResSetData.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/storage/QelDataFolder.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/datafile/QelDataTool.h"

namespace {

namespace w = qelosbwriter;
using Pair = cScene::BGMPair;

class SceneMusic : public GameTest {
 protected:
  // Set in the constructor, which GoogleTest runs before SetUp(), so the base fixture finds the
  // names when it sets up.
  SceneMusic() { mExtraSingletons = {"QelSSoundEng", "QelSStorageEng"}; }
};

TEST_F(SceneMusic, TheApplicationPlaysOnTheSlotOfThePackedIdAndKeepsAPlayingPairRunning) {
  // The id packs two values: 0x8000 gives slot 0 in its low byte and priority 0x80 in its high
  // byte, and 0x8001 below gives slot 1.
  mApp->playBGM(0x1111, 0x8000);
  // Holding the handle keeps it alive after the application has moved on to other music, so it can
  // still be asked whether it plays.
  QelSSoundEng::QelPlayerSPtr first = mApp->mBgm;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->slot(), 0);
  EXPECT_EQ(first->priority(), 0x80);
  EXPECT_TRUE(mApp->isBGMPlaying());
  // The test data has no sound banks: the handle plays only until the
  // engine finds the cue missing, so everything here happens in one frame.
  mApp->playBGM(0x1111, 0x8000);
  EXPECT_EQ(mApp->mBgm, first) << "the same music was started again";
  EXPECT_TRUE(first->isPlaying());
  mApp->playBGM(0x2222, 0x8001);
  EXPECT_FALSE(first->isPlaying()) << "the old music goes at once";
  EXPECT_EQ(mApp->mBgm->slot(), 1);
  mApp->stopBGM(0);
  // -1 for both values stands for no music, here and in the pairs that a scene reports.
  EXPECT_EQ(mApp->mBgmCue, -1);
  EXPECT_EQ(mApp->mBgmId, -1);
  EXPECT_FALSE(mApp->mBgm);
}

TEST_F(SceneMusic, ADelayCountsInTheScenesTime) {
  struct Case {
    float timeScale;
    uint32_t framesBefore;
  };
  // The delay of 30 runs down by the time scale in each frame: 30 frames at 1, or 60 at 0.5, since
  // 60 * 0.5 = 30. Nothing plays yet at that point, and the music starts in the frame after.
  for (const Case c : {Case{1.0f, 30}, Case{0.5f, 60}}) {
    // Without this the second case would begin with the music of the first.
    mApp->stopBGM(0);
    cScene* scene = startScene();
    scene->mParams.mLocalTimeScale = c.timeScale;
    scene->playBGM(30.0f, 0x1111, 0x8000);
    frames(c.framesBefore);
    EXPECT_EQ(scene->getBGM(), Pair(-1, -1)) << "time scale " << c.timeScale;
    frames(1);
    EXPECT_EQ(scene->getBGM(), Pair(0x1111, 0x8000)) << "time scale " << c.timeScale;
    // Takes this scene out of the running tasks before the next one is started.
    mScene->detach();
  }
  // Without a delay it plays at once.
  cScene* scene = startScene();
  scene->playBGM(0.0f, 0x3333, 0x8000);
  EXPECT_EQ(mApp->mBgmCue, 0x3333);
}

TEST_F(SceneMusic, ADelayedStopSparesMusicStartedMeanwhile) {
  cScene* scene = startScene();
  scene->playBGM(0.0f, 0x1111, 0x8000);
  scene->stopBGMDelayed(10.0f, 0.0f);
  frames(5);
  // The stop asked for above falls due during the next ten frames, but it was meant for 0x1111. By
  // then 0x2222 plays, and that music is left alone.
  scene->playBGM(0.0f, 0x2222, 0x8000);
  frames(10);
  EXPECT_EQ(scene->getBGM(), Pair(0x2222, 0x8000));

  scene->stopBGMDelayed(10.0f, 0.0f);
  frames(10);
  EXPECT_EQ(scene->getBGM(), Pair(0x2222, 0x8000)) << "stopped before its delay";
  // Like a delayed start, the stop comes one frame after its ten have passed.
  frames(1);
  EXPECT_EQ(scene->getBGM(), Pair(-1, -1));
  EXPECT_FALSE(scene->isBGMPlaying());
}

TEST_F(SceneMusic, WithoutAnApplicationThereIsNoMusic) {
  // Built by hand with no application, although the fixture has one. The last line shows that the
  // scene does not reach that one by another way.
  cScene::SPtr scene(new cScene(nullptr, nullptr, nullptr, nullptr));
  scene->playBGM(0.0f, 0x1111, 0x8000);
  EXPECT_EQ(scene->getBGM(), Pair(-1, -1));
  EXPECT_FALSE(scene->isBGMPlaying());
  EXPECT_EQ(mApp->mBgmCue, -1);
}

// A guest whose music hooks answer as told and record what they were asked.
struct MusicGuest : cPlSkarleInformation {
  bool allowBGMPlay(cGameManager*, int32_t cue, int32_t id) override {
    // Stored flat, cue first and then id, so one question adds two entries.
    asked.push_back(cue);
    asked.push_back(id);
    return allowPlay;
  }
  bool allowBGMStop(cGameManager*) override { return allowStop; }
  BgmPair getBGMOverride(cGameManager*) override { return override; }
  bool allowPlay = true, allowStop = true;
  // A default pair means no override, and the scene then reports the application's pair. The name
  // is legal because override is special only after a function declarator.
  BgmPair override;
  std::vector<int32_t> asked;
};

TEST_F(SceneMusic, TheGuestsInformationMayRefuseMusicAndReportItsOwn) {
  cScene* scene = startScene();
  QelTSharedPointer<MusicGuest> guest(new MusicGuest);
  mApp->getGameManager()->installGuestInfo(guest.get());
  guest->allowPlay = false;
  scene->playBGM(0.0f, 0x1111, 0x8000);
  EXPECT_EQ(guest->asked, (std::vector<int32_t>{0x1111, 0x8000}));
  EXPECT_EQ(mApp->mBgmCue, -1) << "the guest refused the music";
  guest->allowPlay = true;
  scene->playBGM(0.0f, 0x1111, 0x8000);
  EXPECT_EQ(scene->getBGM(), Pair(0x1111, 0x8000)) << "no override: the application's pair";
  // Changes only what the scene reports. The application goes on with 0x1111, as the check after
  // the refused stop shows.
  guest->override = {0x3333, 0x8002};
  EXPECT_EQ(scene->getBGM(), Pair(0x3333, 0x8002));
  guest->allowStop = false;
  scene->stopBGM(0.0f);
  EXPECT_EQ(mApp->mBgmCue, 0x1111) << "the guest keeps the music playing";
  guest->allowStop = true;
  scene->stopBGM(0.0f);
  EXPECT_EQ(mApp->mBgmCue, -1);
  // Removed while the test still holds the guest, before the local pointer goes.
  mApp->getGameManager()->installGuestInfo(nullptr);
}

// A scene that loads a list of packages first thing, then notes it is done.
class LoadingScene : public cScene {
 public:
  using cScene::cScene;
  bool sceneInit(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    // Waits here until the loader coroutine has finished with the whole list, so loaded turns true
    // only after the last entry.
    QEL_CO_CALL_ARGS(loadOSBList, new NameListArgs(names));
    loaded = true;
    QEL_CO_END();
  }
  std::vector<std::string> names;
  bool loaded = false;
};

class SceneLoading : public GameTest {
 protected:
  SceneLoading() {
    mExtraSingletons = {"QelSStorageEng"};
    // Writes three packages with the same content under different names, using the mode, flags and
    // key of the "osb" kind. The first failed write ends it with false.
    mWriteData = [](const std::string& folder, std::string* error) {
      const qeldatatool::Kind* kind = qeldatatool::findKind("osb");
      for (const char* name : {"a.osb", "b.osb", "c.osb"}) {
        const w::Bytes bytes = w::writePackage(movingPackage());
        if (!qeldatatool::writeDataFile(qeldatatool::folderContext(folder + "/DataHash"), name, kind->mode, bytes,
                                        kind->flags, kind->key, error))
          return false;
      }
      return true;
    };
  }
};

TEST_F(SceneLoading, EntriesLoadOneAfterAnotherAndAMissingFileIsLeftOut) {
  LoadingScene* scene = startScene<LoadingScene>();
  // Set after startScene(), which is in time because sceneInit() reads the names when a frame
  // first runs it. The first entry names two packages, parted by "|", and missing.osb is never
  // written.
  scene->names = {"a.osb|b.osb", "missing.osb", "c.osb"};
  ASSERT_TRUE(mEngine->runUntil([&] { return scene->loaded; }, 60, "the list is loaded"));
  std::vector<std::string> kept;
  // The file that was not found leaves no gap and no unready resource behind: four names give
  // three loaded packages, in the order asked.
  for (const QelResObjSeq::SPtr& res : scene->mLoadedOSB) {
    EXPECT_TRUE(res->isReady());
    kept.push_back(res->name());
  }
  EXPECT_EQ(kept, (std::vector<std::string>{"a.osb", "b.osb", "c.osb"}));
}

TEST(SceneSoundGroups, PathsLieUnderSoundsInTheDataOrInTheAddOn) {
  // A plain name goes under "Sounds/". An add-on prefix stays in front with its number, of one
  // digit or two, and "Sounds/" goes in behind it. In the last case the further ":x" is cut off.
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"GROUP_TRV2_COMMON", "Sounds/GROUP_TRV2_COMMON"},
      {"Addon:2:GROUP_EX", "Addon:2:Sounds/GROUP_EX"},
      {"Addon:12:GROUP_EX:x", "Addon:12:Sounds/GROUP_EX"},
  };
  for (const auto& c : cases) EXPECT_EQ(cScene::makeSoundGroupPath(c.name), c.path) << c.name;
}

class MgrShareParams : public cSceneShareParams {
  QEL_DECLARE_DTI(MgrShareParams)
};
QEL_DEFINE_DTI(MgrShareParams, cSceneShareParams)

TEST_F(GameTest, ShareParamsAreOnePerKeyForTheScenesLifetime) {
  cScene* scene = startScene();
  // The first request creates the object and later ones find it by type and number, so the same
  // pair gives the same pointer, while number 2 gives a new one.
  cSceneShareParams* a = scene->getShareParams(MgrShareParams::staticDTI(), 1);
  ASSERT_NE(MgrShareParams::castFrom(a), nullptr);
  EXPECT_EQ(scene->getShareParams(MgrShareParams::staticDTI(), 1), a);
  cSceneShareParams* b = scene->getShareParams(MgrShareParams::staticDTI(), 2);
  EXPECT_NE(b, a);
  EXPECT_NE(b, nullptr);
}

TEST_F(GameTest, SyncTimersAdvanceWithTheSceneUnlessStoppedOrHeld) {
  cScene* scene = startScene();
  frames(1);
  scene->mSyncTimers[1] = {};
  scene->mSyncTimers[2] = {0.0f, 0x4, false};
  scene->mSyncTimers[3] = {0.0f, 0, true};
  // Timer 2 carries the bit 0x4, which the mask now has as well, and so it stands still. Timer 3
  // stands still because of its own flag.
  scene->mSyncTimerMask = 0x4;
  scene->mParams.mLocalTimeScale = 0.5f;
  frames(4);
  // Four frames at a time scale of 0.5 make 4 * 0.5 = 2.
  EXPECT_EQ(scene->mSyncTimers[1].time, 2.0f);
  EXPECT_EQ(scene->mSyncTimers[2].time, 0.0f);
  EXPECT_EQ(scene->mSyncTimers[3].time, 0.0f);
}

TEST_F(GameTest, TheDrawRootIsScaledToFitTheWindow) {
  addPackage("Shader.osb", shaderPackage("Diffuse", 416, 240));
  QelWnd window(nullptr);
  QelObjParams root;
  cSceneManager::SPtr manager(new cSceneManager(mApp.get(), &window, &root));
  QelSApplication::getInstance()->rootTask()->addChild(manager.get());
  manager->pushScene("cScene", nullptr, true, false);
  struct Case {
    float w, h, scale;
  };
  // The scale is the smaller of w / 416 and h / 240. At 1000 by 720 that is about 2.40 against 3,
  // so the width decides; at 1248 by 720 both give 3.
  for (const Case c : {Case{1248, 720, 3.0f}, Case{1000, 720, 1000.0f / 416.0f}, Case{832, 720, 2.0f}}) {
    window.mWidth = c.w;
    window.mHeight = c.h;
    frames(2);
    EXPECT_FLOAT_EQ(root.mLocalMatrix[0], c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(root.mLocalMatrix[5], c.scale) << c.w << "x" << c.h;
  }
  // The manager was given pointers to the local window and root, so it leaves the task tree before
  // they go out of scope.
  manager->detach();
}

TEST_F(GameTest, TheRenderTargetDrawsOnlyTheLogicalScreenAtItsOwnScale) {
  struct Case {
    uint32_t w, h;
    float rect[4];
  };
  // 1000 x 480 holds the screen twice (480 / 240), leaving 168 columns out.
  for (const Case& c : {Case{416, 240, {-208, -120, 416, 240}}, Case{1000, 480, {-416, -240, 832, 480}}}) {
    // The second case needs a "Shader.osb" of its own size, so the one from the first case is
    // dropped before it is added.
    mPackages.clear();
    addPackage("Shader.osb", shaderPackage("Diffuse", c.w, c.h));
    QelWnd window(nullptr);
    window.mWidth = 1248;
    window.mHeight = 720;
    QelObjParams root;
    cSceneManager::SPtr manager(new cSceneManager(mApp.get(), &window, &root));
    QelSApplication::getInstance()->rootTask()->addChild(manager.get());
    manager->pushScene("cScene", nullptr, true, false);
    frames(2);
    cScene* scene = manager->topScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(scene->mRenderTarget) << c.w << "x" << c.h;
    // The rectangle is centred on the origin: at scale 2 the screen is 832 by 480 and starts at
    // -832 / 2 = -416 and -480 / 2 = -240.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scene->mRenderTarget->mScissor[i], c.rect[i]) << c.w << "x" << c.h << " " << i;
    manager->detach();
    frames(1);
  }
}

class PlacementFilter : public GameTest {};

TEST_F(PlacementFilter, ConditionsTwoAndThreeAskWhetherTheEntryIsInThePlayersRoom) {
  startScene();
  // Two rooms side by side: codes 1 and 2 in the first row of screens.
  startStageScroll(cellMap(2, 1, {1, 2}));
  frames(1);
  cGameManager* game = mApp->getGameManager();
  game->initMap();
  game->updatePlayerRoom(QelVec3(10.0f, 10.0f, 0.0f));
  // Screens are 416 wide, so x = 426 lies 10 into the second one. These checks make sure of the
  // rooms before the filter is tried.
  ASSERT_EQ(game->getRoomId(QelVec3(10.0f, 10.0f, 0.0f)), 1);
  ASSERT_EQ(game->getRoomId(QelVec3(426.0f, 10.0f, 0.0f)), 2);
  QelSetEntry same, other, outside;
  same.x = 100.0f, same.y = 50.0f;
  other.x = 426.0f, other.y = 10.0f;
  outside.x = -5.0f, outside.y = 10.0f;
  // Condition 3 wants the entry in the player's room, condition 2 in another room. An entry off
  // the grid has no room and fails both, while conditions 0, 1 and 4 let the entries below through
  // wherever they are.
  struct Case {
    uint32_t condition;
    const QelSetEntry* entry;
    bool placed;
  };
  const Case cases[] = {
      {3, &same, true},    {2, &same, false},   {3, &other, false}, {2, &other, true},
      {3, &outside, false}, {2, &outside, false}, {0, &outside, true}, {1, &other, true}, {4, &outside, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mScene->isPlacementInRoom(c.condition, *c.entry), c.placed)
        << "condition " << c.condition << " at " << c.entry->x << ", " << c.entry->y;
  // The player off the grid: no room matches or differs.
  game->updatePlayerRoom(QelVec3(-1.0f, 10.0f, 0.0f));
  // The same entries passed these conditions while the player stood in room 1, so the player's
  // position alone changes the answer.
  EXPECT_FALSE(mScene->isPlacementInRoom(2, other));
  EXPECT_FALSE(mScene->isPlacementInRoom(3, same));
}

}  // namespace
