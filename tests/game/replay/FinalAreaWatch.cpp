/*
 * Records what a replayed run passes through while it plays and compares that record with the
 * expected ending once it is over. The per-frame part just adds to its lists and sets, so a fact
 * seen in one frame still counts at the end. A leg ties the two together through one shared
 * pointer: its helper fills the pointer with a fresh watch, and its end check reads the same watch
 * back, so the helper has to run first.
 */
#include "tests/game/replay/FinalAreaWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/core/text/QelHashName.h"
#include "game/final_boss/BsWork07WaterBind.h"
#include "game/final_boss/cFirstForm.h"
#include "game/final_boss/cSecondForm.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cNpcWorkCutIn.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "tools/demo/QelDemoMbsO01Stage.h"

void FinalAreaWatch::look() {
  if (cGameManager* game = getGameManager()) see(*game);
}

void FinalAreaWatch::see(cGameManager& game) {
  const std::string scene = topSceneName();
  // Keeps visits, not frames: Stage, Stage, StaffRoll, Stage is stored as Stage, StaffRoll, Stage.
  if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
  // Flags are sampled while the stage is on top, so one first set in a later scene is not counted;
  // one cleared again stays in the set.
  if (scene == "cSceneStage")
    for (int32_t flag : kStoryFlags)
      if (game.isGameFlag(flag)) flagsSeen.insert(flag);
  // No answer from the file select counts as not cleared, and a single true frame is enough.
  shownClear |= fileSelectShowsClear().value_or(false);
  if (const cHudWorkAxelBlastDemo* cutIn = liveOnLayers<cHudWorkAxelBlastDemo>()) {
    for (int32_t ally = 0; ally < cHudWorkAxelBlastDemo::kAllyCount; ++ally) {
      cWork* npc = cutIn->mAllies[ally].get();
      if (npc == nullptr || npc->isKill()) continue;
      // An ally counts when the work in its slot is of the type that index calls for; a different
      // work there is ignored.
      const bool itsOwn = ally == cHudWorkAxelBlastDemo::kPellit   ? cNpcWorkPellit::castFrom(npc) != nullptr
                          : ally == cHudWorkAxelBlastDemo::kOyla   ? cNpcWorkOyla::castFrom(npc) != nullptr
                                                                   : cNpcWorkZudrel::castFrom(npc) != nullptr;
      if (itsOwn) cutInAllies.insert(ally);
    }
  }
}

void expectTrueEndingSeen(const FinalAreaWatch& seen) {
  for (int32_t flag : FinalAreaWatch::kStoryFlags) EXPECT_TRUE(seen.flagsSeen.count(flag)) << "game flag " << flag;
  const std::vector<std::string>& sc = seen.scenes;
  // Searching backwards finds the last stage visit, so earlier scenes don't matter. A reverse
  // iterator's base() is one past its element: with the stage at index 3, base() is index 4, hence
  // the - 1 below.
  const auto stage = std::find(sc.rbegin(), sc.rend(), "cSceneStage");
  // Without a stage, base() would be begin() and the - 1 would step in front of the vector.
  ASSERT_NE(stage, sc.rend());
  EXPECT_EQ(std::vector<std::string>(stage.base() - 1, sc.end()),
            (std::vector<std::string>{"cSceneStage", "cSceneEDTrueDemo", "cSceneStaffRoll", "cSceneEDTrueDemo",
                                      "cSceneOmakeDemo", "cSceneDemoAutoSave", "cSceneOmakeDemo", "cSceneTitle",
                                      "cSceneFileSelect"}));
  EXPECT_TRUE(seen.shownClear) << "the file select shows the slot cleared";
  EXPECT_EQ(seen.cutInAllies, (std::set<int32_t>{cHudWorkAxelBlastDemo::kPellit, cHudWorkAxelBlastDemo::kOyla,
                                                  cHudWorkAxelBlastDemo::kZudrel}))
      << "the finale's cut-in placed Pellit, Oyla and Zudrel beside the first form";
}

void expectFinalAreaArrivalSaved() {
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->getAreaCode(), qeldemo::kMbsO01Area) << "the sixth boss's end led into the final area";
  EXPECT_TRUE(game->isGameFlag(160)) << "the arrival played";
  uint32_t area = 0;
  std::memcpy(&area, game->mResume + cGameManager::kResArea, 4);
  EXPECT_EQ(area, qeldemo::kMbsO01Area) << "and saved there";
}

RoadFighter midBossO01Fighter() {
  RoadFighter boss("mid-boss O01", isWork<MBsWorkO01::cManager>, isWork<MBsWorkO01::cBase>, 2);
  boss.followsParts = true;
  return boss;
}

RoadFighter firstFormFighter() {
  RoadFighter form("the final boss's first form", isWork<BsWork07::cFirstForm>, {}, 1, true,
                   isWork<BsWork07::FirstForm::cHiddenAttack>);
  // The fall is read from the running action, because hit points alone would not show it.
  form.fell = [](QelWorkBase* work) {
    const BsWork07::cFirstForm* f = BsWork07::cFirstForm::dtiCast(work);
    return f != nullptr && f->mActionHash == hashName("coActionDead");
  };
  return form;
}

RoadFighter secondFormFighter() { return {"the final boss's second form", isWork<BsWork07::cSecondForm>}; }

void makeTrueEndingLeg(RoadLeg& leg, QelTSharedPointer<FinalAreaWatch>& seen) {
  leg.fights.push_back(midBossO01Fighter());
  leg.fights.push_back(firstFormFighter());
  leg.fights.push_back(secondFormFighter());
  // Holds the caller's pointer by reference, so that pointer must outlive the leg's callbacks.
  leg.helper = [&seen] {
    seen = new FinalAreaWatch;
    return QelTSharedPointer<ReplayWatch>(seen.get());
  };
  leg.finished = [&seen] {
    ASSERT_TRUE(seen);
    expectTrueEndingSeen(*seen);
  };
}
