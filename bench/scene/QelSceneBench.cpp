// One frame of play through the scene graph: 500 linear-filtered, alpha-blended
// 32 x 32 sprites in 4 layers (one texture per layer), recorded by the sprite
// renderer under the default pass and executed on the software device. The
// view is 416 x 240 units, drawn into a back buffer of 416 x 240 and of
// 1664 x 960 (the window at 4x). The "fps" counter is frames per second of
// the benchmark thread's CPU time; recording and the software device both run
// on that one thread.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSOSprite.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"

namespace {

using G = QelSGraEng;
using SG = QelSceneGraph;
using Buf = QelGraCmd::QelCmdBuffer;

constexpr int kSprites = 500, kLayers = 4;
constexpr float kViewW = 416, kViewH = 240, kSide = 32;

struct Frame {
  std::vector<QelTSharedPointer<G::QelTextureSet>> textures;
  std::vector<QelSOSprite::SPtr> sprites;
  SG::SPtr graph{new SG()};
  SG::QelSOPassList::SPtr top;

  Frame(uint32_t width, uint32_t height) {
    QelSResPool::create();
    QelSGraEng* g = QelSGraEng::create();
    QelSSceneGraphEng* eng = QelSSceneGraphEng::create();
    g->queue().beginBuffer();
    Buf::push(G::CmdInit());
    Buf::push(G::CmdReset(static_cast<int32_t>(width), static_cast<int32_t>(height), 1));
    eng->createDefaultRenderers();
    for (int t = 0; t < kLayers; ++t) {
      // A soft disc of the layer's colour.
      std::vector<uint32_t> px(32 * 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
          const uint32_t a = d2 < 196 ? 255u : d2 < 256 ? 128u : 0u;
          px[y * 32 + x] = a << 24 | (0x40u * static_cast<uint32_t>(t + 1)) << 16 | 0x80u << 8 | 0xffu;
        }
      QelTSharedPointer<G::QelResTexture> tex(new G::QelResTexture());
      Buf::push(G::CmdCreateTex(tex.get(), 0, 0, 32, 32, 0));
      QelSharedBuffer::SPtr bytes(qelNewSharedBuffer(px.data(), static_cast<int32_t>(px.size() * 4)));
      Buf::push(G::CmdWriteTex(tex->handle(), bytes.get(), 0, 0, 0, 32, 32));
      textures.emplace_back(new G::QelTextureSet());
      textures.back()->setTexture(hashName("diffuse"), tex.get());
    }
    const float white[4] = {1, 1, 1, 1};
    const float corners[4][2] = {{-kSide / 2, -kSide / 2}, {-kSide / 2, kSide / 2}, {kSide / 2, kSide / 2},
                                 {kSide / 2, -kSide / 2}};
    const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    QelSharedBuffer::SPtr cells(qelNewQuadCells(corners, uvs, white));
    for (int i = 0; i < kSprites; ++i) {
      QelSOSprite::SPtr s(new QelSOSprite());
      s->setCell(cells.get(), 0);
      const int layer = i % kLayers;
      s->setTextureSet(textures[static_cast<size_t>(layer)].get());
      // Spread over the view on a fixed pseudo-random walk.
      const float x = static_cast<float>((i * 73) % 400) - 200, y = static_cast<float>((i * 37) % 224) - 112;
      s->mParams.mLocalMatrix.translate({x + 0.5f * static_cast<float>(layer), y, 0});
      graph->linkToPassList(s.get(), layer * 8);
      sprites.push_back(s);
    }
    top = eng->defaultRenderingPass()->createPassList(nullptr, nullptr, graph.get());
    SG::QelPassContext* ctx = top->mContexts.front().get();
    const float scissor[4] = {-kViewW / 2, -kViewH / 2, kViewW, kViewH};
    const float sx = static_cast<float>(width) / kViewW, sy = static_cast<float>(height) / kViewH;
    // The scissor is in back-buffer pixels, the camera maps view units.
    for (int k = 0; k < 4; ++k) ctx->mScissor[k] = scissor[k] * (k % 2 == 0 ? sx : sy);
    const float ortho[16] = {2 / kViewW, 0, 0, 0, 0, 2 / kViewH, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
    g->submitCmdBuffer();
    g->consumeCmdBuffer();
  }

  ~Frame() {
    top = nullptr;
    sprites.clear();
    graph = nullptr;
    textures.clear();
    QelSSceneGraphEng::destroy();
    QelSGraEng::destroy();
    QelSResPool::destroy();
  }

  void run() {
    QelSGraEng* g = QelSGraEng::getInstance();
    g->queue().beginBuffer();
    ++qelFrameState().frameCounter;
    Buf::push(G::CmdBeginScene());
    QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, top.get());
    Buf::push(G::CmdEndScene());
    Buf::push(G::CmdFlip());
    g->submitCmdBuffer();
    g->consumeCmdBuffer();
  }
};

void BM_SceneFrame(benchmark::State& state) {
  Frame frame(static_cast<uint32_t>(state.range(0)), static_cast<uint32_t>(state.range(1)));
  for (auto _ : state) frame.run();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)->Args({416, 240})->Args({1664, 960})->Unit(benchmark::kMillisecond);

}  // namespace
