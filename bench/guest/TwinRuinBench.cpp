// Frames of the top-view guest's TwinRuin through the program's own frame
// loop, headless and frame-exact, with the demo's guest packages: sixteen
// enemies stand round the guest with their counter windows open, and the
// strike is chained every frame until each has been struck once, with both
// images' red trails and a damage object on every enemy. One iteration is
// one whole TwinRuin, from the take-off to the images' landing;
// "per_frame" is the time of one frame, "strikes" those of the last run (16
// when every enemy was struck). No drawing: the figure is the task tree's
// update. Release build on a loaded machine (load 45 on 13 cores): 48 us a
// frame, 16 strikes.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchEnemy.h"
#include "bench/GameBenchEngine.h"
#include "bench/guest/TopGuestBenchStage.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkKind.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshSkarleT03Control.h"

namespace {

constexpr int kEnemies = 16, kFrameLimit = 2000;

class TwinRuinStage : public TopGuestBenchStage {
 public:
  TwinRuinStage() {
    if (!mOk || guest == nullptr) return;
    for (int i = 0; i < kEnemies; ++i) {
      // A ring round the guest, all of it on the screen, wide enough that
      // no damage object reaches a neighbour (a hit closes its window).
      const float a = 22.5f * static_cast<float>(i) * 3.1415927f / 180.0f;
      cBenchEnemy* e = place(new cBenchEnemy, 6);
      e->setPosition(208.0f + 160.0f * std::cos(a), 120.0f + 100.0f * std::sin(a), 0.0f);
      targets[i] = e;
    }
    settle();
  }
  void openWindows() {
    for (cEmWork* e : targets)
      if (e != nullptr) e->mCounterTime = 600.0f;
  }
  cEmWork* targets[kEnemies] = {};
};

void BM_TopGuestTwinRuinOver16CounteredEnemies(benchmark::State& state) {
  TwinRuinStage stage;
  if (!stage.ok() || stage.guest == nullptr || !stage.guest->mTwinRuin) {
    state.SkipWithError("the stage did not build");
    return;
  }
  cPlTSkarle* guest = stage.guest;
  int64_t frames = 0;
  size_t strikes = 0;
  for (auto _ : state) {
    stage.openWindows();
    if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->mTopGauge = 100.0f;
    guest->mTwinRuinTarget = cPshSkarleT03Control::findTarget(guest->mObjController.mPosition);
    guest->changeAction(static_cast<cPlTHumanBase::Coroutine>(&cPlTSkarle::coActionTwinRuin), "coActionTwinRuin");
    for (int n = 0; n < kFrameLimit; ++n) {
      guest->mTwinRuin->requestChain();
      stage.frame();
      ++frames;
      if (const cPshSkarleT03TwinRuin* shot = guest->mTwinRuin->getShot()) strikes = shot->mStrikeSides.size();
      if (guest->mActionState != cPlTSkarle::kTwinRuin) break;
    }
  }
  // The strikes of the last run: one on each enemy.
  state.counters["strikes"] = static_cast<double>(strikes);
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TopGuestTwinRuinOver16CounteredEnemies)->Unit(benchmark::kMillisecond);

}  // namespace
