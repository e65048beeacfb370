// A replay of mid-boss F01's fight, from boot on the demo data: the save's
// slot 16 is continued from the file select's second page, before the
// doorway of the boss's arena on the shelf of area F's side map, whose
// script plays the fight's demos. The tank drives in through the doorway
// onto the fight's trigger box; the fight walks it to its mark and shuts the
// shutter, Decide reads the opening talk, the warning shows and the boss
// appears; the boss stays, drives its main battery and flies its fairy
// missile while the tank holds its fire on its mark (its shots would fell
// the boss before it has shown them all); then the test wears the
// boss down, keeping the tank from harm, and the area's end demo plays its
// talks with Decide and gives its item. Each frame the watch folds the
// boss's action, flags, hit points, place and turn into the state it checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/actor/cHitControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/mid_bosses/cMBsWorkF01.h"
#include "engine/core/task/QelStateHash.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "tests/game/mid_bosses/F01StateHash.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Folds every live F01's action, flags, hit points, place and turn into the
// replay's state hash.
void hashF01(QelStateHasher& h, void*) {
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return;
  std::vector<cEmWork*> all;
  enemies->getEmWorkList(all);
  for (cEmWork* e : all)
    if (cMBsWorkF01* b = cMBsWorkF01::dtiCast(e)) hashF01State(h, *b);
}

// What the fight did, seen every frame.
struct F01Watch : ReplayWatch {
  F01Watch() { qelAddStateHashField(&hashF01, nullptr); }
  ~F01Watch() override { qelRemoveStateHashField(&hashF01, nullptr); }
  void look() override {
    if (cEventBossState* state = bossEventState())
      if (state->mStep == cEventBossState::kBattle) battle = true;
    // The scripted player dodges: the tank is kept from harm.
    if (cGameManager* game = getGameManager())
      if (cHitWork* tank = cHitWork::dtiCast(game->getPlayer())) tank->mInvincibleTime = 2.0f;
    cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
    if (enemies == nullptr) return;
    std::vector<cEmWork*> all;
    enemies->getEmWorkList(all);
    for (cEmWork* e : all) {
      cMBsWorkF01* b = cMBsWorkF01::dtiCast(e);
      if (b == nullptr) continue;
      seen = true;
      if (b->mFlags & cMBsWorkF01::kAppeared) appeared = true;
      actions.insert(b->mActionHash);
      wearDown(*b);
    }
  }
  // Once the boss has shown its three attacks, the tank's shots are helped:
  // every two seconds the boss loses an eighth of its hit points, and at
  // none it dies as from a killing hit.
  void wearDown(cMBsWorkF01& b) {
    if (!did("coActionStay") || !did("coActionMainBattery") || !did("coActionFairyMissile")) return;
    if (b.mActionHash == 0 || b.getHp() <= 0) return;
    if (++clock % 120 != 0) return;
    if (cHitControlChara* chara = b.charaHitControl()) {
      chara->mHp = std::max(0, chara->mHp - b.getHpMax() / 8);
      if (chara->mHp == 0) b.startActionDieCommon();
    }
  }
  bool did(const char* action) const { return actions.count(hashName(action)) != 0; }
  bool seen = false, appeared = false, battle = false;
  int clock = 0;
  std::set<uint32_t> actions;
};

TEST(MidBossF01Replay, TheRecordedLogPasses_TheTankEntersTheArenaAndTheBossFights) {
  QelTSharedPointer<F01Watch> watch;
  GameReplaySetup setup;
  setup.name = "mid-boss-f01";
  watchDemoSaveReplay(setup, watch, [&] {
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoMbsF01Slot));
    EXPECT_EQ(game->getAreaCode(), qelsave::kDemoMbsF01Area) << "the fight is on area F's side map";
    EXPECT_TRUE(game->isGameFlag(145)) << "area F's script played the fight's opening talk";
    EXPECT_TRUE(watch->seen) << "the boss stands in the arena";
    EXPECT_TRUE(watch->appeared) << "its appearance ran";
    EXPECT_TRUE(watch->battle) << "the warning and the gauge, then the battle";
    for (const char* a : {"coActionStay", "coActionMainBattery", "coActionFairyMissile"}) EXPECT_TRUE(watch->did(a)) << a;
    EXPECT_TRUE(game->isGameFlag(146)) << "area F's script played the end demo's talk";
    EXPECT_TRUE(game->isGameFlag(311));
    EXPECT_TRUE(game->isSystemFlag(51)) << "the end demo ran to its item";
  });
  ::testing::internal::CaptureStderr();
  checkGameReplay("mid-boss-f01.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find("Demo24"), std::string::npos) << "the end demo's picture: " << line;
}

}  // namespace
