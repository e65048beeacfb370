// Replays of the second boss's first phase, from boot on the demo data: the
// demo save's slot 15 is continued from the file select and the first pilot
// walks east into the giant's arena in area B's side stage, where boss event
// 10 walks him to the mark. Area B's script plays the fight's start demo;
// the giant's talk counts as read (game flag 113), so the demo is its
// appearance alone. The pilot walks after the giant and fires the rifle at
// it, under the fight check, until the first phase's fifth of its hit points
// is dealt: the last hit stops at the phase limit, the giant freezes, opens
// its four doors (the warp table's gates) and heals one point at a time. In
// the first log nobody takes a door, so it heals back to full, closes them
// and starts the phase again. In the second the pilot, who fired from its
// leg's foothold, jumps onto its left arm's, goes in at the arm's door,
// comes back from the room behind it, and meets the giant one phase on: it
// breaks that door, stands at the next phase's hit points and fights on,
// carrying him on its arm. Every 60 frames the state hash folds in its phase
// flags, action state, hit points and whether a gate is published.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/bosses/boss02/cBsWork02.h"
#include "game/events/cEventBossState.h"
#include "game/events/cWarpInfo.h"
#include "game/actor/cWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cGameManager.h"
#include "tests/game/replay/Bs02Fight.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// The giant's hit points in the demo's table; a phase is a fifth of them.
constexpr int32_t kGiantHp = 3000;

cBsWork02* findGiant() {
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  QelSceneContext* context = scenes != nullptr ? scenes->current() : nullptr;
  if (context == nullptr) return nullptr;
  for (const auto& c : context->layerTask(6)->getChildren())
    if (cBsWork02* b = cBsWork02::dtiCast(c.get())) return b;
  return nullptr;
}

bool anyGatePublished() {
  cGameManager* game = getGameManager();
  if (game == nullptr || !game->mWarp) return false;
  for (const QelVec3& g : game->mWarp->mGates)
    if (g.x != 0.0f || g.y != 0.0f || g.z != 0.0f) return true;
  return false;
}

void hashGiant(QelStateHasher& h, void*) {
  if (cBsWork02* b = findGiant()) {
    h.addValue(b->mPhaseFlags);
    h.addValue(b->mActionState);
    h.addValue(b->getHp());
    h.addValue(anyGatePublished());
  }
}

struct GiantPhaseWatch : ReplayWatch {
  static constexpr uint32_t kArena = 0x2000004, kRoomBehindTheDoors = 0x2010005;
  bool inRoom = false, backInArena = false;
  void look() override {
    // Where the pilot stands in the view as the warning comes up: the arena's
    // camera frame must keep the floor he stands on in the picture.
    if (cEventBossState* state = bossEventState(); state && state->mStep == cEventBossState::kBanner && !warned) {
      warned = true;
      if (cGameManager* game = getGameManager(); game && game->getPlayer()) {
        float view[4];
        getCameraViewRect(view);
        feetOverViewBottom = game->getPlayer()->mObjController.mPosition.y - view[1];
      }
    }
    if (cGameManager* game = getGameManager()) {
      if (game->getAreaCode() == kRoomBehindTheDoors) inRoom = true;
      if (inRoom && game->getAreaCode() == kArena) backInArena = true;
    }
    cBsWork02* b = findGiant();
    if (b == nullptr) return;
    if (b->mActionState != cBsWork02::kStateNone) fought = true;
    if (!limited && (b->mPhaseFlags & cBsWork02::kPhaseLimit) != 0) {
      limited = true;
      hpAtLimit = b->getHp();
    }
    if (!limited) return;
    if (!inRoom) lowest = std::min(lowest, b->getHp());
    if (b->mActionState == cBsWork02::kStateDoorOpen) froze = true;
    if ((b->mPhaseFlags & cBsWork02::kPhaseDoorsOpen) != 0) {
      doorsOpen = true;
      gatesWhileOpen |= anyGatePublished();
    }
    if (cGameManager* game = getGameManager()) {
      if (cBsWork02GameShareInfo* info = cBsWork02GameShareInfo::dtiCast(
              game->getShareInfo(cGameManager::kBsWork02ShareKey, &cBsWork02GameShareInfo::sDTI))) {
        doorEntered = info->mDoorEntered;
        brokenDoors = info->mBrokenDoors;
        phasesDone = info->mPhasesDone;
      }
      if (b->mActionState == cBsWork02::kStateDoorClose) resumed = true;
      if (resumed && b->mActionState == cBsWork02::kStateMove) {
        if (!foughtOnResumed) hpResumed = b->getHp();
        foughtOnResumed = true;
        if (cWork* player = game->getPlayer()) {
          if (carriedFrom == 0.0f) carriedFrom = player->mObjController.mPosition.x;
          carried = std::max(carried, std::fabs(player->mObjController.mPosition.x - carriedFrom));
        }
      }
      if (resumed && game->mWarp && game->mWarp->mGates[3].x != 0.0f) usedDoorPublished = true;
    }
    if (doorsOpen && b->mPhaseFlags == 0) {
      // The hit points as the doors close, before the fight goes on.
      if (!closedAgain) hpAfterClose = b->getHp();
      closedAgain = true;
      gatesAfterClose |= anyGatePublished();
      if (b->mActionState > cBsWork02::kStateWait && b->mActionState < cBsWork02::kStateDoorOpen) foughtOn = true;
    }
  }
  bool warned = false;
  float feetOverViewBottom = -1.0f;
  bool fought = false, limited = false, froze = false, doorsOpen = false, gatesWhileOpen = false;
  bool closedAgain = false, gatesAfterClose = false, foughtOn = false;
  int32_t hpAtLimit = -1, lowest = 1 << 30, hpAfterClose = -1;
  // The trip through a door.
  int32_t doorEntered = -1, phasesDone = 0, hpResumed = -1;
  uint32_t brokenDoors = 0;
  bool resumed = false, foughtOnResumed = false, usedDoorPublished = false;
  float carriedFrom = 0.0f, carried = 0.0f;
};

