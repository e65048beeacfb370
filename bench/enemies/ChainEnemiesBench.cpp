// Frames of ten T10 chains of 30 segments (300 segments, each dragging its
// 30-point trail behind its predecessor) through the program's own frame
// loop, headless and frame-exact, with the demo's packages. The leaders are
// awake and crawl after a player standing in the middle of the room. No
// drawing: the figure is the update and the trail records of one frame on
// one core.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cWorkDTI.h"
#include "game/enemies_top/cEmWorkT10.h"
#include "game/flow/cGameManager.h"
#include "tools/demo/QelDemoMbsD02.h"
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
    filePackages([&] { return file(qeldemo::kMbsD02Package, qeldemo::mbsD02Package()); });
    openScene();
    std::vector<std::string> rows(15, "#" + std::string(kTilesAcross - 2, '.') + "#");
    rows.front() = rows.back() = std::string(kTilesAcross, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    for (int i = 0; i < kChains && mOk; ++i) {
      // By class name, as stage code makes them; naming the record keeps
      // the class linked into this program.
      cWork::SPtr w(createWorkByName(cEmWorkT10::sDTI.getName(), 3, kChainLength, 0, 0));
      if (!w) {
        mOk = false;
        break;
      }
      // On a ring of 100 round the player: every leader wakes.
      const float a = 6.2831853f * static_cast<float>(i) / kChains;
      w->setControllerPosition(QelVec3(208.0f + 100.0f * std::cos(a), 120.0f + 96.0f * std::sin(a), 0.0f));
      w->attachToLayer(6, nullptr);
      mWorks.push_back(w);
    }
    mBait = place(new Bait, 5);
    mBait->setPosition(208.0f, 120.0f, 0.0f);
    if (cGameManager* gm = getGameManager()) gm->setPlayer(mBait.get());
    for (int i = 0; i < 60; ++i) frame();
  }
  // Leaders that have woken and crawl.
  int awake() const {
    int n = 0;
    for (const cWork::SPtr& w : mWorks)
      if (auto* head = cEmWorkT10::dtiCast(w.get()))
        if (cEmWorkT10* leader = head->mLocalParams->mLeaderLink.get())
          n += leader->mActionHash == hashName("em_T10_co_actMove") ? 1 : 0;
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

void BM_TenChainsOfThirtyOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.counters["leaders_crawling"] = stage.awake();
  state.SetItemsProcessed(state.iterations() * kChains * kChainLength);
}
BENCHMARK(BM_TenChainsOfThirtyOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
