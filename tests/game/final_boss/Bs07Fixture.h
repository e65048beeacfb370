#pragma once
// A side-view arena for the final boss's first form: the demo's first-form
// package filed, a map drawn as text rows (a floor, optionally a ceiling),
// the boss event flags at hand and the test player.
#include <string>
#include <vector>

#include "engine/platform/app/QelSApplication.h"
#include "game/actor/cEventNotices.h"
#include "game/flow/cSceneManager.h"
#include "game/final_boss/cFirstForm.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs07Body.h"
#include "tools/demo/QelDemoPlayerEffects.h"

namespace bs07test {

// Rows of an arena 64 tiles wide and 40 high: floor top at y 32 (two rows of
// floor), and with `ceiling` a ceiling whose underside is at y 480.
inline std::vector<std::string> arenaRows(bool floor, bool ceiling) {
  std::vector<std::string> rows(40, std::string(64, '.'));
  if (ceiling) rows[9] = std::string(64, '#');
  if (floor) {
    rows[38] = std::string(64, '#');
    rows[39] = std::string(64, '#');
  }
  return rows;
}
// The map's heights (y grows upward, the map's bottom row is y 0..16).
inline constexpr float kFloorTop = 32.0f, kCeilingUnder = 480.0f;

}  // namespace bs07test

class Bs07Test : public EnemySceneTest {
 protected:
  using Flags = cEventBossRecord::Flags;
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs07FirstPackage, qeldemo::bs07FirstPackage());
    addPackage(qeldemo::kOmelleEffectPackage, qeldemo::playerEffectPackage(qeldemo::kOmelleEffectPackage));
    setEventStateLink(&states);
    // The scene manager runs in the tree, so the death's fades play out.
    QelSApplication::getInstance()->rootTask()->addChild(mManager.get());
  }
  void TearDown() override {
    mManager->detach();
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  void arena(bool floor = true, bool ceiling = true) { stage(bs07test::arenaRows(floor, ceiling)); }
  // The first form placed as its set entry places it; the battle flags
  // raised when `fight` is set.
  BsWork07::cFirstForm* form(const QelVec3& at, bool fight = true) {
    BsWork07::cFirstForm* f = place(new BsWork07::cFirstForm(0, 0, 0, 0), 6);
    f->setPosition(at.x, at.y, at.z);
    if (fight) states.boss.mFlags |= Flags::kAppearanceGo | Flags::kBattleStarted;
    return f;
  }

  RecordingEventStates states;
};
