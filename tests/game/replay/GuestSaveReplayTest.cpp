// A guest game saved from the in-game menu and continued from the file
// select keeps the guest's side weapon and dash charges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The frame the log stands on the title, between its save and its continue.
constexpr uint32_t kSpoilFrame = 2300;

std::string top() {
  cApplication* app = getCurrentApplication();
  cSceneManager* scenes = app ? app->getSceneManager() : nullptr;
  return scenes && !scenes->records().empty() ? scenes->records().back().type->getName() : "";
}

// One used slot of the guest on foot in the first area, with side weapon 3,
// two dash charges and a side shortcut.
void writeGuestSave(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cPlSkarleInformation::kRecSideWeapon, {3, 2}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestSaveReplay, TheSideWeaponAndDashChargesOutlastASaveAndAContinue) {
  GameReplaySetup setup;
  setup.name = "guest-save-continue";
  setup.started = &writeGuestSave;
  // At the title the information still holds the last game's values: they
  // are spoilt there, so only the slot can give them back.
  setup.watch = [](uint32_t frame) {
    cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
    if (frame == kSpoilFrame && guest != nullptr) {
      guest->mSideWeapon = 0;
      guest->mDashCharges = 0;
    }
  };
  setup.finished = [](QelTestEngine&) {
    EXPECT_EQ(top(), "cSceneStage");
    const cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
    ASSERT_NE(guest, nullptr) << "the guest's slot was continued";
    EXPECT_EQ(guest->mSideWeapon, 3);
    EXPECT_EQ(guest->mDashCharges, 2);
    for (float g : guest->mWeaponGauge) EXPECT_EQ(g, 100.0f) << "gauges come back full";
    cApplication* app = getCurrentApplication();
    const cSaveBlock slot = app->getDataManager()->slotBlock(0, cDataManager::kResume);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot.data[cPlSkarleInformation::kRecSideWeapon], 3) << "the menu's save kept the slot's bytes";
    EXPECT_EQ(slot.data[cPlSkarleInformation::kRecDashCharges], 2);
  };
  checkGameReplay("guest-save-continue.replay", setup);
}

}  // namespace
