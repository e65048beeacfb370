// The special-attack cut-in demo's three allies (Pellit's passes, trail
// puffs and fairy missiles, Oyla's energy shells, Zudrel's drive, exhaust,
// dust and volleys of shells with their lock-on markers) stepped for 600
// frames through the program's own frame loop, headless and frame-exact:
// one iteration makes the three at a fixed target, runs the 600 frames and
// ends them. The live effects counter is the mean over the frames.
#include <benchmark/benchmark.h>

#include "bench/GameBenchEngine.h"
#include "game/gimmicks/cNpcWorkCutIn.h"
#include "game/setup/cGameSetKinds.h"
#include "tools/demo/QelDemoNpcs.h"

namespace {

constexpr int kFrames = 600;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] {
      for (const auto& [name, package] : qeldemo::cutInPackages())
        if (!file(name.c_str(), package)) return false;
      return true;
    });
    openScene();
    for (int i = 0; i < 2; ++i) frame();
  }
  // The effects alive in the allies' group now.
  size_t liveEffects() const {
    size_t n = 0;
    for (const auto& child : mScene->context().layerTask(cNpcWorkCutIn::kAllyGroup)->getChildren()) {
      const cEffWorkCutIn* effect = cEffWorkCutIn::castFrom(child.get());
      n += effect != nullptr && !effect->isKill();
    }
    return n;
  }
};

void BM_CutInAlliesSixHundredFrames(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the packages did not build");
    return;
  }
  size_t effects = 0;
  for (auto _ : state) {
    std::vector<cWork::SPtr> allies;
    for (int32_t ally = 0; ally < 3; ++ally) {
      cWork::SPtr made(createCutInAlly(ally, QelVec3(0, 0, 0)));
      made->attachToLayer(cNpcWorkCutIn::kAllyGroup, nullptr);
      allies.push_back(made);
    }
    for (int f = 0; f < kFrames; ++f) {
      stage.frame();
      effects += stage.liveEffects();
    }
    state.PauseTiming();
    for (const cWork::SPtr& ally : allies) ally->setKill(true);
    allies.clear();
    // The shots left finish on their own.
    for (int f = 0; f < 120; ++f) stage.frame();
    state.ResumeTiming();
  }
  state.counters["live_effects"] = double(effects) / double(state.iterations() * kFrames);
}
BENCHMARK(BM_CutInAlliesSixHundredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
