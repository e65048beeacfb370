// Frames of the enemies and their shells through the program's own frame
// loop, headless and frame-exact, with the demo's enemy shell and T01
// packages: 500 small shells in flight, each stepped with its track, its
// lifetime, its terrain and its screen watcher, kept at 500 by firing a new
// one for each that left the screen; and 100 lone T01s gliding, stopping,
// firing their shells through the effect hooks and gliding again (with no
// player they head for the origin). A frame is one pass of the loop: the
// task tree's update, the recording and the software device's drawing (the
// scene's pass of the demo's "Shader.osb" into its 416 x 240 target);
// "pixels:0" leaves the pixel work out. Also 50 sprinkling T08s on the
// screen with some 500 of their shells in flight.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "game/actor/cAngleMoveControls.h"
#include "game/actor/cEmWork.h"
#include "game/actor/record/HitParamData.h"
#include "engine/core/text/QelHashName.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemies_top/cEmWorkT08.h"
#include "game/enemy_shots/cEshWork00.h"
#include "port/gpu/QelGpuDevice.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoFrontEnd.h"
#include "tools/demo/QelDemoShots.h"

namespace {

constexpr int kShells = 500, kGliders = 100, kGuns = 50;

// The shells' firer: it only stands.
struct Firer : cEmWork {
  Firer() : cEmWork(0, 0, 0, 0, 0) {}
  void loadHitParam(HitParamData& out) override {
    out = HitParamData();
    out.mHp = 30000;
  }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] {
      qelosbwriter::Package shaders;
      std::string why;
      return qeldemo::shaderPackage(shaders, &why) && file("Shader.osb", shaders) &&
             file(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage()) &&
             file(qeldemo::kT01Package, qeldemo::t01Package()) &&
             file(qeldemo::kT08Package, qeldemo::t08Package()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage());
    });
    openScene();
    installEffectSpawners();
    drawEveryFrame();
    frame();
  }
  ~Stage() {
    stopDrawing();
    removeEffectSpawners();
  }
  int liveShells() {
    int n = 0;
    for (const auto& c : mScene->context().layerTask(cEshWork00::kTaskGroup)->getChildren())
      if (cEshWork00* s = cEshWork00::dtiCast(c.get()); s != nullptr && !s->isKill()) ++n;
    return n;
  }
};

void BM_ShellsInFlightAndGlidingT01s(benchmark::State& state) {
  // Argument 0: the device checks and counts every call but skips the
  // pixels, which leaves the update and the recording.
  qelGpuSetPixelsSkipped(state.range(0) == 0);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the enemy packages did not build or the scene draws nothing");
    return;
  }
  Firer* firer = stage.place(new Firer, 6);
  std::vector<cEmWorkT01::SPtr> gliders;
  for (int i = 0; i < kGliders; ++i) {
    cEmWorkT01* e = stage.place(new cEmWorkT01(cEmWorkT01::kAlone, 0, 0, 0), 6);
    e->setPosition(static_cast<float>((i * 37) % 360) - 180.0f, static_cast<float>((i * 23) % 200) - 100.0f, 0.0f);
    gliders.push_back(e);
  }
  int fired = 0;
  auto refill = [&] {
    for (int n = stage.liveShells(); n < kShells; ++n, ++fired) {
      const QelVec3 at(static_cast<float>((fired * 71) % 300) - 150.0f,
                       static_cast<float>((fired * 31) % 160) - 80.0f, 0.0f);
      cEshWork00::createEnemyShell(firer, 0, at, 0.5f, static_cast<float>((fired * 47) % 360), 0, 0.0f, 0, 0);
    }
  };
  int64_t frames = 0;
  for (auto _ : state) {
    refill();
    stage.frame();
    ++frames;
  }
  int gliding = 0;
  for (const cEmWorkT01::SPtr& e : gliders)
    if (cBaseWorkMoveControl* c = e->getMoveControl(); c != nullptr && c->mActive) ++gliding;
  state.counters["shells"] = static_cast<double>(stage.liveShells());
  // How many T01s were gliding in the last frame (the others stop to fire).
  state.counters["gliding"] = static_cast<double>(gliding);
  state.counters["frames"] = static_cast<double>(frames);
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_ShellsInFlightAndGlidingT01s)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

// 50 sprinkling T08s on the screen, each firing a shell at 6 in a random
// direction every 5 frames; with no walls the shells fly until they leave
// the screen, about ten a gun, so some 500 are in flight. Counted once the
// guns have opened and the shells' number has settled.
void BM_SprinklingT08s(benchmark::State& state) {
  qelGpuSetPixelsSkipped(state.range(0) == 0);
  Stage stage;
  if (!stage.ok() || !stage.drawing()) {
    state.SkipWithError("the enemy packages did not build or the scene draws nothing");
    return;
  }
  std::vector<cEmWorkT08::SPtr> guns;
  for (int i = 0; i < kGuns; ++i) {
    cEmWorkT08* e = stage.place(new cEmWorkT08(cEmWorkT08::kSprinkle, 0, 0, 0), 6);
    e->setPosition(static_cast<float>(i % 10) * 36.0f - 162.0f, static_cast<float>(i / 10) * 36.0f - 90.0f, 0.0f);
    guns.push_back(e);
  }
  // The first rest, the opening and the shells' first flights.
  for (int i = 0; i < 150; ++i) stage.frame();
  int64_t frames = 0;
  for (auto _ : state) {
    stage.frame();
    ++frames;
  }
  int sprinkling = 0;
  for (const cEmWorkT08::SPtr& e : guns) sprinkling += e->mActionHash == hashName("coActionAttack") ? 1 : 0;
  state.counters["shells"] = static_cast<double>(stage.liveShells());
  state.counters["sprinkling"] = static_cast<double>(sprinkling);
  state.counters["frames"] = static_cast<double>(frames);
  qelGpuSetPixelsSkipped(false);
}
BENCHMARK(BM_SprinklingT08s)->Arg(1)->Arg(0)->ArgName("pixels")->Unit(benchmark::kMicrosecond);

}  // namespace
