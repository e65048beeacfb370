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
#include <memory>
#include <string>
#include <vector>

#include "game/flow/cDataManager.h"
#include "tests/game/replay/Bs06Fight.h"
#include "tests/game/replay/FinalAreaWatch.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/TalkPages.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

std::vector<uint8_t> demoSave() {
  cDataManager data;
  qelsave::buildDemoImage(data);
  return qelsave::encodeSaveFile(data);
}

// The legs; the second's watch is kept in `seen` for the checks of its end.
std::vector<RoadLeg> finalAreaLegs(QelTSharedPointer<FinalAreaWatch>& seen) {
  std::vector<RoadLeg> legs(2);
  legs[0].name = "final-area-01-arrival.replay";
  legs[0].fights = {sixthBossFighter()};
  legs[0].finished = expectFinalAreaArrivalSaved;
  legs[1].name = "final-area-02-true-ending.replay";
  makeTrueEndingLeg(legs[1], seen);
  for (RoadLeg& leg : legs) {
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  return legs;
}

TEST(FinalAreaRoadReplay, TheRecordedLogPasses_FromTheSixthBossToTheTitleAfterTheTrueEnding) {
  QelTSharedPointer<FinalAreaWatch> seen;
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
  QelTSharedPointer<FinalAreaWatch> seen;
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
  // The first form's fall plays the finale; the room its end demo sets the
  // pilot down in does not play it again.
  const auto finales = std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(marks[3], 0) == 0; });
  EXPECT_EQ(finales, 1) << "the finale's first page was read once";
}

}  // namespace
