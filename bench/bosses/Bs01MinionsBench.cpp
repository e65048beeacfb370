// Frames of the first boss's minions through the program's own frame loop,
// headless and frame-exact, with the demo's spider, horde-shell, enemy
// shell and battle packages: 24 horde shells homing in on the player, each
// with its six wobbling satellites and their rectangles, and 12 spiders in
// their free cycle of wait, glide and aimed shell, the shells they fire in
// flight. A shell that reaches the player is put back where it started. A
// frame is one pass of the loop with no drawing: the task tree's update,
// the hit pass and the recording. The goal is under 1 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "game/actor/cPlWork.h"
#include "game/actor/record/HitParamData.h"
#include "game/bosses/boss01/cEmBs01.h"
#include "game/bosses/boss01/cEmBs01_03.h"
#include "game/effects/cEffSpawners.h"
#include "game/flow/cGameManager.h"
#include "tools/demo/QelDemoBattle.h"
#include "tools/demo/QelDemoBs01Minions.h"
#include "tools/demo/QelDemoShots.h"

namespace {

constexpr int kShells = 24, kSpiders = 12;

// The target: a top-view player that takes no harm and only stands.
struct Target : cPlWork {
  int32_t getViewType() override { return kViewTop; }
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
      return file(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage()) &&
             file(qeldemo::kBattlePackage, qeldemo::battlePackage()) &&
             file(qeldemo::kBs01SpiderPackage, qeldemo::bs01SpiderPackage()) &&
             file(qeldemo::kBs01HordePackage, qeldemo::bs01HordePackage());
    });
    openScene();
    installEffectSpawners();
    frame();
  }
  ~Stage() { removeEffectSpawners(); }
};

QelVec3 spot(int i, float spreadX, float spreadY) {
  return QelVec3(static_cast<float>((i * 71) % 360) / 360.0f * spreadX - spreadX / 2,
                 static_cast<float>((i * 37) % 200) / 200.0f * spreadY - spreadY / 2, 0.0f);
}

void BM_HordeShellsAndSpiders(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the minion packages did not build");
    return;
  }
  Target* target = stage.place(new Target, 5);
  target->setPosition(0.0f, 0.0f, 0.0f);
  if (cGameManager* gm = getGameManager()) gm->setPlayer(target);
  std::vector<cEmBs01_03::SPtr> shells;
  std::vector<QelVec3> starts;
  for (int i = 0; i < kShells; ++i) {
    cEmBs01_03::cCreateInfo info;
    info.position = spot(i, 400.0f, 220.0f);
    info.angle = static_cast<float>((i * 47) % 360);
    shells.push_back(cEmBs01_03::create(info));
    starts.push_back(info.position);
  }
  std::vector<cEmBs01::SPtr> spiders;
  for (int i = 0; i < kSpiders; ++i) {
    const QelVec3 at = spot(i + 100, 380.0f, 200.0f);
    spiders.push_back(stage.place(static_cast<cEmBs01*>(cEmBs01::createFromSet(at, 0x10201, 0, 0, 0, 0, 0)), 6));
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kShells; ++i) {
      const QelVec3 p = shells[i]->mObjController.mPosition;
      if (p.x * p.x + p.y * p.y < 16.0f * 16.0f) shells[i]->setPosition(starts[i].x, starts[i].y, starts[i].z);
    }
    stage.frame();
    ++frames;
  }
  int live = 0;
  for (const cEmBs01_03::SPtr& s : shells) live += s->isKill() ? 0 : 1;
  for (const cEmBs01::SPtr& s : spiders) live += s->isKill() ? 0 : 1;
  state.counters["minions"] = static_cast<double>(live);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_HordeShellsAndSpiders)->Unit(benchmark::kMicrosecond);

}  // namespace
