// Frames of the guest's photon laser through the program's own frame loop,
// headless and frame-exact, on a 256 by 64 tile map with a wall in every
// eighth column: each frame 16 new beams cast their rays from a stand-in
// pilot's muzzle rows (half of them crossing an enemy before the first
// wall), and one locked shot draws its bent line to a locked enemy behind
// the walls. Beams that miss fly on until they are far off the screen, so
// the stage holds many at once: "live_shots" is the player-shot group's
// size at the end. "per_frame" is the time of one frame. No drawing: the
// figure is the update.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "bench/guest/BenchTarget.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_PhotonLaser.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kTilesAcross = 256, kTilesDown = 64, kBeams = 16;

class cBenchGuest : public cPlWork {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class LaserStage : public GameBenchStage {
 public:
  LaserStage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] { return file(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage()); });
    openScene();
    std::vector<std::string> rows(kTilesDown, std::string(kTilesAcross, '.'));
    for (std::string& row : rows)
      for (int x = 24; x < kTilesAcross; x += 8) row[x] = '#';
    rows.back() = std::string(kTilesAcross, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    guest = keep(place(new cBenchGuest, 5));
    guest->setControllerPosition(QelVec3(100.0f, 200.0f, 0.0f));
    near = keep(place(new cBenchTarget({.body = {0, 0, 16, 256, 0}, .harmless = true}), 4));
    near->setControllerPosition(QelVec3(300.0f, 200.0f, 0.0f));
    locked = keep(place(new cBenchTarget({.body = {0, 0, 16, 256, 0}, .harmless = true}), 4));
    locked->setControllerPosition(QelVec3(500.0f, 200.0f, 0.0f));
    frame();
  }
  ~LaserStage() {
    for (const cWork::SPtr& w : mWorks) w->setKill(true);
    if (mOk) frame();
    if (mOk) frame();
    mWorks.clear();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  template <class W>
  W* keep(W* work) {
    mWorks.emplace_back(work);
    return work;
  }
  std::vector<cWork::SPtr> mWorks;
  cBenchGuest* guest = nullptr;
  cBenchTarget* near = nullptr;
  cBenchTarget* locked = nullptr;
};

// Fires the locked shot through the base control's lock path.
class cBenchLaser : public cPsh_Skarle_PhotonLaser_ControlBase {};

void BM_SixteenBeamsAndALockedShotPerFrame(benchmark::State& state) {
  LaserStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  cBenchLaser laser;
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBeams; ++i) {
      cPsh_Skarle_PhotonLaser_Hit::BootParam boot;
      boot.mOwner = stage.guest;
      // Rows 8 pixels apart; the upper half passes above the near target.
      boot.mStart = QelVec3(110.0f, 200.0f + float(i < kBeams / 2 ? i * 8 : 200 + i * 8), 0.0f);
      cPsh_Skarle_PhotonLaser_Hit::create(boot);
    }
    QelVec3 at;
    stage.locked->getTargetPos(at);
    laser.fireLocked(stage.guest, stage.locked, QelVec3(110.0f, 208.0f, 0.0f), at, 10.0f, 3, 7);
    stage.frame();
    ++frames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  cGameManager* game = getGameManager();
  cWorkGroup* shots = game != nullptr ? game->getWorkGroup(cWorkGroup::kPlayerShots) : nullptr;
  state.counters["live_shots"] = shots != nullptr ? static_cast<double>(shots->size()) : 0.0;
}
BENCHMARK(BM_SixteenBeamsAndALockedShotPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
