// Frames of the characters on foot through the program's own frame loop,
// headless and frame-exact: eight of them walking back and forth over a
// floor with blocks, a pool and a ladder, every coroutine of theirs run
// (event steering, the common action, the terrain step, the body track and
// the timers). A second figure is the terrain step alone (the move, the
// hazard and pit probes and the landing and water checks) of the eight, run
// outside the frame loop. No drawing: the figure is the update.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/players/cPlSDorran.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr int kPilots = 8;

// A pilot that walks toward one end of the floor and turns at it.
struct Walker : cPlSDorran {
  float getMoveAxisX() override {
    const float x = mObjController.mPosition.x;
    if (x < 40.0f) mHeading = 1.0f;
    if (x > 600.0f) mHeading = -1.0f;
    return mHeading;
  }
  float mHeading = 1.0f;
};

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] { return file(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage()); });
    openScene();
    // 40 tiles by 15: the floor's top at 16, two low blocks, a pool dug
    // into a raised floor and a ladder.
    std::vector<std::string> rows(11, std::string(40, '.'));
    rows.push_back("...........................H............");
    rows.push_back("..........#............#...H............");
    rows.push_back("..........#...wwwwww...#...H............");
    rows.push_back(std::string(40, '#'));
    const std::map<char, uint32_t> legend = {{'#', 16}, {'w', 0x08000000u}, {'H', 0x00200000u}};
    const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::terrainMap(rows, legend));
    openStageScroll(bytes);
    frame();
    for (int i = 0; i < kPilots && mOk; ++i) {
      Walker* w = place(new Walker, 4);
      cPlWork::cLandingInfo info;
      info.position = QelVec3(60.0f + 70.0f * static_cast<float>(i), 40.0f, 0.0f);
      w->findLandingPos(info);
      mPilots.push_back(w);
    }
    for (int i = 0; i < 60; ++i) frame();
  }
  ~Stage() {
    for (Walker* w : mPilots) w->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  std::vector<Walker*> mPilots;
};

void BM_EightPilotsOneFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.SetItemsProcessed(state.iterations() * kPilots);
}
BENCHMARK(BM_EightPilotsOneFrame);

void BM_EightPilotsTerrainStep(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state)
    for (Walker* w : stage.mPilots) w->adjustNormal();
  state.SetItemsProcessed(state.iterations() * kPilots);
}
BENCHMARK(BM_EightPilotsTerrainStep);

}  // namespace
