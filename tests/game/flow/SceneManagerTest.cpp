// The scene manager as the game drives it: scenes requested by class name,
// pushed, frozen, ended, rebuilt from their records, and the frame-counted
// fades of its overlay.
#include <string>
#include <vector>

#include "game/flow/cDataManager.h"
#include "game/flow/cSceneManager.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// Global because the manager builds the scenes itself from their type, which gives the tests no
// chance to hand them a log.
std::vector<std::string> sceneManagerGLog;

class MgrTestParams : public cSceneParams {
  QEL_DECLARE_DTI(MgrTestParams)
 public:
  int32_t value = 7;
};
QEL_DEFINE_DTI(MgrTestParams, cSceneParams)

// A scene that notes each frame it runs and its end in the log.
class MgrSceneA : public cScene {
  QEL_DECLARE_SCENE_DTI(MgrSceneA)
 public:
  // Keeps the arguments exactly as the manager passed them, so tests can tell what it handed over.
  // The tests compare the previous scene's pointer but do not follow it.
  MgrSceneA(cSceneManager* m, QelWnd* w, cSceneParams* p, cScene* previous)
      : cScene(m, w, p, previous), mGivenParams(p), mGivenPrevious(previous) {}
  bool sceneMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      // getDTI() answers for the actual class, so MgrSceneB notes its own name from this inherited
      // loop.
      sceneManagerGLog.push_back(getDTI()->getName());
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  // The prefix keeps this note apart from the frame notes, since ran() compares whole strings.
  void sceneEnd() override { sceneManagerGLog.push_back(std::string("end ") + getDTI()->getName()); }
  cSceneParams* mGivenParams;
  cScene* mGivenPrevious;
};
QEL_DEFINE_SCENE_DTI(MgrSceneA, cScene)

// The same with a default parameter object of its own.
class MgrSceneB : public MgrSceneA {
  QEL_DECLARE_SCENE_DTI(MgrSceneB)
 public:
  using MgrSceneA::MgrSceneA;
};
QEL_DEFINE_SCENE_DTI_PARAMS(MgrSceneB, MgrSceneA, MgrTestParams)

class SceneManager : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    sceneManagerGLog.clear();
    addPackage("black.osb", movingPackage({"BlackBg"}));
    // Built without a window, and after "black.osb" is added, because its overlays play "BlackBg"
    // from that package.
    mMgr = new cSceneManager(mApp.get(), nullptr, &mDrawRoot);
    // frames() reaches the manager through the root task, and its scenes run through the manager.
    QelSApplication::getInstance()->rootTask()->addChild(mMgr.get());
  }
  void TearDown() override {
    // Taken off the root task and released before the base teardown.
    mMgr->detach();
    mMgr.reset();
    GameTest::TearDown();
  }
  // How often each scene ran in the last n frames.
  int32_t ran(const char* name, uint32_t n) {
    // Earlier notes are lost here, the "end" ones included, so a test that wants them must look
    // before it calls ran().
    sceneManagerGLog.clear();
    frames(n);
    int32_t count = 0;
    for (const std::string& s : sceneManagerGLog) count += s == name;
    return count;
  }
  std::vector<std::string> typesOnStack() const {
    std::vector<std::string> names;
    // The records run from the bottom of the stack to the top and stay when their scene has been
    // ended, so this lists scenes that can be rebuilt as well as those alive.
    for (const cSceneManager::Record& r : mMgr->records()) names.push_back(r.type->getName());
    return names;
  }
  MgrSceneA* top() const { return static_cast<MgrSceneA*>(mMgr->topScene()); }
  const QelObjParams& fade() const { return mMgr->fadeOverlay()->mParams; }

  QelObjParams mDrawRoot;
  cSceneManager::SPtr mMgr;
};

