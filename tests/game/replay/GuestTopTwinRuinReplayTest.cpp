// TwinRuin as a player strikes with it: the demo save's dungeon slot,
// turned into a guest game with a full top-view gauge, continues in the
// dungeon, its entrance group moved into the start room; the gunners at
// the entrance open their counter windows as they fire, the TwinRuin key
// strikes one of them and, tapped again during the strike, chains a second
// strike on the next.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshSkarleT03Control.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct TwinRuinWatch {
  int32_t strikes = 0;
  bool hidden = false;
  bool backOnFoot = false;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr || !guest->mTwinRuin) return;
    if (const cPshSkarleT03TwinRuin* shot = guest->mTwinRuin->getShot())
      strikes = std::max(strikes, static_cast<int32_t>(shot->mStrikeSides.size()));
    const bool inRuin = guest->mActionState == cPlTSkarle::kTwinRuin;
    hidden |= inRuin && !guest->isBodyVisible();
    backOnFoot |= hidden && !inRuin && guest->isBodyVisible();
  }
};

void writeGuestTwinRuinSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopGauge, {100}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopTwinRuinReplay, TheRecordedLogPasses_TheGuestStrikesAGunnerWithTwinRuinAndChainsASecondStrike) {
  static TwinRuinWatch watch;
  watch = TwinRuinWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-twinruin";
  setup.started = &writeGuestTwinRuinSave;
  setup.writeData = &writeDemoDataWithGroupAtStart;
  setup.watch = [](uint32_t) { watch.look(); };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(watch.hidden) << "the pilot vanished for the strike";
    EXPECT_EQ(watch.strikes, 2) << "the first strike and one chained to it";
    EXPECT_TRUE(watch.backOnFoot) << "the pilot came back";
  };
  checkGameReplay("guest-top-twinruin.replay", setup);
}

}  // namespace
