// A replay of the main tank's guns from a test stage's start: Crush on the
// attack key, held Auto and the Revolver on the shortcuts, the three-missile
// volley, then the cockpit's weapon key cycling to the homing missiles for a
// held lock and to the burn dash into a wall, and a recoil jump off that
// wall. The hash takes the player-shot group (count, kinds, positions), the
// SP and the live counts of the tank's shot counters and its sub-weapon
// control; a watcher notes every frame what each attack left behind.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/task/QelStateHash.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cPlShortcut.h"
#include "game/hud/cHudPL.h"
#include "game/hud/cHudPLBooter.h"
#include "game/player_shots/cPshWorkS01.h"
#include "game/player_shots/cPshWorkS04.h"
#include "tests/game/players/TankFixture.h"
#include "tests/game/replay/FixtureReplay.h"
#include "tools/demo/QelDemoCockpits.h"
#include "tools/demo/QelDemoShots.h"

namespace {

using B = cPlSMABase;

// What the attacks left behind over the run: shots fired, the most seen at
// once, and whether a state was ever reached.
struct Seen {
  int crush = 0, autoShells = 0, revolverRounds = 0, volley = 0, lockedTargets = 0, lockedMissiles = 0;
  bool revolverEmptied = false, burn = false, burnBounce = false, cling = false;
  float kick = 0.0f;
};

class TankGunsStage : public TankTest {
 public:
  void TestBody() override {}
  QelTestEngine& engine() { return *mEngine; }

  void begin() {
    SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    addPackage(qeldemo::kShellPackage, qeldemo::shellPackage());
    addPackage(qeldemo::kSubWeaponPackage, qeldemo::subWeaponPackage());
    for (const auto& [name, package] : qeldemo::cockpitPackages()) addPackage(name, package);
    // Ground 40 tiles wide under a wall at tiles 8 and 9 (x 128 to 160).
    std::vector<std::string> rows(14, std::string(40, '.'));
    for (std::string& r : rows) r[8] = r[9] = '#';
    rows.push_back(std::string(40, '#'));
    stage(rows);
    // Crush equipped, Auto on the first shortcut and the Revolver on the
    // second with a full cylinder, the volley's sub weapon selected; the homing missiles and the
    // burn owned for the cockpit's cycle; the recoil wall allowed.
    game->mGameRecord[cGameManager::kRecVehicleMainWeapon] = 0;
    game->mGameRecord[cGameManager::kRecVehicleSubWeapon] = 0;
    game->mGameRecord[cPlShortcut::kVehicleTable] = 2;
    game->mGameRecord[cPlShortcut::kVehicleTable + 1] = 3;
    game->mGameRecord[cGameManager::kRecGauge] = 100;
    game->mGameRecord[cGameManager::kRecVehicleMainWeapon2Ammo] = 6;
    for (int32_t flag : {347, 350, 351}) game->setGameFlag(flag, true);
    game->setGameFlag(B::kFlagRecoilWall, true);
    game->mGameRecord[cGameManager::kRecAbility] |= B::kAbilityRecoilWall;
    vehicle = tank({80, 16, 0});
    // Two enemies high over the ground for the lock.
    for (const QelVec3& at : {QelVec3(100, 150, 0), QelVec3(30, 190, 0)}) {
      cEmWork* e = place(new cEmWork, 5);
      e->setPosition(at.x, at.y, 0);
      enemies.push_back(e);
    }
    cHudPLBooter::cBootParam param;
    ASSERT_TRUE(cHudPLBooter::cBootParam::fromPlayerKind(0, true, param));
    hud = param.boot();
    ASSERT_TRUE(hud);
    hud->attachToLayer(mScene.get(), 18);
    frames(1);
    for (cEmWork* e : enemies) e->useCharaHitControl(100);
    place(new CallWork([this] { watch(); }), 3);
    qelAddStateHashField(&hashGuns, this);
  }
  void end() {
    qelRemoveStateHashField(&hashGuns, this);
    hud.reset();
    TearDown();
  }
  cPshWorkS04Control* control() { return cPshWorkS04Control::dtiCast(vehicle->mSubShotControl.get()); }
  template <class S>
  int live() {
    int n = 0;
    for (QelWorkBase* w : getWorkGroup(cWorkGroup::kPlayerShots)->members())
      if (S* s = S::dtiCast(w)) n += s->isKill() ? 0 : 1;
    return n;
  }
  void watch() {
    cPlSMATerrun* t = vehicle;
    // Shots fired: the rises of the Crush and Auto counters.
    seen.crush += std::max(0, t->mShotCounters[0] - lastCounters[0]);
    seen.autoShells += std::max(0, t->mShotCounters[1] - lastCounters[1]);
    lastCounters[0] = t->mShotCounters[0];
    lastCounters[1] = t->mShotCounters[1];
    seen.volley = std::max<int>(seen.volley, live<cPshWorkS03>());
    seen.revolverRounds += std::max(0, lastRounds - t->mRevolverRoundsLeft);
    lastRounds = t->mRevolverRoundsLeft;
    seen.revolverEmptied |= t->mRevolverRoundsLeft == 0;
    if (cPshWorkS04Control* c = control()) {
      int locked = 0;
      for (const auto& lock : c->mLock) locked += lock.get() != nullptr ? 1 : 0;
      seen.lockedTargets = std::max(seen.lockedTargets, locked);
    }
    int multi = 0;
    for (QelWorkBase* w : getWorkGroup(cWorkGroup::kPlayerShots)->members())
      if (cPshWorkS04H_Missile* m = cPshWorkS04H_Missile::dtiCast(w))
        multi += !m->isKill() && m->lockKind() == cPshWorkS04H_Missile::kMultiLock ? 1 : 0;
    seen.lockedMissiles = std::max(seen.lockedMissiles, multi);
    const bool burning = t->hasState(B::kStateBurnSpark);
    seen.burn |= burning;
    seen.burnBounce |= burning && t->mSpeedX == -150.0f;
    const bool clinging = t->mActionHash == hashName("co_updateRecoilWall");
    if (seen.cling && !clinging && t->mHorizontalLockTimer > 0.0f) seen.kick = std::max(seen.kick, t->mSpeedY);
    seen.cling |= clinging;
  }
  static void hashGuns(QelStateHasher& h, void* user) {
    TankGunsStage* s = static_cast<TankGunsStage*>(user);
    cPlSMATerrun* t = s->vehicle;
    const auto& shots = getWorkGroup(cWorkGroup::kPlayerShots)->members();
    h.addValue(static_cast<uint32_t>(shots.size()));
    for (QelWorkBase* w : shots) {
      const char* kind = w->getDTI()->getName();
      h.add(kind, std::strlen(kind));
      if (cWork* shot = dynamic_cast<cWork*>(w)) {
        h.addValue(shot->mObjController.mPosition.x);
        h.addValue(shot->mObjController.mPosition.y);
      }
    }
    h.addValue(s->game->mGameRecord[cGameManager::kRecGauge]);
    h.addValue(t->mFractionalSp);
    for (uint8_t n : t->mShotCounters) h.addValue(n);
    h.addValue(t->mRevolverRoundsLeft);
    h.addValue(s->game->mGameRecord[cGameManager::kRecVehicleSubWeapon]);
    if (cPshWorkS04Control* c = s->control()) {
      h.addValue(c->mCountControl ? c->mCountControl->count() : 0u);
      h.addValue(c->mLockState);
    }
    h.addValue(t->mStateFlags);
    h.addValue(t->mSpeedX);
    h.addValue(t->mSpeedY);
  }

