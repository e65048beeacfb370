/*
 * Runs cHudWork and the free function isRectOverWorkSprites inside a live test scene. The fixture
 * registers one package, "hud.osb", and sequences load it by name for the palette fades and the
 * display rectangles. Tests place elements on a layer, step time with frames(n) and then read the
 * element's own fields, so the number of frames stepped is part of each expectation. Every test
 * that needs a layer, the camera or a work group calls startScene() first.
 */
#include <string>
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "game/actor/cHitWork.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/support/GameTestEnv.h"

namespace {

namespace w = qelosbwriter;

// An element whose initialisation and body note the frame they run in.
struct LogHud : cHudWork {
  // Finishes without yielding, so it uses up no frame of its own before coMain.
  bool coInitialize(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    log.push_back("init");
    QEL_CO_END();
  }
  bool coMain(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      log.push_back("main");
      // Hands control back once per pass; without it the endless loop would never return to the
      // scheduler.
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  std::vector<std::string> log;
};

class HudTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // "Wallpaper.osp" fades in over five frames and out over three.
    w::Package p = movingPackage();
    // The palette data has to match the row count: 2 rows of 256 entries with 4 values each, 2048
    // in all.
    p.paletteRows = 2;
    p.palette.assign(size_t{2} * 256 * 4, 0);
    // The second number of each pair is a length in frames: "In" takes 2 + 3 = 5, "Out" takes 3.
    p.paletteGroups = {{hashName("Wallpaper.osp"), 1, 0, 2, {1, 2, 3, 4, 5, 6},
                        {{hashName("In"), 0xFFFF, {{0, 2}, {2, 3}}}, {hashName("Out"), 0xFFFF, {{1, 3}}}}}};
    addPackage("hud.osb", p);
  }
  // A hit work with one display rectangle on a sequence.
  cHitWork* spriteWork(cObjSeq& seq, const QelVec3& pos, const int32_t rect[4]) {
    cHitWork* work = place(new cHitWork, 5);
    work->mObjController.mPosition = pos;
    // The sequence must be loaded before the next line, which passes seq.get() along with the
    // rectangle.
    seq.load("hud.osb", work, 10);
    setDispSortRect(work, seq.get(), rect);
    return work;
  }
};

TEST_F(HudTest, ConstructionAndAttachmentBelowTheCamera) {
  cHudWork::SPtr made(cHudWork::castFrom(QelDTI::findByName("cHudWork")->create()));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getType(), kWorkKindHud);
  EXPECT_EQ(made->mCreateArgs[0], 0);
  EXPECT_EQ(made->getContextWord(), 0u);
  EXPECT_STREQ(made->mTrackName.c_str(), "main");
  EXPECT_FALSE(made->isFading());
  EXPECT_FALSE(made->mFadeSeq);
  // The three values are ORed, so the result is 0 only when each of them is 0.
  EXPECT_EQ(made->mFadeGroup | made->mFadeInAnime | made->mFadeOutAnime, 0u);

  cHudWork::SPtr hud(new cHudWork(1, 2, 3, 4, 0x55));
  EXPECT_EQ(hud->mCreateArgs[3], 4);
  EXPECT_EQ(hud->getContextWord(), 0x55u);
  // Attaching with neither a scene given nor a current one leaves both parent links null.
  hud->attachToLayer(nullptr, 20);
  EXPECT_EQ(hud->getParent(), nullptr) << "no scene yet";
  EXPECT_EQ(hud->QelObjParams::mParent, nullptr);

  cScene* scene = startScene();
  frames(1);
  QelSceneTaskRoot* layer = scene->context().layerTask(20);
  // Another work goes onto the layer first, so that being last differs from being the only child.
  place(new cWork, 20);
  hud->attachToLayer(scene, 20);
  EXPECT_EQ(hud->mLayerIndex, 20);
  EXPECT_EQ(hud->getParent(), layer);
  EXPECT_EQ(layer->getChildren().back().get(), hud.get()) << "last on the layer";
  ASSERT_NE(scene->getCamera(), nullptr);
  // Two separate links are checked: getParent() is the place in the task tree,
  // QelObjParams::mParent the node the element's transform follows.
  EXPECT_EQ(hud->QelObjParams::mParent, &scene->mParams) << "the node the camera hangs from";
  EXPECT_NE(hud->QelObjParams::mParent, &scene->getCamera()->mParams);

  // With the camera hanging from nothing, the transform parent falls back to the layer's own node.
  scene->getCamera()->mParams.mParent = nullptr;
  cHudWork::SPtr second(new cHudWork);
  second->attachToLayer(nullptr, 3);  // the current scene
  EXPECT_EQ(second->getParent(), scene->context().layerTask(3));
  EXPECT_EQ(second->QelObjParams::mParent, &scene->context().layerTask(3)->mParams);
  // Puts the camera's link back before the scene is torn down.
  scene->getCamera()->mParams.mParent = &scene->mParams;
}

TEST_F(HudTest, MainRunsTheInitialisationAndTheBodyInTheFirstFrame) {
  startScene();
  frames(1);
  auto* hud = new LogHud;
  hud->attachToLayer(mScene.get(), 10);
  frames(1);
  EXPECT_EQ(hud->log, (std::vector<std::string>{"init", "main"}));
  frames(2);
  // Two entries from the first frame plus one "main" for each of the two further frames.
  EXPECT_EQ(hud->log.size(), 4u);
}

