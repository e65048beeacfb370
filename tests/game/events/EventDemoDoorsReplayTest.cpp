// A replay from boot through the demo's first stage: the tank uses the
// paired Inner doors there, in through door 0 and out of door 1, and back.
// The hash also takes the tank's position, the warp word and the warp
// state's step every frame; a listener notes the door's sound playing a cue
// of the demo data.
#include <gtest/gtest.h>

#include "engine/core/task/QelStateHash.h"
#include "engine/platform/sound/QelSSoundEng.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "engine/platform/sound/QelSoundVoice.h"
#include "game/actor/cEventNotices.h"
#include "game/events/cEventWarpState.h"
#include "game/events/cWarpInfo.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/players/cPlSMATerrun.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoStage.h"

namespace {

cGameManager* currentGame() {
  cApplication* app = getCurrentApplication();
  return app ? app->getGameManager() : nullptr;
}

void hashDoors(QelStateHasher& h, void*) {
  cGameManager* game = currentGame();
  if (!game) return;
  h.addValue(game->mWarp->mFlags);
  h.addValue(static_cast<uint32_t>(getWarpKind()));
  if (cPlSMATerrun* t = cPlSMATerrun::dtiCast(game->getPlayer())) {
    h.addValue(t->mObjController.mPosition.x);
    h.addValue(t->mObjController.mPosition.y);
  }
}

// The tank's door sound.
constexpr uint32_t kDoorSound = 0x6812892au;

// Adds nothing to the hash: counts the frames a door sound has a voice.
void listenForDoor(QelStateHasher&, void* frames) {
  QelSSoundEng* eng = QelSSoundEng::getInstance();
  for (uint32_t s = 0; eng && s < kQelSoundSlotCount; ++s)
    for (const QelSSoundEng::QelPlayerSPtr& p : eng->slotPlayers(s))
      if (p->cueKey() == kDoorSound && p->isPlaying() && p->impl()->voice() != nullptr) {
        ++*static_cast<int*>(frames);
        return;
      }
}

TEST(DemoDoorsReplay, TheTankGoesThroughTheFirstStagesPairedDoorsAndBack) {
  GameReplaySetup setup;
  setup.name = "tank-inner-doors";
  setup.talksRead = kFirstStageTalks;
  int doorFrames = 0;
  setup.started = [&](QelTestEngine&) {
    qelAddStateHashField(&hashDoors, nullptr);
    qelAddStateHashField(&listenForDoor, &doorFrames);
  };
  setup.finished = [&](QelTestEngine&) {
    qelRemoveStateHashField(&hashDoors, nullptr);
    qelRemoveStateHashField(&listenForDoor, &doorFrames);
    EXPECT_GT(doorFrames, 0) << "the door's sound is heard";
    cGameManager* game = currentGame();
    ASSERT_NE(game, nullptr);
    cPlSMATerrun* t = cPlSMATerrun::dtiCast(game->getPlayer());
    ASSERT_NE(t, nullptr) << "still in the tank";
    EXPECT_EQ(t->mObjController.mPosition.x, qeldemo::kInnerDoorX[0]) << "back out of door 0";
    EXPECT_EQ(game->mWarp->mSlots[cWarpInfo::kSlotEntryIndex], 0);
    EXPECT_EQ(getWarpKind(), cEventWarpState::kIdle);
    EXPECT_EQ(game->mWarp->mFlags, 0u);
  };
  checkGameReplay("tank-inner-doors.replay", setup);
}

}  // namespace