TEST_F(SceneManager, APushedSceneRunsFromTheNextFrameAndReachesTheApplicationThroughTheManager) {
  // With true as the third argument the scene underneath is ended. With false it is frozen, and
  // the fourth argument says whether it stays drawn.
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  MgrSceneA* a = top();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getApplication(), mApp.get());
  EXPECT_EQ(a->mPreviousSceneType, nullptr);
  EXPECT_EQ(ran("MgrSceneA", 2), 2);
  EXPECT_EQ(mApp->getCurrentScene(), a);

  // A manager without an application gives its scenes none, whatever the
  // process runs.
  cSceneManager::SPtr bare(new cSceneManager(nullptr, nullptr, nullptr));
  // This manager is never added to a task, so frames() does not reach it. The scene exists as soon
  // as pushScene() returns.
  bare->pushScene("MgrSceneA", nullptr, true, false);
  EXPECT_EQ(bare->topScene()->getApplication(), nullptr);
}

TEST_F(SceneManager, PushKeepingTheSceneVisibleFreezesItUntilItIsResumed) {
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  frames(1);
  MgrSceneA* a = top();
  mMgr->pushScene("MgrSceneB", nullptr, false, true);
  MgrSceneA* b = top();
  EXPECT_EQ(b->mGivenPrevious, a);
  EXPECT_EQ(b->mPreviousSceneType, MgrSceneA::staticDTI());
  EXPECT_EQ(ran("MgrSceneA", 3), 0);
  EXPECT_EQ(ran("MgrSceneB", 3), 3);
  EXPECT_TRUE(a->isSuspended());
  EXPECT_EQ(a->mParams.mVisible, 1) << "kept visible";

  // popScene() is followed by an explicit resume here, and the same object comes back, as top()
  // shows. popScenes(), used further down, brings up the scene underneath by itself.
  mMgr->popScene();
  mMgr->resumeTopScene(MgrSceneB::staticDTI());
  EXPECT_EQ(top(), a);
  EXPECT_EQ(ran("MgrSceneA", 2), 2);
  EXPECT_EQ(ran("MgrSceneB", 2), 0);
  EXPECT_EQ(typesOnStack(), std::vector<std::string>{"MgrSceneA"});

  // Pushed hidden, the frozen scene is not drawn either.
  mMgr->pushScene("MgrSceneB", nullptr, false, false);
  EXPECT_EQ(a->mParams.mVisible, 0);
}

TEST_F(SceneManager, AnEndedSceneIsRebuiltFromItsRecord) {
  cSceneParams::SPtr params(new MgrTestParams);
  mMgr->pushScene(MgrSceneA::staticDTI(), params.get(), true, false);
  frames(1);
  // A weak pointer watches the scene without keeping it alive.
  QelTWeakPointer<cScene> first(mMgr->topScene());
  mMgr->pushScene("MgrSceneB", nullptr, true, false);
  // sceneEnd() has run by the time the push returns, while the object itself is expected to be
  // gone only after the next frame.
  EXPECT_EQ(sceneManagerGLog.back(), "end MgrSceneA");
  frames(1);
  EXPECT_EQ(first.get(), nullptr) << "the ended scene is gone";
  EXPECT_EQ(typesOnStack(), (std::vector<std::string>{"MgrSceneA", "MgrSceneB"}));
  // A scene type with parameters of its own gets a default object.
  EXPECT_NE(dynamic_cast<MgrTestParams*>(top()->mGivenParams), nullptr);

  mMgr->popScenes(1);
  MgrSceneA* again = top();
  ASSERT_NE(again, nullptr);
  // The record kept the parameter object, so the new scene gets the very one of the first push. It
  // is given no live previous scene, but the type is still reported: MgrSceneB, the one just left.
  EXPECT_EQ(again->mGivenParams, params.get());
  EXPECT_EQ(again->mGivenPrevious, nullptr);
  EXPECT_EQ(again->mPreviousSceneType, MgrSceneB::staticDTI());
  EXPECT_EQ(ran("MgrSceneA", 2), 2);
  EXPECT_EQ(ran("MgrSceneB", 1), 0);
}

