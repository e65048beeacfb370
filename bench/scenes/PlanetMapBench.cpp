// Frames of the planet map's works over the program's own frame loop,
// headless and frame-exact: the 8 large and 24 medium planets (the medium
// ones circling and drifting), the 14 warp holes, the 17 lengths of road
// and the player's ship flying a square among them, every planet and hole
// hit-tested against the ship's touch trigger each frame. The figure is one
// frame of all of them; the goal is under 1 ms of one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlSpaceShip.h"
#include "game/scenes/cGmkWorkPlanet.h"
#include "game/scenes/cGmkWorkWarpHole.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] { return file("Planet_Select.osb", qeldemo::planetMapSprites()); });
    openScene();
    cGameManager* game = getGameManager();
    if (game)
      for (int32_t i = 0; i < 24; ++i) game->setGameFlag(47 + i, true);
    openStageScroll(qelscroll::writeMap(qelscroll::basicMap(4, 4)));
    if (!mOk) return;
    mShip = place(new cPlSpaceShip(0, 0, 0, 0), 4);
    mShip->setPosition(400, 400, 0);
    if (game) game->setPlayer(mShip);
    // Everything within a view of the ship, on a grid 48 pixels apart.
    int n = 0;
    auto at = [&](cActWork* w) {
      w->setPosition(float(200 + (n % 9) * 48), float(250 + (n / 9) * 48), 0);
      ++n;
    };
    for (int32_t i = 0; i < 8; ++i) at(place(new cGmkWorkLargePlanet(0, i, 0, 0), 6));
    for (int32_t i = 0; i < 24; ++i) {
      auto* p = new cGmkWorkMediumPlanet(0, i, i % 3 == 0 ? 6 : i % 3 == 1 ? 7 : 0, 0);
      at(place(p, 6));
      p->mPlacePos = p->mObjController.mPosition;
    }
    for (int32_t i = 0; i < 14; ++i) at(place(new cGmkWorkWarpHoleBase(0, i, i, 0), 6));
    for (int32_t i = 0; i <= 16; ++i) at(place(new cGmkWorkNarrowRoad(0, 0, i, 0), 6));
    for (int i = 0; i < 4; ++i) frame();
  }
  ~Stage() {
    if (cGameManager* game = getGameManager())
      if (cWorkGroup* gimmicks = game->getWorkGroup(cWorkGroup::kGimmicks))
        gimmicks->forEach([](QelWorkBase* w) { w->setKill(true); });
    if (mShip) mShip->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // The ship's next step round a square of 96 frames a side.
  void steer() {
    static const QelVec3 kSides[4] = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}, {0, -2, 0}};
    const QelVec3 step = kSides[(mFrame / 96) % 4];
    ++mFrame;
    mShip->setPosition(mShip->mObjController.mPosition.x + step.x, mShip->mObjController.mPosition.y + step.y, 0);
  }

  cPlSpaceShip* mShip = nullptr;
  int mFrame = 0;
};

void BM_PlanetMapFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the map did not build");
    return;
  }
  for (auto _ : state) {
    stage.steer();
    stage.frame();
  }
}
BENCHMARK(BM_PlanetMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

