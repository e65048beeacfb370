// Frames of ten T10 chains of 30 segments (300 segments, each dragging its
// 30-point trail behind its predecessor) through the program's own frame
// loop, headless and frame-exact, with the demo's packages. The leaders are
// awake and crawl after a player standing in the middle of the room. No
// drawing: the figure is the update and the trail records of one frame on
// one core.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_top/cEmWorkT10.h"
#include "game/flow/cGameManager.h"
#include "tools/demo/QelDemoSeqEnemies.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kChains = 10, kChainLength = 30;
constexpr int kTilesAcross = 26;

// The player the leaders crawl after: a work that only stands.
struct Bait : cActWork {
  int32_t getViewType() override { return kViewTop; }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(true);
    filePackages([&] { return file(qeldemo::kSuperionPackage, qeldemo::superionPackage()); });
    openScene();
    std::vector<std::string> rows(15, "#" + std::string(kTilesAcross - 2, '.') + "#");
    rows.front() = rows.back() = std::string(kTilesAcross, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    for (int i = 0; i < kChains && mOk; ++i) {
      cWork::SPtr w(createWorkByName("cEmWorkT10", 3, kChainLength, 0, 0));
      if (!w) {
        mOk = false;
        break;
      }
      w->setControllerPosition(QelVec3(static_cast<float>(40 + i * 36), i % 2 == 0 ? 40.0f : 200.0f, 0.0f));
      w->attachToLayer(6, nullptr);
      mWorks.push_back(w);
    }
    mBait = place(new Bait, 5);
    mBait->setPosition(208.0f, 120.0f, 0.0f);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(mBait.get());
    for (int i = 0; i < 60; ++i) frame();
  }
  ~Stage() {
    for (const cWork::SPtr& w : mWorks) w->setKill(true);
    if (mBait) mBait->setKill(true);
    if (mOk) frame();
    mWorks.clear();
    mBait = nullptr;
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  std::vector<cWork::SPtr> mWorks;
  cActWork::SPtr mBait;
};

void BM_TenChainsOfThirtyOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.SetItemsProcessed(state.iterations() * kChains * kChainLength);
}
BENCHMARK(BM_TenChainsOfThirtyOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