void playGiant(const char* log, std::function<void(GiantPhaseWatch&)> checks) {
  QelTSharedPointer<GiantPhaseWatch> watch;
  QelTSharedPointer<RoadFight> fight;
  GameReplaySetup setup;
  setup.name = log;
  setup.talksRead = {113};
  watchDemoSaveReplay(setup, watch, [&] {
    qelRemoveStateHashField(&hashGiant, nullptr);
    if (fight) fight->detach();
    cGameManager* game = getGameManager();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoBs02Slot));
    ASSERT_TRUE(watch->warned) << "the warning came up";
    // Four tiles of the ground under his feet, where a frame ending at the
    // floor's row showed one.
    EXPECT_GE(watch->feetOverViewBottom, 64.0f) << "the pilot stands on a floor in the view";
    ASSERT_TRUE(watch->fought) << "the giant fought";
    ASSERT_TRUE(fight);
    // Every point it lost was the pilot's doing, met on the screen, the
    // gauge following; it does not fall in one phase.
    for (const std::string& f : fight->faults()) ADD_FAILURE() << f;
    EXPECT_GE(fight->lost(0), kGiantHp / 5) << "the pilot's fire dealt the phase";
    ASSERT_TRUE(watch->limited) << "the first limit was reached";
    EXPECT_EQ(watch->hpAtLimit, kGiantHp * 4 / 5) << "the hit stopped at the first limit";
    EXPECT_EQ(watch->lowest, kGiantHp * 4 / 5) << "never below the limit";
    EXPECT_TRUE(watch->froze) << "the retreat";
    EXPECT_TRUE(watch->doorsOpen);
    EXPECT_TRUE(watch->gatesWhileOpen) << "the open doors are gates of the warp table";
    checks(*watch);
  });
  auto started = setup.started;
  setup.started = [started, &fight, log](QelTestEngine& engine) {
    started(engine);
    qelAddStateHashField(&hashGiant, nullptr);
    fight = new RoadFight(std::string(log) + ".replay", {giantFighter()});
    attachReplayWatch(fight.get());
  };
  checkGameReplay(std::string(log) + ".replay", setup);
}

TEST(Bs02FightReplay, TheRecordedLogPasses_TheGiantStopsAtItsFirstLimitOpensItsDoorsAndHealsBack) {
  playGiant("boss-second-phase", [](GiantPhaseWatch& w) {
    EXPECT_FALSE(w.inRoom) << "nobody took a door";
    EXPECT_TRUE(w.closedAgain) << "healed back, the doors closed";
    EXPECT_FALSE(w.gatesAfterClose);
    EXPECT_EQ(w.hpAfterClose, kGiantHp) << "the phase starts again from full";
    EXPECT_TRUE(w.foughtOn) << "and the giant fights on";
    EXPECT_EQ(w.phasesDone, 0);
  });
}

TEST(Bs02FightReplay, TheRecordedLogPasses_ThePilotClimbsToADoorAndMeetsTheGiantOnePhaseOn) {
  playGiant("boss-second-door", [](GiantPhaseWatch& w) {
    EXPECT_EQ(w.doorEntered, 3) << "the left arm's door";
    EXPECT_TRUE(w.inRoom) << "through it into the room behind the doors";
    EXPECT_TRUE(w.backInArena) << "and back through the room's door";
    EXPECT_TRUE(w.resumed) << "the giant came back from its shared record";
    EXPECT_EQ(w.phasesDone, 1);
    EXPECT_EQ(w.hpResumed, kGiantHp * 4 / 5) << "it fights on from the next phase's start";
    EXPECT_EQ(w.brokenDoors, 1u << 3) << "the used door broke";
    EXPECT_FALSE(w.usedDoorPublished) << "and is never a gate again";
    EXPECT_TRUE(w.foughtOnResumed) << "it walks on";
    EXPECT_GT(w.carried, 32.0f) << "carrying the pilot on its arm";
  });
}

}  // namespace
