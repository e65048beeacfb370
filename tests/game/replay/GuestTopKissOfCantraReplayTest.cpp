// KissOfCantra as a player fires it: the demo save's dungeon slot, turned
// into a guest game with KissOfCantra chosen, continues in the dungeon; the
// guest holds the weapon key until the shell is charged to full, and lets
// go to fire it.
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

struct KissOfCantraWatch {
  bool charged = false, firedCharged = false;
  // The shell held last: the control lets go of it once it is fired.
  QelTWeakPointer<cPshWorkSkarleT02KissOfCantra> held;
  void look() {
    cGameManager* game = getGameManager();
    cPlTSkarle* guest = game != nullptr ? cPlTSkarle::dtiCast(game->getPlayer()) : nullptr;
    if (guest == nullptr || !guest->mWeapon) return;
    if (cPshWorkSkarleT02KissOfCantra* now = guest->mWeapon->mKissOfCantra.get()) held = now;
    if (const cPshWorkSkarleT02KissOfCantra* shell = held.get()) {
      charged |= shell->mCharged != 0 && shell->mReleased == 0;
      firedCharged |= shell->mCharged != 0 && shell->mReleased != 0;
    }
  }
};

void writeGuestKissOfCantraSave(QelTestEngine&) {
  cDataManager data;
  qelsave::buildDemoImage(data);
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume, cGameManager::kRecMode,
                                    {2, 8}));
  ASSERT_TRUE(qelsave::setSlotBytes(data, qelsave::kDemoDungeonSlot, cDataManager::kResume,
                                    cPlSkarleInformation::kRecTopWeapon, {cPshWorkSkarleT02Control::kKissOfCantra}));
  ASSERT_TRUE(writeBackupSave(data));
}

TEST(GuestTopKissOfCantraReplay, TheRecordedLogPasses_TheGuestChargesKissOfCantraToFullAndFiresIt) {
  static KissOfCantraWatch watch;
  watch = KissOfCantraWatch();
  GameReplaySetup setup;
  setup.name = "guest-top-kissofcantra";
  setup.started = &writeGuestKissOfCantraSave;
  setup.watch = [](uint32_t) { watch.look(); };
  setup.finished = [](QelTestEngine&) {
    EXPECT_TRUE(watch.charged) << "the shell was charged to full while held";
    EXPECT_TRUE(watch.firedCharged) << "and fired charged";
  };
  checkGameReplay("guest-top-kissofcantra.replay", setup);
}

}  // namespace
