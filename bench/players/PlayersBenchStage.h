#pragma once
// The stage the players' benchmarks run on: the side-view map-code table,
// one package filed, a floor 40 tiles wide with two low blocks, a pool dug
// into a raised floor and a ladder, and eight players of the class placed
// along it and settled for 60 frames.
#include <map>
#include <string>
#include <vector>

#include "bench/GameBenchEngine.h"
#include "engine/maps/mapcode/QelMapCodeManager.h"
#include "game/actor/cPlWork.h"
#include "tools/scroll/QelScrollWriter.h"

template <class W>
class PlayersBenchStage : public GameBenchStage {
 public:
  static constexpr int kPlayers = 8;

  PlayersBenchStage(const char* packageName, const qelosbwriter::Package& package) {
    start();
    setupMapCodeTable(false);
    filePackages([&] { return file(packageName, package); });
    openScene();
    std::vector<std::string> rows(11, std::string(40, '.'));
    rows.push_back("...........................H............");
    rows.push_back("..........#............#...H............");
    rows.push_back("..........#...wwwwww...#...H............");
    rows.push_back(std::string(40, '#'));
    const std::map<char, uint32_t> legend = {{'#', 16}, {'w', 0x08000000u}, {'H', 0x00200000u}};
    openStageScroll(qelscroll::writeMap(qelscroll::terrainMap(rows, legend)));
    frame();
    for (int i = 0; i < kPlayers && mOk; ++i) {
      W* w = place(new W, 4);
      cPlWork::cLandingInfo info;
      info.position = QelVec3(60.0f + 70.0f * static_cast<float>(i), 40.0f, 0.0f);
      w->findLandingPos(info);
      mPlayers.push_back(w);
    }
    for (int i = 0; i < 60; ++i) frame();
  }
  ~PlayersBenchStage() {
    for (W* w : mPlayers) w->setKill(true);
    if (mOk) frame();
    closeStageScroll();
    QelMapCodeManager::destroy();
  }
  std::vector<W*> mPlayers;
};
