#pragma once
// A running side-view arena for mid-boss D01: a room of 40 by 20 tiles with
// a floor, the demo's D01 package, the boss event record as a plain record
// the test drives and the player standing on the floor. The ship's move box
// is 496 by 240 around the home point (320, 136): left 72, right 568,
// bottom 16, top 256.
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "game/enemies_side/cEmWorkMBsMinions.h"
#include "game/enemy_shots/cEshWorkMBsD01.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMbsD01.h"

class MBsD01Test : public EnemySceneTest {
 protected:
  static constexpr float kHomeX = 320.0f, kHomeY = 136.0f, kBoxW = 496.0f, kBoxH = 240.0f;
  static constexpr float kLeft = 72.0f, kRight = 568.0f, kBottom = 16.0f, kTop = 256.0f;
  static constexpr int32_t kBeatenFirst = 10, kBeatenRematch = 22;

  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsD01Package, qeldemo::mbsD01Package());
    std::vector<std::string> rows(19, std::string(40, '.'));
    rows.push_back(std::string(40, '#'));
    stage(rows);
    setEventStateLink(&states);
    for (int32_t f : {kBeatenFirst, kBeatenRematch, cMBsWorkD01::kBootLaserFlag, cMBsWorkD01::kBlownFlag, 36})
      setGameFlag(f, false);
    frames(1);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    held.clear();
    EnemySceneTest::TearDown();
  }
  // A ship placed at the home point with the test box; it starts next frame.
  cMBsWorkD01* ship(int32_t variant = 2) {
    cMBsWorkD01* s = place(new cMBsWorkD01(variant, static_cast<int32_t>(kBoxW), static_cast<int32_t>(kBoxH), 0), 6);
    s->setPosition(kHomeX, kHomeY, 0.0f);
    s->updateMoveBox();
    held.emplace_back(s);
    return s;
  }
  cTestPlayer* player(float x, float y = 16.0f) { return mPlayer = playerAt({x, y, 0}); }
  void battle() { states.boss.mFlags |= cEventBossRecord::kAppearanceGo | cEventBossRecord::kBattleStarted; }
  // Starts an action coroutine on the ship as its action change would.
  template <class Args = QelTask::QelCoArgs>
  static void run(cMBsWorkD01* s, bool (cMBsWorkD01::*co)(QEL_CO_PARAMS), const char* name, Args* args = nullptr) {
    s->mActionHash = hashName(name);
    s->stopCoroutines(cActWork::kActionPriority);
    s->stopCoroutines(cEmWork::kSecondActionPriority);
    s->startCoroutine(co, args, cActWork::kActionPriority);
  }
  static bool acting(const cMBsWorkD01* s, const char* name) { return s->mActionHash == hashName(name); }
  std::vector<cEshWorkMBsD01*> shots(int32_t kind) {
    std::vector<cEshWorkMBsD01*> out;
    for (cEshWorkMBsD01* s : live<cEshWorkMBsD01>(7))
      if (s->kind() == kind) out.push_back(s);
    return out;
  }
  std::vector<cEmWorkMBsD01*> minions() { return live<cEmWorkMBsD01>(6); }

  RecordingEventStates states;
  cTestPlayer* mPlayer = nullptr;
  std::vector<cWork::SPtr> held;
};
