// The screen mask as its owner sees it: hidden until a fade-out, alpha
// counted in application frame steps, hidden again after a fade-in, at the
// depth of its draw layer.
#include "engine/graphics/scene/QelSOSprite.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cScreenMask.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

// "black.osb" with one quad node of the name under the track "BlackBg".
qelosbwriter::Package blackPackage(const char* node) {
  namespace w = qelosbwriter;
  w::Package p;
  p.cells.push_back(w::quadCell(2, 2));
  w::Node root;
  root.name = node;
  root.tracks = {{w::kCell, {{0, w::kStep, 0}, {1, w::kStep, 0}}}};
  p.tracks.push_back({"BlackBg", 1, {root}});
  return p;
}

class ScreenMask : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    addPackage("black.osb", blackPackage("Root"));
    startScene();
  }
  void TearDown() override {
    if (mMask) mMask->detach();
    mMask.reset();
    QelSApplication::getInstance()->setFrameStep(1.0f);
    GameTest::TearDown();
  }
  cScreenMask* makeMask(int32_t layer = cScreenMask::kDefaultLayer) {
    cScreenMask::CreateParams params;
    params.owner = mScene.get();
    params.parent = &mScene->mParams;
    params.layer = layer;
    params.taskGroup = 5;
    mMask = new cScreenMask(params);
    mScene->addChild(mMask.get());
    return mMask.get();
  }
  float alpha() const { return mMask->mask()->mParams.mLocalColor[3]; }
  bool shown() const { return mMask->mask()->mParams.mVisible != 0; }

  cScreenMask::SPtr mMask;
};

TEST_F(ScreenMask, StartsHiddenAtTheDepthOfItsLayerCoveringTheScreen) {
  struct Case {
    int32_t layer;
    float depth;
  };
  for (const Case& c : {Case{0, 1000.0f}, Case{27, 1000.0f - 27 * 64.51613f}, Case{31, -1000.0f}}) {
    if (mMask) mMask->detach();
    cScreenMask* mask = makeMask(c.layer);
    const QelObjSeq& seq = *mask->mask();
    EXPECT_EQ(seq.layer(), c.layer);
    EXPECT_FLOAT_EQ(seq.mParams.mLocalMatrix[14], c.depth) << "layer " << c.layer;
    EXPECT_EQ(seq.mParams.mLocalMatrix[0], 160.25f);
    EXPECT_EQ(seq.mParams.mLocalMatrix[5], 90.25f);
    EXPECT_EQ(seq.mParams.mParent, &mScene->mParams);
    EXPECT_EQ(seq.getContextWord(), 5u);
    EXPECT_NE(seq.player(), nullptr) << "the mask plays \"BlackBg\"";
    EXPECT_FALSE(shown());
    EXPECT_FALSE(mask->isFading());
  }
}

