#pragma once
// The player's eyes on the final area's road: the watch that keeps what the
// player went through (and, on a run whose log does not win a fight, a gun
// that beats that boss while the player fires), and the checks of the true
// ending's run that the chains share.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/game/replay/RoadFight.h"
#include "tests/game/replay/RoadReplay.h"

class cGameManager;
struct ReplayStriker;

// The player's gun in the final area's fights: while a battle runs and the
// tank's shots are out, every `kEvery` frames of fire land a hit: on either
// form of the final boss an eighth of its life, which the first form counts
// as one of the nine hits that end it (where the log does not win the form
// itself, `strikesFirstForm`, `strikesSecondForm`), and, where the log does not win
// mid-boss O01's matches itself (`strikesMidBossO01`), on every body of the
// mid-boss a hit of its remaining points, so that each splits or dies.
// Without the gun's fire in the log the bosses live.
struct FinalAreaGunner : ReplayWatch {
  static constexpr int32_t kEvery = 8;
  void look() override;
  void see(cGameManager& game);
  static constexpr int32_t kStoryFlags[] = {160, 163, 30, 31, 164, 28, 29};
  std::vector<std::string> scenes;
  std::set<int32_t> flagsSeen;
  bool shownClear = false;
  // The allies the special attack's cut-in placed beside the first form,
  // by the index its demo gives them.
  std::set<int32_t> cutInAllies;
  bool strikesMidBossO01 = true;
  bool strikesFirstForm = true;
  bool strikesSecondForm = true;
  int32_t firing = 0;
  QelTSharedPointer<ReplayStriker> striker;
};

// After a run from the final area to the title: the watch saw the story's
// flags of the area set, the stage give way to the true ending, the staff
// roll, the epilogue, its auto-save and the title, and the file select
// show the slot cleared; and that the finale's cut-in placed its three
// allies beside the first form.
void expectTrueEndingSeen(const FinalAreaGunner& seen);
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
// in `seen`, strikes nothing, and its end checks what the watch saw. The
// log's inputs win mid-boss O01's two matches and both forms of the final
// boss, which their fight checks hold them to.
void makeTrueEndingLeg(RoadLeg& leg, QelTSharedPointer<FinalAreaGunner>& seen);
