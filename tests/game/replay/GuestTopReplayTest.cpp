// The guest on foot in area A's top-view dungeon: the demo save's dungeon
// slot, turned into a guest game, continues as the top-view guest with the
// guest's own set of the dungeon; it walks in the eight directions,
// reloads, dashes into a block and is knocked back, and fires. Another
// continue rams a turret, and one with the Cantra mode chosen turns it on
// with the weapon key, whose first frame stuns the screen. And a guest game
// on the first stage goes through the door into the dungeon, where it
// arrives in its top-view form.
#include <gtest/gtest.h>

#include <set>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/guest/cEffSkarle_WarUrn_Top_Control.h"
#include "game/actor/cWorkKind.h"
#include "game/guest/cPlSSkarle.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshModeCantraStunHit.h"
#include "game/guest/cPsh_Skarle_LockOnWork_Control.h"
#include "game/scenes/cSceneStage.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

cSceneStage* runningStage() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes ? cSceneStage::dtiCast(scenes->topScene()) : nullptr;
}

struct GuestWatch {
  std::set<int32_t> facings;
  bool reloaded = false, dashed = false, fired = false, knockedBack = false;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr) return;
    facings.insert(guest->mFacingDir);
    reloaded |= guest->mActionState == cPlTSkarle::kReload;
    dashed |= guest->mActionState == cPlTSkarle::kDash;
    fired |= guest->mGunPose > 0.0f;
    knockedBack |= guest->isActionNamed("coActionNockBack");
  }
};

void writeGuestDungeonSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopReplay, TheGuestContinuesInTheDungeonOnFootAndWalksReloadsAndDashes) {
  static GuestWatch watch;
  watch = GuestWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-dungeon";
  setup.started = &writeGuestDungeonSave;
  setup.watch = [](uint32_t) { watch.look(); };
  setup.finished = [](QelTestEngine&) {
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea);
    EXPECT_FALSE(stage->mSetFailed) << "the guest's set of the dungeon loaded";
    cGameManager* game = getCurrentApplication()->getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->playerKind(), 8);
    cPlTSkarle* guest = cPlTSkarle::dtiCast(game->getPlayer());
    ASSERT_NE(guest, nullptr) << "the top-view guest";
    ASSERT_NE(cPlSkarleInformation::getInstance(), nullptr);
    EXPECT_EQ(cPlSkarleInformation::getInstance()->getPlayer(), guest);
    ASSERT_TRUE(guest->mSupportUnit);
    EXPECT_NE(guest->mSupportUnit->asTopPibBo(), nullptr);
    EXPECT_EQ(watch.facings.size(), 8u) << "it faced all eight directions";
    EXPECT_TRUE(watch.reloaded);
    EXPECT_TRUE(watch.dashed);
    EXPECT_TRUE(watch.knockedBack) << "the dash rammed the switch block and bounced off";
    EXPECT_TRUE(watch.fired);
    EXPECT_GT(guest->getHp(), 0);
  };
  checkGameReplay("guest-top-dungeon.replay", setup);
}

// The guest's game resuming on the first stage's ground by the door to the
// dungeon, with two of its dash charges left.
void writeGuestByTheDungeonDoor(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, qeldemo::kTopDoorX);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecPilotHp, {8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cPlSkarleInformation::kRecDashCharges, {2}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopReplay, TheGuestGoesThroughTheDungeonDoorIntoItsTopViewFormKeepingItsCharges) {
  // The charges on the side view's first frame and on the top view's: the
  // way through the door keeps them (later the guest's assist may spend
  // them on a hit).
  static bool sawSide = false;
  static int32_t sideCharges = -1, topCharges = -1;
  sawSide = false;
  sideCharges = topCharges = -1;
  GameReplaySetup setup;
  setup.name = "guest-dungeon-door";
  setup.started = &writeGuestByTheDungeonDoor;
  setup.talksRead = kFirstStageTalks;
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
    if (game == nullptr || info == nullptr) return;
    if (cPlSSkarle::dtiCast(game->getPlayer()) != nullptr) {
      sawSide = true;
      if (sideCharges < 0) sideCharges = info->mDashCharges;
    }
    if (cPlTSkarle::dtiCast(game->getPlayer()) != nullptr && topCharges < 0) topCharges = info->mDashCharges;
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(sawSide) << "the guest on foot in the side view first";
    cSceneStage* stage = runningStage();
    ASSERT_NE(stage, nullptr) << "the stage is not the top scene";
    EXPECT_EQ(stage->mAreaCode, qelsave::kDemoDungeonArea);
    cGameManager* game = getCurrentApplication()->getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->playerKind(), 8);
    cPlTSkarle* guest = cPlTSkarle::dtiCast(game->getPlayer());
    ASSERT_NE(guest, nullptr) << "the top-view guest";
    ASSERT_TRUE(guest->mSupportUnit);
    cPlSkarleInformation* info = cPlSkarleInformation::getInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getPlayer(), guest);
    EXPECT_EQ(sideCharges, 2);
    EXPECT_EQ(topCharges, 2) << "the charges came through the door";
  };
  checkGameReplay("guest-dungeon-door.replay", setup);
}

// Rams the leader of the turret row in the gunners' first room from below:
// the dash locks the turret and knocks the guest back.
struct GuestRamWatch {
  bool rammedEnemy = false;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr) return;
    cWork* locked = guest->mLockOn ? guest->mLockOn->getTarget(0) : nullptr;
    if (guest->isActionNamed("coActionNockBack") && locked != nullptr && locked->getType() == kWorkKindEnemy)
      rammedEnemy = true;
  }
};

TEST(GuestTopReplay, TheGuestsDashRamsATurretAndIsKnockedBack) {
  static GuestRamWatch ram;
  ram = GuestRamWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-ram";
  setup.started = &writeGuestDungeonSave;
  setup.watch = [](uint32_t) { ram.look(); };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(ram.rammedEnemy) << "the dash rammed an enemy, which the lock-on holds";
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->playerKind(), 8);
  };
  checkGameReplay("guest-top-ram.replay", setup);
}

// The dungeon slot with the Cantra mode as the guest's top-view weapon.
void writeGuestSongSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopWeapon, {1}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopReplay, TheWeaponKeyTurnsTheSongModeOnAndItsFirstFrameStunsTheScreen) {
  static int stunFrames = 0;
  static bool song = false;
  stunFrames = 0;
  song = false;
  GameReplaySetup setup;
  setup.name = "guest-top-song";
  setup.started = &writeGuestSongSave;
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr) return;
    song |= guest->isModeCantra();
    if (cWorkGroup* shots = game->getWorkGroup(cWorkGroup::kPlayerShots)) {
      bool stun = false;
      shots->forEach([&stun](QelWorkBase* w) { stun |= cPshModeCantraStunHit::castFrom(w) != nullptr; });
      if (stun) ++stunFrames;
    }
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(song) << "the weapon key turned the song mode on";
    EXPECT_GE(stunFrames, 1) << "its first frame made the screen stun";
    EXPECT_LE(stunFrames, 2) << "which lasts no longer than its frame";
  };
  checkGameReplay("guest-top-song.replay", setup);
}

}  // namespace
