#pragma once
// A running scene for the player shots: the side-view map-code table, a
// stage drawn as text rows, the demo's shot packages filed, and a recording
// maker of the shots' muzzle flashes.
#include <map>
#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActWork.h"
#include "game/effects/cEffWork00.h"
#include "game/player_shots/cPshEffects.h"
#include "tests/game/support/GameTestEnv.h"
#include "tools/demo/QelDemoShots.h"

namespace shottest {

// Map codes of the side-view table: a solid tile, and a code of kind 16
// (sinking sand) that blocks nothing.
constexpr uint32_t kSolid = 16;
constexpr uint32_t kKind16 = 0x10000000u;

struct Flash {
  QelVec3 position;
  int32_t facing;
  float rotation;
  int32_t kind;
};

struct RecordingEffects : cPshEffects {
  cWork* createMuzzleFlash(const QelVec3& position, int32_t facing, float rotation, int32_t kind,
                           cWork*) override {
    flashes.push_back({position, facing, rotation, kind});
    return nullptr;
  }
  std::vector<Flash> flashes;
};

}  // namespace shottest

class ShotTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    setupMapCodeTable(false);
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    startScene();
    setShotEffects(&effects);
    frames(1);
  }
  void TearDown() override {
    setShotEffects(nullptr);
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // One string per 16-pixel tile row, the top row first; '#' is solid, 'k' of kind 16.
  void stage(const std::vector<std::string>& rowsTopFirst) {
    startStageScroll(qelscroll::terrainMap(rowsTopFirst, {{'#', shottest::kSolid}, {'k', shottest::kKind16}}));
  }
  // An open stage of one screen (26 by 15 tiles) with a floor row.
  void openStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  static QelVec3 pos(const cWork* w) { return w->mObjController.mPosition; }
  static bool ended(const QelTaskNode* work) { return work->getParent() == nullptr; }
  // Steps until the work has asked for its end (at most `limit` frames);
  // the frames stepped, or -1.
  int untilKilled(QelTask* work, int limit) {
    for (int n = 1; n <= limit; ++n) {
      frames(1);
      if (work->isKill()) return n;
    }
    return -1;
  }
  // The live sequence effects playing the track, in the effects' layer.
  std::vector<cEffWork00*> effectsPlaying(const char* track) {
    std::vector<cEffWork00*> out;
    for (const auto& n : mScene->context().layerTask(8)->getChildren())
      if (cEffWork00* e = cEffWork00::dtiCast(n.get()))
        if (e->seq() != nullptr && e->seq()->trackHash() == hashName(track) && !e->isKill()) out.push_back(e);
    return out;
  }

  shottest::RecordingEffects effects;
};
