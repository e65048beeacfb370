// Frames of the top-view heavies at their busiest through the program's own
// frame loop, headless and frame-exact, with the demo's packages: 20 burning
// T15 patrolling a walled room and leaving fire drops (about 120 drops burn
// at once), while every 60 frames 10 T14 at size level 5 burst into twelve
// shots each. A frame is one pass of the loop: the task tree's update, the
// recording and the software device's drawing; "pixels:0" leaves the pixel
// work out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cHitResultData.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_top/cEmWorkT14.h"
#include "game/enemies_top/cEmWorkT15.h"
#include "game/enemies_top/cEmWorkT15Shots.h"
#include "game/enemy_shots/cEshWorkT14.h"
#include "game/flow/cTaskCamera.h"
#include "port/gpu/QelGpuDevice.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoHeavies.h"
#include "tools/demo/QelDemoSubWeapons.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kPatrollers = 20;
constexpr int kBursters = 10;
constexpr int kBurstEvery = 60;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(true);
    filePackages([&] {
      qelosbwriter::Package shaders;
      std::string why;
      return qeldemo::shaderPackage(shaders, &why) && file("Shader.osb", shaders) &&
             file(qeldemo::kT15Package, qeldemo::t15Package()) && file(qeldemo::kT14Package, qeldemo::t14Package()) &&
             file(qeldemo::kSubWeaponTopPackage, qeldemo::subWeaponTopPackage()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage());
    });
    openScene();
    std::vector<std::string> rows(15, "#" + std::string(24, '.') + "#");
    rows.front() = rows.back() = std::string(26, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    if (cTaskCamera* camera = mScene->getCamera()) camera->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    installEffectSpawners();
    drawEveryFrame();
    frame();
    for (int i = 0; i < kPatrollers && mOk; ++i) {
      auto* t = place(new cEmWorkT15(i % 2 == 0 ? cEmWorkT15::kRight : cEmWorkT15::kLeft, 0, 0, 0), 6);
      t->setPosition(208.0f, static_cast<float>(24 + i * 9), 0.0f);
      mPatrollers.push_back(t);
    }
  }
  ~Stage() {
    stopDrawing();
    for (const cEmWorkT15::SPtr& t : mPatrollers) t->setKill(true);
    if (mOk) frame();
    mPatrollers.clear();
    removeEffectSpawners();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // Ten T14 at level 5 in a row, each bursting at once.
  void burst() {
    for (int i = 0; i < kBursters; ++i) {
      cEmWorkT14::SPtr t(place(new cEmWorkT14(0, 0, 0, 0), 6));
      t->setPosition(static_cast<float>(40 + i * 36), 120.0f, 0.0f);
      t->mSize = t->mTargetSize = 5;
      cHitLastHit last;
      t->onKilled(last);
      t->setKill(true);
    }
  }
  template <class T>
  int live(int32_t group) {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(group)->getChildren())
      if (T* w = T::dtiCast(c.get()); w != nullptr && !w->isKill()) ++n;
    return n;
  }
  std::vector<cEmWorkT15::SPtr> mPatrollers;
};

void BM_FireDropsAndBursts(benchmark::State& state) {
  qelGpuSetPixelsSkipped(state.range(0) == 0);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the heavies' packages or the room did not build, or the scene draws nothing");
    return;
  }
  // The patrol's trail reaches its steady count of drops first.
  for (int i = 0; i < 240; ++i) stage.frame();
  int64_t frames = 0;
  int drops = 0, shots = 0;
  for (auto _ : state) {
    if (frames % kBurstEvery == 0) stage.burst();
    stage.frame();
    ++frames;
    drops = std::max(drops, stage.live<EmWorkT15::cDropFire>(7));
    shots = std::max(shots, stage.live<cEshWorkT14>(7));
  }
  // The most fire drops and burst shots seen at once.
  state.counters["drops"] = static_cast<double>(drops);
  state.counters["shots"] = static_cast<double>(shots);
  state.counters["frames"] = static_cast<double>(frames);
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_FireDropsAndBursts)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

}  // namespace
