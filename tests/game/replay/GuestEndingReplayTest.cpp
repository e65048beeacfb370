// The guest pilot's ending played through the final area, as a chain of
// two logs on one save (tests/replays/guest-final-area-NN-<leg>.replay),
// each leg booting the game and continuing the slot the leg before it
// saved. No file of the demo save starts the guest near the final area: the
// first leg takes the demo save's guest file (File 11, slot 10: her vehicle,
// her game cleared) moved to the first row and its resume point to the
// final area's arrival, whose guest script saves at once. The second
// continues there: her item on the ledge, whose message Decide closes and
// whose collection lets O01's rematch take place, the ledge's door down to
// the west end, mid-boss O01's first match and its rematch, both won by her
// vehicle's gun under the fight check, the door beyond
// Hobb into the first form's hall, the first
// form's waking and its fight, which she wins on foot under the fight
// check: out of her vehicle, her TideSnare catches the form's hanging gale
// shells and her dash throws them back at it, and she gets back in while
// the form dies; the guest is then set down in the room under the hall; her finale flashes white, her door a few steps east
// takes her up to the second form's arena and its fight, which her
// vehicle's gun wins under the fight check. Its end marks the
// last fight, and the stage starts her ending: her credits with the giant
// vehicle, the pilot and her support unit riding beside it, their
// thank-you picture over her backdrop, which Decide passes, the auto-save
// and the title; Decide there opens the file select on the slot, shown
// cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/scenes/cSceneStaffRollSkarle.h"
#include "tests/game/replay/FinalAreaWatch.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/RoadScreens.h"
#include "tests/game/replay/TalkPages.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStaffRoll* staffRoll() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? dynamic_cast<cSceneStaffRoll*>(scenes->topScene()) : nullptr;
}

// The credit lines rising on the screen.
std::vector<cSceneStaffRoll::cHudStaffText*> staffLines() {
  std::vector<cSceneStaffRoll::cHudStaffText*> lines;
  QelSSceneContext* contexts = QelSSceneContext::getInstance();
  QelSceneContext* context = contexts != nullptr ? contexts->current() : nullptr;
  if (context == nullptr) return lines;
  for (const auto& c : context->layerTask(cSceneStaffRoll::kHudLayer)->getChildren())
    if (auto* line = dynamic_cast<cSceneStaffRoll::cHudStaffText*>(c.get()); line && !line->isKill()) lines.push_back(line);
  return lines;
}

// The final area's watch and what the guest's run showed, seen every
// frame (her own shots and throws win every fight).
struct GuestEndingWatch : FinalAreaWatch {
  void look() override {
    FinalAreaWatch::look();
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    ++frame;
    const std::string scene = topSceneName();
    if (scene == "cSceneStage") {
      area = game->getAreaCode();
      kinds.insert(game->playerKind());
    }
    if (cHitWork* player = scene == "cSceneStage" ? cHitWork::dtiCast(game->getPlayer()) : nullptr) {
      const QelVec3& at = player->mObjController.mPosition;
      if (at.x >= qeldemo::kOmegaChangeWest && at.y < qeldemo::kOmegaChangeCeiling) setDown = true;
      if (setDown && at.x >= qeldemo::kOmegaSecondWest && at.y >= qeldemo::kOmegaHallFloor) upFromTheRoom = true;
    }
    EvCmdSeq::cDemo* demo = game->peekDemo();
    if (demo != nullptr && demo->checkFlagBit(2)) endingBit = true;
    // The item's message, where it stands on the screen.
    if (const std::vector<Shown> shown = shownNow(); pages.stands(shown)) {
      checkShown("message " + std::to_string(pages.messages + 1), frame, shown);
      for (const Shown& s : shown) messages.push_back(textOf(s));
      ++pages.messages;
    }
    if (cSceneStaffRoll* roll = staffRoll()) {
      guestRoll |= dynamic_cast<cSceneStaffRollSkarle*>(roll) != nullptr;
      lineCount = roll->mLineCount;
      readLines();
    }
    sawFileSelect |= fileSelectShowsClear().has_value();
  }
  // Each line in the frame it rises past the middle of the screen: its text
  // lies inside the screen.
  void readLines() {
    for (cSceneStaffRoll::cHudStaffText* line : staffLines()) {
      const float y = line->mObjController.mPosition.y;
      if (y < 0.0f || y >= cSceneStaffRoll::cHudStaffText::kDefaultSpeed) continue;
      const std::string name = "credit line " + std::to_string(lines.size() + 1);
      const Shown shown{"line", kRoadPictureScreen, line};
      checkShown(name, frame, {shown});
      lines.push_back(textOf(shown));
    }
  }
  uint32_t frame = 0, area = 0;
  int32_t lineCount = 0;
  bool endingBit = false, setDown = false, upFromTheRoom = false, guestRoll = false, sawFileSelect = false;
  std::set<int32_t> kinds;
  std::vector<std::string> lines;
  PageWatch pages;
  std::vector<std::string> messages;
};

