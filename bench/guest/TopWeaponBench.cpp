// Frames of the top-view guest holding the weapon key with RingBlade
// chosen, through the program's own frame loop, headless and frame-exact,
// with the demo's guest packages: a volley of two blades every 20 frames
// sweeps round the guest among 32 enemies with their body rectangles in two
// rings, inside and outside the blades' reach. One iteration is 600 frames;
// "per_frame" is the time of one frame. No drawing: the figure is the task
// tree's update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "bench/guest/BenchTarget.h"
#include "bench/guest/TopGuestBenchStage.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kEnemies = 32, kFrames = 600;

class RingBladeStage : public TopGuestBenchStage {
 public:
  RingBladeStage() {
    if (!mOk || guest == nullptr) return;
    for (int i = 0; i < kEnemies; ++i) {
      cBenchTarget* e = place(new cBenchTarget({.topView = true}), 6);
      // Two rings of sixteen round the guest, inside and outside the blades'
      // ellipse.
      const float a = 22.5f * static_cast<float>(i % 16) * 3.1415927f / 180.0f;
      const float r = i < 16 ? 40.0f : 56.0f;
      e->setPosition(208.0f + r * std::cos(a), 128.0f + r * std::sin(a), 0.0f);
    }
    if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->mTopWeapon = 2;
    settle();
  }
};

void BM_TopGuestRingBladeVolleysAnd32Enemies600(benchmark::State& state) {
  RingBladeStage stage;
  if (!stage.ok() || stage.guest == nullptr) {
    state.SkipWithError("the stage did not build");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      // The key held: a volley whenever the cool-down allows, never short
      // of gauge.
      if (cPlSkarleInformation* info = cPlSkarleInformation::getInstance()) info->gauge(6) = 100.0f;
      if (stage.guest->mWeapon) stage.guest->mWeapon->fire(stage.guest, stage.guest->mSupportUnit.get());
      stage.frame();
    }
    frames += kFrames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TopGuestRingBladeVolleysAnd32Enemies600)->Unit(benchmark::kMillisecond);

}  // namespace
