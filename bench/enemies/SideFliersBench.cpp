// Frames of the S10 growths and the S11 Bell Bombers through the program's
// own frame loop, headless and frame-exact, with the demo's packages: 40
// growths on the floor and the ceiling of a closed room releasing their
// bouncing shot pairs every 180 frames, and 40 Bell Bombers crossing above
// the target point and dropping their bell shells every 26 frames, kept at
// 40 by a new one for each that left the screen. A frame is one pass of the
// loop: the task tree's update and the recording (the device skips the
// pixels). The goal is under 1 ms of one core a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_side/cEmWorkS10.h"
#include "game/enemies_side/cEmWorkS11.h"
#include "game/enemy_shots/cEshWorkEmS10.h"
#include "game/enemy_shots/cEshWorkEmS11.h"
#include "port/gpu/QelGpuDevice.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoSideFliers.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kGrowths = 40, kBombers = 40;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      qelosbwriter::Package shaders;
      std::string why;
      return qeldemo::shaderPackage(shaders, &why) && file("Shader.osb", shaders) &&
             file(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage()) &&
             file(qeldemo::kS10Package, qeldemo::s10Package()) &&
             file(qeldemo::kBellBomberPackage, qeldemo::bellBomberPackage());
    });
    openScene();
    installEffectSpawners();
    // A room of 26 by 15 tiles: the floor's top at 16, the ceiling's
    // underside at 224, walls at both ends.
    std::vector<std::string> rows(15, std::string(26, '.'));
    rows[0] = rows[14] = std::string(26, '#');
    for (std::string& r : rows) r[0] = r[25] = '#';
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
    for (int i = 0; i < kGrowths && mOk; ++i) {
      const bool floor = i % 2 == 0;
      auto* g = place(new cEmWorkS10Normal(floor ? 0 : 1, 0, 0, 0), 6);
      g->setPosition(static_cast<float>(24 + (i / 2) * 18), floor ? 16.0f : 224.0f, 0.0f);
      mWorks.push_back(g);
    }
    drawEveryFrame();
    frame();
  }
  ~Stage() {
    stopDrawing();
    for (const cEmWork::SPtr& w : mWorks) w->setKill(true);
    if (mOk) frame();
    mWorks.clear();
    removeEffectSpawners();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // Keeps the bombers at their count, each new one crossing from a side.
  void refillBombers() {
    int live = 0;
    for (auto it = mBombers.begin(); it != mBombers.end();) {
      if ((*it)->isKill()) {
        it = mBombers.erase(it);
      } else {
        ++live;
        ++it;
      }
    }
    for (; live < kBombers && mOk; ++live, ++mMade) {
      const bool right = mMade % 2 == 0;
      const QelVec3 at(right ? -200.0f : 600.0f, static_cast<float>(40 + (mMade * 29) % 150), 0.0f);
      auto* b = EmWorkS11::cBellBomber::createFromSet(at, 0, right ? 5 : 4, 0, 0, 0, 0);
      mBombers.emplace_back(place(static_cast<EmWorkS11::cBellBomber*>(b), 6));
    }
  }
  template <class T>
  int live(int group) {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(group)->getChildren())
      if (T* t = T::dtiCast(c.get()); t != nullptr && !t->isKill()) ++n;
    return n;
  }
  std::vector<cEmWork::SPtr> mWorks;
  std::vector<cEmWork::SPtr> mBombers;
  int mMade = 0;
};

void BM_GrowthsAndBellBombersOneFrame(benchmark::State& state) {
  qelGpuSetPixelsSkipped(true);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the packages did not build or the scene draws nothing");
    qelGpuSetPixelsSkipped(false);
    return;
  }
  stage.refillBombers();
  for (int i = 0; i < 120; ++i) {
    stage.frame();
    stage.refillBombers();
  }
  for (auto _ : state) {
    stage.frame();
    stage.refillBombers();
  }
  state.counters["bouncing_shots"] = stage.live<cEshWorkEmS10>(7);
  state.counters["bell_shells"] = stage.live<EshWorkEmS11::cShell>(7);
  state.SetItemsProcessed(state.iterations() * (kGrowths + kBombers));
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_GrowthsAndBellBombersOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
