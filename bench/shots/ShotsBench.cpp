// Frames of the player shots through the program's own frame loop, headless
// and frame-exact, with the demo's shot packages: 200 live side-view shots
// standing in the open, each stepped with its end watchers (time, terrain
// and screen), and a vehicle's homing control keeping six missiles in the
// air, homing on 40 enemies of the enemy list (each search walks the list).
// No drawing: the figure is the update of the task tree.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/task/QelFrameState.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/graphics/objseq/QelObjSeqLoaders.h"
#include "bench/GameBenchEngine.h"
#include "engine/platform/app/QelEngineMain.h"
#include "engine/platform/app/QelGameHooks.h"
#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cEmWork.h"
#include "game/actor/record/HitParamData.h"
#include "game/flow/cApplication.h"
#include "game/flow/cScene.h"
#include "game/flow/cSceneManager.h"
#include "game/player_shots/cPshWorkS04.h"
#include "game/player_shots/cPshWorkSideBase.h"
#include "game/players/cPlSMABase.h"
#include "port/gpu/QelGpuDevice.h"
#include "port/gpu/QelGpuGl.h"
#include "tools/demo/QelDemoShots.h"

namespace {

constexpr int kShots = 200, kMissiles = 6, kEnemies = 40;

struct Enemy : cEmWork {
  Enemy() : cEmWork(0, 0, 0, 0, 0) {}
  void loadHitParam(HitParamData& out) override {
    out = HitParamData();
    out.mHp = 30000;
  }
};

// A side-view shot of the rifle's sprite with no time limit.
struct StandingShot : cPshWorkSideBase {
  StandingShot(const cBootParam& block) : cPshWorkSideBase(4, block) {
    cSeqParam seq;
    initSeqParam(seq);
    seq.mFileName = qeldemo::kShellPackage;
    seq.mStartTrack = hashName("KeyRifle");
    setupSeq(seq);
  }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    filePackages([&] {
      return file(qeldemo::kShellPackage, qeldemo::shellPackage()) &&
             file(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    });
    openScene();
    frame();
  }
};

void BM_SideShotsAndHomingMissiles(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the shot packages did not build");
    return;
  }
  for (int i = 0; i < kEnemies; ++i) {
    Enemy* e = stage.place(new Enemy, 5);
    e->setPosition(static_cast<float>((i * 53) % 400) - 200.0f, static_cast<float>((i * 29) % 200) - 100.0f, 0.0f);
  }
  cPshSideCountControl::SPtr limiter(new cPshSideCountControl);
  for (int i = 0; i < kShots; ++i) {
    cPshWorkSideBase::cBootParam block;
    cPshWorkSideBase::initBootParam(block);
    block.mCountControl = limiter.get();
    block.mTimeLimit = 0.0f;
    block.mPos = QelVec3(static_cast<float>((i * 71) % 380) - 190.0f, static_cast<float>((i * 31) % 200) - 100.0f, 0);
    stage.place(new StandingShot(block), 5);
  }
  // The vehicle only fires: it stands outside the task tree.
  cPlSMABase::SPtr vehicle(new cPlSMABase);
  vehicle->setPosition(-150.0f, -80.0f, 0.0f);
  cPshWorkS04Control::SPtr control(new cPshWorkS04Control);
  auto refill = [&] {
    control->mCountControl->removeEndedShots();
    for (uint32_t n = control->mCountControl->count(); n < kMissiles; ++n)
      control->createHomingMissile(vehicle.get(), nullptr, cPshWorkS04H_Missile::kSingleLock);
  };
  for (auto _ : state) {
    refill();
    stage.frame();
  }
  limiter->removeEndedShots();
  state.counters["shots"] = static_cast<double>(limiter->count());
  state.counters["missiles"] = static_cast<double>(control->mCountControl->count());
}
BENCHMARK(BM_SideShotsAndHomingMissiles)->Unit(benchmark::kMicrosecond);

}  // namespace

