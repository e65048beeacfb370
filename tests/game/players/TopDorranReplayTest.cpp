// A replay of the first pilot from the top-view dungeon's start: the demo's
// dungeon map with the T01s its set data places there (the entrance group
// moved into the start room), the first pilot at its start marker with the
// main gun at level 7, the Splasher and the
// Ex_Charge on the shortcut keys, and his cockpit, whose weapon key cycles
// the selected type. The log fires every type at the T01s, charges the
// Ex_Charge, swings the whip into a T01's shell and lets a shell hit him,
// which lowers the level. The hash folds in the pilot's place, hit points,
// level and type, every T01's place and hit points, the live shots of the
// main gun by class and every enemy shell's place.
#include <algorithm>
#include <vector>

#include "engine/core/task/QelStateHash.h"
#include "game/actor/cPlShortcut.h"
#include "game/effects/cEffSpawners.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/enemy_shots/cEshWork00.h"
#include "game/hud/cHudPL.h"
#include "game/hud/cHudPLBooter.h"
#include "game/player_shots/cPshWorkT01.h"
#include "game/player_shots/cPshWorkT01Absorber.h"
#include "game/player_shots/cPshWorkT01Persister.h"
#include "game/player_shots/cPshWorkT01Splasher.h"
#include "tests/game/enemies_top/DungeonSet.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoCockpits.h"
#include "tools/demo/QelDemoEnemies.h"
#include "tools/demo/QelDemoShots.h"
#include "tools/demo/QelDemoTopStage.h"

namespace {

class DungeonPilot : public TopPilotTest {
 public:
  static constexpr int32_t kHudLayer = 18;
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }
  cGameManager* gameManager() const { return game; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kEnemyShellPackage, qeldemo::enemyShellPackage());
    addPackage(qeldemo::kT01Package, qeldemo::t01Package());
    for (const auto& [name, package] : qeldemo::cockpitPackages()) addPackage(name, package);
    installEffectSpawners();
    startStageScroll(qeldemo::topStageScroll());
    game->pilotGunLevel() = 7;
    game->pilotMainWeapon() = 0;
    game->mGameRecord[cPlShortcut::kTopViewTable] = 3;
    game->mGameRecord[cPlShortcut::kTopViewTable + 1] = 7;
    // The entrance's group in the start room, where the guns meet it.
    makeDungeonT01s([&](cEmWorkT01* t01) { members.emplace_back(place(t01, 6)); },
                    qeldemo::topStageSetsWithGroupAtStart());
    pilot = dorran(QelVec3(qeldemo::kTopStartX, qeldemo::kTopStartY, 0), 1.0f);
    gHudPLVisible = true;
    cHudPLBooter::cBootParam param;
    ASSERT_TRUE(cHudPLBooter::cBootParam::fromPlayerKind(2, true, param));
    hud = param.boot();
    ASSERT_TRUE(hud);
    hud->attachToLayer(stageScene, kHudLayer);
    qelAddStateHashField(&hashRoom, this);
  }
  void end() {
    qelRemoveStateHashField(&hashRoom, this);
    hud.reset();
    members.clear();
    removeEffectSpawners();
    TearDown();
  }

  // Live shots of the class: under the shots' layer, or hanging from the
  // pilot (the whip).
  template <class T>
  int live() const {
    int n = 0;
    for (const QelTaskNode* parent : {static_cast<const QelTaskNode*>(mScene->context().layerTask(5)),
                                      static_cast<const QelTaskNode*>(pilot)})
      for (const auto& c : parent->getChildren())
        if (T* s = T::dtiCast(c.get())) n += s->isKill() ? 0 : 1;
    return n;
  }
  std::vector<cEshWork00*> shells() const {
    std::vector<cEshWork00*> out;
    for (const auto& c : mScene->context().layerTask(cEshWork00::kTaskGroup)->getChildren())
      if (cEshWork00* s = cEshWork00::dtiCast(c.get()))
        if (!s->isKill()) out.push_back(s);
    return out;
  }

  static void hashRoom(QelStateHasher& h, void* user) {
    DungeonPilot* r = static_cast<DungeonPilot*>(user);
    const cPlTDorran* p = r->pilot;
    h.addValue(p->mObjController.mPosition.x);
    h.addValue(p->mObjController.mPosition.y);
    h.addValue(p->mFacingDir);
    h.addValue(p->mActionState);
    h.addValue(r->game->pilotHp());
    h.addValue(r->game->pilotGunLevel());
    h.addValue(r->game->pilotMainWeapon());
    h.addValue(p->mMainGun->mCharge);
    for (const cEmWorkT01::SPtr& m : r->members) {
      h.addValue(!m->isKill());
      h.addValue(m->mObjController.mPosition.x);
      h.addValue(m->mObjController.mPosition.y);
      h.addValue(m->getHp());
    }
    const int counts[] = {r->live<cPshWorkT01G_Vollan>(),  r->live<cPshWorkT01Stinger>(),   r->live<cPshWorkT01Splasher>(),
                          r->live<cPshWorkT01Persister>(), r->live<cPshWorkT01Absorber>(),  r->live<cPshWorkT01Whip>(),
                          r->live<cPshWorkT01Ex_Charge>(), r->live<cPshWorkT01Wide>(),      r->live<cPshWorkT01Whip_Reflection>()};
    for (int c : counts) h.addValue(c);
    for (int i = 0; i < 9; ++i) r->seen[i] = std::max(r->seen[i], counts[i]);
    for (cEshWork00* s : r->shells()) {
      h.addValue(s->mObjController.mPosition.x);
      h.addValue(s->mObjController.mPosition.y);
    }
    for (const auto& c : r->mScene->context().layerTask(5)->getChildren())
      if (cPshWorkT01Ex_Charge* x = cPshWorkT01Ex_Charge::dtiCast(c.get())) r->charged = r->charged || x->kind() == 1;
  }

  std::vector<cEmWorkT01::SPtr> members;
  cPlTDorran* pilot = nullptr;
  cHudPL::SPtr hud;
  // The most live shots of each class seen in one frame.
  int seen[9] = {};
  bool charged = false;
};

TEST(TopDorranReplay, TheRecordedLogPasses_EveryMainGunTypeInTheDungeon) {
  checkFixtureReplay<DungeonPilot>("pilot-dungeon-guns.replay", [](DungeonPilot& r) {
    // The eight types' shots, the whip's and its reflection.
    for (int type = 0; type < 9; ++type) EXPECT_GT(r.seen[type], 0) << "shot class " << type;
    EXPECT_TRUE(r.charged) << "a charged Ex_Charge flew";
    EXPECT_EQ(r.gameManager()->pilotGunLevel(), 6) << "a hit lowered the level";
    EXPECT_GT(std::count_if(r.members.begin(), r.members.end(), [](const cEmWorkT01::SPtr& m) { return m->getHp() < 20; }), 2)
        << "the shots hit T01s";
  });
}

}  // namespace