TEST_F(SceneManager, ChangingScenesReplacesTheTopRecords) {
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  // The 1 is the number of records replaced, which turns a stack of MgrSceneA into one of
  // MgrSceneB.
  mMgr->changeScene("MgrSceneB", nullptr, 1);
  EXPECT_EQ(typesOnStack(), std::vector<std::string>{"MgrSceneB"});
  EXPECT_EQ(top()->mPreviousSceneType, MgrSceneA::staticDTI());
  EXPECT_EQ(ran("MgrSceneA", 2), 0);

  // Onto a type: records above it go, the new scene lands on top of it.
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  // The first type is the one to land on, the second the scene to create. The stack goes from B,
  // A, A down to B and then up to B, A.
  mMgr->changeSceneOnto(MgrSceneB::staticDTI(), MgrSceneA::staticDTI(), nullptr);
  EXPECT_EQ(typesOnStack(), (std::vector<std::string>{"MgrSceneB", "MgrSceneA"}));
  mMgr->popSceneTo(MgrSceneB::staticDTI());
  EXPECT_EQ(typesOnStack(), std::vector<std::string>{"MgrSceneB"});
  EXPECT_EQ(ran("MgrSceneB", 1), 1) << "the record under was rebuilt";

  // Popping an empty stack does nothing.
  mMgr->popScenes(5);
  // The call above asked for five records with one on the stack and emptied it, so these two calls
  // meet an empty stack.
  mMgr->popScene();
  mMgr->resumeTopScene(nullptr);
  EXPECT_TRUE(mMgr->records().empty());
}

TEST_F(SceneManager, ARequestForWhatIsNoSceneEndsNothing) {
  mMgr->pushScene("MgrSceneA", nullptr, true, false);
  frames(1);
  MgrSceneA* a = top();
  struct Request {
    const char* what;
    void (*ask)(cSceneManager&);
  };
  const Request requests[] = {
      {"push of an unknown name", [](cSceneManager& m) { m.pushScene("cSceneNoSuch", nullptr, true, false); }},
      {"change to an unknown name", [](cSceneManager& m) { m.changeScene("cSceneNoSuch", nullptr, 1); }},
      {"push of a class that is no scene",
       [](cSceneManager& m) { m.pushScene(cDataManager::staticDTI(), nullptr, true, false); }},
      {"change to a class that is no scene",
       [](cSceneManager& m) { m.changeScene(cDataManager::staticDTI(), nullptr, 1); }},
      {"change onto with no type", [](cSceneManager& m) { m.changeSceneOnto(nullptr, nullptr, nullptr); }},
  };
  // The requests share one manager, so each must leave the stack as it found it for the next to
  // start from MgrSceneA. A refusal has to come before the running scene is ended or frozen,
  // otherwise a bad change request would leave nothing to run.
  for (const Request& r : requests) {
    r.ask(*mMgr);
    EXPECT_EQ(typesOnStack(), std::vector<std::string>{"MgrSceneA"}) << r.what;
    EXPECT_EQ(top(), a) << r.what;
    EXPECT_FALSE(a->isSuspended()) << r.what;
    EXPECT_EQ(ran("MgrSceneA", 1), 1) << r.what << ": the running scene stopped";
  }
}

TEST_F(SceneManager, AFadeReachesItsEndOnItsLastFrameAndDropsTheFlagOneLater) {
  // The start screen is covered in black until the first fade-in.
  EXPECT_EQ(fade().mVisible, 1);
  EXPECT_EQ(fade().mLocalColor[3], 1.0f);
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kBlack);
  mMgr->startFadeIn(4);
  EXPECT_TRUE(mMgr->isFading());
  // Each frame takes off 1/4. These values are exact in binary, so plain equality will do.
  const float in[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float alpha : in) {
    frames(1);
    EXPECT_EQ(fade().mLocalColor[3], alpha);
    EXPECT_TRUE(mMgr->isFading());
    EXPECT_EQ(fade().mVisible, 1);
  }
  // A fifth frame for a fade of four: the overlay is fully transparent after the fourth, but the
  // flag and the visibility change here.
  frames(1);
  EXPECT_FALSE(mMgr->isFading());
  EXPECT_EQ(fade().mVisible, 0);
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kClear);

  mMgr->startFadeOut(16);
  for (int f = 1; f <= 16; ++f) {
    frames(1);
    EXPECT_FLOAT_EQ(fade().mLocalColor[3], f / 16.0f) << "frame " << f;
    EXPECT_TRUE(mMgr->isFading()) << "frame " << f;
  }
  EXPECT_EQ(fade().mLocalColor[3], 1.0f);
  frames(1);
  EXPECT_FALSE(mMgr->isFading());
  // After a fade-out the overlay must stay visible, whereas the fade-in hid it. The add colour of
  // 0 goes with black; a white fade has 1.
  EXPECT_EQ(fade().mVisible, 1);
  EXPECT_EQ(fade().mLocalAddColor[0], 0.0f);
}

