// Frames of the first pilot's main gun through the program's own frame
// loop, headless and frame-exact, with the demo's shell package: a held
// spray (four drops a frame, each its own sprite whose rectangles count as
// the spray's, the attack live one frame in twelve), eight Absorbers kept
// in the air and three Stinger stabs kept on their targets, against 30
// enemies standing in the spray's path. No drawing: the figure is the
// update of the task tree, one frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchEnemy.h"
#include "bench/GameBenchEngine.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/player_shots/cPshWorkT01Splasher.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace {

constexpr int kEnemies = 30, kAbsorbers = 8, kStabs = 3;

// The one who fires: a top-view actor standing still.
struct Gunner : cActWork {
  Gunner() : cActWork(0, 0, 0, 0) {}
  int32_t getViewType() override { return kViewTop; }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] {
      return file(qeldemo::kTopShellPackage, qeldemo::playerEffectPackage(qeldemo::kTopShellPackage));
    });
    openScene();
    frame();
  }
};

cPshWorkTopBase::cBootParam block(cWork* gunner, int32_t type, float angle, float speed) {
  cPshWorkTopBase::cBootParam b;
  cPshWorkTopBase::initBootParam(b);
  b.mShooter = gunner;
  b.mCreateParam[0] = type;
  b.mAngle = angle;
  b.mSpeed = speed;
  b.mPos = gunner->mObjController.mPosition + QelVec3(22.0f, 14.0f, 0.0f);
  return b;
}

void BM_HeldSprayAbsorbersAndStabs(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the shell package did not build");
    return;
  }
  Gunner* gunner = stage.place(new Gunner, 4);
  gunner->setPosition(-150.0f, 0.0f, 0.0f);
  std::vector<cBenchEnemy*> enemies;
  for (int i = 0; i < kEnemies; ++i) {
    cBenchEnemy* e = stage.place(new cBenchEnemy, 6);
    e->setPosition(-110.0f + static_cast<float>((i % 6) * 24), static_cast<float>((i / 6) * 20 - 40), 0.0f);
    enemies.push_back(e);
  }
  cPshWorkT01Control::SPtr control(new cPshWorkT01Control);
  cPshTopCountControl::SPtr orbs(new cPshTopCountControl);
  cPshWorkTopBase::cBootParam spray = block(gunner, cPshWorkT01Control::kSplasher, 0.0f, 12.0f);
  spray.mPassGuard = 1;
  spray.mTimeLimit = cPshWorkT01Control::splasherLife(0.0f);
  QelTWeakPointer<cPshWorkT01Splasher> emitter;
  // What the control does on every held frame: the live spray takes the
  // request, or a new one is made; the orbs and stabs are kept up.
  auto hold = [&] {
    if (cPshWorkT01Splasher* s = emitter.get(); s != nullptr && !s->isKill() && s->mEndRequest == 0) {
      s->requestShell(spray);
    } else {
      emitter = stage.place(new cPshWorkT01Splasher(spray), 5);
    }
    orbs->removeEndedShots();
    for (uint32_t n = orbs->count(); n < kAbsorbers; ++n) {
      cPshWorkTopBase::cBootParam b = block(gunner, cPshWorkT01Control::kAbsorber, 45.0f * static_cast<float>(n), 5.0f);
      b.mDir = 4;
      b.mCountControl = orbs.get();
      stage.place(new cPshWorkT01Absorber(b), 5);
    }
    cPshTopCountControl* stabs = control->mCountControls[cPshWorkT01Control::kStabList].get();
    stabs->removeEndedShots();
    for (uint32_t n = stabs->count(); n < kStabs; ++n) control->attachStingerStab(gunner, 4, enemies[n]);
  };
  for (int i = 0; i < 60; ++i) {
    hold();
    stage.frame();
  }
  for (auto _ : state) {
    hold();
    stage.frame();
  }
  state.counters["drops"] = emitter.get() != nullptr ? static_cast<double>(emitter.get()->mLiveShells) : 0.0;
  state.counters["absorbers"] = static_cast<double>(orbs->count());
  state.counters["stabs"] = static_cast<double>(control->mCountControls[cPshWorkT01Control::kStabList]->count());
}
BENCHMARK(BM_HeldSprayAbsorbersAndStabs)->Unit(benchmark::kMicrosecond);

}  // namespace