std::vector<uint8_t> guestSave() {
  cDataManager data;
  qelsave::buildDemoImage(data);
  data.copySlot(0, qelsave::kDemoGuestClearedSlot);
  const float start[2] = {qeldemo::kOmegaArrivalX, qeldemo::kOmegaLedgeFloor + 8.0f};
  qelsave::setResume(data, 0, qeldemo::kMbsO01Area, start);
  return qelsave::encodeSaveFile(data);
}

void expectGuestEndingSeen(const GuestEndingWatch& seen) {
  EXPECT_EQ(seen.area, qeldemo::kMbsO01Area);
  EXPECT_EQ(seen.kinds, (std::set<int32_t>{6, 7})) << "her vehicle, and the guest on foot against the first form";
  // Her item, not the rival she never meets, opens the rematch.
  ASSERT_EQ(seen.messages.size(), 1u) << "the one message on her way is her item's";
  EXPECT_EQ(seen.messages[0].rfind("MarshVeilを手に入れた。", 0), 0u) << seen.messages[0];
  EXPECT_FALSE(seen.flagsSeen.count(163)) << "no rival's attack";
  EXPECT_TRUE(seen.flagsSeen.count(30)) << "O01's first match is won";
  EXPECT_TRUE(seen.flagsSeen.count(31)) << "and its rematch";
  EXPECT_TRUE(seen.flagsSeen.count(28)) << "the first form is beaten";
  EXPECT_TRUE(seen.setDown) << "the first form's end set the guest down in the room under its hall";
  EXPECT_TRUE(seen.upFromTheRoom) << "her door took her up from there to the second form's arena";
  EXPECT_TRUE(seen.endingBit) << "the second form's end marked the last fight";
  EXPECT_TRUE(seen.guestRoll) << "the guest's own credits ran";
  const std::vector<std::string>& sc = seen.scenes;
  const auto stage = std::find(sc.begin(), sc.end(), "cSceneStage");
  ASSERT_NE(stage, sc.end());
  EXPECT_EQ(std::vector<std::string>(stage, sc.end()),
            (std::vector<std::string>{"cSceneStage", "cSceneExPlayerEndingDemo", "cSceneStaffRollSkarle",
                                      "cSceneExPlayerEndingDemo", "cSceneDemoAutoSave", "cSceneExPlayerEndingDemo",
                                      "cSceneTitle", "cSceneFileSelect"}));
  // Every line of her credits rose through the screen, in the Japanese the
  // demo save is set to, her name among them.
  EXPECT_GT(seen.lineCount, 0);
  EXPECT_EQ(seen.lines.size(), size_t(seen.lineCount));
  for (const std::string& line : seen.lines) EXPECT_TRUE(roadPictureBeyondAscii(line)) << line;
  EXPECT_NE(std::find(seen.lines.begin(), seen.lines.end(), "スカール"), seen.lines.end());
  EXPECT_TRUE(seen.sawFileSelect);
  EXPECT_TRUE(seen.shownClear) << "the file select shows the slot cleared";
}

TEST(GuestEndingReplay, TheRecordedLogPasses_FromTheFinalAreasArrivalThroughHerCreditsToTheTitle) {
  QelTSharedPointer<GuestEndingWatch> seen;
  std::vector<RoadLeg> legs(2);
  legs[0].name = "guest-final-area-01-arrival.replay";
  legs[0].finished = expectFinalAreaArrivalSaved;
  legs[1].name = "guest-final-area-02-ending.replay";
  legs[1].fights = {midBossO01Fighter(), firstFormFighter(), secondFormFighter()};
  legs[1].helper = [&seen] {
    seen = new GuestEndingWatch;
    return QelTSharedPointer<ReplayWatch>(seen.get());
  };
  legs[1].finished = [&seen] {
    ASSERT_TRUE(seen);
    expectGuestEndingSeen(*seen);
  };
  legs[1].screenCues.push_back(thanksCue("guest_thanks_picture"));
  for (RoadLeg& leg : legs) {
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs, guestSave());
  ASSERT_EQ(runs.size(), legs.size());
  if (recordedRoad(legs, runs)) GTEST_SKIP() << "recorded the guest's final area";
}

}  // namespace
