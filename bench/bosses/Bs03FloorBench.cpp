// The third boss's arena floors breaking down, through the program's own
// frame loop, headless and frame-exact, with the demo's floor-block
// package: the full punch arena (layout 1, nine blocks of 96 cells) stands,
// then is removed; the frame measured is the removal frame, in which every
// cell throws its two debris pieces (192 in all), followed by the next
// frame, in which the pieces fly and the blocks end. Building the arena
// again between rounds is not measured. The goal is under 1 ms for the
// removal frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/GameBenchEngine.h"
#include "game/bosses/boss03/cBsWork03MapFloorCtrl.h"
#include "game/effects/cEffSpawners.h"
#include "tools/demo/QelDemoBs03Body.h"

namespace {

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] { return file(qeldemo::kSet96Package, qeldemo::set96Package()); });
    openScene();
    installEffectSpawners();
    frame();
  }
  ~Stage() { removeEffectSpawners(); }
};

void BM_Bs03ArenaRemoval(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the floor-block package did not build");
    return;
  }
  cBsWork03MapFloorCtrl ctrl;
  // The arena around the view's middle, so that the pieces start on screen.
  ctrl.setup(nullptr, QelVec3(208.0f, 16.0f, 0.0f), 0);
  int64_t rounds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ctrl.make(cBsWork03MapFloorCtrl::kLayoutPunch);
    for (int i = 0; i < 12; ++i) stage.frame();
    state.ResumeTiming();
    ctrl.make(cBsWork03MapFloorCtrl::kLayoutNone);
    stage.frame();
    stage.frame();
    state.PauseTiming();
    // The pieces fly out before the next round.
    for (int i = 0; i < 40; ++i) stage.frame();
    state.ResumeTiming();
    ++rounds;
  }
  state.counters["rounds"] = static_cast<double>(rounds);
}
BENCHMARK(BM_Bs03ArenaRemoval)->Unit(benchmark::kMicrosecond);

}  // namespace
