// Frames of the top-view guest through the program's own frame loop,
// headless and frame-exact, with the demo's "Pl_Skarle_01.osb",
// "Pl_Skarle_WarUrn.osb" and "Pl_Skarle_Effect.osb": the guest stands in an
// open room of one screen among 24 enemies with their body rectangles, its
// support unit in the light mode (the bits flown off the screen), and every
// 60th frame the Cantra mode's stun covers the screen for one frame. One
// iteration is 600 frames; "per_frame" is the time of one frame. No
// drawing: the figure is the task tree's update.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "bench/guest/BenchTarget.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshModeCantraStunHit.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kEnemies = 24, kFrames = 600, kStunEvery = 60;

class TopGuestStage : public GameBenchStage {
 public:
  TopGuestStage() {
    start();
    setupMapCodeTable(true);
    filePackages([&] {
      return file(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage()) &&
             file(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage()) &&
             file(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    });
    openScene();
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, '.')), {})));
    if (!mOk) return;
    frame();
    cGameManager* game = getGameManager();
    if (game != nullptr) game->setGuestInfo(8);
    guest = place(new cPlTSkarle, 4);
    if (game != nullptr) {
      game->setPlayer(guest);
      game->setPlayerKind(8);
      game->setGuestInfoPlayer(guest);
      if (cWorkGroup* players = game->getWorkGroup(cWorkGroup::kPlayers)) players->add(guest);
    }
    cPlWork::cLandingInfo landing;
    landing.position = QelVec3(208.0f, 120.0f, 0.0f);
    guest->findLandingPos(landing);
    for (int i = 0; i < kEnemies; ++i) {
      cBenchTarget* e = place(new cBenchTarget({.hitPoints = 1000, .topView = true}), 6);
      e->setPosition(24.0f + 60.0f * static_cast<float>(i % 6), 30.0f + 50.0f * static_cast<float>(i / 6), 0.0f);
    }
    for (int i = 0; i < 5; ++i) frame();
    if (guest->mSupportUnit) guest->mSupportUnit->startLightPibBo(guest);
    for (int i = 0; i < 60; ++i) frame();
  }
  ~TopGuestStage() {
    if (guest) guest->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  cPlTSkarle* guest = nullptr;
};

void BM_TopGuestLightModeAnd24Enemies600(benchmark::State& state) {
  TopGuestStage stage;
  if (!stage.ok() || stage.guest == nullptr) {
    state.SkipWithError("the stage did not build");
    return;
  }
  int64_t frames = 0;
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) {
      if (i % kStunEvery == 0) cPshModeCantraStunHit::spawn();
      stage.frame();
    }
    frames += kFrames;
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TopGuestLightModeAnd24Enemies600)->Unit(benchmark::kMillisecond);

}  // namespace