TEST_F(HudTest, FadesHoldThePlayerUntilTheAnimationEnds) {
  startScene();
  frames(1);
  cHudWork* hud = place(new cHudWork, 10);
  // Without a linked sequence a fade ends in its first run.
  hud->startFadeIn(300);
  EXPECT_TRUE(hud->isFading());
  frames(1);
  EXPECT_FALSE(hud->isFading());

  cObjSeq seq;
  seq.load("hud.osb", hud, 20);
  // Loaded from the same package as seq but never given a fade palette yet, so it shows which
  // texture an untouched sequence uses.
  cObjSeq other;
  other.load("hud.osb", hud, 20);
  hud->setFadePalette(seq.get(), hashName("Wallpaper.osp"), hashName("In"), hashName("Out"));
  EXPECT_NE(seq.get()->paletteTexture(), other.get()->paletteTexture()) << "a private palette";
  hud->startFadeIn(300);
  frames(1);
  ASSERT_TRUE(hud->mFadePlayer);
  EXPECT_TRUE(hud->isFading());
  EXPECT_EQ(seq.get()->paletteAnimes().size(), 1u);
  // Five frames have run since the start, and the fade still counts as running; it is over by the
  // seventh.
  frames(4);
  EXPECT_TRUE(hud->isFading()) << "five frames of animation";
  frames(2);
  EXPECT_FALSE(hud->isFading());
  EXPECT_FALSE(hud->mFadePlayer);

  hud->startFadeOut(300);
  frames(2);
  ASSERT_TRUE(hud->mFadePlayer);
  // The number given to startFadeOut is the one that stops it. Two of the three fade-out frames
  // have run, so the fade is cut short here, and both the flag and the player must still be
  // cleared.
  hud->stopCoroutines(300);
  EXPECT_FALSE(hud->isFading()) << "stopped from outside";
  EXPECT_FALSE(hud->mFadePlayer);

  // A fade on an ended sequence ends at once; an element ending mid-fade
  // leaves nothing behind.
  hud->startFadeIn(300);
  frames(1);
  ASSERT_TRUE(hud->isFading());
  seq.end();
  hud->startFadeOut(301);
  frames(1);
  EXPECT_FALSE(hud->isFading());
  hud->startFadeIn(302);
  // The fade has been started but no frame has run since, so its first run already finds the new
  // sequence.
  hud->setFadePalette(other.get(), hashName("Wallpaper.osp"), hashName("In"), hashName("Out"));
  frames(1);
  // Removes the element mid-fade. No expectation follows and hud is not touched again; the step
  // passes if the next frame runs through.
  hud->detach();
  frames(1);
}

TEST_F(HudTest, OnlyVisiblePlayersAndEnemiesWithRectanglesCover) {
  startScene();
  frames(1);
  EXPECT_FALSE(isRectOverWorkSprites(0, 0, 1000, 1000)) << "nothing in the groups";
  cGameManager* game = mApp->getGameManager();
  ASSERT_NE(game, nullptr);
  const int32_t box[4] = {0, 0, 20, 10};
  cObjSeq a, b, g;
  cHitWork* player = spriteWork(a, QelVec3(100, 50, 0), box);
  cHitWork* enemy = spriteWork(b, QelVec3(-300, 0, 0), box);
  cHitWork* gimmick = spriteWork(g, QelVec3(500, 500, 0), box);
  cHitWork* bare = place(new cHitWork, 5);  // no rectangle
  bare->mObjController.mPosition = QelVec3(0, -400, 0);
  game->getWorkGroup(cWorkGroup::kPlayers)->add(player);
  game->getWorkGroup(cWorkGroup::kEnemies)->add(enemy);
  // Sits in a group that is searched, so only the missing rectangle can keep it from covering.
  game->getWorkGroup(cWorkGroup::kEnemies)->add(bare);
  game->getWorkGroup(cWorkGroup::kGimmicks)->add(gimmick);
  b.setPos(QelVec3(0, 30, 0));  // the sequence's anchor moves the rectangle
  QelVec3 cam;
  getCameraPos(cam);
  // The tested function takes camera-relative coordinates; subtracting the camera position lets
  // the checks use world positions.
  auto over = [&](float x, float y, float wd, float ht) { return isRectOverWorkSprites(x - cam.x, y - cam.y, wd, ht); };
  // Touching edges count: |dx| <= (20 + 10) / 2.
  EXPECT_TRUE(over(115, 50, 10, 10));
  EXPECT_FALSE(over(115.5f, 50, 10, 10));
  // The same rule vertically: |40 - 50| = 10 <= (10 + 10) / 2.
  EXPECT_TRUE(over(100, 40, 2, 10));
  EXPECT_TRUE(over(-300, 30, 2, 2)) << "the enemy's rectangle, lifted by its sequence";
  // The rectangle now lies 30 higher, beyond the reach of (10 + 2) / 2 = 6.
  EXPECT_FALSE(over(-300, 0, 2, 2));
  EXPECT_FALSE(over(500, 500, 50, 50)) << "gimmicks are not looked at";
  EXPECT_FALSE(over(0, -400, 50, 50)) << "no rectangle, no cover";
  // The owner's scale stretches the rectangle; facing left keeps its size.
  player->mObjController.mScale = QelVec3(-2, 1, 1);
  // Scale -2 makes the width 40, so the reach is (40 + 2) / 2 = 21: 121 still touches, 121.5 does
  // not.
  EXPECT_TRUE(over(121, 50, 2, 2));
  EXPECT_FALSE(over(121.5f, 50, 2, 2));
  player->mVisible = 0;
  EXPECT_FALSE(over(100, 50, 2, 2)) << "not set visible";
}

}  // namespace
