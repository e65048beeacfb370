// Frames of the characters on foot through the program's own frame loop,
// headless and frame-exact: eight of them walking back and forth over a
// floor with blocks, a pool and a ladder, every coroutine of theirs run
// (event steering, the common action, the terrain step, the body track and
// the timers). A second figure is the terrain step alone (the move, the
// hazard and pit probes and the landing and water checks) of the eight, run
// outside the frame loop. No drawing: the figure is the update.
#include <benchmark/benchmark.h>

#include "bench/players/PlayersBenchStage.h"
#include "game/players/cPlSDorran.h"
#include "tools/demo/QelDemoPilots.h"

namespace {

constexpr int kPilots = PlayersBenchStage<cPlSDorran>::kPlayers;

// A pilot that walks toward one end of the floor and turns at it.
struct Walker : cPlSDorran {
  float getMoveAxisX() override {
    const float x = mObjController.mPosition.x;
    if (x < 40.0f) mHeading = 1.0f;
    if (x > 600.0f) mHeading = -1.0f;
    return mHeading;
  }
  float mHeading = 1.0f;
};

using Stage = PlayersBenchStage<Walker>;

void BM_EightPilotsOneFrame(benchmark::State& state) {
  Stage stage(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage());
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.SetItemsProcessed(state.iterations() * kPilots);
}
BENCHMARK(BM_EightPilotsOneFrame);

void BM_EightPilotsTerrainStep(benchmark::State& state) {
  Stage stage(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage());
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state)
    for (Walker* w : stage.mPlayers) w->adjustNormal();
  state.SetItemsProcessed(state.iterations() * kPilots);
}
BENCHMARK(BM_EightPilotsTerrainStep);

}  // namespace
