#pragma once
// The stage the top-view guest's benchmarks stand on: the guest's three
// packages, an open 26 x 15 floor, and the guest made the game's player at
// (208, 120). The benchmark places its targets, then calls settle(). Ending
// the stage ends the guest and closes the floor.
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cPlTSkarle.h"
#include "tools/demo/QelDemoSkarle.h"
#include "tools/demo/QelDemoSkarleTop.h"
#include "tools/scroll/QelScrollWriter.h"

class TopGuestBenchStage : public GameBenchStage {
 public:
  TopGuestBenchStage() {
    start();
    setupMapCodeTable(true);
    filePackages([&] {
      return file(qeldemo::kSkarleTopPackage, qeldemo::skarleTopPackage()) &&
             file(qeldemo::kSkarleWarUrnPackage, qeldemo::skarleWarUrnPackage()) &&
             file(qeldemo::kSkarleEffectPackage, qeldemo::skarleEffectPackage());
    });
    openScene();
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, '.')), {})));
    if (!mOk) return;
    frame();
    cGameManager* game = getGameManager();
    if (game != nullptr) game->setGuestInfo(8);
    guest = place(new cPlTSkarle, 4);
    if (game != nullptr) {
      game->setPlayer(guest);
      game->setPlayerKind(8);
      game->setGuestInfoPlayer(guest);
      if (cWorkGroup* players = game->getWorkGroup(cWorkGroup::kPlayers)) players->add(guest);
    }
    cPlWork::cLandingInfo landing;
    landing.position = QelVec3(208.0f, 120.0f, 0.0f);
    guest->findLandingPos(landing);
  }
  ~TopGuestBenchStage() {
    if (guest) guest->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  // A few frames for the placements to take hold.
  void settle() {
    for (int i = 0; i < 5; ++i) frame();
  }
  cPlTSkarle* guest = nullptr;
};
