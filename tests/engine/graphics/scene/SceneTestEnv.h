#pragma once
// Fixture: the graphics engine on the software device, the scene-graph engine
// and the scene context, with a write buffer open. Commands recorded by the
// code under test are either taken back as a log (takeCommands) or run on the
// device as one frame (runFrame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/device/QelGfxResources.h"
#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/device/QelTextureSet.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "engine/core/task/QelFrameState.h"
#include "engine/platform/resource/QelRes.h"
#include "port/gpu/testing/QelGpuTestDevice.h"

// What a test needs to know of one recorded command.
struct RecordedCmd {
  uint32_t id;
  // CmdDraw: primitive count; CmdClear: flags; CmdSetSamplerState: state,
  // value; CmdSetBlendMode: both modes; CmdSetUniformData: kind, hash, bytes;
  // CmdWriteTex: x, y, width (and the first pixels in value).
  uint32_t a = 0, b = 0, c = 0;
  float rect[4] = {0, 0, 0, 0};
  const void* handle = nullptr;
  float value[16] = {};
};

class SceneTest : public ::testing::Test {
 protected:
  using G = QelSGraEng;
  using SG = QelSceneGraph;

  void SetUp() override {
    if (!qelTestOpenGlMissing().empty()) GTEST_SKIP() << qelTestOpenGlMissing();
    QelSResPool::create();
    mGfx = QelSGraEng::create();
    mGfx->device().mAdapterHook = &qelTestSetUpAdapter;
    mEng = QelSSceneGraphEng::create();
    mContexts = QelSSceneContext::create();
    mGfx->queue().beginBuffer();
    newFrame();
  }
  void TearDown() override {
    QelSSceneContext::destroy();
    QelSSceneGraphEng::destroy();
    QelSGraEng::destroy();
    QelSResPool::destroy();
  }

  // World values are cached per frame counter value.
  static void newFrame() { ++qelFrameState().frameCounter; }

  // Takes the commands recorded so far (they are not executed) and opens a
  // fresh buffer.
  std::vector<RecordedCmd> takeCommands();

  static std::vector<uint32_t> ids(const std::vector<RecordedCmd>& cmds) {
    std::vector<uint32_t> out;
    for (const RecordedCmd& c : cmds) out.push_back(c.id);
    return out;
  }
  static std::vector<uint32_t> drawSizes(const std::vector<RecordedCmd>& cmds) {
    std::vector<uint32_t> out;
    for (const RecordedCmd& c : cmds)
      if (c.id == G::CmdDraw::kId) out.push_back(c.a);
    return out;
  }

  // Creates the device with a back buffer of the given size.
  void initDevice(int32_t width, int32_t height) {
    QelGraCmd::QelCmdBuffer::push(G::CmdInit());
    QelGraCmd::QelCmdBuffer::push(G::CmdReset(width, height, 1));
    runFrame();
    ASSERT_TRUE(mGfx->device().hasDevice());
  }
  // Executes what was recorded and opens a fresh buffer.
  void runFrame() {
    mGfx->submitCmdBuffer();
    mGfx->consumeCmdBuffer();
    mGfx->queue().beginBuffer();
  }

  // A texture of w x h ARGB texels in a set under "diffuse".
  QelTSharedPointer<G::QelTextureSet> makeTexture(uint32_t w, uint32_t h, const std::vector<uint32_t>& texels) {
    QelTSharedPointer<G::QelResTexture> tex(new G::QelResTexture());
    QelGraCmd::QelCmdBuffer::push(G::CmdCreateTex(tex.get(), 0, 0, w, h, 0));
    QelSharedBuffer::SPtr px(qelNewSharedBuffer(texels.data(), static_cast<int32_t>(texels.size() * 4)));
    QelGraCmd::QelCmdBuffer::push(G::CmdWriteTex(tex->handle(), px.get(), 0, 0, 0, static_cast<int32_t>(w),
                                                 static_cast<int32_t>(h)));
    QelTSharedPointer<G::QelTextureSet> set(new G::QelTextureSet());
    set->setTexture(hashName("diffuse"), tex.get());
    return set;
  }

  // Draws a frame of the pass list, runs it and captures the back buffer.
  QelGpuImage render(SG::QelSOPassList* top) {
    newFrame();
    QelGraCmd::QelCmdBuffer::push(G::CmdBeginScene());
    mEng->renderer(SG::QelSO::kPassList)->draw(nullptr, top);
    QelGraCmd::QelCmdBuffer::push(G::CmdEndScene());
    runFrame();
    EXPECT_EQ(mGfx->device().mRejectedDraws, 0u);
    QelGpuImage img;
    EXPECT_TRUE(qelGpuSucceeded(mGfx->device().mDevice->capture(nullptr, img)));
    return img;
  }

  static std::string actualDir() {
    const char* tmp = std::getenv("QEL_TEST_TMP");
    return tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
  }

  QelSGraEng* mGfx = nullptr;
  QelSSceneGraphEng* mEng = nullptr;
  QelSSceneContext* mContexts = nullptr;
};