// A fade-out to 0.5 and back, at normal and at double application speed, and
// with no time at all.
TEST_F(ScreenMask, FadesOutAndBackInApplicationFrames) {
  struct Case {
    float speed, outTime, inTime;
    uint32_t outFrames, inFrames;
  };
  for (const Case& c : {Case{1.0f, 30, 15, 30, 15}, Case{2.0f, 30, 15, 15, 8}, Case{1.0f, 0, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", times " << c.outTime << "/" << c.inTime);
    QelSApplication::getInstance()->setFrameStep(c.speed);
    cScreenMask* mask = makeMask();
    mask->startFadeOut(c.outTime, 1.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_TRUE(mask->isFading());
    frames(c.outFrames / 2);
    if (c.outFrames > 1) {
      EXPECT_TRUE(shown());
      EXPECT_GT(alpha(), 0.0f);
      EXPECT_LT(alpha(), 0.5f);
    }
    frames(c.outFrames - c.outFrames / 2);
    if (c.outFrames > 0) {
      EXPECT_FLOAT_EQ(alpha(), 0.5f);
      EXPECT_TRUE(mask->isFading());
    }
    frames(1);  // the run that finds the time spent ends the fade
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    EXPECT_FALSE(mask->isFading());
    frames(20);
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "the mask keeps its alpha";
    EXPECT_TRUE(shown());
    const float* add = mask->mask()->mParams.mLocalAddColor;
    EXPECT_EQ(add[0], 1.0f);
    EXPECT_EQ(add[1], 0.5f);
    EXPECT_EQ(add[2], 0.0f);

    mask->startFadeIn(c.inTime);
    EXPECT_TRUE(mask->isFading());
    frames(c.inFrames);
    if (c.inFrames > 0) {
      EXPECT_EQ(alpha(), 0.0f);
      EXPECT_TRUE(shown());
    }
    frames(1);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(mask->isFading());
    mMask->detach();
  }
}

// The scene's time scale does not stretch a fade.
TEST_F(ScreenMask, IgnoresTheSceneTimeScale) {
  mScene->mParams.mLocalTimeScale = 0.25f;
  cScreenMask* mask = makeMask();
  mask->startFadeOut(10, 0, 0, 0, 1.0f);
  frames(10);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

// A fade-in started halfway through a fade-out starts from that alpha; the
// fade-out still writes its own values until it ends, and the fading flag
// drops as the first of the two ends. Owners therefore wait for the flag
// before they start the next fade.
TEST_F(ScreenMask, AFadeInDuringAFadeOutStartsFromTheAlphaOfThatMoment) {
  cScreenMask* mask = makeMask();
  mask->startFadeOut(10, 0, 0, 0, 1.0f);
  frames(5);
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  mask->startFadeIn(10);
  frames(1);
  // The fade-in runs first (both start at the back), then the fade-out.
  EXPECT_FLOAT_EQ(alpha(), 0.6f);
  frames(5);
  EXPECT_FLOAT_EQ(alpha(), 1.0f) << "the fade-out's last write";
  EXPECT_FALSE(mask->isFading()) << "the fade-out ended";
  frames(1);
  EXPECT_FLOAT_EQ(alpha(), 0.15f) << "the fade-in goes on from 0.5";
  frames(3);
  EXPECT_TRUE(shown());
  frames(1);
  EXPECT_EQ(alpha(), 0.0f);
  EXPECT_FALSE(shown());
}

TEST_F(ScreenMask, DrawPriorityGoesToTheRootSprite) {
  cScreenMask* mask = makeMask();
  frames(1);
  QelObjSeq::QelNode* root = mask->mask()->findNode(hashName("Root"));
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->mSprite, nullptr);
  mask->setDrawPriority(3);
  EXPECT_EQ(root->mSprite->mDrawPriority, 3);

  // Without a "Root" node nothing is set and nothing breaks.
  mPackages.clear();
  addPackage("black.osb", blackPackage("Body"));
  mMask->detach();
  cScreenMask* other = makeMask();
  frames(1);
  other->setDrawPriority(7);
  QelObjSeq::QelNode* body = other->mask()->findNode(hashName("Body"));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mSprite->mDrawPriority, 0);
}

}  // namespace

// A work's mask: layer 31, under the node the camera hangs from, with the
// work's context word, after the work's other children.
TEST_F(ScreenMask, AWorkMakesItsMaskAsItsLastChildUnderTheScenesNode) {
  frames(1);
  EXPECT_EQ(createScreenMask(nullptr), nullptr);
  cWork::SPtr owner(new cWork);
  owner->setContextWord(7);
  mScene->context().layerTask(5)->addChild(owner.get());
  QelObjSeq* body = owner->createObjSeq("black.osb", nullptr, false);
  cScreenMask* mask = createScreenMask(owner.get());
  ASSERT_NE(mask, nullptr);
  ASSERT_EQ(owner->getChildren().size(), 2u);
  EXPECT_EQ(owner->getChildren().front().get(), body);
  EXPECT_EQ(owner->getChildren().back().get(), mask);
  EXPECT_EQ(mask->owner(), owner.get());
  const QelObjSeq& seq = *mask->mask();
  EXPECT_EQ(seq.layer(), 31);
  EXPECT_EQ(seq.getContextWord(), 7u);
  ASSERT_NE(mScene->getCamera(), nullptr);
  EXPECT_EQ(seq.mParams.mParent, mScene->getCamera()->mParams.mParent);
  EXPECT_NE(seq.mParams.mParent, nullptr);
  mask->startFadeOut(2, 0, 0, 0, 1.0f);
  frames(2);
  EXPECT_EQ(seq.mParams.mVisible, 1);
  EXPECT_FLOAT_EQ(seq.mParams.mLocalColor[3], 1.0f);
  owner->detach();
}
