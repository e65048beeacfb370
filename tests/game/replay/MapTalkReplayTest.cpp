// A replay of the space map's first talk, from boot on the demo data: a save
// whose first slot holds the demo save's slot 30 (slot 9 with none of the
// map's talks heard) is continued from the file select, the tank takes off
// from pad 01, and once the ship is on the map its first talk opens; a
// skip is refused on this first playing, and Decide reads the talk to its
// end. The button panel under the ship names planet A from the table: the
// save's game has heard area A's arrival talk.
#include <gtest/gtest.h>

#include <string>

#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/menus/cHudStageSelectInfo.h"
#include "game/menus/cHudTextBase.h"
#include "game/scenes/cSceneStageSelect.h"
#include "tests/game/replay/GameReplay.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The frame the skip key goes down in the log.
constexpr uint32_t kSkipFrame = 2400;

struct TalkSeen {
  uint32_t shipFrame = 0, talkFrame = 0, talkEnd = 0;
  bool talkingAfterSkip = false;
  uint32_t area = 0;
  std::string planetAName;
};

TEST(MapTalkReplay, TheRecordedLogPasses_TheMapsFirstTalkOpensOnceTheShipIsThereAndRefusesASkip) {
  TalkSeen seen;
  GameReplaySetup setup;
  setup.name = "planet-map-first-talk";
  setup.started = [](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMapTalkSlot);
    ASSERT_TRUE(writeBackupSave(data));
  };
  setup.watch = [&seen](uint32_t frame) {
    cGameManager* game = getGameManager();
    EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
    if (!game || !demo) return;
    if (demo->mMapId == 0x900002f && game->getPlayer() && !seen.shipFrame) seen.shipFrame = frame;
    const bool talking = demo->isTalkRunning();
    if (talking && !seen.talkFrame) seen.talkFrame = frame;
    if (talking) seen.talkEnd = frame;
    if (frame == kSkipFrame + 5) seen.talkingAfterSkip = talking;
    if (cSceneStageSelect* map = cSceneStageSelect::current())
      if (cHudStageSelectBtnInfo* button = map->mButtonInfo.get())
        if ((button->mPanelFlags & cHudStageSelectInfoBase::kOpen) && button->nameText() &&
            button->nameText()->textSprite() && map->mSelectKind == cStageSelectView::kLargePlanet &&
            map->mSelectIndex == 0)
          seen.planetAName = button->nameText()->textSprite()->mText.c_str();
  };
  setup.finished = [&seen](QelTestEngine&) {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_GT(seen.shipFrame, 0u) << "the take-off opened the map and its ship";
    EXPECT_GT(seen.talkFrame, seen.shipFrame) << "the talk waits for the ship";
    EXPECT_LT(seen.talkFrame, kSkipFrame) << "the talk is open when the skip key goes down";
    EXPECT_TRUE(seen.talkingAfterSkip) << "a first playing cannot be skipped";
    EXPECT_TRUE(game->isGameFlag(104));
    EXPECT_TRUE(game->isSystemFlag(9)) << "read to its end";
    EXPECT_EQ(seen.planetAName, "惑星A") << "the button panel over planet A";
  };
  checkGameReplay("planet-map-first-talk.replay", setup);
}

}  // namespace
