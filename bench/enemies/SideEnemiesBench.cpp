// Frames of the first side-view enemies through the program's own frame
// loop, headless and frame-exact, with the demo's packages: 100 S01
// crawlers going round a row of blocks (floors, side faces, the ground
// between them and back up) and 40 S05 walkers hopping over the same
// blocks and turning at the stage's end walls, every coroutine of theirs
// run with their terrain probes and the terrain step. No drawing: the
// figure is the update. The goal is under 1 ms of one core a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/enemies_side/cEmWorkS01.h"
#include "game/enemies_side/cEmWorkS05.h"
#include "tools/demo/QelDemoSideEnemies.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kCrawlers = 100, kWalkers = 40;
constexpr int kTilesAcross = 96;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      return file(qeldemo::kS01Package, qeldemo::s01Package()) && file(qeldemo::kS05Package, qeldemo::s05Package());
    });
    openScene();
    // 96 tiles by 15: the floor's top at 16, walls at both ends and blocks
    // two tiles wide and one high every eight tiles.
    std::vector<std::string> rows(14, std::string(kTilesAcross, '.'));
    for (std::string& r : rows) r[0] = r[kTilesAcross - 1] = '#';
    for (int x = 6; x + 2 < kTilesAcross - 1; x += 8) rows[13].replace(static_cast<size_t>(x), 2, "##");
    rows.push_back(std::string(kTilesAcross, '#'));
    const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}}));
    openStageScroll(bytes);
    frame();
    for (int i = 0; i < kCrawlers && mOk; ++i) {
      // On the top of block i % 11, spread along it.
      const float x = static_cast<float>((6 + 8 * (i % 11)) * 16 + 4 + (i / 11) * 3);
      auto* c = place(new cEmWorkS01(0, 0, i % 2 == 0 ? 0 : 2, 0), 6);
      c->setPosition(x, 40.0f, 0.0f);
      mWorks.push_back(c);
    }
    for (int i = 0; i < kWalkers && mOk; ++i) {
      auto* w = place(new cEmWorkS05(0, 0, 0, 0), 6);
      w->setPosition(static_cast<float>(40 + 36 * i), 16.0f, 0.0f);
      mWorks.push_back(w);
    }
    for (int i = 0; i < 60; ++i) frame();
  }
  ~Stage() {
    for (const cEmWork::SPtr& w : mWorks) w->setKill(true);
    if (mOk) frame();
    mWorks.clear();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  std::vector<cEmWork::SPtr> mWorks;
};

void BM_CrawlersAndWalkersOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  int crawling = 0;
  for (const cEmWork::SPtr& w : stage.mWorks)
    if (cEmWorkS01* c = cEmWorkS01::dtiCast(w.get())) crawling += c->isKill() ? 0 : 1;
  state.counters["crawlers_alive"] = crawling;
  state.SetItemsProcessed(state.iterations() * (kCrawlers + kWalkers));
}
BENCHMARK(BM_CrawlersAndWalkersOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
