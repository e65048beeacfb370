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

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] { return file("Item.osb", qeldemo::itemPackage(false)); });
    openScene();
    frame();
  }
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
