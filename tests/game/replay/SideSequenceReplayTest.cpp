// A replay of the tank against the sequence-controlled enemies behind the
// door pair east of area A's first stage, from boot on the demo data: the
// demo save's sixth slot is continued from the file select, the tank comes
// out of the door onto the long floor and drives east firing, and destroys
// the air, the ground and the flower S04 and the guarding S12. The hash also
// takes each of them that is still standing: place, hit points and action.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/task/QelStateHash.h"
#include "game/enemies_side/cEmWorkS04.h"
#include "game/enemies_side/cEmWorkS12.h"
#include "game/flow/cApplication.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cWorkGroup.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/support/QelTestEngine.h"
#include "tools/savefile/QelSaveFileTool.h"

namespace {

// Enemies are told apart by an id given at first sight, not by address: a
// defeated enemy's memory can be handed to one placed later, and whether it is
// depends on what else the process allocated meanwhile.
struct Watch {
  std::map<const void*, int> live;  // address -> id, for works seen at the last sample
  int nextId = 0;
  std::set<int> s04, s12, defeated;
  int standing = 0;
};

void hashSequenceEnemies(QelStateHasher& h, void* user) {
  Watch* watch = static_cast<Watch*>(user);
  cApplication* app = getCurrentApplication();
  cGameManager* game = app ? app->getGameManager() : nullptr;
  cWorkGroup* enemies = game ? game->getWorkGroup(cWorkGroup::kEnemies) : nullptr;
  if (enemies == nullptr) return;
  watch->standing = 0;
  std::map<const void*, int> seen;
  enemies->forEach([&](QelWorkBase* work) {
    const bool s04 = cEmWorkS04::dtiCast(work) != nullptr, s12 = cEmWorkS12::dtiCast(work) != nullptr;
    if (!s04 && !s12) return;
    cEmWork* e = cEmWork::dtiCast(work);
    std::set<int>& kind = s04 ? watch->s04 : watch->s12;
    auto known = watch->live.find(work);
    const int id = known != watch->live.end() && kind.count(known->second) ? known->second : watch->nextId++;
    seen[work] = id;
    kind.insert(id);
    if (e->getHp() <= 0) watch->defeated.insert(id);
    if (e->isKill() || e->getHp() <= 0) return;
    ++watch->standing;
    h.addValue(e->mObjController.mPosition.x);
    h.addValue(e->mObjController.mPosition.y);
    h.addValue(e->getHp());
    h.addValue(e->mActionHash);
  });
  watch->live = std::move(seen);
}

TEST(SideSequenceReplay, TheRecordedLogPasses_TheTankDestroysTheSequenceControlledEnemies) {
  static Watch watch;
  watch = Watch();
  GameReplaySetup setup;
  setup.name = "side-sequence-enemies";
  setup.started = [](QelTestEngine& engine) {
    writeDemoSave(engine);
    qelAddStateHashField(&hashSequenceEnemies, &watch);
  };
  setup.finished = [](QelTestEngine&) {
    qelRemoveStateHashField(&hashSequenceEnemies, &watch);
    cGameManager* game = getCurrentApplication()->getGameManager();
    EXPECT_EQ(game->mSlot, uint32_t(qelsave::kDemoSequenceSlot));
    EXPECT_EQ(watch.s04.size(), 3u) << "the air, the ground and the flower S04 were placed";
    EXPECT_EQ(watch.s12.size(), 1u) << "and the guarding S12";
    EXPECT_EQ(watch.defeated.size(), 4u) << "the tank's shots took each one's hit points";
    EXPECT_EQ(watch.standing, 0) << "and none is left standing";
  };
  checkGameReplay("side-sequence-enemies.replay", setup);
}

}  // namespace
