#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/scene/SceneTestEnv.h"

namespace {

using SG = QelSceneGraph;

// Whole frames through the pass lists and renderers on the software device.
class SceneFrameTest : public SceneTest {
 protected:
  // The device first, then the renderers' resources on it, as the first frame does.
  void start(int32_t width, int32_t height) {
    initDevice(width, height);
    mEng->createDefaultRenderers();
  }
  void resize(int32_t width, int32_t height) {
    QelGraCmd::QelCmdBuffer::push(G::CmdReset(width, height, 1));
    runFrame();
  }

  // A w x h quad centred on (x, y).
  QelSOSprite* addQuad(SG* graph, int layer, float x, float y, float w, float h, G::QelTextureSet* set) {
    sprites.emplace_back(new QelSOSprite());
    QelSOSprite* s = sprites.back().get();
    const float corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
    const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    const float white[4] = {1, 1, 1, 1};
    QelSharedBuffer::SPtr cells(qelNewQuadCells(corners, uvs, white));
    s->setCell(cells.get(), 0);
    s->setTextureSet(set);
    s->mParams.mLocalMatrix.translate({x, y, 0});
    graph->linkToPassList(s, layer);
    return s;
  }

  // A pass list drawing `graph` into a render target of w x h, shown by a
  // target sprite of the given scale in `outer`.
  SG::QelSOPassList::SPtr targetPass(SG* outer, SG* graph, uint32_t w, uint32_t h, float scale) {
    target = new G::QelResRTarget();
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateRTarget(target.get(), 0, w, h));
    target->renameToHash(hashName("RTargetGame"));
    SG::QelPassParams p;
    p.passKey = hashName("Diffuse");
    p.renderTargetHash = target->nameHash();
    p.flags = 0x13;
    const float clear[4] = {0.1f, 0.2f, 0.4f, 1};
    std::memcpy(p.clearColor, clear, sizeof clear);
    p.targetSpriteBlend = 0;
    p.spriteScale[0] = p.spriteScale[1] = scale;
    rendering = new SG::QelResRenderingPass("GamePass");
    rendering->setPassRecords(reinterpret_cast<const uint8_t*>(&p), sizeof p, 1);
    return rendering->createPassList(nullptr, outer, graph);
  }

