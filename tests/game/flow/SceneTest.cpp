/*
 * Checks a scene from construction through running frames: scale and render target, layers and
 * camera, visibility, stage dimming, key locks and tracked sounds. The constructor tests register
 * a shader package first, because the scale is already fixed when the constructor returns. The
 * others begin with startScene() and advance with frames(), or call one scene method directly
 * where the exact step matters. Key tests press keys on the input engine and read them back
 * through a work and its scene, which agree unless a player lock stands between them.
 */
#include <cfloat>
#include <cstring>

#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/flow/cKeyConfig.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "port/input/QelPortKeys.h"
#include "tests/game/support/GameTestEnv.h"

namespace w = qelosbwriter;

namespace {

// The scale is the target size over the 416 by 240 view, and the smaller axis ratio wins so the
// picture fits: 1248 / 416 = 3 and 480 / 240 = 2 give 2. A target of another name leaves the scale
// at 1.
TEST_F(GameTest, SceneScaleFitsTheDiffuseTargetWithAHalfPixelOffset) {
  struct Case {
    const char* target;
    uint32_t w, h;
    float scale;
    bool hasTarget;
  };
  const Case cases[] = {
      {"Diffuse", 832, 480, 2.0f, true},
      {"Diffuse", 1248, 480, 2.0f, true},  // the smaller of the two ratios
      {"Other", 832, 480, 1.0f, false},
  };
  for (const Case& c : cases) {
    addPackage("Shader.osb", shaderPackage(c.target, c.w, c.h));
    cScene::SPtr scene(new cScene(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(scene->mSceneScale[0], c.scale) << c.target << " " << c.w << "x" << c.h;
    EXPECT_EQ(scene->mSceneScale[2], 1.0f);
    EXPECT_EQ(scene->mParams.mLocalMatrix[5], c.scale);
    // An ASSERT, because the block below dereferences the target.
    ASSERT_EQ(bool(scene->mRenderTarget), c.hasTarget) << c.target;
    if (c.hasTarget) {
      const QelMatrix& m = scene->mRenderTarget->mCameraMatrix;
      // Clip space is 2 wide, so 2 / 832 maps 832 units onto the whole width. Depth is z / 2000 +
      // 0.5, which takes -1000 to 0 and 1000 to 1.
      EXPECT_FLOAT_EQ(m[0], 2.0f / c.w);
      EXPECT_FLOAT_EQ(m[10], 1.0f / 2000.0f);
      EXPECT_FLOAT_EQ(m[12], -0.5f / c.w);
      EXPECT_FLOAT_EQ(m[13], 0.5f / c.h);
      EXPECT_FLOAT_EQ(m[14], 0.5f);
    }
    // Each pass registers its package under the same name, so the list is emptied to leave the
    // next scene only its own.
    mPackages.clear();
  }
}

TEST_F(GameTest, DiffuseTargetWithoutATextureCountsAsNone) {
  // The name matches but the size is 0 by 0. A ratio taken from it would be 0 and flatten the
  // scene, so the scale has to stay at 1.
  addPackage("Shader.osb", shaderPackage("Diffuse", 0, 0));
  cScene::SPtr scene(new cScene(nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(scene->mRenderTarget);
  EXPECT_EQ(scene->mSceneScale[0], 1.0f);
  EXPECT_TRUE(scene->mParams.mLocalMatrix.isIdentity());
}

TEST_F(GameTest, SceneBuildsItsLayersAndResetsItsViewSettings) {
  cScene* scene = startScene();
  cSceneContext& c = scene->context();
  EXPECT_EQ(scene->getViewWidth(), 416);
  EXPECT_EQ(c.mViewWidth, 416.0f);
  EXPECT_EQ(c.mViewHeight, 240.0f);
  for (int i = 0; i < QelSceneContext::kLayerCount; ++i) {
    ASSERT_NE(c.layerTask(i), nullptr) << "layer " << i;
    EXPECT_EQ(c.layerTask(i)->mParams.mParent, &scene->getCamera()->mParams) << "layer " << i;
  }
  // The camera sits in two hierarchies. As a task it hangs from layer 29, but its transform hangs
  // from the scene. Layer 29 takes its transform from the camera, so following the task tree here
  // would close a loop.
  EXPECT_EQ(scene->getCamera()->getParent(), c.layerTask(29));
  EXPECT_EQ(scene->getCamera()->mParams.mParent, &scene->mParams);
  // Spoils the settings first, so that the checks after the second createSceneTasks() prove a
  // reset and not just untouched defaults.
  c.mCameraLimit[0] = 5.0f;
  c.mViewValues[2] = 0.0f;
  c.mViewFlag = 0;
  // Takes effect only through the call below: 416 + 32 = 448.
  scene->mExtraViewWidth = 32;
  scene->createSceneTasks();
  EXPECT_EQ(c.mViewWidth, 448.0f) << "the view width is fixed when the tasks are made";
  EXPECT_EQ(c.mViewFlag, 1u);
  const float values[4] = {60.0f, 180.0f, 60.0f, 120.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c.mViewValues[i], values[i]) << "view value " << i;
  // The pair spans the whole float range, so no finite camera position lies outside it until a
  // stage narrows it.
  EXPECT_EQ(c.mCameraLimit[0], -FLT_MAX);
  EXPECT_EQ(c.mCameraLimit[1], FLT_MAX);
  EXPECT_EQ(c.mViewBound, -FLT_MAX);
}

// With the camera at x = 100 the view runs from 100 - 208 = -108 to 100 + 208 = 308. A 10 wide box
// at 313 has its left edge at 313 - 5 = 308 and still counts; at 314 the edge is 309 and it is
// out.
TEST_F(GameTest, IsInViewCountsTouchingEdgesAndHalvesWidthsDown) {
  cScene* scene = startScene();
  scene->getCamera()->mPosition = QelVec3(100.0f, 0.0f, 0.0f);
  struct Case {
    float x, y;
    int32_t w, h;
    bool in;
  };
  const Case cases[] = {
      {100 + 208 + 5, 0, 10, 10, true},    // left edge on the view's right edge
      {100 + 208 + 6, 0, 10, 10, false},
      {100 + 208 + 5, 0, 11, 10, true},    // 11 halves to 5
      {100 + 208 + 6, 0, 11, 10, false},
      {100, -120 - 4, 8, 8, true},         // the bottom edge
      {100, -120 - 4, 7, 7, false},        // 7 halves to 3
      {100 - 208 - 1, 0, 2, 2, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(scene->isInView(c.x, c.y, c.w, c.h), c.in) << c.x << ", " << c.y << " size " << c.w << "x" << c.h;
}

// The level moves by 0.05 a frame: 0.95, 0.9, 0.85, 0.8. With a step of 1 the hold time of 5 is
// used up by the first five frames, sinking included, so only levels[4] repeats the floor and
// levels[5] already rises.
TEST_F(GameTest, ScrollDimmingSinksHoldsAndReturnsToIdle) {
  cScene* scene = startScene();
  frames(1);
  QelObjParams* stage = &startStageScroll()->mParams;
  cScene::cScrollControlMember& m = *scene->getScrollControl();
  m.mState = cScene::cScrollControlMember::kActive;
  m.mFloorLevel = 0.8f;
  m.mHoldTime = 5.0f;
  std::vector<float> levels;
  for (int f = 0; f < 12; ++f) {
    scene->updateScrollControl(1.0f);
    levels.push_back(stage->mLocalColor[0]);
  }
  EXPECT_FLOAT_EQ(levels[0], 0.95f);
  EXPECT_FLOAT_EQ(levels[3], 0.8f) << "held at the floor";
  EXPECT_FLOAT_EQ(levels[4], 0.8f);
  EXPECT_FLOAT_EQ(levels[5], 0.85f) << "rising after the hold";
  // Compared exactly, unlike the levels above: repeated float additions of 0.05 may end just
  // beside 1, and the stage would then keep a faint dimming.
  EXPECT_EQ(levels.back(), 1.0f) << "exactly 1.0 at the end";
  EXPECT_EQ(m.mState, cScene::cScrollControlMember::kIdle);
  EXPECT_EQ(stage->mLocalColor[3], 1.0f);
  // Idle, the colour is still copied every frame.
  m.mColor[1] = 0.5f;
  scene->updateScrollControl(1.0f);
  EXPECT_EQ(stage->mLocalColor[1], 0.5f);
}

// The lock is a count that stops at 0. If the stray unlock took it to -1, the next lock would only
// bring it back to 0 and the player would stay free. The calls here give 0, 1, 2, 1, 0, 0.
TEST_F(GameTest, NestedPlayerKeyLocksNeedAsManyUnlocks) {
  cScene* scene = startScene();
  cWork* player = place(new cWork, 5);
  // The lock reaches players through this group, so the work has to join it before the first lock.
  getWorkGroup(cWorkGroup::kPlayers)->add(player);
  scene->setPlayerKeyLock(false);
  EXPECT_EQ(scene->playerKeyLockCount(), 0) << "an unlock without a lock";
  scene->setPlayerKeyLock(true);
  scene->setPlayerKeyLock(true);
  EXPECT_EQ(player->mKeyMode, cWork::kKeyLocked);
  EXPECT_FALSE(player->isKeyEnabled(8));
  scene->setPlayerKeyLock(false);
  EXPECT_EQ(player->mKeyMode, cWork::kKeyLocked) << "one lock is still held";
  scene->setPlayerKeyLock(false);
  EXPECT_EQ(player->mKeyMode, cWork::kKeyFree);
  EXPECT_TRUE(player->isKeyEnabled(8));
  scene->setPlayerKeyLock(false);
  EXPECT_EQ(scene->playerKeyLockCount(), 0);
}

TEST_F(GameTest, SoundEffectsOfAllOnesPlayNothing) {
  cScene* scene = startScene();
  EXPECT_FALSE(scene->playSE(0xFFFFFFFFu, 0xFFFFFFFFu));
  EXPECT_EQ(scene->trackedSoundCount(), 0u);
}

class SceneSound : public GameTest {
 protected:
  // Set in the constructor because gtest runs SetUp() only after it.
  SceneSound() { mExtraSingletons = {"QelSSoundEng", "QelSStorageEng"}; }
};

TEST_F(SceneSound, OnlyTheListedLongSoundsAreTrackedWhilePlaying) {
  cScene* scene = startScene();
  frames(1);
  cScene::SoundSPtr jingle = scene->playSE(0x4BA8BD57u, 0x8001u);
  ASSERT_TRUE(jingle);
  ASSERT_TRUE(jingle->isPlaying());
  scene->playSE(0x4BA8BD57u, 0x8002u);  // another word is never tracked
  scene->playSE(0x1234u, 0x8001u);      // nor another id
  // Unlike playSE() with this word, both requests for this key return one shared sound, yet each
  // adds its own entry to the tracked list: 1 + 2 = 3.
  cScene::SoundSPtr multi = scene->playMultiSE(0xC02A5B69u, 0x8001u);
  ASSERT_TRUE(multi);
  EXPECT_EQ(scene->playMultiSE(0xC02A5B69u, 0x8001u), multi) << "one play per key and frame";
  EXPECT_EQ(scene->trackedSoundCount(), 3u) << "the jingle, and a link for each request of the other";
  jingle->stop();
  // No frame runs between the stop and the prune, so the playing flag is cleared by hand. The
  // prune then drops the jingle and keeps both links to the other sound, although the test has let
  // go of it.
  jingle->clearFlags(QelSSoundEng::QelPlayer::kPlaying);
  multi.reset();
  scene->pruneTrackedSounds();
  EXPECT_EQ(scene->trackedSoundCount(), 2u) << "the stopped jingle is dropped";
}

// Keys as the scene and its works see them: scripted keyboard input through
// the input engine, with the application's default key configuration, in
// which Jump is the C key.
class SceneKeys : public GameTest {
 protected:
  SceneKeys() { mExtraSingletons = {"QelSInputEng"}; }
  // Counts on the letter codes being consecutive: C is two after A.
  static constexpr int kVkC = qelvk::kA + ('C' - 'A');
};

TEST_F(SceneKeys, EachKeyTestAnswersItsOwnQuestionThroughSceneAndWork) {
  cScene* scene = startScene();
  cWork* work = place(new cWork, 5);
  frames(1);
  mEngine->keyDown(kVkC);
  struct Expect {
    bool held, pressed, repeat;
  };
  std::vector<Expect> seen;
  // Seventeen frames, because the first repeat comes 16 frames after the press and index 16 must
  // exist. Key state is sampled once per frame, so index 0 is the first frame after keyDown().
  for (int f = 0; f < 17; ++f) {
    frames(1);
    seen.push_back({work->isKeyHold(kKeyJump), work->isKeyInput(kKeyJump), work->isKeyRepeat(kKeyJump)});
    EXPECT_EQ(scene->isKeyOn(kKeyJump), seen.back().held) << "frame " << f;
    EXPECT_EQ(scene->isKeyTrigger(kKeyJump), seen.back().pressed) << "frame " << f;
    EXPECT_EQ(scene->isKeyRepeat(kKeyJump), seen.back().repeat) << "frame " << f;
  }
  const std::pair<int, Expect> cases[] = {
      {0, {true, true, true}},    // the press
      {1, {true, false, false}},  // held
      {15, {true, false, false}},
      {16, {true, false, true}},  // the first repeat
  };
  for (const auto& [f, e] : cases) {
    EXPECT_EQ(seen[f].held, e.held) << "frame " << f;
    EXPECT_EQ(seen[f].pressed, e.pressed) << "frame " << f;
    EXPECT_EQ(seen[f].repeat, e.repeat) << "frame " << f;
  }
  mEngine->releaseKeys();
  frames(1);
  EXPECT_FALSE(work->isKeyHold(kKeyJump)) << "released";
}

TEST_F(SceneKeys, InputLockRefusesTheScenesKeysWhileTheApplicationStillSeesThem) {
  cWork* outside = new cWork;
  // This work is never put into the tree, so the pointer here is what keeps it alive to the end of
  // the test.
  cWork::SPtr keep(outside);
  cScene* scene = startScene();
  cWork* work = place(new cWork, 5);
  frames(1);
  mEngine->keyDown(kVkC);
  frames(1);
  ASSERT_TRUE(mApp->isKeyTrigger(kKeyJump));
  ASSERT_TRUE(work->isKeyInput(kKeyJump));
  // The lock is applied when a key is asked for and consumes nothing. With no frame in between,
  // lifting it shows the same press again.
  scene->context().mInputLock = true;
  EXPECT_TRUE(mApp->isKeyTrigger(kKeyJump));
  EXPECT_FALSE(scene->isKeyTrigger(kKeyJump)) << "input lock";
  EXPECT_FALSE(scene->isKeyOn(kKeyJump));
  EXPECT_FALSE(scene->isKeyRepeat(kKeyJump));
  EXPECT_FALSE(work->isKeyInput(kKeyJump)) << "a work's keys are the scene's";
  EXPECT_FALSE(work->isKeyHold(kKeyJump));
  scene->context().mInputLock = false;
  EXPECT_TRUE(scene->isKeyTrigger(kKeyJump)) << "the lock lifted, the same frame's press shows";
  EXPECT_TRUE(work->isKeyHold(kKeyJump));

  // Without a current scene a work sees no keys.
  mApp->setCurrentScene(nullptr);
  EXPECT_FALSE(outside->isKeyHold(kKeyJump));
  EXPECT_FALSE(work->isKeyInput(kKeyJump));
}

TEST_F(SceneKeys, APlayersKeyLockRefusesItsKeysAndOnlyItsKeys) {
  cScene* scene = startScene();
  cWork* player = place(new cWork, 5);
  cWork* other = place(new cWork, 5);
  getWorkGroup(cWorkGroup::kPlayers)->add(player);
  frames(1);
  mEngine->keyDown(kVkC);
  frames(1);
  scene->setPlayerKeyLock(true);
  // The first pass is still the frame of the press, where all three questions would answer true
  // without the lock; the second is a held frame.
  for (int f = 0; f < 2; ++f) {
    EXPECT_FALSE(player->isKeyHold(kKeyJump)) << "frame " << f;
    EXPECT_FALSE(player->isKeyInput(kKeyJump)) << "frame " << f;
    EXPECT_FALSE(player->isKeyRepeat(kKeyJump)) << "frame " << f;
    EXPECT_TRUE(other->isKeyHold(kKeyJump)) << "a work outside the players keeps its keys";
    EXPECT_TRUE(scene->isKeyOn(kKeyJump)) << "the scene's keys are free";
    frames(1);
  }
  scene->setPlayerKeyLock(false);
  EXPECT_TRUE(player->isKeyHold(kKeyJump)) << "back to the scene's key state at once";
  // The release gets a frame of its own. Otherwise the key would go up and down between two
  // samples and no new press would be seen.
  mEngine->releaseKeys();
  frames(1);
  mEngine->keyDown(kVkC);
  frames(1);
  EXPECT_TRUE(player->isKeyInput(kKeyJump));
}

}  // namespace
