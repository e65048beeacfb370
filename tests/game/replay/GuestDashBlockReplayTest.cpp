// The guest's dash room again, from a slot that resumes inside it with the
// TideSnare chosen: the guest binds the flower west of the door in a water
// block, then dashes into the block. The dash's block-move contact pushes
// the block along and the guest bounces off it without locking anything on.
#include <gtest/gtest.h>

#include <cstring>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWaterDindBlock.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Slot 0: the guest on foot at the room's door, the TideSnare chosen and
// three dash charges.
void writeDashBlockSlot(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, qeldemo::kGuestRoomDoorX[1]);
  const uint32_t area = 0x1000002u;
  const float pos[3] = {qeldemo::kGuestRoomDoorX[1], qeldemo::kRoomFloorY + 8.0f, 0.0f};
  // Twenty bytes: the area code fills 0 to 3 and the three position floats fill 8 to 19, while
  // bytes 4 to 7 are not written here.
  qelsave::Bytes at(4 + 4 + sizeof pos);
  std::memcpy(at.data(), &area, 4);
  std::memcpy(at.data() + 8, pos, sizeof pos);
  // A failed ASSERT returns from this function alone, so the later fields and the save are
  // skipped, but the test body is not ended by it.
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kResArea, at));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecPilotHp, {8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cPlSkarleInformation::kRecSideWeapon,
                                    {uint8_t(cPsh_Skarle_S02Control::kTideSnare)}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cPlSkarleInformation::kRecDashCharges, {3}));
  // Written last, because the patches above change only the local data.
  ASSERT_TRUE(writeBackupSave(data));
}

// Sampled through look() while the log plays. The flags only ever go from false to true, so a
// state that lasts a single look still counts at the end.
struct DashBlockSeen {
  bool bound = false, blockHit = false, pushed = false, bounce = false, locked = false;
  float blockX = 0.0f, firstBlockX = 0.0f;
  void look(cGameManager* game) {
    // While the player is absent or not the guest on foot, the whole look is skipped, the block's
    // position included.
    cPlSSkarle* guest = cPlSSkarle::dtiCast(game->getPlayer());
    if (guest == nullptr) return;
    const uint8_t s0 = guest->stateCode(0);
    const bool dashing = s0 == cPlSSkarle::kStateGroundDash || s0 == cPlSSkarle::kStateRiftSprint;
    if (dashing && guest->mSubWeapon && guest->mSubWeapon->isBlockMoveHit()) blockHit = true;
    // Needs blockHit first, so an enemy touch from before the dash struck the block is not taken
    // for the bounce.
    if (blockHit && s0 == cPlSSkarle::kStateEnemyTouch) {
      bounce = true;
      locked |= guest->mLockOn && guest->mLockOn->hasTarget();
    }
    // Both groups are searched and the cast picks out the water blocks. With several blocks,
    // blockX keeps the last one visited.
    for (int32_t group : {cWorkGroup::kHitWorks, cWorkGroup::kGimmicks})
      if (cWorkGroup* works = game->getWorkGroup(group))
        works->forEach([this](QelWorkBase* w) {
          cGmkWaterDindBlock* block = cGmkWaterDindBlock::dtiCast(w);
          if (block == nullptr) return;
          blockX = block->mObjController.mPosition.x;
          // Must run before bound is set: the start position is taken once, and in the other order
          // it would stay 0.
          if (!bound) firstBlockX = blockX;
          bound = true;
          pushed |= block->mPushed != 0;
        });
  }
};

TEST(GuestDashBlockReplay, TheDashPushesAWaterBlockAndBouncesOffItWithoutALock) {
  GameReplaySetup setup;
  setup.name = "guest-dash-block";
  setup.started = &writeDashBlockSlot;
  setup.talksRead = kFirstStageTalks;
  // Static, so that the lambdas below can reach it without a capture; the reset clears what an
  // earlier run in the same process left.
  static DashBlockSeen seen;
  seen = DashBlockSeen{};
  setup.watch = [](uint32_t) {
    if (cGameManager* game = getGameManager()) seen.look(game);
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(seen.bound) << "the TideSnare bound the flower in a water block";
    EXPECT_TRUE(seen.blockHit) << "the dash's block-move contact struck the block";
    EXPECT_TRUE(seen.pushed) << "which the hit pushed";
    // Compares the last position seen with the first: a block first seen at x 100 must end beyond
    // 108.
    EXPECT_GT(seen.blockX, seen.firstBlockX + 8.0f) << "east, the way the guest dashed";
    EXPECT_TRUE(seen.bounce) << "the guest bounced off the block";
    // This would also hold had no bounce been seen, so it means something only together with the
    // check above.
    EXPECT_FALSE(seen.locked) << "with nothing locked on";
  };
  checkGameReplay("guest-dash-block.replay", setup);
}

}  // namespace
