// Frames of the newer side-view framework's players through the program's
// own frame loop, headless and frame-exact: eight on-foot players walking
// back and forth by scripted walks over a floor with blocks, a pool and a
// ladder, every coroutine of theirs run (keys, the action and its checks,
// movement and terrain, the body track, the status and the hit records).
// A second figure is the framework's own per-frame work of the eight run
// outside the frame loop: the key control's update, the move control's
// step and the terrain-cell cache. The figures are per player.
#include <benchmark/benchmark.h>

#include "bench/players/PlayersBenchStage.h"
#include "engine/core/text/QelHashName.h"
#include "game/players/cPlSideHumanBase.h"
#include "tools/demo/QelDemoPilots.h"

namespace {

constexpr int kPlayers = PlayersBenchStage<cPlSideHumanBase>::kPlayers;

// An on-foot player that walks by scripted walks between the floor's ends.
struct Walker : cPlSideHumanBase {
  void setupResources() override {
    cSetupParam param;
    getSetupParam(param);
    param.mSeqFile = qeldemo::kDorranBodyPackage;
    setupWork(param);
  }
  uint32_t getSeqTrack() override { return hashName(mStateCode[0] == kStateWalk ? "Walk" : "Wait"); }
  void updateAttack() override {
    if (isEventControlled()) return;
    mHeading = -mHeading;
    cPlEventData walk;
    walk.mType = cPlEventData::kWalkTo;
    walk.mPosition = QelVec3(mHeading > 0.0f ? 600.0f : 40.0f, 0.0f, 0.0f);
    setEventData(walk);
  }
  float mHeading = -1.0f;
};

using Stage = PlayersBenchStage<Walker>;

void BM_EightSidePlayersOneFrame(benchmark::State& state) {
  Stage stage(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage());
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_EightSidePlayersOneFrame);

void BM_EightSidePlayersInputMoveRecords(benchmark::State& state) {
  Stage stage(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage());
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) {
    for (Walker* w : stage.mPlayers) {
      w->mKeyControl->update();
      if (cPlSideMoveControl* move = w->moveControl()) {
        move->update(w);
        move->isActive(w);
      }
      w->mHitInfo->mTerrain->getCellAbove();
      w->mHitInfo->mTerrain->update(w);
      w->mHitInfo->mData.clear();
    }
  }
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_EightSidePlayersInputMoveRecords);

}  // namespace
