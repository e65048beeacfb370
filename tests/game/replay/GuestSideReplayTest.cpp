// The guest on foot in the first area's side-view stage: it walks, jumps,
// kicks off the block, hovers, dashes on the ground, reloads by a double
// tap of down, crouches and fires its photon laser.
#include <gtest/gtest.h>

#include <string>

#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cSceneDTI.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cGameManager.h"
#include "game/guest/cPlSSkarle.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Slot 0: the guest on foot at the first stage's start.
void writeGuestSlot(QelTestEngine&) {
  cDataManager data;
  buildFirstAreaSlot(data, 300.0f);
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecMode, {2, 7}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, 0, cDataManager::kResume, cGameManager::kRecPilotHp, {8}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestSideReplay, TheGuestMovesReloadsAndFiresInTheFirstStage) {
  GameReplaySetup setup;
  setup.name = "guest-side-moves";
  setup.started = &writeGuestSlot;
  setup.talksRead = kFirstStageTalks;
  struct Seen {
    bool hover = false, dash = false, reload = false, crouch = false, fired = false;
  };
  static Seen seen;
  seen = Seen{};
  setup.watch = [](uint32_t) {
    cGameManager* game = getGameManager();
    cPlSSkarle* guest = cPlSSkarle::dtiCast(game != nullptr ? game->getPlayer() : nullptr);
    if (guest == nullptr) return;
    const uint8_t s = guest->stateCode(0);
    seen.hover |= s == cPlSSkarle::kStateHover;
    seen.dash |= s == cPlSSkarle::kStateGroundDash;
    seen.reload |= s == cPlSSkarle::kStateReload;
    seen.crouch |= s == cPlSSkarle::kStateCrouch || s == cPlSSkarle::kStateCrawl;
    seen.fired |= guest->mAttackTimer > 0.0f;
  };
  setup.finished = [](QelTestEngine&) {
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(cPlSSkarle::dtiCast(game->getPlayer()), nullptr) << "the guest's pilot set plays the guest on foot";
    EXPECT_TRUE(seen.hover);
    EXPECT_TRUE(seen.dash);
    EXPECT_TRUE(seen.reload);
    EXPECT_TRUE(seen.crouch);
    EXPECT_TRUE(seen.fired);
  };
  checkGameReplay("guest-side-moves.replay", setup);
}

}  // namespace