TEST_F(SceneManager, TheAutomaticFadeInUndoesTheLastFadeOut) {
  mMgr->startFadeIn(1);
  // One frame for the fade and one for the flag to drop.
  frames(2);
  ASSERT_EQ(fade().mVisible, 0);

  // Covered in name only: both fades just wait, the overlay never shows.
  mMgr->startFadeOutType(2, cSceneManager::kFadeNone);
  // The flag is read before each frame. It still holds before the third and is gone after it, so a
  // fade of 2 lasts 2 + 1 frames even with nothing to see.
  for (int f = 0; f < 3; ++f) {
    EXPECT_TRUE(mMgr->isFading());
    frames(1);
    EXPECT_EQ(fade().mVisible, 0) << "frame " << f;
  }
  EXPECT_FALSE(mMgr->isFading());
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kCoveredInName);
  mMgr->startFadeInAuto(2);
  for (int f = 0; f < 3; ++f) {
    EXPECT_TRUE(mMgr->isFading());
    frames(1);
    EXPECT_EQ(fade().mVisible, 0) << "frame " << f;
  }
  EXPECT_FALSE(mMgr->isFading());
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kClear);

  // From white the screen comes back from white.
  mMgr->startFadeOutType(2, cSceneManager::kFadeWhite);
  frames(3);
  EXPECT_EQ(mMgr->fadeState(), cSceneManager::kWhite);
  EXPECT_EQ(fade().mLocalAddColor[0], 1.0f);
  EXPECT_EQ(fade().mLocalColor[3], 1.0f);
  // Takes no colour, because the state left by the last fade-out decides. After one of two frames
  // alpha is 1 - 1/2 = 0.5, and the add colour stays at 1 so that the overlay remains white while
  // it clears.
  mMgr->startFadeInAuto(2);
  frames(1);
  EXPECT_EQ(fade().mLocalColor[3], 0.5f);
  EXPECT_EQ(fade().mLocalAddColor[0], 1.0f);
  EXPECT_EQ(fade().mVisible, 1);
  frames(2);
  EXPECT_EQ(fade().mVisible, 0);
  EXPECT_FALSE(mMgr->isFading());
}

TEST_F(SceneManager, TheOverlaysCoverTheScreenAndTheLevelOverlayDimsIt) {
  mApp->mScaleFactors[4] = 0.25f;
  frames(1);
  for (QelObjSeq* overlay : {mMgr->fadeOverlay(), mMgr->levelOverlay()}) {
    EXPECT_EQ(overlay->layer(), cSceneManager::kOverlayLayer);
    EXPECT_EQ(overlay->mParams.mParent, &mDrawRoot);
    EXPECT_EQ(overlay->mParams.mLocalMatrix[0], 160.25f);
    EXPECT_EQ(overlay->mParams.mLocalMatrix[5], 90.25f);
    EXPECT_NE(overlay->player(), nullptr) << "the overlay plays \"BlackBg\"";
  }
  // The alpha is what the factor set above leaves of 1: 1 - 0.25 = 0.75.
  EXPECT_EQ(mMgr->levelOverlay()->mParams.mLocalColor[3], 0.75f);
}

}  // namespace
