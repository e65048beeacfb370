#pragma once
// The player's eyes on the final area's road: the watch that keeps what the
// player went through, and the checks of the true ending's run that the
// chains share. It lands no hit: the logs win the area's fights.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/RoadReplay.h"

class cGameManager;

// What the player met in the final area, seen every frame.
struct FinalAreaWatch : ReplayWatch {
  void look() override;
  void see(cGameManager& game);
  static constexpr int32_t kStoryFlags[] = {160, 163, 30, 31, 164, 28, 29};
  std::vector<std::string> scenes;
  std::set<int32_t> flagsSeen;
  bool shownClear = false;
  // The allies the special attack's cut-in placed beside the first form,
  // by the index its demo gives them.
  std::set<int32_t> cutInAllies;
};

// After a run from the final area to the title: the watch saw the story's
// flags of the area set, the stage give way to the true ending, the staff
// roll, the epilogue, its auto-save and the title, and the file select
// show the slot cleared; and that the finale's cut-in placed its three
// allies beside the first form.
void expectTrueEndingSeen(const FinalAreaWatch& seen);
// After the sixth boss's end with the three story flags: the final area is
// up, its arrival played and saved there.
void expectFinalAreaArrivalSaved();
// Mid-boss O01's two matches: each manager falls once its seven bodies
// have, and keeps the sum of their hit points.
RoadFighter midBossO01Fighter();
// The final boss's first form: only the hidden attacks of the gale shells
// the player throws back hurt it, and it never loses its last hit points
// to a hit: the ninth hit it takes starts its scripted death, which is its
// fall.
RoadFighter firstFormFighter();
// The final boss's second form, which falls when its hit points are out.
RoadFighter secondFormFighter();
// Makes `leg` the run through the final area to the title: its watch, kept
// in `seen`, and its end checks what the watch saw. The
// log's inputs win mid-boss O01's two matches and both forms of the final
// boss, which their fight checks hold them to.
void makeTrueEndingLeg(RoadLeg& leg, QelTSharedPointer<FinalAreaWatch>& seen);
