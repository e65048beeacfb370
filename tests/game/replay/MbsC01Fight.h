#pragma once
// Mid-boss C01 as the fight check sees it: the boss's hit points are its
// master wall's, which only the cores its walls carry can take, each passing
// its damage on to the master; the walls themselves never lose any. The
// cores are its parts, the master its one body.
#include "game/mid_bosses/cMBsWorkC01.h"
#include "tests/game/replay/RoadFight.h"

inline RoadFighter midBossC01Fighter() {
  return {"mid-boss C01",
          [](QelWorkBase* w) {
            cMBsWorkC01* piece = cMBsWorkC01::dtiCast(w);
            return piece != nullptr && piece->isMaster();
          },
          [](QelWorkBase* w) {
            cMBsWorkC01* piece = cMBsWorkC01::dtiCast(w);
            return piece != nullptr && piece->isUnit();
          }};
}
