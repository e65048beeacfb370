// Frames of the bedrock manager over a 600 x 60-cell map full of bedrock
// (blocks of kinds 14 and 15 in every row) through the program's own frame
// loop, headless and frame-exact, with the camera panning 8 pixels a frame
// back and forth across the map. Each update the manager counts its white
// cells down, breaks what was hit and streams its hit sprites: it prunes
// those a view beyond the camera and scans the columns and rows the camera
// uncovered. A second figure is the same frame with the camera still; the
// difference is the upkeep of panning.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkWork20.h"
#include "tools/demo/QelDemoSideGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr uint32_t kColumns = 600, kRows = 60;
constexpr float kPan = 8.0f;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      for (const auto& [name, package] : qeldemo::sideGimmickPackages())
        if (!file(name.c_str(), package)) return false;
      return true;
    });
    openScene();
    if (cGameManager* game = getGameManager()) game->mAreaCode = 0x1000013;
    std::vector<qelscroll::TileLayer> layers(1);
    layers[0].id = 0;
    layers[0].tiles.assign(size_t{kColumns} * kRows, 0);
    // Each row: a kind-14 block (three tiles) and a kind-15 block (four),
    // over and over.
    for (uint32_t r = 0; r < kRows; ++r)
      for (uint32_t c = 0; c + 7 <= kColumns; c += 7)
        for (uint32_t k = 0; k < 7; ++k)
          layers[0].tiles[size_t(r) * kColumns + c + k] = uint16_t(k < 3 ? 2572 + k : 2588 + (k - 3));
    const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::tileMap(kColumns, kRows, layers, 0x1000, {}));
    openStageScroll(bytes);
    mCamera = mOk ? mScene->getCamera() : nullptr;
    mOk = mOk && mCamera != nullptr;
    if (!mOk) return;
    mCamera->mFollow[0].reset();
    mCamera->mFollow[1].reset();
    moveCamera();
    frame();
    mRock = cGmkWork20::createForArea();
    mOk = mRock != nullptr;
    for (int i = 0; i < 4; ++i) frame();
  }
  ~Stage() {
    if (mRock) mRock->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // The next camera position: 8 pixels along x, turning at the map's ends.
  void moveCamera() {
    mX += mHeading * kPan;
    if (mX > float(kColumns) * 16.0f - 208.0f) mHeading = -1.0f;
    if (mX < 208.0f) mHeading = 1.0f;
    mCamera->mPosition = QelVec3(mX, float(kRows) * 8.0f, 0.0f);
  }

  cTaskCamera* mCamera = nullptr;
  cGmkWork20* mRock = nullptr;
  float mX = 208.0f, mHeading = 1.0f;
};

void BM_BedrockPanningFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  size_t total = 0;
  for (auto _ : state) {
    stage.moveCamera();
    stage.frame();
    total += stage.mRock->mBedrock.size();
  }
  state.counters["live_sprites"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_BedrockPanningFrame)->Unit(benchmark::kMicrosecond);

void BM_BedrockStillFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.counters["live_sprites"] = double(stage.mRock->mBedrock.size());
}
BENCHMARK(BM_BedrockStillFrame)->Unit(benchmark::kMicrosecond);

// The manager's own update alone, camera panning: what it adds to a frame.
void BM_BedrockManagerUpdate(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    stage.frame();
    stage.moveCamera();
    state.ResumeTiming();
    stage.mRock->updateWhiteCells();
    stage.mRock->processBreaks();
    stage.mRock->streamBedrock();
  }
}
BENCHMARK(BM_BedrockManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
