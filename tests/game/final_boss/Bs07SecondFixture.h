#pragma once
// The final boss's arena with the second form's packages filed: the form's
// own, its shells' and its blocks', as the demo draws them.
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/final_boss/BsWork07SecondForm.h"
#include "tests/game/final_boss/Bs07Fixture.h"
#include "tools/demo/QelDemoBs07Second.h"

namespace bs07test {

// Rows of the first-form arena with a solid column of tiles at `wallTile`
// (x from 16 × wallTile), from the floor to the ceiling.
inline std::vector<std::string> walledRows(int wallTile) {
  std::vector<std::string> rows = arenaRows(true, true);
  for (size_t r = 9; r < rows.size(); ++r) rows[r][static_cast<size_t>(wallTile)] = '#';
  return rows;
}

}  // namespace bs07test

class Bs07SecondTest : public Bs07Test {
 protected:
  void SetUp() override {
    Bs07Test::SetUp();
    addPackage(qeldemo::kBs07SecondPackage, qeldemo::bs07SecondPackage());
    addPackage(qeldemo::kBs07ShellPackage, qeldemo::bs07ShellPackage());
    addPackage(qeldemo::kSet98BlockPackage, qeldemo::set98BlockPackage());
  }
  // Places the work at the point and attaches it to the scene task group.
  template <class T>
  T* spawn(T* work, const QelVec3& at, int32_t group, int32_t facing = 0) {
    BsWork07::SecondForm::placeSubActor(*work, at);
    work->setDirection(facing);
    work->attachToLayer(group, nullptr);
    return work;
  }
  static constexpr int32_t kBlocks = BsWork07::SecondForm::kBlockGroup, kShots = BsWork07::SecondForm::kShotGroup,
                           kEffects = BsWork07::SecondForm::kEffectGroup;
  static uint32_t h(const char* name) { return hashName(name); }
  static float offScreen(const QelVec3& p) { return QelSSceneContext::getInstance()->getOffScreenDistance(p); }
};
