// Frames of the top-view guest through the program's own frame loop,
// headless and frame-exact, with the demo's "Pl_Skarle_01.osb",
// "Pl_Skarle_WarUrn.osb" and "Pl_Skarle_Effect.osb": the guest stands in an
// open room of one screen among 24 enemies with their body rectangles, its
// support unit in the light mode (the bits flown off the screen), and every
// 60th frame the Cantra mode's stun covers the screen for one frame. One
// iteration is 600 frames; "per_frame" is the time of one frame. No
// drawing: the figure is the task tree's update.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "bench/guest/BenchTarget.h"
#include "bench/guest/TopGuestBenchStage.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshModeCantraStunHit.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kEnemies = 24, kFrames = 600, kStunEvery = 60;

class TopGuestStage : public TopGuestBenchStage {
 public:
  TopGuestStage() {
    if (!mOk || guest == nullptr) return;
    for (int i = 0; i < kEnemies; ++i) {
      cBenchTarget* e = place(new cBenchTarget({.hitPoints = 1000, .topView = true}), 6);
      e->setPosition(24.0f + 60.0f * static_cast<float>(i % 6), 30.0f + 50.0f * static_cast<float>(i / 6), 0.0f);
    }
    settle();
    if (guest->mSupportUnit) guest->mSupportUnit->startLightPibBo(guest);
    for (int i = 0; i < 60; ++i) frame();
  }
};

void BM_TopGuestLightModeAnd24Enemies600(benchmark::State& state) {
  TopGuestStage stage;
  if (!stage.ok() || stage.guest == nullptr) {
    state.SkipWithError("the stage did not build");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      if (i % kStunEvery == 0) cPshModeCantraStunHit::spawn();
      stage.frame();
    }
    frames += kFrames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TopGuestLightModeAnd24Enemies600)->Unit(benchmark::kMillisecond);

}  // namespace
