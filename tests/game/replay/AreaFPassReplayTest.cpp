// Replays of Pellit's quest on planet F, from boot on the demo data, each on
// a save whose first slot is rewritten from a demo slot. With mid-boss F01
// beaten, the tank on the shelf of area F's side map (the demo save's slot
// 16, before the arena's doorway) drives back west and hears Pellit's word
// on the locked pass, then east to the arena's east wall, where the pass is
// still shut, and back west onto the shelf's pad, which takes off to the
// planet map at the second planet F. Once her booster is found, the same
// wall opens and gives the pass's key. The booster lies on medium planet
// F-1's stage while her quest runs: the tank lands there on its start,
// drives into the empty arena and takes it, and drives back onto the pad
// and takes off to the planet map.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoAreaFSide.h"
#include "tools/demo/QelDemoMbsF01.h"
#include "tools/demo/QelDemoPlanetMap.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// F01 beaten: fight 15 won (15), its opening and end talks heard (145, 146)
// and its item (311).
const std::vector<int32_t> kPassF01Beaten = {15, 145, 146, 311};
constexpr int32_t kPassQuestRunning = 172, kPassBoosterFlag = 295, kPassKeyFlag = 298;

// Every frame: the pass's events that ran, in order, where the tank stood,
// where it took the booster, and whether the planet map came up.
struct PassWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = demo != nullptr ? EvCmdSeq::getRunningEventNo(demo) : 0;
    const bool pass = event == qeldemo::kAreaFSidePassWordEvent || event == qeldemo::kAreaFSidePassShutEvent ||
                      event == qeldemo::kAreaFSidePassOpenEvent;
    if (pass && (events.empty() || events.back() != event)) events.push_back(event);
    if (cWork* p = game->getPlayer()) at = p->mObjController.mPosition;
    if (game->isGameFlag(kPassBoosterFlag) && boosterAt.x == 0.0f) boosterAt = at;
    if (cSceneStageSelect::current() != nullptr) {
      onMap = true;
      if (cWork* ship = game->getPlayer()) shipAt = ship->mObjController.mPosition;
    }
  }
  bool ran(int32_t event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
  std::vector<int32_t> events;
  QelVec3 at, boosterAt, shipAt;
  bool onMap = false;
};

// Plays the log on the demo save with slot 0 rewritten from `slot`, resuming
// in `area` at `start`, with the flags set besides.
void playPass(const char* log, int32_t slot, uint32_t area, const float start[2], std::vector<int32_t> flags,
              std::function<void(const PassWatch&)> checks) {
  QelTSharedPointer<PassWatch> watch;
  GameReplaySetup setup;
  setup.name = log;
  setup.started = [&](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, slot);
    qelsave::setResume(data, 0, area, start);
    for (int32_t flag : flags) ASSERT_TRUE(qelsave::setGameFlagBit(data, 0, flag, true)) << flag;
    ASSERT_TRUE(writeBackupSave(data));
    watch = new PassWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&](QelTestEngine&) {
    watch->detach();
    checks(*watch);
  };
  checkGameReplay(std::string(log) + ".replay", setup);
}

void playOnShelf(const char* log, std::vector<int32_t> flags, std::function<void(const PassWatch&)> checks) {
  flags.insert(flags.end(), kPassF01Beaten.begin(), kPassF01Beaten.end());
  playPass(log, qelsave::kDemoMbsF01Slot, qelsave::kDemoMbsF01Area, qelsave::kDemoMbsF01Start, flags, checks);
}

TEST(AreaFPassReplay, TheRecordedLogPasses_PellitsWordOnThePassThenTheWallIsStillShut) {
  playOnShelf("area-f-pass-talks", {}, [](const PassWatch& w) {
    cGameManager* game = getGameManager();
    EXPECT_EQ(w.events, (std::vector<int32_t>{qeldemo::kAreaFSidePassWordEvent, qeldemo::kAreaFSidePassShutEvent}))
        << "the word on the way back west, then the shut pass at the wall";
    EXPECT_TRUE(game->isGameFlag(149)) << "the word was read";
    EXPECT_TRUE(game->isGameFlag(kPassQuestRunning)) << "and Pellit's quest runs";
    EXPECT_TRUE(game->isGameFlag(150)) << "the shut pass was read";
    EXPECT_TRUE(game->isSystemFlag(54) && game->isSystemFlag(55));
    EXPECT_FALSE(game->isGameFlag(151)) << "without the booster the pass stays shut";
    EXPECT_FALSE(game->isGameFlag(kPassKeyFlag));
    EXPECT_TRUE(w.onMap) << "the tank took off from the shelf's pad";
    const qeldemo::MapPlanet& second = qeldemo::kMapFarPlanets[3];
    EXPECT_NEAR(w.shipAt.x, second.x, 80.0f) << "back at the second planet F";
    EXPECT_NEAR(w.shipAt.y, second.y, 80.0f);
  });
}

TEST(AreaFPassReplay, TheRecordedLogPasses_WithTheBoosterTheWallOpensAndGivesThePassKey) {
  playOnShelf("area-f-pass-key", {149, 150, kPassQuestRunning, kPassBoosterFlag}, [](const PassWatch& w) {
    cGameManager* game = getGameManager();
    EXPECT_EQ(w.events, (std::vector<int32_t>{qeldemo::kAreaFSidePassOpenEvent})) << "only the open pass plays";
    EXPECT_TRUE(game->isGameFlag(151));
    EXPECT_TRUE(game->isGameFlag(kPassKeyFlag)) << "the pass's key";
    EXPECT_FALSE(game->isGameFlag(kPassQuestRunning)) << "the quest is over";
    EXPECT_TRUE(game->isSystemFlag(56)) << "the talk and the key's popup ran to their end";
    EXPECT_NEAR(w.at.x, qeldemo::kAreaFSidePassWallX, 48.0f) << "at the arena's east wall";
  });
}

TEST(AreaFPassReplay, TheRecordedLogPasses_TheBoosterLiesOnF1WhilePellitsQuestRuns) {
  const float start[2] = {qeldemo::kMbsF01StartX, qeldemo::kMbsF01Floor + 8.0f};
  std::vector<int32_t> flags = kPassF01Beaten;
  flags.insert(flags.end(), {149, kPassQuestRunning});
  playPass("area-f-booster", qelsave::kDemoMbsF01Slot, qeldemo::kMbsF01StageArea, start, flags,
           [](const PassWatch& w) {
             cGameManager* game = getGameManager();
             EXPECT_TRUE(game->isGameFlag(kPassBoosterFlag)) << "the booster was taken";
             EXPECT_NEAR(w.boosterAt.x, qeldemo::kMbsF01BoosterX, 48.0f) << "in F-1's arena";
             EXPECT_TRUE(w.onMap) << "the tank took off from F-1's pad";
           });
}

}  // namespace
