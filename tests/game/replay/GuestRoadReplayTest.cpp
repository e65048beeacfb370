// The guest's own road: her new game played from the title through area A
// and on to planet B as a chain of logs on one save
// (tests/replays/guest-road-NN-<leg>.replay), each leg booting the game
// afresh and continuing the save the leg before it wrote. The first starts
// her new game from the extras and walks and jumps the first stage to the
// dungeon's door, whose warp saves; the second continues that slot in the
// dungeon, beats the first boss with her laser, locked on it by her dash
// (the fight checked for hits of her own weapons alone), takes the Hover it
// drops and walks back out of the door, which saves again; the third calls
// her giant onto pad 01, gets in and takes off to the planet map, which
// saves; the fourth flies to planet B, lands and gets into her giant there.
// On every frame of a stage she is her own pilot: on foot, in her top view
// or in her giant.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/resource/QelRes.h"
#include "game/bosses/boss01/cBsWork01.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlTSkarle.h"
#include "game/players/cPlSMAGiantPibbo.h"
#include "game/players/cPlSpaceShip.h"
#include "tests/game/replay/RoadReplay.h"
#include "tests/game/replay/RoadScreens.h"
#include "tests/game/replay/TalkPages.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

constexpr uint32_t kFirstStage = 0x1000002, kPlanetBStage = 0x2000004;
// The first boss's beaten flag, and the Hover's, which lets a vehicle take
// off from pad 01.
constexpr int32_t kFirstBossBeaten = 1, kHover = 307;
// Her pilot set's kinds: her giant, on foot on a side view, and her top view.
constexpr int32_t kGuestGiant = 6, kGuestOnFoot = 7, kGuestTop = 8;

// Reads the messages that stand on the screen on her way.
struct GuestMessages : ReplayWatch {
  void look() override {
    ++frame;
    if (const std::vector<Shown> shown = shownNow(); pages.stands(shown)) {
      checkShown("message " + std::to_string(pages.messages + 1), frame, shown);
      for (const Shown& s : shown) messages.push_back(textOf(s));
      ++pages.messages;
    }
  }
  uint32_t frame = 0;
  PageWatch pages;
  std::vector<std::string> messages;
};

// Frames of a stage whose player is not of the guest's pilot set, and
// those she drives her giant in.
int otherPilotFrames = 0, giantFrames = 0;
void watchPilot(uint32_t) {
  cGameManager* game = getGameManager();
  if (!game || topArea() == 0 || !game->getPlayer()) return;
  if (game->playerKind() / 3 != 2) ++otherPilotFrames;
  if (cPlSMAGiantPibbo::dtiCast(game->getPlayer())) ++giantFrames;
}

// Where a leg ended: on the stage as her own pilot of the kind.
void expectGuestOn(uint32_t area, int32_t kind) {
  EXPECT_EQ(topArea(), area);
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->playerKind(), kind);
  if (kind == kGuestTop) EXPECT_NE(cPlTSkarle::dtiCast(game->getPlayer()), nullptr) << "her top view";
  else if (kind == kGuestGiant) EXPECT_NE(cPlSMAGiantPibbo::dtiCast(game->getPlayer()), nullptr) << "her giant";
  else EXPECT_NE(cPlSSkarle::dtiCast(game->getPlayer()), nullptr) << "her on foot";
  EXPECT_EQ(otherPilotFrames, 0) << "she stayed her own pilot";
}

// On the planet map with her giant for the ship.
void expectGuestShipOnTheMap() {
  EXPECT_EQ(topSceneName(), "cSceneStageSelect");
  cGameManager* game = getGameManager();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->playerKind(), kGuestGiant);
  const cPlSpaceShip* ship = cPlSpaceShip::dtiCast(game->getPlayer());
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->mCreateArgs[0], 1) << "the ship of her pilot set";
}

