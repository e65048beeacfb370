// Frames of 20 S08 clusters of eight cells and 10 ice storms of six blocks
// through the program's own frame loop, headless and frame-exact, with the
// demo's packages. The clusters stand round a player close enough that
// their rings flare and contract over and over while they turn; the ice
// storms stand frozen beside a master that never falls. No drawing: the
// figure is the update of one frame on one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_side/cEmWorkS06Storms.h"
#include "game/enemies_side/cEmWorkS08.h"
#include "game/flow/cGameManager.h"
#include "tools/demo/QelDemoSideCells.h"
#include "tools/demo/QelDemoSideStorms.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kClusters = 20, kStorms = 10;
constexpr int kTilesAcross = 52;

// The player the rings flare at, and the storms' master: a work that only
// stands and never runs out of hit points.
struct Bait : cActWork {
  bool isHpEmpty() override { return false; }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      return file(qeldemo::kS08Package, qeldemo::s08Package()) && file(qeldemo::kS06Package, qeldemo::s06Package());
    });
    openScene();
    std::vector<std::string> rows(14, std::string(kTilesAcross, '.'));
    rows.push_back(std::string(kTilesAcross, '#'));
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    mBait = place(new Bait, 5);
    mBait->setPosition(208.0f, 100.0f, 0.0f);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(mBait.get());
    for (int i = 0; i < kClusters && mOk; ++i) {
      // Eight cells (int 2 = 1), standing, no homing.
      cWork::SPtr w(createWorkByName(EmWorkS08::cCoreCell::sDTI.getName(), 0, 1, 0, 0));
      if (!w) {
        mOk = false;
        break;
      }
      const float a = 6.2831853f * static_cast<float>(i) / kClusters;
      w->setControllerPosition(QelVec3(208.0f + 60.0f * std::cos(a), 120.0f + 60.0f * std::sin(a), 0.0f));
      w->attachToLayer(6, nullptr);
      mWorks.push_back(w);
    }
    for (int i = 0; i < kStorms && mOk; ++i) {
      cWork::SPtr w(createWorkByName(EmWorkS06::cIceStorm::sDTI.getName(), 0, 1, 0, 0));
      auto* storm = EmWorkS06::cIceStorm::dtiCast(w.get());
      if (storm == nullptr) {
        mOk = false;
        break;
      }
      storm->setPosition(420.0f + 32.0f * static_cast<float>(i), 16.0f, 0.0f);
      storm->mMaster.linkToMaster(mBait.get());
      storm->attachToLayer(EmWorkS06::kTaskGroup, nullptr);
      mWorks.push_back(w);
    }
    for (int i = 0; i < 60; ++i) frame();
  }
  int blocks() const {
    int n = 0;
    for (const cWork::SPtr& w : mWorks)
      if (auto* storm = EmWorkS06::cIceStorm::dtiCast(w.get())) n += static_cast<int>(storm->mBlocks.size());
    return n;
  }
  int cells() const {
    int n = 0;
    for (const cWork::SPtr& w : mWorks)
      if (auto* core = EmWorkS08::cCoreCell::dtiCast(w.get())) n += static_cast<int>(core->mCells.size());
    return n;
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

void BM_TwentyClustersAndTenIceStormsOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.counters["cells"] = stage.cells();
  state.counters["ice_blocks"] = stage.blocks();
  state.SetItemsProcessed(state.iterations() * (kClusters * 9 + kStorms * 7));
}
BENCHMARK(BM_TwentyClustersAndTenIceStormsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
