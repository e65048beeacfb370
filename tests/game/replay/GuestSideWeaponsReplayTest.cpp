// The guest's sub-weapons in the first area's side-view stage. One slot
// resumes with the TideSnare chosen and the GustCoil and FlintNova on the
// two shortcut keys: it fires a TideSnare shell, takes the GustCoil's wind,
// charges the FlintNova ring until it fires its sparks, then jumps and
// RiftSprints down into the floor, which bounces it up again. The other
// resumes with the Cantra mode chosen and the GlowTrap and HookVertex on
// the keys: the urn turns into the robot, a mine is laid and the HookVertex
// groups circle the pilot.
#include <gtest/gtest.h>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarle_WarUrn_Side_Control.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPsh_Skarle_S02Shots.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using Info = cPlSkarleInformation;

// Slot 0: the guest on foot at the first stage's start with its three dash
// charges, the side weapon and the two shortcut slots' weapons given (each
// weapon index + 1 in the slots).
void writeGuestSlot(uint8_t weapon, uint8_t first, uint8_t second) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecPilotHp, {8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, Info::kRecSideWeapon, {weapon}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, Info::kRecSideSlot0, {first, second}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, Info::kRecDashCharges, {3}));
  ASSERT_TRUE(writeBackupSave(data));
}
// The TideSnare chosen, the GustCoil and the FlintNova on the keys.
void writeGuestWeaponsSlot(QelTestEngine&) { writeGuestSlot(5, 5, 1); }
// The Cantra mode chosen, the GlowTrap and the HookVertex on the keys.
void writeGuestCantraSlot(QelTestEngine&) { writeGuestSlot(1, 4, 3); }

TEST(GuestSideWeaponsReplay, TheGuestFiresItsSubWeaponsAndBouncesItsRiftSprintOffTheFloor) {
  GameReplaySetup setup;
  setup.name = "guest-side-weapons";
  setup.started = &writeGuestWeaponsSlot;
  setup.talksRead = kFirstStageTalks;
  struct Seen {
    bool snare = false, coil = false, sparks = false, floorBounce = false;
  };
  static Seen seen;
  seen = Seen{};
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (cPlSSkarle* guest = cPlSSkarle::dtiCast(game->getPlayer()))
      seen.floorBounce |= guest->stateCode(0) == cPlSSkarle::kStateRiftSprint && guest->stateCode(2) == 7;
    if (cWorkGroup* shots = game->getWorkGroup(cWorkGroup::kPlayerShots))
      shots->forEach([](QelWorkBase* w) {
        seen.snare |= cPsh_Skarle_S02_T_Snare::castFrom(w) != nullptr;
        seen.coil |= cPsh_Skarle_S02_GustCoil::castFrom(w) != nullptr;
        seen.sparks |= cPsh_Skarle_S02_FlintNova::castFrom(w) != nullptr;
      });
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(seen.snare) << "the TideSnare shell";
    EXPECT_TRUE(seen.coil) << "the GustCoil from the first shortcut";
    EXPECT_TRUE(seen.sparks) << "the FlintNova from the second";
    EXPECT_TRUE(seen.floorBounce) << "the downward RiftSprint bounced off the floor";
  };
  checkGameReplay("guest-side-weapons.replay", setup);
}

TEST(GuestSideWeaponsReplay, TheUrnTransformsAMineIsLaidAndTheHookVertexGroupsCircle) {
  GameReplaySetup setup;
  setup.name = "guest-side-cantra";
  setup.started = &writeGuestCantraSlot;
  setup.talksRead = kFirstStageTalks;
  struct Seen {
    bool transformed = false, mine = false, hooking = false;
  };
  static Seen seen;
  seen = Seen{};
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    if (game == nullptr) return;
    if (cPlSSkarle* guest = cPlSSkarle::dtiCast(game->getPlayer())) {
      if (auto* pibbo = cEffSkarle_WarUrn_Side_Control::cMoveController_Side_PibBo::castFrom(
              guest->mSupportUnit ? guest->mSupportUnit->mPibBo.get() : nullptr))
        seen.transformed |= pibbo->mTransformed != 0;
      seen.hooking |= guest->mSupportUnit && guest->mSupportUnit->isHookVertexActive();
    }
    if (cWorkGroup* shots = game->getWorkGroup(cWorkGroup::kPlayerShots))
      shots->forEach([](QelWorkBase* w) { seen.mine |= cPsh_Skarle_S02_GlowTrap::castFrom(w) != nullptr; });
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(seen.transformed) << "the Cantra mode's robot";
    EXPECT_TRUE(seen.mine) << "the GlowTrap from the first shortcut";
    EXPECT_TRUE(seen.hooking) << "the HookVertex formation from the second";
  };
  checkGameReplay("guest-side-cantra.replay", setup);
}

}  // namespace
