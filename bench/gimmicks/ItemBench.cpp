// Frames of pick-up items through the program's own frame loop, headless and
// frame-exact, with the demo's "Item.osb": 200 placed items idling in their
// wait, and 50 timed drops kept at 50 by dropping a new one for each that
// expired, each living 150 frames, so a steady share of them blinks and
// ends every frame. The scene is not drawn: a frame is the task tree's
// update, the hit pass and the recording.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "bench/GameBenchEngine.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/gimmicks/cItmWork00.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "tools/demo/QelDemoGimmicks.h"

namespace {

constexpr int kPlaced = 200, kTimed = 50;
constexpr float kTimedLife = 150.0f;

class Stage {
 public:
  Stage() {
    startGameBenchEngine();
    mApp = new cApplication;
    setCurrentApplication(mApp.get());
    mManager = new cSceneManager(mApp.get(), nullptr, nullptr);
    QelSGraEng* g = QelSGraEng::getInstance();
    g->queue().beginBuffer();
    mOk = file("Item.osb", qeldemo::itemPackage(false));
    g->submitCmdBuffer();
    g->consumeCmdBuffer();
    mScene = new cScene(mManager.get(), nullptr, nullptr, nullptr);
    QelSApplication::getInstance()->rootTask()->addChild(mScene.get());
    frame();
  }
  ~Stage() {
    if (mScene) mScene->detach();
    mScene.reset();
    mPackages.clear();
    mManager.reset();
    setCurrentApplication(nullptr);
    mApp.reset();
    engineShutDown();
    qelGpuSetDeviceOption(QelGpuDeviceChoice::Automatic);
  }
  bool ok() const { return mOk; }
  void frame() {
    const uint32_t before = qelFrameCounter();
    while (qelFrameCounter() == before) engineLoopPass(engineLoopTimer());
  }

 private:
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
  bool mOk = false;
  cApplication::SPtr mApp;
  cSceneManager::SPtr mManager;
  cScene::SPtr mScene;
  std::vector<QelResObjSeq::SPtr> mPackages;
};

QelVec3 spot(int i) {
  return QelVec3(static_cast<float>((i * 73) % 400) - 200.0f, static_cast<float>((i * 37) % 224) - 112.0f, 0.0f);
}

void BM_PlacedAndExpiringItems(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the engine did not start or the item package did not build");
    return;
  }
  std::vector<cItmWork00::SPtr> placed;
  for (int i = 0; i < kPlaced; ++i) {
    ItemDropRequest r;
    r.mType = i % 8;
    r.mPosition = spot(i);
    placed.push_back(cItmWork00::spawn(r));
  }
  std::vector<QelTWeakPointer<cItmWork00>> timed(kTimed);
  int dropped = 0;
  auto topUp = [&] {
    for (QelTWeakPointer<cItmWork00>& t : timed)
      if (t.get() == nullptr || t.get()->isKill()) {
        ItemDropRequest r;
        r.mType = dropped % 8;
        r.mPosition = spot(dropped + kPlaced);
        r.mTimer = 1;
        // Staggered, so expiries spread over the frames.
        r.mLife = kTimedLife - static_cast<float>(dropped % 30);
        t = cItmWork00::spawn(r);
        ++dropped;
      }
  };
  for (int f = 0; f < 150; ++f) {
    topUp();
    stage.frame();
  }
  const int before = dropped;
  int64_t frames = 0;
  for (auto _ : state) {
    topUp();
    stage.frame();
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["expired_per_frame"] = static_cast<double>(dropped - before) / static_cast<double>(frames);
}
BENCHMARK(BM_PlacedAndExpiringItems)->Unit(benchmark::kMicrosecond);

}  // namespace
