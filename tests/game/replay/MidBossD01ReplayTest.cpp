// A replay of mid-boss D01's first match, from boot on the demo data: the
// save's slot 17 is continued from the file select's second page, at the
// start of the guardian's stage of area D's sub map. The tank drives east
// onto the first arena's trigger box; the fight walks it to its mark and
// shows the warning, the ship flies in from behind the scene and runs its
// action order while the tank fires at it from its mark. Each frame the
// watch folds the ship's action, state flags, shield count, order and place
// into the state it checks.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/mid_bosses/cMBsWorkD01.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using D01 = cMBsWorkD01;

// Every live D01 of the scene.
std::vector<D01*> liveShips() {
  std::vector<D01*> ships;
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return ships;
  std::vector<cEmWork*> all;
  enemies->getEmWorkList(all);
  for (cEmWork* e : all)
    if (D01* b = D01::dtiCast(e)) ships.push_back(b);
  return ships;
}

void hashD01(QelStateHasher& h, void*) {
  for (D01* b : liveShips()) {
    h.addValue(b->mActionHash);
    h.addValue(b->mStateFlags);
    h.addValue(b->mShieldCount);
    for (int32_t a : b->mActionOrder) h.addValue(a);
    h.addValue(b->mActionIndex);
    h.addValue(b->mObjController.mPosition.x);
    h.addValue(b->mObjController.mPosition.y);
  }
}

// What the fight did, seen every frame. The guardian's area script plays
// the boss demos; its first talk counts as heard in the slot (flag 126).
struct D01Watch : ReplayWatch {
  D01Watch() { qelAddStateHashField(&hashD01, nullptr); }
  ~D01Watch() override { qelRemoveStateHashField(&hashD01, nullptr); }
  void look() override {
    if (cEventBossState* state = bossEventState())
      if (state->mStep == cEventBossState::kBattle) battle = true;
    for (D01* b : liveShips()) {
      ships.insert(b->variant());
      if (b->mStateFlags & D01::kFlyInDone) flownIn = true;
      actions.insert(b->mActionHash);
    }
  }
  bool did(const char* action) const { return actions.count(hashName(action)) != 0; }
  bool flownIn = false, battle = false;
  std::set<int32_t> ships;
  std::set<uint32_t> actions;
};

TEST(MidBossD01Replay, TheRecordedLogPasses_TheTankEntersTheFirstArenaAndTheShipFights) {
  QelTSharedPointer<D01Watch> watch;
  GameReplaySetup setup;
  setup.name = "mid-boss-d01";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoMbsD01Slot));
    EXPECT_EQ(game->getAreaCode(), qelsave::kDemoMbsD01Area);
    EXPECT_EQ(watch->ships, (std::set<int32_t>{0})) << "the first match; the rematch stands a screen on";
    EXPECT_TRUE(watch->battle) << "the warning and the gauge, then the battle";
    EXPECT_TRUE(watch->flownIn) << "the ship flew in from behind the scene";
    for (const char* a : {"coActionStrikerShot", "coActionTackle"}) EXPECT_TRUE(watch->did(a)) << a;
  });
  checkGameReplay("mid-boss-d01.replay", setup);
}

}  // namespace
