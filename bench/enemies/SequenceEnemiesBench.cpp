// Frames of the sequence-controlled enemies through the program's own frame
// loop, headless and frame-exact, with the demo's packages: 60 ground S04,
// each with a ring of five orbiting shells around it (300 shells, a ring
// made anew whenever the last one has flown off), every controller updated
// and every shell orbiting by the angle functions. No drawing: the figure
// is the update. The goal is under 1 ms of one core a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/enemies_side/cEmWorkS04.h"
#include "game/enemies_side/cEmWorkS04Shell.h"
#include "tools/demo/QelDemoSideEnemies.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kEnemies = 60, kRingShells = 5;
constexpr int kTilesAcross = 26;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] { return file(qeldemo::kS04Package, qeldemo::s04Package()); });
    openScene();
    std::vector<std::string> rows(14, std::string(kTilesAcross, '.'));
    rows.push_back(std::string(kTilesAcross, '#'));
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    mRings.resize(kEnemies);
    for (int i = 0; i < kEnemies && mOk; ++i) {
      auto* e = place(new cEmWorkS04(cEmWorkS04::kGround, 0, 0, 0), 6);
      e->setPosition(static_cast<float>(24 + (i % 12) * 32), 16.0f + static_cast<float>(i / 12) * 40.0f, 0.0f);
      mWorks.push_back(e);
    }
    for (int i = 0; i < 30; ++i) frame();
  }
  ~Stage() {
    for (const cEmWork::SPtr& w : mWorks) w->setKill(true);
    for (auto& ring : mRings)
      for (const cEmWorkS04Shell::SPtr& s : ring) s->setKill(true);
    if (mOk) frame();
    mWorks.clear();
    mRings.clear();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // Gives every enemy whose ring has gone a new one.
  void refillRings() {
    for (int i = 0; i < kEnemies; ++i) {
      std::vector<cEmWorkS04Shell::SPtr>& ring = mRings[static_cast<size_t>(i)];
      bool alive = false;
      for (const cEmWorkS04Shell::SPtr& s : ring) alive = alive || !s->isKill();
      if (alive) continue;
      ring.clear();
      const QelVec3 at = mWorks[static_cast<size_t>(i)]->mObjController.mPosition + QelVec3(0.0f, 24.0f, 0.0f);
      cEshWorkEmS04ShellManager* manager = createS04ShellManager(at);
      for (int k = 0; k < kRingShells; ++k)
        if (cEmWorkS04Shell* s = createS04Shell({manager, 1, at, 72.0f * static_cast<float>(k)})) ring.emplace_back(s);
    }
  }
  int liveShells() const {
    int n = 0;
    for (const auto& ring : mRings)
      for (const cEmWorkS04Shell::SPtr& s : ring) n += s->isKill() ? 0 : 1;
    return n;
  }
  std::vector<cEmWork::SPtr> mWorks;
  std::vector<std::vector<cEmWorkS04Shell::SPtr>> mRings;
};

void BM_SequenceEnemiesWithRingsOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  stage.refillRings();
  for (auto _ : state) {
    stage.frame();
    stage.refillRings();
  }
  state.counters["shells_alive"] = stage.liveShells();
  state.SetItemsProcessed(state.iterations() * kEnemies * (1 + kRingShells));
}
BENCHMARK(BM_SequenceEnemiesWithRingsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
