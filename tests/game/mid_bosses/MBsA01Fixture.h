#pragma once
// A running top-view arena for mid-boss A01: an open map larger than the
// oval arena, the demo's "Mbsa01_01.osb", the boss event record as a plain
// record the test drives, and the player east of the home point. The boss
// is a subclass that notes its one-shot sounds and lets a test change its
// action.
#include <algorithm>
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/mid_bosses/cMBsWorkA01.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoMidBossA.h"

class cTestMBsA01 : public cMBsWorkA01 {
 public:
  using cMBsWorkA01::cMBsWorkA01;
  void playSound(SoundSPtr& out, uint32_t label, uint32_t group, float delay, int32_t priority) override {
    sounds.push_back({label, group});
    cMBsWorkA01::playSound(out, label, group, delay, priority);
  }
  int count(uint32_t label) const {
    return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [&](auto& s) { return s.label == label; }));
  }
  void startWait() { changeAction(&cMBsWorkA01::coActionWait, "coActionWait", new QelCoArgscoActionWait(false)); }
  void startLeg() { changeAction(&cMBsWorkA01::coSubActionMove, "coSubActionMove"); }
  std::vector<enemytest::Sound> sounds;
};

class MBsA01SceneTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kMbsA01Package, qeldemo::mbsA01Package());
    std::vector<std::string> rows(40, std::string(40, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    setEventStateLink(&states);
    frames(1);
    home = QelVec3(320.0f, 320.0f, 0.0f);
    player = playerAt(home + QelVec3(100.0f, 0.0f, 0.0f), cTestPlayer::kPilot, cActWork::kViewTop);
    frames(30);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  // The boss made as the set layer makes it, on scene layer 6.
  cTestMBsA01* boss(int32_t variant = 0, int32_t side = 0) {
    cTestMBsA01* b = place(new cTestMBsA01(variant, side, 0, 0), 6);
    b->setPosition(home.x, home.y, home.z);
    b->setControllerPosition(home + QelVec3(0.0f, side == 0 ? 24.0f : -24.0f, 0.0f));
    held.push_back(b);
    return b;
  }
  void startBattle() { states.boss.mFlags |= cEventBossRecord::kAppearanceGo | cEventBossRecord::kBattleStarted; }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }

  RecordingEventStates states;
  QelVec3 home;
  cTestPlayer* player = nullptr;
  std::vector<cMBsWorkA01::SPtr> held;
};
