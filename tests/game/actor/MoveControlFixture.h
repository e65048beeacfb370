#pragma once
// Fixture of the move-control tests: a running scene with the side-view
// map-code table, a stage drawn as text rows, and acting works placed on a
// layer, each stepping through its own adjust coroutine every frame.
#include <map>
#include <string>
#include <vector>

#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cActWork.h"
#include "tests/engine/maps/adjust/AdjustFixture.h"
#include "tests/game/support/GameTestEnv.h"

class MoveControlTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setupMapCodeTable(false);
    startScene();
    frames(1);  // the scene becomes the current one, and its stage the terrain
  }
  void TearDown() override {
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }

  // The stage: one string per 16-pixel tile row, the top row first; row 0
  // of the map (y 0 to 16) is the last string.
  void setTerrain(const std::vector<std::string>& rowsTopFirst, const std::map<char, uint32_t>& extra = {}) {
    startStageScroll(qelscroll::terrainMap(rowsTopFirst, terrainLegend(extra)));
  }

  // An acting work at the position with a centred terrain box, in the
  // terrain state given.
  cActWork* spawn(const QelVec3& position, int32_t width = 0, int32_t height = 0, int32_t ignoreBits = 0,
                  int32_t state = QelAdjustControl::kFly) {
    cActWork* work = place(new cActWork, 5);
    work->setPosition(position.x, position.y, position.z);
    work->setTerrainHitBox(0, 0, width, height, ignoreBits);
    work->mAdjustControl->mNextState = state;
    return work;
  }

  static QelVec3 pos(const cActWork* work) { return work->mObjController.mPosition; }
};
