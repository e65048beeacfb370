// Frames of the top view's area gimmicks through the program's own frame
// loop, headless and frame-exact: a selective block of 26 x 15 cells (390
// cell displays, each choosing its track every frame), a slow field and a
// push area over 200 listed works (100 in the players' group, 100 in the
// enemies'), all inside both areas. The baseline is the same frame without
// the gimmicks; the difference is what the three add. A third figure is the
// slow and push steps alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork29.h"
#include "game/gimmicks/cGmkWork50.h"
#include "game/gimmicks/cGmkWork51.h"
#include "tools/demo/QelDemoTopGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr uint32_t kColumns = 32, kRows = 16;
constexpr int kWorksPerGroup = 100;

// A listed acting work that only stands.
struct Member : cActWork {
  explicit Member(int32_t group) {
    if (cWorkGroup* g = getWorkGroup(group)) g->add(this);
  }
};

class Stage : public GameBenchStage {
 public:
  explicit Stage(bool gimmicks) {
    start();
    setupMapCodeTable(true);
    filePackages([&] {
      for (const auto& [name, package] : qeldemo::topGimmickPackages())
        if (!file(name.c_str(), package)) return false;
      return true;
    });
    openScene();
    if (cGameManager* game = getGameManager()) game->mAreaCode = 0x2010016;
    std::vector<qelscroll::TileLayer> layers(1);
    layers[0].tiles.assign(size_t{kColumns} * kRows, 0);
    openStageScroll(qelscroll::writeMap(qelscroll::tileMap(kColumns, kRows, layers, 0x10, {})));
    if (!mOk) return;
    const QelVec3 centre(256.0f, 128.0f, 0.0f);
    for (int i = 0; i < 2 * kWorksPerGroup; ++i) {
      Member* m = place(new Member(i < kWorksPerGroup ? cWorkGroup::kPlayers : cWorkGroup::kEnemies), 5);
      m->setPosition(centre.x - 60.0f + float(i % 20) * 6.0f, centre.y - 30.0f + float(i / 20) * 6.0f, 0.0f);
      mWorks.emplace_back(m);
    }
    if (gimmicks) {
      mBlock = place(new cGmkWork29(0, 26 | 15 << 16, 1, 0, 0), 2);
      mBlock->setPosition(centre.x, centre.y, 0.0f);
      // Outer radius 15 cells, inner 2; the push area 16 x 8 cells at half strength.
      mSlow = place(new cGmkWork50(0, 15 | 2 << 4, 0, 0, 0), 2);
      mSlow->setPosition(centre.x, centre.y, 0.0f);
      mPush = place(new cGmkWork51(0, 16 | 8 << 8 | 7 << 16 | 7 << 24, 0, 0, 0), 2);
      mPush->setPosition(centre.x, centre.y, 0.0f);
      mWorks.emplace_back(mBlock);
      mWorks.emplace_back(mSlow);
      mWorks.emplace_back(mPush);
    }
    for (int i = 0; i < 4; ++i) frame();
  }
  ~Stage() {
    for (cWork::SPtr& w : mWorks) w->setKill(true);
    if (mOk) frame();
    mWorks.clear();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }

  std::vector<cWork::SPtr> mWorks;
  cGmkWork29* mBlock = nullptr;
  cGmkWork50* mSlow = nullptr;
  cGmkWork51* mPush = nullptr;
};

void BM_AreaGimmicksFrame(benchmark::State& state) {
  Stage stage(true);
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
}
BENCHMARK(BM_AreaGimmicksFrame)->Unit(benchmark::kMicrosecond);

void BM_AreaGimmicksBaselineFrame(benchmark::State& state) {
  Stage stage(false);
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
}
BENCHMARK(BM_AreaGimmicksBaselineFrame)->Unit(benchmark::kMicrosecond);

void BM_SlowAndPushSteps(benchmark::State& state) {
  Stage stage(true);
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) {
    stage.mSlow->applySlowField();
    stage.mPush->pushWorks();
  }
}
BENCHMARK(BM_SlowAndPushSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
