// Frames of the map-cell gimmicks over a 1000 x 200-cell map full of
// breakable blocks (1 x 1 and 2 x 2, row pairs) and area-B pattern cells
// (the rows between), through the program's own frame loop, headless and
// frame-exact, with the camera panning 8 pixels a frame back and forth
// across the map. Each frame the block field and the pattern-cell gimmick
// keep hit sprites over the cells near the camera and drop the others; the
// live sprite counts show that the window bounds them. A second figure is
// the same frame with the camera still: the difference is the upkeep of
// panning (the sprites' works are made and ended by the frame loop, so the
// upkeep is not timed outside it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cGmkBreakBlock.h"
#include "game/gimmicks/cGmkHitCellVariants.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

namespace {

constexpr uint32_t kColumns = 1000, kRows = 200;
constexpr float kPan = 8.0f;

class Stage : public GameBenchStage {
 public:
  Stage() {
    start();
    setupMapCodeTable(false);
    filePackages([&] {
      for (const auto& [name, package] : qeldemo::cellGimmickPackages())
        if (!file(name.c_str(), package)) return false;
      return true;
    });
    openScene();
    if (cGameManager* game = getGameManager()) {
      game->mAreaCode = 0x1000002;
      game->mGameRecord[cGameManager::kRecMode] = 1;
    }
    std::vector<qelscroll::TileLayer> layers(1);
    layers[0].id = 0;
    layers[0].tiles.assign(size_t{kColumns} * kRows, 0);
    auto at = [&](uint32_t c, uint32_t r) -> uint16_t& { return layers[0].tiles[size_t(r) * kColumns + c]; };
    // Rows in threes: a pair of block rows (a 1 x 1 block and a 2 x 2 block
    // every four columns) and a row of pattern cells.
    for (uint32_t r = 0; r + 2 < kRows; r += 3)
      for (uint32_t c = 0; c + 3 < kColumns; c += 4) {
        at(c, r) = 0x20;
        at(c + 1, r) = 0x36;
        at(c + 2, r) = 0x37;
        at(c + 1, r + 1) = 0x34;
        at(c + 2, r + 1) = 0x35;
        for (uint32_t k = 0; k < 4; ++k) at(c + k, r + 2) = uint16_t(0xD0 + (c + k) % 9);
      }
    const qelscroll::Bytes bytes = qelscroll::writeMap(qelscroll::tileMap(kColumns, kRows, layers, 0x100, {}));
    openStageScroll(bytes);
    mCamera = mOk ? mScene->getCamera() : nullptr;
    mOk = mOk && mCamera != nullptr;
    if (!mOk) return;
    mCamera->mFollow[0].reset();
    mCamera->mFollow[1].reset();
    moveCamera();
    frame();
    mBlocks = place(new cGmkBreakBlock, 2);
    mCells = cGmkHitCellAreaBField::create();
    for (int i = 0; i < 4; ++i) frame();
  }
  ~Stage() {
    if (mBlocks) mBlocks->setKill(true);
    if (mCells) mCells->setKill(true);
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
  size_t sprites() const { return mBlocks->mBlocks.size() + mCells->mSprites.size(); }

  cTaskCamera* mCamera = nullptr;
  cGmkBreakBlock* mBlocks = nullptr;
  cGmkHitCellAreaBField* mCells = nullptr;
  float mX = 208.0f, mHeading = 1.0f;
};

void BM_CellGimmicksPanningFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  size_t total = 0, most = 0;
  for (auto _ : state) {
    stage.moveCamera();
    stage.frame();
    const size_t n = stage.sprites();
    total += n;
    if (n > most) most = n;
  }
  state.counters["live_sprites"] = double(total) / double(state.iterations());
  state.counters["most_sprites"] = double(most);
}
BENCHMARK(BM_CellGimmicksPanningFrame)->Unit(benchmark::kMicrosecond);

void BM_CellGimmicksStillFrame(benchmark::State& state) {
  Stage stage;
  if (!stage.ok()) {
    state.SkipWithError("the stage did not build");
    return;
  }
  for (auto _ : state) stage.frame();
  state.counters["live_sprites"] = double(stage.sprites());
}
BENCHMARK(BM_CellGimmicksStillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
