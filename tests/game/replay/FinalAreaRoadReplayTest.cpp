// The final area played through in one go, from the demo save's slot 8 (the
// middle area G-4 before the sixth boss, with the three story flags set) to
// the title after the true ending, as a chain of logs on one save
// (tests/replays/final-area-NN-<leg>.replay), each leg booting the game and
// continuing the slot the leg before it saved. The first beats the sixth
// boss, whose end demo leads into the final area, and reads the arrival's
// talks, which save. The second continues on the arrival's ledge: the
// rival's attack, the door down to the west end, mid-boss O01's first match
// and its rematch in the rooms east of it, the meeting with Hobb, the door
// to the first form's hall, the first form's fight, the finale with the
// special attack's cut-in, the second form's fight, the true ending, the
// staff roll and its thank-you picture, the epilogue and its auto-save,
// and the title, where Decide opens the file select on the slot shown
// cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cHitWork.h"
#include "game/events/cEventBossState.h"
#include "game/final_boss/cFirstForm.h"
#include "game/final_boss/cSecondForm.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/menus/cHudFileSelect.h"
#include "game/menus/cHudFileSelectData.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "tests/game/replay/Bs06Strike.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/TalkPages.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The player's gun in the final area's fights: while a battle runs and the
// tank's shots are out, every `kEvery` frames of fire land a hit: on every
// body of mid-boss O01 a hit of its remaining points, so that each splits
// or dies; on either form of the final boss an eighth of its life, which
// the first form counts as one of the nine hits that end it. Without the
// gun's fire in the log the bosses live. The sixth boss, whose fight is
// not this road's, falls to its last hit once its battle begins.
struct FinalAreaGunner : ReplayWatch {
  static constexpr int32_t kEvery = 8;
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    see(*game);
    cEventBossState* state = bossEventState();
    if (state == nullptr || state->mStep != cEventBossState::kBattle) return;
    if (!sixthStruck && strikeSixthBoss()) {
      sixthStruck = true;
      return;
    }
    if (!playerShotOut() || ++firing % kEvery != 0) return;
    ReplayStriker& hitter = attachedStriker(striker);
    if (cMBsWorkO01::dtiCast(state->mBoss.get())) {
      std::vector<cEmWork*> all;
      if (cWorkGroup* enemies = game->getWorkGroup(cWorkGroup::kEnemies)) enemies->getEmWorkList(all);
      for (cEmWork* e : all)
        if (MBsWorkO01::cManager* m = MBsWorkO01::cManager::dtiCast(e))
          for (const MBsWorkO01::cBase::SPtr& body : m->mActiveBodies)
            if (body && body->getHp() > 0) hitter.strike(body.get(), 0, float(body->getHp()), false);
      return;
    }
    if (BsWork07::cFirstForm* form = liveOnLayers<BsWork07::cFirstForm>(); form && form->getHp() > 0)
      hitter.strike(form, 0, float(form->getHpMax()) / 8.0f, false);
    else if (BsWork07::cSecondForm* second = liveOnLayers<BsWork07::cSecondForm>(); second && second->getHp() > 0)
      hitter.strike(second, 0, float(second->getHpMax()) / 8.0f, false);
  }
  // What the player went through: the scenes in their order, the game
  // flags the stage set, and whether the file select showed a cleared slot.
  void see(cGameManager& game) {
    const std::string scene = topSceneName();
    if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
    if (scene == "cSceneStage")
      for (int32_t flag : kStoryFlags)
        if (game.isGameFlag(flag)) flagsSeen.insert(flag);
    if (cHudFileSelect* select = scene == "cSceneFileSelect" ? liveOnLayers<cHudFileSelect>() : nullptr)
      if (const cHudFileSelect::cHudFileSelectData* data = select->data())
        for (const auto& t : data->titles()) shownClear |= t && t->trackHash() == hashName("Info_Clear");
  }
  // The arrival seen, the rival's attack, O01's first match and rematch
  // won, Hobb met, the first and the second form beaten.
  static constexpr int32_t kStoryFlags[] = {160, 163, 30, 31, 164, 28, 29};
  std::vector<std::string> scenes;
  std::set<int32_t> flagsSeen;
  bool shownClear = false;
  int32_t firing = 0;
  bool sixthStruck = false;
  QelTSharedPointer<ReplayStriker> striker;
};

std::vector<uint8_t> demoSave() {
  cDataManager data;
  qelsave::buildDemoImage(data);
  return qelsave::encodeSaveFile(data);
}

