#pragma once
// A running top-view scene for the first boss's web and minions: one open
// screen, the demo's spider, horde-shell and battle packages and a package
// "Bs01_01.osb" holding only the web's strand tracks, the real shells and
// effects, the boss event record as a plain record the test drives, and
// the player in the middle of the screen.
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/actor/cWorkFunctions.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs01Minions.h"

class Bs01SceneTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs01SpiderPackage, qeldemo::bs01SpiderPackage());
    addPackage(qeldemo::kBs01HordePackage, qeldemo::bs01HordePackage());
    qelosbwriter::Package web;
    qeldemo::addBs01WebTracks(web);
    addPackage("Bs01_01.osb", web);
    setEventStateLink(&states);
    openTop();
    // The player in the middle of the one-screen map: the camera settles
    // on the screen's centre and stays there.
    player = topPlayer({208, 120, 0});
    frames(60);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  void openTop() {
    std::vector<std::string> rows(15, std::string(26, '.'));
    startStageScroll(qelscroll::terrainMap(rows, {{'#', enemytest::kSolid}}));
    frames(1);
  }
  cTestPlayer* topPlayer(const QelVec3& at) { return playerAt(at, cTestPlayer::kPilot, cActWork::kViewTop); }
  static QelVec3 camera() {
    QelVec3 c;
    getCameraPos(c);
    return c;
  }
  static bool hittable(const cHitWork* w) { return (w->mHitFlags & cHitWork::kHitEnable) != 0; }
  static int32_t layerOf(const QelObjSeq* seq) { return seq != nullptr ? seq->layer() : -1; }
  void defeatBoss() { states.boss.mFlags |= cEventBossRecord::kDefeated; }

  RecordingEventStates states;
  cTestPlayer* player = nullptr;
};