  cGameManager* gameManager() { return game; }
  cPlSMATerrun* vehicle = nullptr;
  std::vector<cEmWork*> enemies;
  cHudPL::SPtr hud;
  Seen seen;
  int lastCounters[2] = {};
  int lastRounds = 6;
};

TEST(TankGunsReplay, TheRecordedLogPasses_EveryGun) {
  checkFixtureReplay<TankGunsStage>("tank-guns.replay", [](TankGunsStage& s) {
    EXPECT_EQ(s.seen.crush, 2) << "Crush fired once a press";
    EXPECT_GE(s.seen.autoShells, 5) << "held Auto fired again and again";
    EXPECT_EQ(s.seen.revolverRounds, 6) << "the Revolver fired a round a press";
    EXPECT_TRUE(s.seen.revolverEmptied) << "and the sixth emptied its cylinder";
    EXPECT_EQ(s.seen.volley, 3) << "the missile volley fired";
    EXPECT_EQ(s.seen.lockedTargets, 2) << "the held lock took both enemies";
    EXPECT_EQ(s.seen.lockedMissiles, 2) << "one missile per lock";
    EXPECT_TRUE(s.seen.burn) << "the burn dash ran";
    EXPECT_TRUE(s.seen.burnBounce) << "and bounced off the wall";
    EXPECT_TRUE(s.seen.cling) << "the tank clung to the wall";
    EXPECT_GT(s.seen.kick, 300.0f) << "the recoil jump's upward kick";
    EXPECT_EQ(s.gameManager()->mGameRecord[cGameManager::kRecVehicleSubWeapon], 2) << "the weapon key cycled twice";
  });
}

}  // namespace
