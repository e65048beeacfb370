// The scene graph inside the running program: the first frame makes the
// default renderers before the game boots, and every frame step draws the
// scene the game set up, as a player would see it after N frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/platform/app/QelFrameGraphics.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "engine/platform/app/QelSFrameWindow.h"
#include "port/window/QelPortWindow.h"
#include "tests/support/QelTestEngine.h"

namespace {

using G = QelSGraEng;
using SG = QelSceneGraph;

// What the "game" of this test keeps between frames.
struct Game {
  QelTSharedPointer<G::QelTextureSet> textures;
  QelSOSprite::SPtr sprite;
  SG::SPtr graph;
  SG::QelSOPassList::SPtr top;
  int updates = 0;
};
// The hooks are plain functions without arguments, so they reach the test's state through this
// pointer. It must be set before the engine starts and stay valid until the engine has stopped.
Game* gGame = nullptr;

constexpr float kStep = 6;

void boot() {
  Game& g = *gGame;
  QelTSharedPointer<G::QelResTexture> tex(new G::QelResTexture());
  // The texture has to be created before the write below, which goes to the handle of the created
  // texture.
  QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(tex.get(), 0, 0, 1, 1, 0));
  const uint32_t red = 0xffff0000u;
  QelSharedBuffer::SPtr px(qelNewSharedBuffer(&red, 4));
  QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(tex->handle(), px.get(), 0, 0, 0, 1, 1));
  g.textures = new G::QelTextureSet();
  g.textures->setTexture(hashName("diffuse"), tex.get());
  g.graph = new SG();
  g.sprite = new QelSOSprite();
  // The quad reaches 8 units to each side of its centre, less than the 30 units it walks in five
  // updates, so its old and new places do not overlap.
  const float corners[4][2] = {{-8, -8}, {-8, 8}, {8, 8}, {8, -8}}, uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const float white[4] = {1, 1, 1, 1};
  QelSharedBuffer::SPtr cells(qelNewQuadCells(corners, uvs, white));
  g.sprite->setCell(cells.get(), 0);
  g.sprite->setTextureSet(g.textures.get());
  g.graph->linkToPassList(g.sprite.get(), 10);
  g.top = QelSSceneGraphEng::getInstance()->defaultRenderingPass()->createPassList(nullptr, nullptr, g.graph.get());
}

// The sprite walks right by kStep units each update.
void update() {
  // Does nothing while there is no sprite, so updates are counted from the first one that finds
  // the scene built. The counter goes up before it is used, so that update puts the sprite at x =
  // 6.
  if (gGame->sprite) gGame->sprite->mParams.mLocalMatrix.setTranslation({kStep * float(++gGame->updates), 0, 0});
}

// The frame step's draw: the pass list over the whole back buffer.
void drawRoot() {
  // Without a pass list, as before boot or after the test has let go of the scene, there is
  // nothing to draw.
  if (!gGame->top) return;
  int32_t w = 0, h = 0;
  // The size is read again for each draw, since the back buffer can change while the program runs.
  qelFrameGraphics().backBufferSize(w, h);
  SG::QelPassContext* ctx = gGame->top->mContexts.front().get();
  const float fw = float(w), fh = float(h);
  const float scissor[4] = {-fw / 2, -fh / 2, fw, fh};
  std::memcpy(ctx->mScissor, scissor, sizeof scissor);
  // Scales by 2 / size, so one unit is one pixel and the origin is the centre: at a width of 416,
  // x = 208 maps to 1, the right edge.
  const float ortho[16] = {2 / fw, 0, 0, 0, 0, 2 / fh, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ctx->mCameraMatrix.assign(ortho);
  ctx->mMatricesDirty = 1;
  QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, gGame->top.get());
}

TEST(SceneInTheProgram, TheFrameStepDrawsTheSceneTheGameBuilt) {
  Game game;
  gGame = &game;
  QelTestEngineSetup setup;
  setup.name = "scene-frames";
  setup.installHooks = [] {
    qelGameHooks().bootApp = &boot;
    qelGameHooks().preUpdateApp = &update;
  };
  {
    QelTestEngine engine(setup);
    ASSERT_TRUE(engine.start());
    // In place of the window engine's root view.
    qelFrameServices().drawRoot = &drawRoot;
    ASSERT_TRUE(game.top) << "the default pass exists when the game boots";
    int32_t w = 0, h = 0;
    qelFrameGraphics().backBufferSize(w, h);
    // A back buffer this narrow could not hold the sprite's path, so the window's client size is
    // posted as a size change and frames run until it takes effect.
    if (w < 100) {
      int32_t cw = 0, ch = 0;
      qelMainWindow()->clientSize(cw, ch);
      qelPortPostSizeChanged(cw, ch);
      ASSERT_TRUE(engine.runUntil([&] { qelFrameGraphics().backBufferSize(w, h); return w >= 100; }, 10,
                                  "the back buffer takes the client size"));
    }
    // Starting the engine may already have run updates, so the count is compared with this value
    // and not with zero.
    const int before = game.updates;
    ASSERT_EQ(engine.stepFrames(5), 5u);
    EXPECT_EQ(game.updates, before + 5);

    QelGpuImage img;
    ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
    // Reads the middle row, x pixels right of the centre, and masks off alpha so that only the
    // colour is compared.
    const auto at = [&](float x) { return img.pixels[size_t(img.height / 2) * img.width + size_t(float(img.width) / 2 + x)] & 0xffffffu; };
    const float now = kStep * float(game.updates);
    EXPECT_EQ(at(now), 0xff0000u) << "the sprite at the last update's place";
    // Five steps back is 30 pixels from the sprite's centre, beyond its half width of 8, so the
    // background must show there.
    EXPECT_EQ(at(now - kStep * 5), 0u) << "not where it was five frames before";
    // Releases the sprite, textures and pass list while the engine that they belong to is still
    // running.
    game = Game();
    engine.stop();
  }
  // These globals outlive the test, and gGame points at a local, so both are cleared before it
  // goes out of scope.
  qelFrameServices().drawRoot = nullptr;
  gGame = nullptr;
}

}  // namespace
