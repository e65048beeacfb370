// TwinRuin through the guest's gunners' room: the demo save's dungeon slot,
// turned into a guest game with a full top-view gauge, resumes just inside
// the room's doorway; the guest walks in, the shield bearer and the guns
// open their counter windows as they attack, and the TwinRuin key, tapped
// through the strikes, chains from one of them to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/actor/cEmWork.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshSkarleT03Control.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoTopStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

struct GunRoomRuinWatch {
  int32_t strikes = 0;
  // The kinds of work struck, and whether every one stood in the room.
  std::set<uint32_t> struckKinds;
  bool allInRoom = true;
  bool backOnFoot = false;
  bool ruined = false;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr || !guest->mTwinRuin) return;
    const bool inRuin = guest->mActionState == cPlTSkarle::kTwinRuin;
    ruined |= inRuin;
    backOnFoot |= ruined && !inRuin && guest->isBodyVisible();
    const cPshSkarleT03TwinRuin* shot = guest->mTwinRuin->getShot();
    if (shot == nullptr) return;
    strikes = std::max(strikes, static_cast<int32_t>(shot->mStrikeSides.size()));
    for (const QelTWeakPointer<cWork>& link : shot->mHitList) {
      cWork* work = link.get();
      if (work == nullptr) continue;
      struckKinds.insert(work->mWorkDef);
      QelVec3 c;
      work->getCenterPos(c);
      using qeldemo::kGuestGunRoomColumns, qeldemo::kGuestGunRoomRows;
      allInRoom &= c.x >= 16.0f * kGuestGunRoomColumns[0] && c.x < 16.0f * (kGuestGunRoomColumns[1] + 1) &&
                   c.y >= 16.0f * kGuestGunRoomRows[0] && c.y < 16.0f * (kGuestGunRoomRows[1] + 1);
    }
  }
};

void writeGuestGunRoomSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  qelsave::setResume(data, qelsave::kDemoDungeonSlot, qelsave::kDemoDungeonArea, qeldemo::kGuestGunRoomStart);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopGauge, {100}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopGunRoomReplay, TheRecordedLogPasses_TwinRuinChainsThroughTheGunnersRoom) {
  static GunRoomRuinWatch watch;
  watch = GunRoomRuinWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-gun-room";
  setup.started = &writeGuestGunRoomSave;
  setup.watch = [](uint32_t) { watch.look(); };
  setup.finished = [](QelTestEngine&) {
    EXPECT_GE(watch.strikes, 3) << "the first strike and at least two chained to it";
    EXPECT_TRUE(watch.allInRoom) << "every gunner struck stood in the room";
    EXPECT_TRUE(watch.struckKinds.count(0x108) != 0) << "the guns were among them";
    EXPECT_TRUE(watch.struckKinds.count(0x104) != 0) << "and so was the shield bearer";
    EXPECT_TRUE(watch.backOnFoot) << "the pilot came back";
  };
  checkGameReplay("guest-top-gun-room.replay", setup);
}

}  // namespace
