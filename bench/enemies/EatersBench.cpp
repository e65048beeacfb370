// Frames of the top-view eaters' heaviest moment through the program's own
// frame loop, headless and frame-exact, with the demo's packages: a T05's
// swarm blast (61 members flying out over 180 frames) while 20 balls T06_2
// bounce round a walled room, each stepped with its terrain contacts and
// bounce rules. A frame is one pass of the loop: the task tree's update, the
// recording and the software device's drawing; "pixels:0" leaves the pixel
// work out. A T05 whose blast is over and whose swarm is gone is replaced,
// so every frame has a blast under way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_top/cEmWorkT05.h"
#include "game/enemies_top/cEmWorkT06_2.h"
#include "game/flow/cTaskCamera.h"
#include "port/gpu/QelGpuDevice.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoEaters.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kBalls = 20;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(true);
    filePackages([&] {
      qelosbwriter::Package shaders;
      std::string why;
      return qeldemo::shaderPackage(shaders, &why) && file("Shader.osb", shaders) &&
             file(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage()) &&
             file(qeldemo::kT05Package, qeldemo::t05Package()) && file(qeldemo::kT06Package, qeldemo::t06Package()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage());
    });
    openScene();
    // One screen walled round.
    std::vector<std::string> rows(15, "#" + std::string(24, '.') + "#");
    rows.front() = rows.back() = std::string(26, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    if (cTaskCamera* camera = mScene->getCamera()) camera->mPosition = QelVec3(208.0f, 120.0f, 0.0f);
    installEffectSpawners();
    drawEveryFrame();
    frame();
    for (int i = 0; i < kBalls && mOk; ++i) {
      auto* b = place(new cEmWorkT06_2(0, (i * 67) % 360, 0, 0), 6);
      b->setPosition(static_cast<float>(48 + (i % 5) * 72), static_cast<float>(48 + (i / 5) * 40), 0.0f);
      mBalls.push_back(b);
    }
  }
  ~Stage() {
    stopDrawing();
    for (const cEmWorkT06_2::SPtr& b : mBalls) b->setKill(true);
    if (mEater) mEater->setKill(true);
    if (mOk) frame();
    mBalls.clear();
    mEater.reset();
    removeEffectSpawners();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // A T05 in the middle of the room, straight into its swarm blast.
  void newBlast() {
    mEater = place(new cEmWorkT05(0, 0, 0, 0), 6);
    mEater->setPosition(208.0f, 100.0f, 0.0f);
    frame();
    mEater->startSwarmBlast();
    ++mBlasts;
  }
  int liveMembers() {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(cEmWorkT05_2::kTaskGroup)->getChildren())
      if (cEmWorkT05_2* m = cEmWorkT05_2::dtiCast(c.get()); m != nullptr && !m->isKill()) ++n;
    return n;
  }
  cEmWorkT05::SPtr mEater;
  std::vector<cEmWorkT06_2::SPtr> mBalls;
  int mBlasts = 0;
};

void BM_SwarmBlastAndBouncingBalls(benchmark::State& state) {
  qelGpuSetPixelsSkipped(state.range(0) == 0);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the eaters' packages or the room did not build, or the scene draws nothing");
    return;
  }
  stage.newBlast();
  int64_t frames = 0;
  int most = 0;
  for (auto _ : state) {
    if (stage.mEater->isKill()) stage.newBlast();
    stage.frame();
    ++frames;
    const int n = stage.liveMembers();
    if (n > most) most = n;
  }
  int flying = 0;
  for (const cEmWorkT06_2::SPtr& b : stage.mBalls) flying += b->isKill() ? 0 : 1;
  state.counters["balls"] = static_cast<double>(flying);
  // The most swarm members seen in flight at once, and the blasts begun.
  state.counters["members"] = static_cast<double>(most);
  state.counters["blasts"] = static_cast<double>(stage.mBlasts);
  state.counters["frames"] = static_cast<double>(frames);
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_SwarmBlastAndBouncingBalls)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

}  // namespace
