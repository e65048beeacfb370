// The guest's dash room high over the first area's side-view stage. The
// slot resumes by the door to it with the HookVertex chosen; the guest goes
// in, RiftSprints straight into the low step and hovers, sends out the
// HookVertex formation and dashes at the enemy it locks on to, bounces a
// diagonal RiftSprint between the floor and the low ceiling, then between
// the two walls of the pair at the room's east end.
#include <gtest/gtest.h>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/guest/cPsh_Skarle_S02Control.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using DashRoomInfo = cPlSkarleInformation;

// Slot 0: the guest on foot by the door to its dash room, the HookVertex
// chosen and three dash charges.
void writeDashRoomSlot(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, qeldemo::kGuestRoomDoorX[0]);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecPilotHp, {8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, DashRoomInfo::kRecSideWeapon,
                                    {uint8_t(cPsh_Skarle_S02Control::kHookVertex)}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, DashRoomInfo::kRecDashCharges, {3}));
  ASSERT_TRUE(writeBackupSave(data));
}

struct DashRoomSeen {
  bool inRoom = false, stepHover = false, hookDash = false, hookTouch = false;
  bool ceiling = false, floorAfterCeiling = false, eastWall = false, westWall = false;
  bool straight = false;
  void look(cPlSSkarle* guest) {
    const QelVec3& p = guest->mObjController.mPosition;
    inRoom |= p.y > qeldemo::kRoomFloorY - 8.0f;
    const uint8_t s0 = guest->stateCode(0), s1 = guest->stateCode(1), s2 = guest->stateCode(2);
    const bool sprint = s0 == cPlSSkarle::kStateRiftSprint;
    // A straight dash that ends in a hover short of the low step.
    if (sprint && s1 == 0 && s2 == 0) straight = true;
    else if (s0 == cPlSSkarle::kStateHover && straight && p.x < qeldemo::kGuestRoomStepX) stepHover = true;
    else if (!sprint) straight = false;
    if (sprint && s2 == 1) hookDash = true;
    if (hookDash && s0 == cPlSSkarle::kStateEnemyTouch) hookTouch = true;
    if (sprint && s2 == 6) ceiling = true;
    if (sprint && s2 == 7 && ceiling) floorAfterCeiling = true;
    if (sprint && s2 == 4) eastWall = true;
    if (sprint && s2 == 5) westWall = true;
  }
};

TEST(GuestDashRoomReplay, TheGuestStopsAtTheStepHooksAnEnemyAndBouncesBetweenFloorCeilingAndWalls) {
  GameReplaySetup setup;
  setup.name = "guest-dash-room";
  setup.started = &writeDashRoomSlot;
  setup.talksRead = kFirstStageTalks;
  static DashRoomSeen seen;
  seen = DashRoomSeen{};
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (cPlSSkarle* guest = cPlSSkarle::dtiCast(game->getPlayer())) seen.look(guest);
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(seen.inRoom) << "through the door into the room";
    EXPECT_TRUE(seen.stepHover) << "the straight dash stopped at the low step in a hover";
    EXPECT_TRUE(seen.hookDash) << "a HookVertex dash";
    EXPECT_TRUE(seen.hookTouch) << "that reached the locked enemy";
    EXPECT_TRUE(seen.floorAfterCeiling) << "a diagonal off the low ceiling and then the floor";
    EXPECT_TRUE(seen.eastWall && seen.westWall) << "and between the two walls of the pair";
  };
  checkGameReplay("guest-dash-room.replay", setup);
}

}  // namespace