  // The default pass over the whole back buffer, one unit per pixel.
  SG::QelSOPassList::SPtr backBufferPass(SG* graph, float w, float h) {
    SG::QelSOPassList::SPtr list = mEng->defaultRenderingPass()->createPassList(nullptr, nullptr, graph);
    SG::QelPassContext* ctx = list->mContexts.front().get();
    const float scissor[4] = {-w / 2, -h / 2, w, h};
    std::memcpy(ctx->mScissor, scissor, sizeof scissor);
    const float ortho[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
    return list;
  }

  std::vector<QelSOSprite::SPtr> sprites;
  QelTSharedPointer<G::QelResRTarget> target;
  SG::QelResRenderingPass::SPtr rendering;
};

TEST_F(SceneFrameTest, DefaultAndTargetPassesRenderTheGoldenFrame) {
  start(416, 240);
  // A 4 x 4 checker with a transparent corner, and plain white.
  std::vector<uint32_t> checker(16);
  for (int i = 0; i < 16; ++i) checker[i] = ((i + i / 4) & 1) ? 0xffffffffu : 0xff2040c0u;
  checker[0] = 0x00ff0000u;
  auto checkerSet = makeTexture(4, 4, checker);
  auto white = makeTexture(1, 1, {0xffffffffu});

  SG::SPtr game(new SG()), screen(new SG());
  // The game view, drawn into a 208 x 120 target and shown at twice its size.
  QelSOSprite* pointChecker = addQuad(game.get(), 2, -60, 10, 64, 64, checkerSet.get());
  pointChecker->mMinFilter = pointChecker->mMagFilter = 0;
  addQuad(game.get(), 2, 10, 10, 64, 64, checkerSet.get());
  QelSOSprite* tinted = addQuad(game.get(), 3, 60, -30, 48, 32, white.get());
  const float mod[4] = {1, 0.5f, 0, 0.75f}, addc[4] = {0, 0, 0.5f, 0};
  std::memcpy(tinted->mParams.mLocalColor, mod, sizeof mod);
  std::memcpy(tinted->mParams.mLocalAddColor, addc, sizeof addc);
  QelSOSprite* additive = addQuad(game.get(), 1, 40, -20, 40, 40, white.get());
  additive->mState.colorBlend = 3;
  const float grey[4] = {0.3f, 0.3f, 0.3f, 1};
  std::memcpy(additive->mParams.mLocalColor, grey, sizeof grey);
  auto gameList = targetPass(screen.get(), game.get(), 208, 120, 2);
  // Straight into the back buffer, over the target sprite.
  QelSOSprite* overlay = addQuad(screen.get(), 5, -150, 80, 60, 30, white.get());
  const float green[4] = {0, 1, 0, 1};
  std::memcpy(overlay->mParams.mLocalColor, green, sizeof green);
  auto top = backBufferPass(screen.get(), 416, 240);

  const QelGpuImage img = render(top.get());
  const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/graphics/scene", actualDir(),
                                          "target_and_default_pass", img.width, img.height, img.pixels);
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(SceneFrameTest, AGameViewInATargetKeepsItsAspectAtEveryWindowScale) {
  start(416, 240);
  auto white = makeTexture(1, 1, {0xffffffffu});
  for (uint32_t k = 1; k <= 4; ++k) {
    sprites.clear();
    resize(static_cast<int32_t>(416 * k), static_cast<int32_t>(240 * k));
    SG::SPtr game(new SG()), screen(new SG());
    QelSOSprite* red = addQuad(game.get(), 0, -100, 40, 32, 32, white.get());
    const float r[4] = {1, 0, 0, 1};
    std::memcpy(red->mParams.mLocalColor, r, sizeof r);
    auto gameList = targetPass(screen.get(), game.get(), 416, 240, static_cast<float>(k));
    auto top = backBufferPass(screen.get(), 416.0f * k, 240.0f * k);
    const QelGpuImage img = render(top.get());
    ASSERT_EQ(img.width, 416 * k);
    // Within the golden tolerance per channel, so the OpenGL device passes too.
    const auto at = [&](uint32_t x, uint32_t y) {
      const uint32_t p = img.pixels[y * img.width + x];
      for (uint32_t want : {0xff0000u, 0x193366u}) {
        bool near = true;
        for (int sh : {0, 8, 16})
          near = near && std::abs(int((p >> sh) & 0xff) - int((want >> sh) & 0xff)) <= kQelGoldenChannelTolerance;
        if (near) return want;
      }
      return p & 0xffffffu;
    };
    const uint32_t blue = 0x193366u;  // the clear colour (0.1, 0.2, 0.4)
    // The square's centre and its edges scale by k on both axes.
    EXPECT_EQ(at(108 * k, 80 * k), 0xff0000u) << k;
    EXPECT_EQ(at(108 * k + 14 * k, 80 * k + 14 * k), 0xff0000u) << k;
    EXPECT_EQ(at(108 * k + 18 * k, 80 * k), blue) << k;
    EXPECT_EQ(at(108 * k, 80 * k - 18 * k), blue) << k;
    // The view fills the back buffer to its corners.
    for (auto [x, y] : {std::pair{1u, 1u}, std::pair{416 * k - 2, 240 * k - 2}, std::pair{1u, 240 * k - 2}})
      EXPECT_EQ(at(x, y), blue) << k << " at " << x << "," << y;
  }
}

TEST_F(SceneFrameTest, TransparentTexelsLeaveTheTargetAloneEvenWithBlendingOff) {
  start(64, 32);
  // Left half opaque red, right half red with alpha 0.
  auto half = makeTexture(2, 1, {0xffff0000u, 0x00ff0000u});
  SG::SPtr screen(new SG());
  QelSOSprite* s = addQuad(screen.get(), 0, 0, 0, 64, 32, half.get());
  s->mState.colorBlend = 0;
  s->mMinFilter = s->mMagFilter = 0;
  auto top = backBufferPass(screen.get(), 64, 32);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  std::memcpy(top->mContexts.front()->mClearColor, grey, sizeof grey);
  const QelGpuImage img = render(top.get());
  const auto near = [](uint32_t p, uint32_t want) {
    for (int sh : {0, 8, 16})
      if (std::abs(int((p >> sh) & 0xff) - int((want >> sh) & 0xff)) > kQelGoldenChannelTolerance) return false;
    return true;
  };
  EXPECT_TRUE(near(img.pixels[16 * 64 + 10], 0xff0000u)) << std::hex << img.pixels[16 * 64 + 10];
  EXPECT_TRUE(near(img.pixels[16 * 64 + 54], 0x808080u)) << std::hex << img.pixels[16 * 64 + 54];
}

}  // namespace
