// Frames of the side-view guest's sub-weapon shots through the program's
// own frame loop, headless and frame-exact, on a flat 128 by 32 tile map:
// the support unit's eight bits turn in their default formation round a
// stand-in pilot, four FlintNova sparks ride bits 0 to 3 and every eighth
// frame a TideSnare volley of eight shells leaves the eight bits, among 32
// enemies that every shot is hit-tested against. Shells fly on until they
// are off the screen, so the stage holds several volleys at once:
// "live_shots" is the player-shot group's size at the end. "per_frame" is
// the time of one frame. No drawing: the figure is the update.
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
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kTilesAcross = 128, kTilesDown = 32, kEnemies = 32, kVolleyEvery = 8;

class cBenchGuest : public cPlWork {
 public:
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

class SubWeaponStage : public GameBenchStage {
 public:
  SubWeaponStage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      return file(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage()) &&
             file(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage());
    });
    openScene();
    std::vector<std::string> rows(kTilesDown, std::string(kTilesAcross, '.'));
    rows.back() = std::string(kTilesAcross, '#');
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    guest = keep(place(new cBenchGuest, 5));
    guest->setControllerPosition(QelVec3(200.0f, 64.0f, 0.0f));
    // Two rows of enemies across the screen round the pilot.
    for (int i = 0; i < kEnemies; ++i) {
      cBenchTarget* e = keep(place(new cBenchTarget({.harmless = true}), 4));
      e->setControllerPosition(QelVec3(24.0f + float(i % 16) * 24.0f, i < 16 ? 40.0f : 88.0f, 0.0f));
    }
    weapons = new cPsh_Skarle_S02Control;
    unit = new cEffSkarle_WarUrn_Side_Control(nullptr, weapons.get());
    unit->setup(guest);
    frame();
  }
  ~SubWeaponStage() {
    for (const cWork::SPtr& w : mWorks) w->setKill(true);
    for (const cWork::SPtr& w : mShots) w->setKill(true);
    if (mOk) frame();
    if (mOk) frame();
    mShots.clear();
    mWorks.clear();
    unit.reset();
    weapons.reset();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  template <class W>
  W* keep(W* work) {
    mWorks.emplace_back(work);
    return work;
  }
  // The four sparks, made once and kept on bits 0 to 3.
  void sparks() {
    cPshWorkSideBase::cBootParam block;
    cPshWorkSideBase::initBootParam(block);
    if (!weapons->prepareShot(guest, block)) return;
    block.mTimeLimit = -1.0f;
    block.mPierce = block.mPassGuard = 1;
    block.mEndOffScreen = 0;
    for (int i = 0; i < 4; ++i) {
      block.mPos = unit->getBitPos(i);
      cPsh_Skarle_S02_FlintNova* spark = new cPsh_Skarle_S02_FlintNova(block);
      spark->attachToLayer(cPsh_Skarle_S02Control::kShotLayer, nullptr);
      mShots.emplace_back(spark);
    }
  }
  std::vector<cWork::SPtr> mWorks;
  std::vector<cWork::SPtr> mShots;
  cBenchGuest* guest = nullptr;
  cPsh_Skarle_S02Control::SPtr weapons;
  cEffSkarle_WarUrn_Side_Control::SPtr unit;
};

void BM_FourSparksAndATideSnareVolleyAmong32Enemies(benchmark::State& state) {
  SubWeaponStage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  stage.sparks();
  int64_t frames = 0;
  for (auto _ : state) {
    stage.unit->update(stage.guest);
    for (int i = 0; i < 4; ++i)
      if (cWork* spark = stage.mShots[i].get()) spark->setControllerPosition(stage.unit->getBitPos(i));
    if (frames % kVolleyEvery == 0)
      for (int i = 0; i < cEffSkarle_WarUrn_Base_Control::kBitCount; ++i)
        stage.weapons->fireT_Snare(stage.guest, stage.unit->getBitPos(i), 45.0f * float(i), 4.0f);
    stage.frame();
    ++frames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  cGameManager* game = getGameManager();
  cWorkGroup* shots = game != nullptr ? game->getWorkGroup(cWorkGroup::kPlayerShots) : nullptr;
  state.counters["live_shots"] = shots != nullptr ? static_cast<double>(shots->size()) : 0.0;
}
BENCHMARK(BM_FourSparksAndATideSnareVolleyAmong32Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace
