// Frames of the boss shots through the program's own frame loop, headless
// and frame-exact, with the demo's shot packages on boss 02's second arena
// (x 4576 to 5408, the floor's top at 16): the full flame spread of a bomb's
// two flames running out to both arena edges with eight rocks bouncing
// across the floor, each kind refilled as its shots end; and a boss-04
// gravity ball held 620 pixels from its head, its 20-segment beam re-laid
// every frame as the ball sways. No drawing: the figure is the update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cEmWork.h"
#include "game/enemy_shots/cEshBossLinks.h"
#include "game/enemy_shots/cEshWorkBs02.h"
#include "game/enemy_shots/cEshWorkBs04.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoBossShots.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kTilesAcross = 345, kRocks = 8;
constexpr float kArenaMiddle = 4992.0f;

struct Boss02 : cEmWork {
  Boss02() : cEmWork(1, 0, 0, 0, 0) {}
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
};

struct Head04 : cEmWork, cEshBs04Head {
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) QEL_CO_YIELD();
    QEL_CO_END();
  }
  int32_t getHeadAction() override { return kActionGravity; }
  float getHeadAngle() override { return 0.0f; }
  float getDispSortValue() override { return 0.0f; }
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      return file(qeldemo::kBs02Package, qeldemo::bs02ShotPackage()) &&
             file(qeldemo::kBs04Package, qeldemo::bs04ShotPackage()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage());
    });
    openScene();
    std::vector<std::string> rows(14, std::string(kTilesAcross, '.'));
    rows.push_back(std::string(kTilesAcross, '#'));
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, {{'#', 16}})));
    frame();
  }
  ~Stage() {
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
};

void BM_Boss02FlameSpreadAndBouncingRocks(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  Boss02* boss = stage.keep(stage.place(new Boss02, 6));
  std::vector<cEshWorkBs02::SPtr> rocks;
  std::vector<cEshWorkBs02::SPtr> flames;
  int frames = 0;
  auto refill = [&] {
    for (size_t i = 0; i < kRocks; ++i) {
      if (rocks.size() <= i) rocks.emplace_back();
      if (!rocks[i] || rocks[i]->isKill()) {
        const int32_t kind = i % 2 == 0 ? cEshWorkBs02::kRockLeft : cEshWorkBs02::kRockRight;
        rocks[i] = cEshWorkBs02::create(boss, kind, QelVec3(kArenaMiddle + 40.0f * float(i) - 160.0f, 120, 0),
                                        QelVec3(), 0);
      }
    }
    // A new pair of flames once the last spread has burnt out (52 flames at most).
    if (frames % 400 == 0) {
      flames = {cEshWorkBs02::SPtr(cEshWorkBs02::create(boss, cEshWorkBs02::kFlameLeft,
                                                         QelVec3(kArenaMiddle - 16, 16, 0), QelVec3(), 0)),
                cEshWorkBs02::SPtr(cEshWorkBs02::create(boss, cEshWorkBs02::kFlameRight,
                                                         QelVec3(kArenaMiddle + 16, 16, 0), QelVec3(), 0))};
    }
  };
  for (auto _ : state) {
    refill();
    stage.frame();
    ++frames;
  }
  rocks.clear();
  flames.clear();
}
BENCHMARK(BM_Boss02FlameSpreadAndBouncingRocks)->Unit(benchmark::kMicrosecond);

void BM_Boss04GravityBeamOf20Segments(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  Head04* head = stage.keep(stage.place(new Head04, 6));
  head->setPosition(4600.0f, 150.0f, 0.0f);
  // Pattern 7 neither drifts nor ends: the ball stays where it is put.
  cEshWorkBs04::SPtr ball(cEshWorkBs04::create(head, cEshWorkBs04::kGravity, 7, QelVec3(5196, 138, 0), QelVec3(), 0));
  stage.frame();
  int frames = 0;
  for (auto _ : state) {
    ball->setControllerPosition(QelVec3(5196.0f, 138.0f + 20.0f * std::sin(float(frames) * 0.05f), 0.0f));
    stage.frame();
    ++frames;
  }
  ball->setKill(true);
}
BENCHMARK(BM_Boss04GravityBeamOf20Segments)->Unit(benchmark::kMicrosecond);

}  // namespace
