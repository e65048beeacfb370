// The top-view guest's EX weapons as a player fires them: the demo save's
// dungeon slot, turned into a guest game whose top-view shortcuts hold
// RingBlade and SilkPike, continues in the dungeon; the guest fires
// FlintNova, changes to RingBlade and SilkPike with the shortcut keys and
// fires each.
#include <gtest/gtest.h>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cPlTSkarle.h"
#include "game/guest/cPshWorkSkarleT02Control.h"
#include "game/guest/cPshWorkSkarleT02Shots.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Each flag only turns on and stays on, so the checks after the run see what held in any single
// frame of it.
struct TopWeaponsWatch {
  bool sparks = false, blades = false, lances = false;
  int32_t weapons = 0;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr || !guest->mWeapon) return;
    const cPshWorkSkarleT02Control& w = *guest->mWeapon;
    // One bit per weapon index seen chosen: indexes 0, 2 and 3 leave 1 + 4 + 8 = 0b1101.
    weapons |= 1 << w.mWeaponIndex;
    // The links must all be live in the same frame; sparks seen one by one in different frames do
    // not count.
    bool allSparks = true;
    for (const auto& s : w.mFlintNova) allSparks &= s.get() != nullptr;
    sparks |= allSparks;
    blades |= w.mRingBlade[0].get() != nullptr && w.mRingBlade[1].get() != nullptr;
    // A lance that exists but has not launched does not count; one launched lance is enough.
    for (const auto& l : w.mSilkPike)
      if (const cPshWorkSkarleT02SilkPike* lance = l.get()) lances |= lance->mLaunch != 0;
  }
};

// A failed ASSERT returns from this function alone, so the replay may still play on, but the test
// is marked failed.
void writeGuestWeaponsSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  // FlintNova chosen; the top-view shortcuts RingBlade and SilkPike.
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopWeapon, {0}));
  // The slots hold the weapon index + 1, so 3 and 4 give indexes 2 and 3; the chosen weapon's
  // record above holds the index itself.
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopSlot2, {3, 4}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopWeaponsReplay, TheGuestFiresFlintNovaRingBladeAndSilkPikeChosenByItsShortcuts) {
  static TopWeaponsWatch watch;
  // The watch is static so that the captureless lambdas can reach it, and it would keep an earlier
  // run's flags if the test were repeated in one process.
  watch = TopWeaponsWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-weapons";
  setup.started = &writeGuestWeaponsSave;
  setup.watch = [](uint32_t) { watch.look(); };
  setup.finished = [](QelTestEngine&) {
    cGameManager* game = getCurrentApplication()->getGameManager();
    ASSERT_NE(game, nullptr);
    cPlTSkarle* guest = cPlTSkarle::dtiCast(game->getPlayer());
    ASSERT_NE(guest, nullptr) << "the top-view guest";
    EXPECT_TRUE(watch.sparks) << "FlintNova's four sparks rode the bits";
    EXPECT_TRUE(watch.blades) << "a RingBlade volley";
    EXPECT_TRUE(watch.lances) << "a SilkPike lance launched";
    // An exact match: passing through index 1 as well would give 0b1111 and fail.
    EXPECT_EQ(watch.weapons, 0b1101) << "FlintNova, RingBlade and SilkPike were chosen";
    ASSERT_NE(cPlSkarleInformation::getInstance(), nullptr);
    // SilkPike's index, so the log has to choose it last.
    EXPECT_EQ(cPlSkarleInformation::getInstance()->mTopWeapon, 3);
  };
  checkGameReplay("guest-top-weapons.replay", setup);
}

}  // namespace
