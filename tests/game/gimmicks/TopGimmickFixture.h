#pragma once
// A running top-view scene for the area gimmicks of the top view: the
// top-view map-code table, a stage drawn as text rows ('#' solid), the
// demo's packages of the gimmicks filed, and a test player.
#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoTopGimmicks.h"

class TopGimmickTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    for (const auto& [name, package] : qeldemo::topGimmickPackages()) addPackage(name, package);
  }
  void TearDown() override {
    held.clear();
    EnemySceneTest::TearDown();
  }
  // One screen (26 by 15 tiles) of open floor, or the rows given (top first).
  void topStage(std::vector<std::string> rows = {}) {
    if (rows.empty()) rows.assign(15, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
  }
  // A work placed last on scene task group 2 and held for the test.
  template <class W>
  W* gimmick(W* w, const QelVec3& at) {
    place(w, 2);
    w->setPosition(at.x, at.y, at.z);
    held.emplace_back(w);
    return w;
  }
  cTestPlayer* topPlayer(const QelVec3& at, cTestPlayer::Form form = cTestPlayer::kPilot) {
    return playerAt(at, form, cActWork::kViewTop);
  }
  std::vector<cWork::SPtr> held;
};
