// A 40-line paragraph of mixed Japanese and English, laid out with the
// build flag and drawn by the default pass every frame, after a first frame
// that rendered its glyphs into the atlas. "layout" measures the layout and
// the recording of the draw; "frame" also runs the recorded commands on the
// software device (a 416 x 240 back buffer). The system font is VL Gothic.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/platform/resource/QelRes.h"

namespace {

using G = QelSGraEng;
using SG = QelSceneGraph;
using Buf = QelGraCmd::QelCmdBuffer;

std::string paragraph() {
  const char* lines[] = {
      "<color/red>勇者<color>は森の奥で古い地図を見つけた。The map shows a hidden door.",
      "「この先に何があるの？」と彼女は尋ねた。Nobody knew the answer yet.",
      "Stage 3: 水の神殿 — collect all <color/blue>five<color> crystals before dawn.",
      "東の空が明るくなり、鳥たちが歌い始めた。A new day had begun at last.",
  };
  std::string out;
  for (int i = 0; i < 40; ++i) {
    out += lines[i % 4];
    if (i + 1 < 40) out += "\n";
  }
  return out;
}

struct Scene {
  SG::SPtr graph{new SG()};
  SG::QelSOPassList::SPtr top;
  QelSFontEng::QelTextSprite::SPtr text{nullptr};
  QelString body{paragraph()};

  Scene() {
    if (std::getenv("QEL_FONTS_DIR") == nullptr) setenv("QEL_FONTS_DIR", "/usr/share/fonts/truetype/vlgothic", 1);
    QelSResPool::create();
    G* g = G::create();
    QelSSceneGraphEng* eng = QelSSceneGraphEng::create();
    QelSFontEng::create();
    g->queue().beginBuffer();
    Buf::push(G::CmdInit());
    Buf::push(G::CmdReset(416, 240, 1));
    eng->createDefaultRenderers();
    text = new QelSFontEng::QelTextSprite();
    text->style.size = 12;
    text->style.lineSpacing = 4;
    text->style.tags = 1;
    graph->linkToPassList(text->sprite.get(), 0);
    top = eng->defaultRenderingPass()->createPassList(nullptr, nullptr, graph.get());
    SG::QelPassContext* ctx = top->mContexts.front().get();
    const float scissor[4] = {-208, -120, 416, 240};
    for (int k = 0; k < 4; ++k) ctx->mScissor[k] = scissor[k];
    const float ortho[16] = {2.0f / 416, 0, 0, 0, 0, 2.0f / 240, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
    record();
    execute();
  }
  ~Scene() {
    top = nullptr;
    text = nullptr;
    graph = nullptr;
    QelSFontEng::destroy();
    QelSSceneGraphEng::destroy();
    G::destroy();
    QelSResPool::destroy();
  }
  void record() {
    ++qelFrameState().frameCounter;
    QelSFontEng::getInstance()->layoutVectorText(text.get(), 1, 1, body, 1);
    Buf::push(G::CmdBeginScene());
    QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, top.get());
    Buf::push(G::CmdEndScene());
    Buf::push(G::CmdFlip());
  }
  void execute() {
    G* g = G::getInstance();
    g->submitCmdBuffer();
    g->consumeCmdBuffer();
    g->queue().beginBuffer();
  }
  // Drops what was recorded without running it.
  void discard() {
    QelTSharedPointer<Buf> keep(G::getInstance()->queue().writeBuffer());
    keep->drain([](QelGraCmd::Cmd&) {});
    G::getInstance()->queue().beginBuffer();
  }
};

void BM_TextLayout(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.record();
    scene.discard();
  }
  state.counters["glyphs"] = static_cast<double>(scene.text->glyphBoxes.size());
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_TextFrame(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.record();
    scene.execute();
  }
}
BENCHMARK(BM_TextFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
