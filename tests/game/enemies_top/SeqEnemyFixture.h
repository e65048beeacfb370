#pragma once
// A top-view scene for the enemies drawn through their own sequence
// controller (T09, T10, T11): the eaters' scene with the demo's "Emh09_01",
// "Emh11_01" and "Mbsd02_01" packages filed, and steps that read their
// actions.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "tests/game/enemies_top/EaterFixture.h"
#include "tools/demo/QelDemoMbsD02.h"
#include "tools/demo/QelDemoSeqEnemies.h"

class SeqEnemyTest : public EaterSceneTest {
 protected:
  void SetUp() override {
    EaterSceneTest::SetUp();
    addPackage(qeldemo::kT09Package, qeldemo::t09Package());
    addPackage(qeldemo::kT11Package, qeldemo::t11Package());
    addPackage(qeldemo::kMbsD02Package, qeldemo::mbsD02Package());
  }
  static bool in(const cWork* e, const char* action) { return e->mActionHash == hashName(action); }
  // A room of 26 by 15 tiles walled all round (open from 16 to 400 in x and
  // 16 to 224 in y).
  static std::vector<std::string> room() {
    std::vector<std::string> rows(15, "#" + std::string(24, '.') + "#");
    rows.front() = rows.back() = std::string(26, '#');
    return rows;
  }
};
