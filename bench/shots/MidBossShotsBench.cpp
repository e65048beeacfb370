// Frames of the mid-bosses' shots through the program's own frame loop,
// headless and frame-exact, with the demo's packages on one wide floor (its
// top at 16): a field of 30 smoke clouds of F01 in a row, each within reach
// of the next, set going by one igniting spark and laid again once the chain
// has burnt out; and 60 bee children of A02 hopping along the floor, each
// made again when it leaves the screen. No drawing: the figure is the update.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEmWork.h"
#include "game/enemy_shots/cEshWorkMBsA02.h"
#include "game/enemy_shots/cEshWorkMBsF01.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoMbsF01.h"
#include "tools/demo/QelDemoMidBossA.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kTilesAcross = 60, kClouds = 30, kBees = 60;

// The shots' master: it only stands, with hit points to spare.
struct Master : cEmWork {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      return file(qeldemo::kMbsF01Package, qeldemo::mbsF01Package()) &&
             file(qeldemo::kMbsA02Package, qeldemo::mbsA02Package()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage());
    });
    openScene();
    std::vector<std::string> rows(14, std::string(kTilesAcross, '.'));
    rows.push_back(std::string(kTilesAcross, '#'));
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    if (mOk) master = keep(place(new Master, 6));
  }
  ~Stage() {
    for (const cWork::SPtr& w : mWorks) w->setKill(true);
    if (mOk) frame();
    if (mOk) frame();
    mWorks.clear();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  template <class W>
  W* keep(W* work) {
    mWorks.emplace_back(work);
    return work;
  }
  std::vector<cWork::SPtr> mWorks;
  Master* master = nullptr;
};

void BM_F01SmokeFieldOf30CloudsChainingFromOneSpark(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  std::vector<QelTWeakPointer<cEshWorkMBsF01>> clouds;
  auto lay = [&] {
    clouds.clear();
    for (int i = 0; i < kClouds; ++i) {
      cEshWorkMBsF01* c = cEshWorkMBsF01::create(QelVec3(16.0f + 12.0f * float(i), 120, 0), cEshWorkMBsF01::kSmoke,
                                                 0, stage.master, 0.0f);
      clouds.emplace_back(stage.place(c, 7));
    }
    stage.place(cEshWorkMBsF01::create(QelVec3(16, 120, 0), cEshWorkMBsF01::kIgniter, 0, stage.master, 0.0f), 7);
  };
  int64_t chains = 0;
  for (auto _ : state) {
    bool burnt = true;
    for (const auto& c : clouds) burnt = burnt && (!c || c->isKill());
    if (burnt) {
      lay();
      ++chains;
    }
    stage.frame();
  }
  state.counters["chains"] = static_cast<double>(chains);
}
BENCHMARK(BM_F01SmokeFieldOf30CloudsChainingFromOneSpark)->Unit(benchmark::kMicrosecond);

void BM_A02SixtyBeesHopping(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  std::vector<QelTWeakPointer<cEshWorkMBsA02>> bees(kBees);
  for (auto _ : state) {
    for (int i = 0; i < kBees; ++i)
      if (!bees[i] || bees[i]->isKill())
        bees[i] = cEshWorkMBsA02::create(stage.master, cEshWorkMBsA02::kBeeChild, i % 2,
                                         QelVec3(40.0f + 5.0f * float(i), 16, 0), 0.0f, i % 2);
    stage.frame();
  }
}
BENCHMARK(BM_A02SixtyBeesHopping)->Unit(benchmark::kMicrosecond);

}  // namespace
