// The in-game scene base as a scene manager runs it: its life cycle, its
// fades, booting events with the stage-start caption, the loading and
// saving indicators and the set-layer and sound-group loaders.
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/graphics/scene/QelSetLayer.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/actor/cActWork.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskBackup.h"
#include "game/hud/cHudPL.h"
#include "game/scenes/cSceneSub.h"
#include "tests/game/support/AreaSetData.h"
#include "tests/game/support/DemoDataOnce.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/savefile/QelSaveFileTool.h"
#include "tools/setdata/QelSetDataWriter.h"

// A subclass that overrides none of the steps.
class cSceneSubPlain : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneSubPlain)
 public:
  cSceneSubPlain(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cSceneSub(owner, window, params, previous) {}
};
QEL_DEFINE_SCENE_DTI(cSceneSubPlain, cSceneSub)

// One whose main step runs until the scene ends, so tests drive its
// coroutines themselves.
class cSceneSubHeld : public cSceneSub {
  QEL_DECLARE_SCENE_DTI(cSceneSubHeld)
 public:
  cSceneSubHeld(cSceneManager* owner, QelWnd* window, cSceneParams* params, cScene* previous)
      : cSceneSub(owner, window, params, previous) {}
  bool sceneSubMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};
QEL_DEFINE_SCENE_DTI(cSceneSubHeld, cSceneSub)