// The legs; the second's watch is kept in `seen` for the checks of its end.
std::vector<RoadLeg> finalAreaLegs(QelTSharedPointer<FinalAreaGunner>& seen) {
  std::vector<RoadLeg> legs(2);
  legs[0].name = "final-area-01-arrival.replay";
  legs[0].helper = [] { return QelTSharedPointer<ReplayWatch>(new FinalAreaGunner); };
  legs[0].finished = [] {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getAreaCode(), qeldemo::kMbsO01Area) << "the sixth boss's end led into the final area";
    EXPECT_TRUE(game->isGameFlag(160)) << "the arrival played";
    uint32_t area = 0;
    std::memcpy(&area, game->mResume + cGameManager::kResArea, 4);
    EXPECT_EQ(area, qeldemo::kMbsO01Area) << "and saved there";
  };
  legs[1].name = "final-area-02-true-ending.replay";
  legs[1].helper = [&seen] {
    seen = new FinalAreaGunner;
    return QelTSharedPointer<ReplayWatch>(seen.get());
  };
  legs[1].finished = [&seen] {
    ASSERT_TRUE(seen);
    for (int32_t flag : FinalAreaGunner::kStoryFlags) EXPECT_TRUE(seen->flagsSeen.count(flag)) << "game flag " << flag;
    const std::vector<std::string>& sc = seen->scenes;
    const auto stage = std::find(sc.rbegin(), sc.rend(), "cSceneStage");
    ASSERT_NE(stage, sc.rend());
    EXPECT_EQ(std::vector<std::string>(stage.base() - 1, sc.end()),
              (std::vector<std::string>{"cSceneStage", "cSceneEDTrueDemo", "cSceneStaffRoll", "cSceneEDTrueDemo",
                                        "cSceneOmakeDemo", "cSceneDemoAutoSave", "cSceneOmakeDemo", "cSceneTitle",
                                        "cSceneFileSelect"}));
    EXPECT_TRUE(seen->shownClear) << "the file select shows the slot cleared";
  };
  for (RoadLeg& leg : legs) {
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  return legs;
}

TEST(FinalAreaRoadReplay, TheRecordedLogPasses_FromTheSixthBossToTheTitleAfterTheTrueEnding) {
  QelTSharedPointer<FinalAreaGunner> seen;
  const std::vector<RoadLeg> legs = finalAreaLegs(seen);
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs, demoSave());
  ASSERT_EQ(runs.size(), legs.size());
  if (recordedRoad(legs, runs)) GTEST_SKIP() << "recorded the final area's legs";
}

// What the player reads on the way, in the Japanese the demo's save is set
// to: every talk page stands on the screen with its text inside its window,
// from the rival's attack through Hobb's, the final boss's and the finale's
// talks to the true ending's and the epilogue's.
TEST(FinalAreaRoadReplay, EveryTalkPageOnTheWayStandsOnTheScreenInsideItsWindow) {
  QelTSharedPointer<FinalAreaGunner> seen;
  std::vector<RoadLeg> legs = finalAreaLegs(seen);
  ASSERT_FALSE(::testing::Test::HasFailure());
  static PageWatch pages;
  static std::vector<std::string> texts;
  pages = PageWatch();
  texts.clear();
  for (RoadLeg& leg : legs) {
    leg.finished = nullptr;
    leg.watch = [name = leg.name](uint32_t frame) {
      const std::vector<Shown> shown = shownNow();
      if (!pages.stands(shown)) return;
      const std::string page = name + " page " + std::to_string(++pages.pages);
      checkShown(page, frame, shown);
      for (const Shown& s : shown) {
        texts.push_back(textOf(s));
        EXPECT_TRUE(roadPictureBeyondAscii(texts.back())) << page << " reads \"" << texts.back() << "\"";
      }
    };
  }
  playRoad(legs, demoSave());
  // The first page of the rival's attack, Hobb's second, the first page of
  // the first form's waking talk, the finale's, the true ending's and the
  // epilogue's, in that order.
  const char* marks[] = {"ソリム：待っていると", "ホブ：わしは一番深い部屋の門番じゃ。", "聞こえる？", "まだ立っている！",
                         "聞いて。", "オメル：守り手たちは"};
  auto from = texts.begin();
  for (const char* mark : marks) {
    from = std::find_if(from, texts.end(), [&](const std::string& t) { return t.rfind(mark, 0) == 0; });
    EXPECT_NE(from, texts.end()) << "a page reading \"" << mark << "...\" after the one before";
  }
}

}  // namespace
