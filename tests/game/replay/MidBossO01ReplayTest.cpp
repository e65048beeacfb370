// A replay of mid-boss O01's first match, from boot on the demo data: the
// save's slot 25 is copied into the first slot, which the file select opens
// on, at the door of the boss's first room in area Omega's side view. The
// tank drives east through the doorway onto the fight's trigger box; the
// area script's boss demo walks it to its mark, the warning shows and the
// large body appears and bounces across the pool, splashing at every dip,
// while the second floor brings in its first layout. Each frame the watch
// folds the manager's hit points, its active and waiting bodies and the
// platforms shown into the state hash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "engine/core/text/QelHashName.h"
#include "game/events/EvCmdSeqDemo.h"
#include "game/events/cEventBossState.h"
#include "game/events/cEventStateControl.h"
#include "game/flow/cApplication.h"
#include "game/flow/cDataManager.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork97.h"
#include "game/mid_bosses/cMBsWorkO01.h"
#include "game/mid_bosses/cMBsWorkO01Body.h"
#include "game/mid_bosses/cMBsWorkO01FloorManager.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/demo/QelDemoMbsO01Stage.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

using namespace MBsWorkO01;

std::vector<cManager*> managers() {
  std::vector<cManager*> out;
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return out;
  std::vector<cEmWork*> all;
  enemies->getEmWorkList(all);
  for (cEmWork* e : all)
    if (cManager* m = cManager::dtiCast(e)) out.push_back(m);
  return out;
}

// The manager's hit points, its bodies, the floor's platforms shown.
void hashO01(QelStateHasher& h, void*) {
  for (cManager* m : managers()) {
    h.addValue(static_cast<uint32_t>(m->getHp()));
    h.addValue(static_cast<uint32_t>(m->mActiveBodies.size()));
    h.addValue(static_cast<uint32_t>(m->mWaitingBodies.size()));
    if (!m->mFloorManager) continue;
    uint32_t shown = 0, bit = 1;
    for (const cGmkWork97::SPtr& p : m->mFloorManager->mPlatforms) {
      if (p && p->mShown) shown |= bit;
      bit <<= 1;
    }
    h.addValue(shown);
  }
}

struct O01Watch : ReplayWatch {
  O01Watch() { qelAddStateHashField(&hashO01, nullptr); }
  ~O01Watch() override { qelRemoveStateHashField(&hashO01, nullptr); }
  void look() override {
    cGameManager* game = getGameManager();
    EvCmdSeq::cDemo* demo = game ? game->getDemo() : nullptr;
    if (cEventBossState* state = demo && demo->getEventStates() ? demo->getEventStates()->bossState() : nullptr)
      if (state->mStep == cEventBossState::kBattle) battle = true;
    for (cManager* m : managers()) {
      seen = true;
      hp = m->getHp();
      if (m->mFloorManager)
        for (const cGmkWork97::SPtr& p : m->mFloorManager->mPlatforms) layout |= p && p->mShown && p->isSolid();
      for (const cBase::SPtr& b : m->mActiveBodies)
        if (b->mActionHash == hashName("coActionBound")) bounced = true;
    }
  }
  bool seen = false, battle = false, bounced = false, layout = false;
  int32_t hp = 0;
};

TEST(MidBossO01Replay, TheRecordedLogPasses_TheTankEntersTheFirstRoomAndTheBodyBounces) {
  QelTSharedPointer<O01Watch> watch;
  GameReplaySetup setup;
  setup.name = "mid-boss-o01";
  setup.started = [&watch](QelTestEngine&) {
    cDataManager data;
    qelsave::buildDemoImage(data);
    data.copySlot(0, qelsave::kDemoMbsO01Slot);
    ASSERT_TRUE(writeBackupSave(data));
    watch = new O01Watch;
    attachReplayWatch(watch.get());
  };
  setup.finished = [&watch](QelTestEngine&) {
    watch->detach();
    EXPECT_EQ(getCurrentApplication()->getGameManager()->getAreaCode(), qeldemo::kMbsO01Area);
    EXPECT_TRUE(watch->seen) << "the first room's set made the manager";
    EXPECT_TRUE(watch->battle) << "the warning and the gauge, then the battle";
    EXPECT_TRUE(watch->bounced) << "the large body bounces";
    EXPECT_TRUE(watch->layout) << "a layout of the second floor came in";
    EXPECT_EQ(watch->hp, 300 + 2 * 240 + 4 * 150);
  };
  ::testing::internal::CaptureStderr();
  checkGameReplay("mid-boss-o01.replay", setup);
  for (const std::string& line : failedLoadLines(::testing::internal::GetCapturedStderr()))
    EXPECT_EQ(line.find("Mbso01"), std::string::npos) << line;
}

}  // namespace