namespace {

constexpr uint32_t kTestKey = 500;

// What the recording caption saw.
struct DemoRecord {
  std::vector<int32_t> captionKinds;
  QelTWeakPointer<QelTask> caption;
};
DemoRecord* gRecord = nullptr;

// A caption that stays until the test ends it.
QelTask* recordCaption(int32_t kind) {
  gRecord->captionKinds.push_back(kind);
  QelTask* caption = new cHudWork;
  gRecord->caption = caption;
  return caption;
}

class SceneSub : public GameTest {
 protected:
  SceneSub() { mExtraSingletons = {"QelSStorageEng", "QelSSoundEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    addPackage("black.osb", movingPackage({"BlackBg"}));
    addPackage("GraphicText01.osb", indicatorPackage());
    addPackage("parts.osb", tyrePackage());
    mMgr = new cSceneManager(mApp.get(), nullptr, &mDrawRoot);
    QelSApplication::getInstance()->rootTask()->addChild(mMgr.get());
    gRecord = &mRecord;
    cSceneSub::setDemoHooks({&recordCaption});
  }
  void TearDown() override {
    cSceneSub::setDemoHooks({});
    gRecord = nullptr;
    gHudPLVisible = true;
    mMgr->detach();
    mMgr.reset();
    GameTest::TearDown();
  }

  static qelosbwriter::Package indicatorPackage() {
    namespace w = qelosbwriter;
    w::Package p;
    p.cells.push_back(w::quadCell(8, 8));
    for (const char* track : {"NOW_LOADING", "NOW_SAVING", "SAVED"}) {
      std::vector<w::Node> nodes;
      for (const char* name : {"Tire01", "Tire02"}) {
        w::Node n;
        n.name = name;
        n.tracks = {{w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
        nodes.push_back(n);
      }
      p.tracks.push_back({track, 30, nodes});
    }
    return p;
  }
  static qelosbwriter::Package tyrePackage() { return movingPackage({"Tire01"}); }

  // A held scene on top of the manager's stack, running.
  cSceneSubHeld* held() {
    mMgr->pushScene(cSceneSubHeld::staticDTI(), nullptr, true, false);
    frames(2);
    auto* scene = dynamic_cast<cSceneSubHeld*>(mMgr->topScene());
    EXPECT_NE(scene, nullptr);
    mScene = scene;
    return scene;
  }
  // Starts the coroutine on the scene; it first runs in the next frame.
  template <class Args>
  QelTSharedPointer<Args> start(cSceneSub* scene, bool (cSceneSub::*co)(QEL_CO_PARAMS), Args* args) {
    QelTSharedPointer<Args> hold(args);
    scene->startCoroutine(co, args, kTestKey);
    return hold;
  }
  static bool isOf(const QelObjSeq* seq, const char* package) {
    return seq->resource() && seq->resource()->nameHash() == hashName(package);
  }
  // The scene's sequences of the package.
  static std::vector<QelObjSeq*> sequences(cScene* scene, const char* package) {
    std::vector<QelObjSeq*> out;
    for (const auto& child : scene->getChildren())
      if (auto* seq = dynamic_cast<QelObjSeq*>(child.get()); seq && isOf(seq, package))
        out.push_back(seq);
    return out;
  }

  QelObjParams mDrawRoot;
  cSceneManager::SPtr mMgr;
  DemoRecord mRecord;
};

TEST_F(SceneSub, ASubclassOverridingNothingRemovesItselfAndTheSceneBelowResumes) {
  cSceneSubHeld* below = held();
  mMgr->pushScene(cSceneSubPlain::staticDTI(), nullptr, false, false);
  ASSERT_TRUE(below->isSuspended());
  ASSERT_TRUE(mEngine->runUntil([&] { return mMgr->topScene() == below; }, 10, "the plain scene leaves"));
  EXPECT_FALSE(below->isSuspended());
  EXPECT_EQ(mMgr->records().size(), 1u);
  EXPECT_EQ(below->mPreviousSceneType, nullptr) << "resumed, not built again";
}

TEST_F(SceneSub, DtiCastFindsInGameScenesByTheirTypeChain) {
  cSceneSubHeld* scene = held();
  EXPECT_EQ(cSceneSub::dtiCast(scene), scene);
  cScene::SPtr plain(new cScene(mMgr.get(), nullptr, nullptr, nullptr));
  EXPECT_EQ(cSceneSub::dtiCast(plain.get()), nullptr);
  EXPECT_EQ(cSceneSub::dtiCast(nullptr), nullptr);
}

TEST_F(SceneSub, TheLifeCycleWaitsAFrameForEachStep) {
  // Created between frames: sceneMain starts the init step in frame 1 (it
  // runs there, its bucket coming later), sees it done in frame 2 and
  // starts the main step, sees that done in frame 3 and leaves.
  mMgr->pushScene(cSceneSubPlain::staticDTI(), nullptr, true, false);
  cScene::SPtr scene(mMgr->topScene());
  frames(2);
  EXPECT_EQ(mMgr->topScene(), scene.get()) << "still on the stack after two frames";
  frames(1);
  EXPECT_EQ(mMgr->topScene(), nullptr) << "gone in the third";
  EXPECT_TRUE(mMgr->records().empty());
}

TEST_F(SceneSub, FadesDoNothingWhenTheScreenIsAlreadyThat) {
  cSceneSubHeld* scene = held();
  // The manager starts with the screen covered: fading out returns at once.
  ASSERT_NE(mMgr->fadeState(), cSceneManager::kClear);
  auto out = start(scene, &cSceneSub::sceneSubFadeOut, new cSceneSub::FadeOutArgs(2));
  frames(1);
  EXPECT_TRUE(out->isEnd());
  EXPECT_FALSE(mMgr->isFading());
  // Uncovered, fading in returns at once.
  auto in = start(scene, &cSceneSub::sceneSubFadeIn, new QelTask::QelCoArgs);
  frames(1);
  ASSERT_FALSE(in->isEnd()) << "covered: the fade-in runs";
  ASSERT_TRUE(mEngine->runUntil([&] { return in->isEnd(); }, 40, "fade-in"));
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kClear);
  auto again = start(scene, &cSceneSub::sceneSubFadeIn, new QelTask::QelCoArgs);
  frames(1);
  EXPECT_TRUE(again->isEnd());
  EXPECT_FALSE(mMgr->isFading());
}

TEST_F(SceneSub, FadeOutTypesCoverTheScreenTheirWay) {
  struct Case {
    int32_t type;
    int32_t state;
  };
  const Case cases[] = {
      {1, cSceneManager::kBlack},
      {2, cSceneManager::kWhite},
      {3, cSceneManager::kCoveredInName},
      {7, cSceneManager::kBlack},
  };
  cSceneSubHeld* scene = held();
  for (const Case& c : cases) {
    auto in = start(scene, &cSceneSub::sceneSubFadeIn, new QelTask::QelCoArgs);
    ASSERT_TRUE(mEngine->runUntil([&] { return in->isEnd(); }, 40, "uncover"));
    auto out = start(scene, &cSceneSub::sceneSubFadeOut, new cSceneSub::FadeOutArgs(c.type));
    frames(cSceneSub::kDefaultFadeFrames / 2);
    EXPECT_FALSE(out->isEnd()) << "type " << c.type << " lasts the fade frames";
    ASSERT_TRUE(mEngine->runUntil([&] { return out->isEnd(); }, 40, "fade-out"));
    EXPECT_EQ(mMgr->fadeState(), c.state) << "type " << c.type;
    EXPECT_FALSE(mMgr->isFading());
  }
}

TEST_F(SceneSub, StartDemoBootsTheEventsAndWithoutTheLockReturnsInItsFrame) {
  cSceneSubHeld* scene = held();
  cGameManager* game = mApp->getGameManager();
  EvCmdSeq::cDemo::SPtr old(game->getDemo());
  old->mDemoFlags = 0xffu;
  struct Case {
    bool a, b;
    int32_t playerKind;
    uint32_t flags;
    bool guest;
  };
  const Case cases[] = {
      {false, false, 1, 7, false}, {true, false, 0, 15, false}, {false, true, 5, 39, false},
      {true, true, 6, 47, true},   {false, false, 8, 7, true},
  };
  for (const Case& c : cases) {
    mRecord = {};
    scene->mEventsBooted = false;
    game->setPlayerKind(c.playerKind);
    auto args = start(scene, &cSceneSub::startDemo, new cSceneSub::StartDemoArgs(0x1000002, c.a, c.b, false));
    frames(1);
    EXPECT_TRUE(args->isEnd()) << "options " << c.a << c.b;
    EXPECT_TRUE(scene->mEventsBooted);
    EvCmdSeq::cDemo* demo = game->getDemo();
    EXPECT_EQ(demo->mMapId, 0x1000002u);
    EXPECT_EQ(demo->mBootFlags, c.flags) << "options " << c.a << c.b;
    EXPECT_EQ(demo->mGuestScript, c.guest ? 1 : 0) << "player kind " << c.playerKind;
    // The default area script has ended its main by now; the common task waits.
    EXPECT_NE(demo->findEvent(hashName("common")), nullptr) << "the map's events are booted";
    EXPECT_EQ(demo->mDemoFlags, 0u) << "the demo flags are cleared before the boot";
    EXPECT_TRUE(mRecord.captionKinds.empty()) << "no caption without the key lock";
  }
  EXPECT_NE(game->getDemo(), old.get()) << "a new demo controller";
  EXPECT_EQ(game->getDemo()->getScene(), scene);
}

TEST_F(SceneSub, StartDemoWithTheLockWaitsForTheStartFadeAndShowsTheCaption) {
  cSceneSubHeld* scene = held();
  mApp->getGameManager()->setPlayerKind(7);
  auto args = start(scene, &cSceneSub::startDemo, new cSceneSub::StartDemoArgs(3, false, false, true));
  frames(3);
  EXPECT_EQ(scene->playerKeyLockCount(), 1);
  EXPECT_TRUE(mRecord.captionKinds.empty()) << "the caption waits for the start fade";
  // The covered start fades in over 36 frames.
  ASSERT_TRUE(mEngine->runUntil([&] { return mApp->getGameManager()->getDemo()->mStartFadeDone != 0; }, 40,
                                "start fade"));
  frames(1);
  ASSERT_EQ(mRecord.captionKinds, std::vector<int32_t>{2});
  ASSERT_NE(mRecord.caption.get(), nullptr);
  EXPECT_EQ(mRecord.caption->getParent(), scene->context().layerTask(cSceneSub::kCaptionLayer));
  EXPECT_FALSE(gHudPLVisible) << "the cockpit slides out under the caption";
  frames(5);
  EXPECT_FALSE(args->isEnd());
  EXPECT_EQ(scene->playerKeyLockCount(), 1);
  static_cast<QelTask*>(mRecord.caption.get())->setKill(true);
  frames(2);
  EXPECT_TRUE(args->isEnd());
  EXPECT_EQ(scene->playerKeyLockCount(), 0);
  EXPECT_TRUE(gHudPLVisible);
}

TEST_F(SceneSub, StartDemoEndedEarlyReleasesItsKeyLock) {
  cSceneSubHeld* scene = held();
  scene->setPlayerKeyLock(true);  // someone else's lock stays
  auto args = start(scene, &cSceneSub::startDemo, new cSceneSub::StartDemoArgs(3, false, false, true));
  frames(2);
  EXPECT_EQ(scene->playerKeyLockCount(), 2);
  scene->stopCoroutines(kTestKey);
  EXPECT_EQ(scene->playerKeyLockCount(), 1);
  frames(1);
  EXPECT_EQ(scene->playerKeyLockCount(), 1);
}

TEST_F(SceneSub, TheDefaultCaptionIsTheStageStartCaptionOfTheGroup) {
  cSceneSub::setDemoHooks({});
  cSceneSubHeld* scene = held();
  // Groups without a caption of their own end theirs at once; the guest's
  // group ends its own when its track has played (here its package is
  // missing, so at once as well).
  for (int32_t kind : {0, 4, 6}) {
    mApp->getGameManager()->setPlayerKind(kind);
    auto args = start(scene, &cSceneSub::sceneStartDemo, new QelTask::QelCoArgs);
    ASSERT_TRUE(mEngine->runUntil([&] { return args->isEnd(); }, 5, "caption")) << "player kind " << kind;
    EXPECT_TRUE(gHudPLVisible);
  }
}

TEST_F(SceneSub, TheLoadingIndicatorShowsBothTyresUntilItsFlagAndGoesWithItsCoroutine) {
  cSceneSubHeld* scene = held();
  bool done = false;
  auto args = start(scene, &cSceneSub::sceneDispLoading, new cSceneSub::DispLoadingArgs(true, &done));
  frames(3);
  std::vector<QelObjSeq*> seqs = sequences(scene, cSceneSub::kIndicatorPackage);
  ASSERT_EQ(seqs.size(), 1u);
  QelObjSeq* seq = seqs[0];
  EXPECT_EQ(seq->trackHash(), hashName("NOW_LOADING"));
  const QelMatrix& m = seq->mParams.mLocalMatrix;
  EXPECT_EQ(m[12], 208.0f);
  EXPECT_EQ(m[13], -120.0f);
  ASSERT_EQ(seq->subSequences().size(), 2u);
  for (QelObjSeq* tyre : seq->subSequences()) {
    EXPECT_TRUE(isOf(tyre, cSceneSub::kTyrePackage));
    EXPECT_EQ(tyre->trackHash(), hashName("Tire01"));
  }
  frames(5);
  EXPECT_FALSE(args->isEnd());
  done = true;
  frames(1);
  EXPECT_TRUE(args->isEnd());
  EXPECT_TRUE(sequences(scene, cSceneSub::kIndicatorPackage).empty()) << "the indicator leaves the tree";

  // Ended early, the indicator goes as well.
  bool never = false;
  auto ended = start(scene, &cSceneSub::sceneDispLoadingNormal, new cSceneSub::DispLoadingArgs(false, &never));
  frames(2);
  ASSERT_EQ(sequences(scene, cSceneSub::kIndicatorPackage).size(), 1u);
  scene->stopCoroutines(kTestKey);
  EXPECT_TRUE(sequences(scene, cSceneSub::kIndicatorPackage).empty());
}

class SceneSubSave : public SceneSub {
 protected:
  void SetUp() override {
    SceneSub::SetUp();
    qelsave::buildDefaultImage(*mApp->getDataManager());
    scene = held();
    game = mApp->getGameManager();
  }
  cSceneSubHeld* scene = nullptr;
  cGameManager* game = nullptr;
};

TEST_F(SceneSubSave, ShownSaveShowsSavingOnLayer40ThenSaved) {
  auto args = start(scene, &cSceneSub::sceneAutoSave, new cSceneSub::AutoSaveArgs(true, false, false));
  frames(1);
  std::vector<QelObjSeq*> seqs = sequences(scene, cSceneSub::kIndicatorPackage);
  ASSERT_EQ(seqs.size(), 1u);
  QelTWeakPointer<QelObjSeq> seq(seqs[0]);
  EXPECT_EQ(seq->trackHash(), hashName("NOW_SAVING"));
  EXPECT_EQ(seq->layer(), cSceneSub::kSavingDrawLayer);
  EXPECT_EQ(seq->subSequences().size(), 2u);
  EXPECT_EQ(game->mSaving, 1);
  frames(58);
  EXPECT_EQ(seq->trackHash(), hashName("NOW_SAVING")) << "the saving text stays 60 frames";
  ASSERT_TRUE(mEngine->runUntil([&] { return seq->trackHash() == hashName("SAVED"); }, 10, "SAVED"));
  EXPECT_EQ(seq->subSequences().size(), 2u) << "the tyres are attached again";
  EXPECT_EQ(scene->mLastSaveStatus, cTaskBackup::kOk);
  std::vector<uint8_t> file;
  EXPECT_TRUE(qelsave::readFile(cTaskBackup::filePath(), file) && !file.empty()) << "the save file is written";
  EXPECT_EQ(mApp->getDataManager()->mModified, 0);
  ASSERT_TRUE(mEngine->runUntil([&] { return args->isEnd(); }, 70, "saved shown 60 frames"));
  EXPECT_EQ(seq.get(), nullptr);
  EXPECT_EQ(game->mSaving, 0);
}

TEST_F(SceneSubSave, HiddenSaveReturnsInThe59thFrameAfterItStartedTheSave) {
  auto args = start(scene, &cSceneSub::sceneAutoSave, new cSceneSub::AutoSaveArgs(false));
  frames(1);  // the save task is made in this frame
  EXPECT_TRUE(sequences(scene, cSceneSub::kIndicatorPackage).empty());
  frames(58);
  EXPECT_FALSE(args->isEnd());
  frames(1);
  EXPECT_TRUE(args->isEnd());
  EXPECT_EQ(scene->mLastSaveStatus, cTaskBackup::kOk);
}

TEST_F(SceneSubSave, AFailedSaveShowsNoSavedTextAndKeepsTheImageChanged) {
  mApp->getDataManager()->mFileProtected = 1;
  auto args = start(scene, &cSceneSub::sceneAutoSave, new cSceneSub::AutoSaveArgs(true));
  frames(1);
  QelTWeakPointer<QelObjSeq> seq(sequences(scene, cSceneSub::kIndicatorPackage).at(0));
  bool sawSaved = false;
  ASSERT_TRUE(mEngine->runUntil(
      [&] {
        if (seq.get() && seq->trackHash() == hashName("SAVED")) sawSaved = true;
        return args->isEnd();
      },
      200, "failed save"));
  EXPECT_FALSE(sawSaved);
  EXPECT_NE(scene->mLastSaveStatus, cTaskBackup::kOk);
  EXPECT_EQ(mApp->getDataManager()->mModified, 1) << "the next save tries again";
  EXPECT_EQ(game->mSaving, 0);
}

TEST_F(SceneSubSave, SkipStoreSavesTheImageUnchanged) {
  game->setGameFlag(5, true);
  game->mSlot = 0;
  cDataManager* data = mApp->getDataManager();
  const std::vector<uint8_t> before(data->image(), data->image() + data->imageSize());
  for (bool skip : {true, false}) {
    auto args = start(scene, &cSceneSub::sceneAutoSave, new cSceneSub::AutoSaveArgs(false, false, skip));
    ASSERT_TRUE(mEngine->runUntil([&] { return args->isEnd(); }, 100, "save"));
    EXPECT_EQ(scene->mLastSaveStatus, cTaskBackup::kOk);
    const std::vector<uint8_t> after(data->image(), data->image() + data->imageSize());
    EXPECT_EQ(after == before, skip) << (skip ? "skipped: the image stays" : "stored: the flag is in the image");
  }
}

TEST(SceneSubSoundGroups, NinePlanetsHaveTheirGroupAndPlanetsZeroAndOneShareOne) {
  const char* const expected[] = {
      "GROUP_TRV2_AREA_A", "GROUP_TRV2_AREA_A", "GROUP_TRV2_AREA_B", "GROUP_TRV2_AREA_C", "GROUP_TRV2_AREA_D",
      "GROUP_TRV2_AREA_E", "GROUP_TRV2_AREA_F", "GROUP_TRV2_AREA_G", "GROUP_TRV2_AREA_O",
  };
  for (int32_t planet = 0; planet < 9; ++planet)
    EXPECT_STREQ(cSceneSub::soundGroupName(planet), expected[planet]) << "planet " << planet;
  EXPECT_EQ(cSceneSub::soundGroupName(-1), nullptr);
  EXPECT_EQ(cSceneSub::soundGroupName(9), nullptr);
}

TEST_F(SceneSub, LayerLoadStoresNullWhenNoLayerCanBeMade) {
  cSceneSubHeld* scene = held();
  QelTSharedPointer<QelSetLayer> out;
  auto args = start(scene, &cSceneSub::sceneLayerLoad,
                    new cSceneSub::LayerLoadArgs("Layer1", &out, 32.0f, 32.0f, 1));
  frames(1);
  EXPECT_TRUE(args->isEnd()) << "no area data: returns at once";
  EXPECT_EQ(out.get(), nullptr);
}

TEST_F(SceneSub, LayerLoadInstallsTheRoomFilterOnlyInMode1) {
  cSceneSubHeld* scene = held();
  startStageScroll(cellMap(2, 1, {1, 2}));
  cGameManager* game = mApp->getGameManager();
  game->initMap();
  game->updatePlayerRoom(QelVec3(10.0f, 10.0f, 0.0f));
  scene->context().mAreaHolder = areaSetData({qelsetdata::Set{"Layer1", {}, {}}});
  // An item's entry in the player's room and one in the next room.
  QelSetEntry here, there;
  here.kind = there.kind = 0x70000;
  here.x = 100.0f, here.y = 50.0f;
  there.x = 426.0f, there.y = 10.0f;
  struct Case {
    int32_t mode;
    int32_t event;
    const QelSetEntry* entry;
    bool answer;
  };
  const Case cases[] = {
      {1, QelSetLayer::kEventCreate, &here, true},  {1, QelSetLayer::kEventCreate, &there, false},
      {1, QelSetLayer::kEventDrop, &here, false},   {1, QelSetLayer::kEventDrop, &there, true},
      {1, QelSetLayer::kEventStays, &there, true},  {0, QelSetLayer::kEventCreate, &there, true},
      {2, QelSetLayer::kEventDrop, &here, true},
  };
  for (const Case& c : cases) {
    QelTSharedPointer<QelSetLayer> out;
    auto args = start(scene, &cSceneSub::sceneLayerLoad,
                      new cSceneSub::LayerLoadArgs("Layer1", &out, 32.0f, 32.0f, c.mode));
    ASSERT_TRUE(mEngine->runUntil([&] { return args->isEnd(); }, 20, "layer load"));
    ASSERT_NE(out.get(), nullptr) << "mode " << c.mode;
    EXPECT_TRUE(out->isReady());
    ASSERT_NE(out->eventHook(), nullptr);
    EXPECT_EQ(out->eventHookUser(), scene);
    EXPECT_EQ(out->eventHook()(c.event, out->eventHookUser(), nullptr, out.get(), 0, *c.entry), c.answer)
        << "mode " << c.mode << " event " << c.event << " at x " << c.entry->x;
  }
}

// A first layer's actor in the room next to the player's, well inside the
// layer's range: it is not made while the player stands next door, and is
// made when the player walks into its room. (Made from next door, a stage's
// actor would end itself at once, its room not being the player's, and its
// empty slot would keep it from being made again.)
constexpr uint32_t kRoomActorKind = 0x10001;
QelWorkBase* makeRoomActor(const QelVec3& pos, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t) {
  cActWork* work = new cActWork(0, 0, 0, 0);
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}
const QelSetKindRecord kRoomActorRecord{kRoomActorKind, 6, "", &makeRoomActor, 512.0f};

TEST_F(SceneSub, TheRoomFilterMakesAFirstLayersActorOnlyOnceThePlayerIsInItsRoom) {
  cSceneSubHeld* scene = held();
  startStageScroll(cellMap(2, 1, {1, 2}));
  QelSSetEng::getInstance()->overrideRecord(&kRoomActorRecord);
  cGameManager* game = mApp->getGameManager();
  game->initMap();
  game->updatePlayerRoom(QelVec3(300.0f, 10.0f, 0.0f));
  qelsetdata::Set layer{"Layer1", {kRoomActorKind}, {}};
  layer.entries.push_back({kRoomActorKind, 500.0f, 40.0f});
  scene->context().mAreaHolder = areaSetData({layer});
  QelTSharedPointer<QelSetLayer> out;
  auto args = start(scene, &cSceneSub::sceneLayerLoad, new cSceneSub::LayerLoadArgs("Layer1", &out, 2000.0f, -4000.0f, 1));
  ASSERT_TRUE(mEngine->runUntil([&] { return args->isEnd(); }, 20, "layer load"));
  ASSERT_NE(out.get(), nullptr);
  auto live = [&] {
    for (const auto& [index, slot] : out->slots())
      if (slot.work && slot.work->getParent() != nullptr && !slot.work->isEnded()) return true;
    return false;
  };
  frames(10);
  EXPECT_FALSE(live()) << "made while the player is in the next room";
  game->updatePlayerRoom(QelVec3(450.0f, 10.0f, 0.0f));
  frames(10);
  EXPECT_TRUE(live()) << "not made once the player is in its room";
}

// The demo data's indicator: its three texts, each with the two tyres'
// anchors.
class SceneSubDemo : public SceneSub {
 protected:
  SceneSubDemo() { mWriteData = &writeDemoDataOnce; }
};

TEST_F(SceneSubDemo, TheDemoIndicatorCarriesItsTextsAndTyres) {
  cSceneSubHeld* scene = held();
  mPackages.clear();  // the demo's own packages, loaded from the folder
  bool done = false;
  auto args = start(scene, &cSceneSub::sceneDispLoading, new cSceneSub::DispLoadingArgs(true, &done));
  ASSERT_TRUE(mEngine->runUntil([&] { return !sequences(scene, cSceneSub::kIndicatorPackage).empty(); }, 30,
                                "indicator"));
  QelObjSeq* seq = sequences(scene, cSceneSub::kIndicatorPackage).front();
  EXPECT_EQ(seq->subSequences().size(), 2u) << "both tyres attached";
  for (const char* track : {"NOW_LOADING", "NOW_SAVING", "SAVED"}) {
    seq->playTrack(hashName(track), "main", true);
    EXPECT_NE(seq->player(), nullptr) << track;
    EXPECT_NE(seq->findNode(hashName("Tire01")), nullptr) << track;
    EXPECT_NE(seq->findNode(hashName("Tire02")), nullptr) << track;
  }
  done = true;
  frames(1);
  EXPECT_TRUE(args->isEnd());
}

}  // namespace
