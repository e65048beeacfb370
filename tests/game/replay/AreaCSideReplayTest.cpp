// A replay through area C's side stage, from boot on the demo data: a save
// whose first slot holds the demo save's slot 20, resuming by the landing
// pad, is continued from the file select. The pilot walks east into the box
// of the area's first talk (event 24), whose pages Decide reads, and on into
// the box of the second (event 25), read the same way; he turns back west
// to the door Dungeon0 and goes in with MultiUp, into area C's top-view map,
// mid-boss C01's hall, where the box inside its door begins fight 12.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoBs03Stage.h"
#include "tools/demo/QelDemoMidBossArenas.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Every frame: the areas the game was in and the events that ran, each in
// order, the fight that began and where the player stood.
struct AreaCWatch : ReplayWatch {
  void look() override {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    const uint32_t area = game->getAreaCode();
    if (areas.empty() || areas.back() != area) areas.push_back(area);
    EvCmdSeq::cDemo* demo = game->peekDemo();
    const int32_t event = demo != nullptr ? EvCmdSeq::getRunningEventNo(demo) : 0;
    if (event != 0 && (events.empty() || events.back() != event)) events.push_back(event);
    if (cWork* p = game->getPlayer()) player = p->mObjController.mPosition;
    if (cEventBossState* fight = bossEventState(); fight && fight->mRecord.mCode != cEventBossRecord::kNoBoss)
      code = fight->mRecord.mCode;
  }
  std::vector<uint32_t> areas;
  int32_t code = -1;
  std::vector<int32_t> events;
  QelVec3 player;
};

TEST(AreaCSideReplay, TheRecordedLogPasses_TheTalksOnTheIceAndTheDoorIntoMidBossC01sHall) {
  QelTSharedPointer<AreaCWatch> watch;
  GameReplaySetup setup;
  setup.name = "area-c-side-door";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoBs03Slot);
    const float byThePad[2] = {qeldemo::kBs03StartX + 40.0f, qelsave::kDemoBs03Start[1]};
    qelsave::setResume(data, 0, qeldemo::kBs03StageArea, byThePad);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new AreaCWatch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameFlag(119)) << "the first talk on the ice was read";
    EXPECT_TRUE(game->isGameFlag(120)) << "the talk of the draught from below was read";
    const std::vector<int32_t>& e = watch->events;
    const auto first = std::find(e.begin(), e.end(), qeldemo::kBs03ArrivalEvent);
    EXPECT_NE(first, e.end()) << "event 24 ran";
    EXPECT_NE(std::find(first, e.end(), qeldemo::kBs03DraughtEvent), e.end()) << "event 25 ran after it";
    const std::vector<uint32_t> expected = {qeldemo::kBs03StageArea, qeldemo::kMbsC01Area};
    const auto side = std::find(watch->areas.begin(), watch->areas.end(), qeldemo::kBs03StageArea);
    ASSERT_NE(side, watch->areas.end()) << "the slot resumed on area C's side stage";
    EXPECT_EQ(std::vector<uint32_t>(side, watch->areas.end()), expected) << "through the door into the hall";
    EXPECT_EQ(watch->code, qeldemo::kMbsC01Fight) << "the hall's box began mid-boss C01's fight";
    EXPECT_GT(watch->player.y, qeldemo::kMbsC01StartY) << "walked in from the door";
  };
  checkGameReplay("area-c-side-door.replay", setup);
}

}  // namespace