std::vector<RoadLeg> guestLegs() {
  std::vector<RoadLeg> legs(4);
  legs[0].name = "guest-road-01-area-a-stage.replay";
  legs[0].finished = [] { expectGuestOn(qelsave::kDemoDungeonArea, kGuestTop); };
  legs[1].name = "guest-road-02-area-a-dungeon.replay";
  auto messages = std::make_shared<QelTSharedPointer<GuestMessages>>();
  legs[1].helper = [messages] {
    *messages = new GuestMessages;
    return QelTSharedPointer<ReplayWatch>(messages->get());
  };
  legs[1].fights = {{"the first boss", isWork<cBsWork01>}};
  legs[1].finished = [messages] {
    expectGuestOn(kFirstStage, kGuestOnFoot);
    EXPECT_TRUE(getGameManager()->isGameFlag(kFirstBossBeaten)) << "the first boss beaten";
    EXPECT_TRUE(getGameManager()->isGameFlag(kHover)) << "the Hover the boss dropped";
    ASSERT_EQ((*messages)->messages.size(), 1u) << "the one message on her way is the Hover's";
    EXPECT_EQ((*messages)->messages[0].rfind("ホバーを手に入れた。", 0), 0u) << (*messages)->messages[0];
  };
  legs[2].name = "guest-road-03-area-a-takeoff.replay";
  legs[2].finished = [] {
    expectGuestShipOnTheMap();
    EXPECT_GT(giantFrames, 0) << "she took off in her giant";
    EXPECT_EQ(otherPilotFrames, 0) << "she stayed her own pilot";
  };
  legs[3].name = "guest-road-04-planet-b.replay";
  legs[3].finished = [] {
    expectGuestOn(kPlanetBStage, kGuestGiant);
    QelSResPool* pool = QelSResPool::getInstance();
    ASSERT_NE(pool, nullptr);
    EXPECT_NE(pool->find("set_skarle_b_s00.stb"), nullptr) << "her object set of the stage";
    EXPECT_EQ(pool->find("set_b_s00.stb"), nullptr) << "and not the first pilot's";
  };
  // Her road is played in Japanese, in the window and full screen on a
  // 1920 x 1080 display by turns, so that its screens are met in the other
  // language than the first pilot's road.
  for (size_t i = 0; i < legs.size(); ++i) legs[i].setting = &kScreenSettings[i % 2 == 0 ? 1 : 3];
  legs[0].screenCues.push_back(startCaptionCue("guest_mission_start"));
  legs[1].screenCues.push_back(warningCallCue("guest_warning_call"));
  legs[1].screenCues.push_back(bossWarningCue("guest_first_boss_warning"));
  legs[1].screenCues.push_back(firstHitCue("guest_first_boss_first_hit"));
  for (RoadLeg& leg : legs) {
    leg.watch = &watchPilot;
    std::string error;
    EXPECT_TRUE(readGameReplay(leg.name, leg.log, &error)) << error;
  }
  return legs;
}

TEST(GuestRoadReplay, TheRecordedLogPasses_HerNewGameLeavesAreaAForPlanetB) {
  otherPilotFrames = giantFrames = 0;
  const std::vector<RoadLeg> legs = guestLegs();
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::vector<RoadLegRun> runs = playRoad(legs, {}, "guest_stage_");
  ASSERT_EQ(runs.size(), legs.size());
  if (recordedRoad(legs, runs)) GTEST_SKIP() << "recorded the guest's legs";
}

// Without her fire the first boss lives through the second leg: its doors
// stay shut and she never walks out, so the leg parts from its log, named
// with the frame it parts at.
TEST(GuestRoadReplay, ABossLeftAliveBreaksTheSecondLegByName) {
  otherPilotFrames = 0;
  std::vector<RoadLeg> legs = guestLegs();
  legs.resize(2);
  ASSERT_FALSE(::testing::Test::HasFailure());
  for (QelReplayLog::Change& change : legs[1].log.changes) std::erase(change.held, std::string("Attack1"));
  bool bossLived = false;
  legs[0].finished = nullptr;
  // The boss lives, which its fight check would report.
  legs[1].fights.clear();
  legs[1].finished = [&bossLived] { bossLived = !getGameManager()->isGameFlag(kFirstBossBeaten); };
  legs[1].stopOnceParted = true;
  const std::vector<RoadLegRun> runs = playRoad(legs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].mismatch, "");
  EXPECT_EQ(runs[1].mismatch.rfind(legs[1].name + ": the state first differs at frame ", 0), 0u) << runs[1].mismatch;
  EXPECT_TRUE(bossLived);
}

}  // namespace
