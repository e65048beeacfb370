#pragma once
// The engines a text benchmark draws with: the resource pool, the graphics
// engine on the software device with a 416 x 240 back buffer, the scene
// graph engine with its default renderers and the font engine, whose outline
// font is VL Gothic unless QEL_FONTS_DIR names another folder. `graph` is
// drawn by the default pass over the whole back buffer.
#include <cstdlib>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/font/QelSFontEng.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/platform/resource/QelRes.h"

struct FontBenchFrame {
  using G = QelSGraEng;
  using SG = QelSceneGraph;
  using Buf = QelGraCmd::QelCmdBuffer;

  FontBenchFrame() {
    if (std::getenv("QEL_FONTS_DIR") == nullptr) setenv("QEL_FONTS_DIR", "/usr/share/fonts/truetype/vlgothic", 1);
    QelSResPool::create();
    G* g = G::create();
    QelSSceneGraphEng* eng = QelSSceneGraphEng::create();
    QelSFontEng::create();
    g->queue().beginBuffer();
    Buf::push(G::CmdInit());
    Buf::push(G::CmdReset(416, 240, 1));
    eng->createDefaultRenderers();
  }
  ~FontBenchFrame() {
    top = nullptr;
    graph = nullptr;
    QelSFontEng::destroy();
    QelSSceneGraphEng::destroy();
    G::destroy();
    QelSResPool::destroy();
  }
  FontBenchFrame(const FontBenchFrame&) = delete;
  FontBenchFrame& operator=(const FontBenchFrame&) = delete;

  // Opens the pass list over the graph, once its sprites are linked.
  void openPassList() {
    top = QelSSceneGraphEng::getInstance()->defaultRenderingPass()->createPassList(nullptr, nullptr, graph.get());
    SG::QelPassContext* ctx = top->mContexts.front().get();
    const float scissor[4] = {-208, -120, 416, 240};
    for (int k = 0; k < 4; ++k) ctx->mScissor[k] = scissor[k];
    const float ortho[16] = {2.0f / 416, 0, 0, 0, 0, 2.0f / 240, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ctx->mCameraMatrix.assign(ortho);
    ctx->mMatricesDirty = 1;
  }
  // Records the graph's draw and the flip.
  void recordDraw() {
    Buf::push(G::CmdBeginScene());
    QelSSceneGraphEng::getInstance()->renderer(SG::QelSO::kPassList)->draw(nullptr, top.get());
    Buf::push(G::CmdEndScene());
    Buf::push(G::CmdFlip());
  }
  // Runs what was recorded on the software device.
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

  SG::SPtr graph{new SG()};
  SG::QelSOPassList::SPtr top;
};
