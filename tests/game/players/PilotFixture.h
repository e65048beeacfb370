#pragma once
// A stage scene for the characters on foot: their demo packages filed, the
// map-code table of the side view, a collision map drawn as text, logical
// keys pressed through the keyboard configuration, and the two characters
// placed as the game's player.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "engine/platform/input/QelSInputEng.h"
#include "game/actor/cHitForceDamage.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"
#include "game/players/cPlSDorran.h"
#include "game/players/cPlSLisme.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/support/IdleStage.h"
#include "tests/game/support/TestPlayer.h"
#include "tools/demo/QelDemoPilots.h"
#include "tools/demo/QelDemoPlayerEffects.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTank.h"

namespace pilottest {

// Map codes of the side-view table.
constexpr uint32_t kSolid = 16;
constexpr uint32_t kPlatform = 0x80000000u;
constexpr uint32_t kLadder = 0x00200000u;
constexpr uint32_t kLadderTop = 0x00400000u;
constexpr uint32_t kHazard = 0x00800000u;
constexpr uint32_t kWater = 0x08000000u;
constexpr uint32_t kPit = 0x00080000u;

// '#' ground, 'w' water, 'H' ladder, 'T' the ladder's top rung (a one-way
// platform), 't' the ladder top above it, 'h' hazard floor, 'p' a pit
// (solid for others, the pilots pass into it), 'n' and 'm' a nearly flat
// slope rising and falling between 9 and 10 above the tile's bottom.
inline std::map<char, uint32_t> legend() {
  return {{'#', kSolid}, {'w', kWater}, {'H', kLadder}, {'T', kLadder | kPlatform | kSolid}, {'t', kLadderTop},
          {'h', kHazard | kSolid}, {'p', kPit | kSolid}, {'n', 12}, {'m', 28}};
}

}  // namespace pilottest

class PilotTest : public GameTest {
 protected:
  PilotTest() { mExtraSingletons = {"QelSInputEng"}; }
  void SetUp() override {
    GameTest::SetUp();
    addPackage(qeldemo::kDorranBodyPackage, qeldemo::dorranBodyPackage());
    addPackage(qeldemo::kLismeBodyPackage, qeldemo::lismeBodyPackage());
    addPackage(qeldemo::kLismeEffectPackage, qeldemo::playerEffectPackage(qeldemo::kLismeEffectPackage));
    addPackage(qeldemo::kTankBodyPackage, qeldemo::tankBodyPackage());
    addPackage(qeldemo::kTankEffectPackage, qeldemo::tankEffectPackage());
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    stageScene = startScene<cIdleStage>();
    frames(1);
    game = getGameManager();
    ASSERT_NE(game, nullptr);
    game->mGameRecord[cGameManager::kRecPilotHp] = 8;
    game->mGameRecord[cGameManager::kRecVehicleHp] = 8;
    game->mGameRecord[cGameManager::kRecGauge] = 50;
    setupMapCodeTable(false);
    ASSERT_NE(getForceDamageSource(), nullptr);
  }
  void TearDown() override {
    GameTest::TearDown();
    QelMapCodeManager::destroy();
  }
  // The stage: tile rows, the top first; the bottom row's top is at y 16.
  void stage(const std::vector<std::string>& rows) { startStageScroll(qelscroll::terrainMap(rows, pilottest::legend())); }
  // A flat stage 26 tiles wide and 15 tall whose floor top is at y 16.
  void flatStage() {
    std::vector<std::string> rows(14, std::string(26, '.'));
    rows.push_back(std::string(26, '#'));
    stage(rows);
  }
  // The replays' stage: the floor's top at y 48. Columns 8 and 9: a block
  // 16 high to jump over; 14: a ladder up to a ledge at y 80 (columns 12
  // to 17); 20 to 31: a pool two tiles deep dug into the floor.
  void replayStage() {
    std::vector<std::string> rows(10, std::string(40, '.'));
    rows.push_back("..............t.........................");
    rows.push_back("............##T###......................");
    rows.push_back("........##....H.........................");
    rows.push_back("####################wwwwwwwwwwww########");
    rows.push_back("####################wwwwwwwwwwww########");
    rows.push_back(std::string(40, '#'));
    stage(rows);
  }
  // The character on layer 4 as the game's player, placed at the point; it
  // runs from the next frame. `getOff` places it as a vehicle leaves it.
  template <class P>
  P* pilot(const QelVec3& at, bool getOff = false, int32_t facing = cActWork::kDirRight) {
    P* p = place(new P, 4);
    if (getOff) {
      p->mCreateArgs[0] = 1;
      p->mCreateArgs[1] = facing;
    }
    game->setPlayer(p);
    game->setPlayerKind(static_cast<int32_t>(p->mWorkDef & 0xff));
    game->getWorkGroup(cWorkGroup::kPlayers)->add(p);
    cPlWork::cLandingInfo info;
    info.position = at;
    info.direction = facing == cActWork::kDirLeft ? -1.0f : 1.0f;
    p->findLandingPos(info);
    return p;
  }
  cPlSDorran* dorran(const QelVec3& at) { return pilot<cPlSDorran>(at); }
  static QelVec3 pos(cWork* w) { return w->mObjController.mPosition; }
  // Runs frames until the pilot stands on the ground (at most the limit).
  void settle(cPlSHumanBase* p, int limit = 120) {
    for (int i = 0; i < limit && !(p->isGrounded() && p->mSpeedY == 0.0f); ++i) frames(1);
  }

  cSceneStage* stageScene = nullptr;
  cGameManager* game = nullptr;
};
