#pragma once
// Fixture of the map-cell gimmick tests: the gimmick fixture with the cell
// gimmicks' packages, a stage map of tile layers the test fills cell by
// cell, the camera held where the test puts it, and player-side attackers
// of one rectangle with the attack words the test gives.
#include <map>
#include <vector>

#include "engine/maps/scroll/QelScroll.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/gimmicks/GimmickActors.h"
#include "tools/demo/QelDemoCellGimmicks.h"
#include "tools/scroll/QelScrollWriter.h"

// A player shot stand-in: one square attack rectangle of record 0.
struct CellAttacker : HitRects<cHitWork> {
  CellAttacker(float x, float y, int32_t size, uint32_t options, uint32_t attackType = 0)
      : HitRects<cHitWork>(0, x, y) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mOptions = options;
    d.mAttackType = attackType;
    setAttacks({d});
    attack(0, 0, size, 0);
  }
  void spareHook(uint32_t) override { ++told; }
  void onBlockHit(uint32_t) override { ++blockHits; }
  int told = 0, blockHits = 0;
};

// Tiles of a layer by (column, row); every other cell holds 0.
using CellTiles = std::map<std::pair<int32_t, int32_t>, uint16_t>;

class CellTest : public GmkTest {
 protected:
  static constexpr uint32_t kColumns = 64, kRows = 32;
  void SetUp() override {
    GmkTest::SetUp();
    for (const auto& [name, package] : qeldemo::cellGimmickPackages()) addPackage(name, package);
  }
  using Tiles = CellTiles;
  QelScroll* startMap(const std::vector<std::pair<uint8_t, Tiles>>& layers, uint32_t tileCount = 0x1000,
                      uint32_t columns = kColumns, uint32_t rows = kRows) {
    std::vector<qelscroll::TileLayer> out;
    for (const auto& [id, tiles] : layers) {
      qelscroll::TileLayer l;
      l.id = id;
      l.tiles.assign(size_t{columns} * rows, 0);
      for (const auto& [cell, tile] : tiles) l.tiles[size_t(cell.second) * columns + size_t(cell.first)] = tile;
      out.push_back(l);
    }
    scroll = startStageScroll(qelscroll::tileMap(columns, rows, out, tileCount));
    return scroll;
  }
  // Holds the camera at (x, y): it follows nothing and is put back before
  // every frame.
  void cameraAt(float x, float y) {
    camera = mScene->getCamera();
    ASSERT_NE(camera, nullptr);
    camera->mFollow[0].reset();
    camera->mFollow[1].reset();
    cameraPos = QelVec3(x, y, 0);
    camera->mPosition = cameraPos;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      if (camera) camera->mPosition = cameraPos;
      frames(1);
    }
  }
  uint16_t tile(int32_t column, int32_t row, uint32_t layer = 0) const {
    return scroll->getTile(layer, column, row);
  }
  CellAttacker* shot(float x, float y, uint32_t options, int32_t size = 4, uint32_t attackType = 0) {
    CellAttacker* a = place(new CellAttacker(x, y, size, options, attackType), 5);
    shots.push_back(a);
    return a;
  }
  void endShots() {
    for (const QelTWeakPointer<CellAttacker>& s : shots)
      if (CellAttacker* a = s.get()) a->setKill(true);
    shots.clear();
  }

  QelScroll* scroll = nullptr;
  std::vector<QelTWeakPointer<CellAttacker>> shots;
  cTaskCamera* camera = nullptr;
  QelVec3 cameraPos;
};
