#pragma once
// The engine a game benchmark runs: the default game hooks, the software
// device, frame-exact with a fixed clock seed, no window, no controllers,
// sound pulled, and only the singletons a headless stage of the game needs
// (graphics, scene graph, resources, application, hits, scroll, set layer
// and scene context). The caller shuts it down with engineShutDown and puts
// the device choice back to Automatic.
#include <cstring>

#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"

inline bool startGameBenchEngine() {
  qelGameHooks() = qelDefaultGameHooks();
  qelGpuSetDeviceOption(QelGpuDeviceChoice::Software);
  QelEngineOptions options;
  options.frameExact = true;
  options.clockSeed = 1;
  options.mainWindow = false;
  options.controllers = false;
  options.audioPullMode = true;
  options.wantSingleton = [](const char* name, void*) {
    for (const char* n : {"QelSGraEng", "QelSSceneGraphEng", "QelSResPool", "QelSApplication", "QelSHitEng",
                          "QelSScrollEng", "QelSSetEng", "QelSSceneContext"})
      if (std::strcmp(n, name) == 0) return true;
    return false;
  };
  return engineStartUp(options);
}

#include <string>
#include <vector>

#include "engine/graphics/device/QelGraCmds.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "engine/graphics/scene/QelRenderPass.h"
#include "engine/graphics/scene/QelSSceneGraphEng.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "engine/core/task/QelFrameState.h"
#include "tools/objseq/QelOsbWriter.h"

// A game benchmark's stage: the engine above, an application with its scene
// manager, the packages the benchmark files and one running scene, stepped a
// frame at a time. A benchmark derives its own stage, files its packages
// between start() and openScene(), and undoes what it added before this
// destructor runs.
class GameBenchStage {
 public:
  ~GameBenchStage() {
    if (mScene) mScene->detach();
    mScene.reset();
    mPackages.clear();
    mManager.reset();
    setCurrentApplication(nullptr);
    mApp.reset();
    if (mStarted) engineShutDown();
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  }
  bool ok() const { return mOk; }
  // Whether the scene has a pass list and a target to draw into.
  bool drawing() const { return mScene && mScene->mPassList && mScene->mRenderTarget; }
  // One frame: passes of the loop until the frame counter moves.
  void frame() {
    const uint32_t before = qelFrameCounter();
    while (qelFrameCounter() == before) engineLoopPass(engineLoopTimer());
  }
  template <class W>
  W* place(W* work, int layer) {
    mScene->context().layerTask(layer)->addChild(work);
    work->QelObjParams::mParent = &mScene->context().layerTask(layer)->mParams;
    return work;
  }

 protected:
  void start() {
    startGameBenchEngine();
    mStarted = true;
    mApp = new cApplication;
    setCurrentApplication(mApp.get());
    mManager = new cSceneManager(mApp.get(), nullptr, nullptr);
  }
  // Files packages outside a frame: their textures' commands need a buffer
  // of their own. `fileAll` answers whether every package built.
  template <class F>
  void filePackages(F fileAll) {
    QelSGraEng* g = QelSGraEng::getInstance();
    g->queue().beginBuffer();
    mOk = fileAll();
    g->submitCmdBuffer();
    g->consumeCmdBuffer();
  }
  bool file(const char* name, const qelosbwriter::Package& package) {
    const qelosbwriter::Bytes bytes = qelosbwriter::writePackage(package);
    QelSharedBuffer::SPtr data(new QelSharedBuffer(static_cast<int32_t>(bytes.size())));
    std::memcpy(data->data(), bytes.data(), bytes.size());
    QelResObjSeq::SPtr res(new QelResObjSeq(name));
    std::string reason;
    if (!qelBuildObjSeq(*res, *data, reason)) return false;
    mPackages.push_back(res);
    return true;
  }
  void openScene() {
    mScene = new cScene(mManager.get(), nullptr, nullptr, nullptr);
    QelSApplication::getInstance()->rootTask()->addChild(mScene.get());
  }
  // Builds "stage.scb" from a written map into the stage scroll of the
  // open scene, while the stage is still ok; mOk says whether it built.
  void openStageScroll(const std::vector<uint8_t>& map) {
    QelSharedBuffer::SPtr data(new QelSharedBuffer(static_cast<int32_t>(map.size())));
    std::memcpy(data->data(), map.data(), map.size());
    mScrollRes = new QelResScroll("stage.scb");
    std::string reason;
    mOk = mOk && qelBuildScroll(*mScrollRes, *data, reason);
    if (mOk) {
      mScroll = QelScroll::create(mScrollRes->data().get(), mScrollRes->textureSet().get(), QelScroll::kStageWindow,
                                  1.0f, 0.0f, reason);
      mOk = mScroll.get() != nullptr;
    }
    if (mOk) mScene->context().mScroll.mStageScroll = mScroll.get();
  }
  // Takes the stage scroll off the scene and lets it go; a benchmark calls
  // it once its works have ended.
  void closeStageScroll() {
    if (mScene) mScene->context().mScroll.mStageScroll = nullptr;
    mScroll.reset();
    mScrollRes.reset();
  }

  // The scene draws its graph through the demo's "Shader.osb" into its
  // 416 x 240 "Diffuse" target; with no window to show the target in, every
  // frame's recording draws the scene's pass list, from here until
  // stopDrawing.
  void drawEveryFrame() {
    sDrawn = this;
    sResetDone = false;
    qelGameHooks().postUpdateApp = &drawHook;
  }
  void stopDrawing() {
    qelGameHooks().postUpdateApp = qelDefaultGameHooks().postUpdateApp;
    sDrawn = nullptr;
  }

  bool mStarted = false;
  bool mOk = false;
  cApplication::SPtr mApp;
  cSceneManager::SPtr mManager;
  cScene::SPtr mScene;
  std::vector<QelResObjSeq::SPtr> mPackages;
  QelScroll::SPtr mScroll;
  QelResScroll::SPtr mScrollRes;

 private:
  static void drawHook() {
    if (sDrawn == nullptr || !sDrawn->mScene->mPassList) return;
    if (!sResetDone) {
      QelGraCmd::QelCmdBuffer::push(QelSGraEng::CmdReset(416, 240, 1));
      sResetDone = true;
    }
    QelSSceneGraphEng::getInstance()->renderer(QelSceneGraph::QelSO::kPassList)->draw(nullptr, sDrawn->mScene->mPassList.get());
  }
  static inline GameBenchStage* sDrawn = nullptr;
  static inline bool sResetDone = false;
};
