#pragma once
// The first top-view pilot with his sub-weapon and counter packages filed:
// the pilot armed from the game record's bytes, live works by class in the
// scene's layers and under the pilot, and an enemy whose counter window
// and reactions a test sets.
#include <vector>

#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitControl.h"
#include "game/player_shots/cPshWorkT02.h"
#include "game/player_shots/cPshWorkT03.h"
#include "tests/game/players/TopPilotFixture.h"
#include "tools/demo/QelDemoSubWeapons.h"

namespace weapontest {

// An enemy work with hit points, a body and, when asked, an attack
// rectangle whose record asks for the guard's effect.
class cCounterTarget : public cEmWork {
 public:
  static constexpr HitAttackData kBite[1] = {{HitAttackData::kAttack, 0, 2.0f, 1, 0, 0}};
  explicit cCounterTarget(int16_t hp, bool attacks = false) : cEmWork(0, 0, 0, 0, 0), mStartHp(hp) {
    setType(kWorkKindEnemy);
    setHitGroup(1);
    useCharaHitControl(hp);
    mHitParams->mAttackData = kBite;
    mHitParams->mAttackDataCount = 1;
    mHitFlags |= kHitEnable;
    mHitRects.mDefenceRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    if (attacks) mHitRects.mAttackRects.push_back(QelHitRect{0, 8, 16, 16, 0});
    mCenterOffset = QelVec3(0.0f, 8.0f, 0.0f);
    startCoroutine(&cCounterTarget::coRegist, nullptr, kPostProcPriority);
  }
  int32_t getViewType() override { return kViewTop; }
  void applyHitParam() override { useCharaHitControl(mStartHp); }
  bool coRegist(QEL_CO_PARAMS) {
    QEL_CO_BEGIN();
    for (;;) {
      if (!isHpEmpty()) mHitRects.registHitRect(*mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cHitRectList mHitRects;
  int16_t mStartHp;
};

}  // namespace weapontest

class TopWeaponTest : public TopPilotTest {
 protected:
  void SetUp() override {
    TopPilotTest::SetUp();
    addPackage(qeldemo::kSubWeaponTopPackage, qeldemo::subWeaponTopPackage());
    addPackage(qeldemo::kThunderPackage, qeldemo::thunderPackage());
  }
  // Every live work of the class in the scene's layers and under the pilot.
  template <class T>
  std::vector<T*> live() {
    std::vector<T*> out;
    const auto take = [&](QelTaskNode* task) {
      for (const auto& n : task->getChildren())
        if (T* w = T::dtiCast(n.get()))
          if (!w->isKill()) out.push_back(w);
    };
    for (int layer = 0; layer < QelSceneContext::kLayerCount; ++layer)
      if (QelSceneTaskRoot* task = mScene->context().layerTask(layer)) take(task);
    if (cPlTDorran* p = mHeld.get(); p != nullptr && !p->isKill()) take(p);
    return out;
  }
  template <class T>
  T* one() {
    const std::vector<T*> all = live<T>();
    return all.size() == 1 ? all[0] : nullptr;
  }
  // The ammunition bytes, the selected sub-weapon and counter in the game
  // record, then the pilot facing right in the room at column 6, row 7.
  cPlTDorran* armed(int subWeapon, std::vector<uint8_t> ammo = {10, 8, 4, 6, 3, 8, 4, 10}, int counter = 0,
                    const std::vector<std::pair<std::pair<int, int>, char>>& tiles = {}) {
    // One pilot at a time: a live one writes his weapons to the record.
    if (cPlTDorran* previous = mHeld.get(); previous != nullptr && !previous->isKill()) {
      previous->setKill(true);
      frames(1);
    }
    room(tiles);
    for (int i = 0; i < 8; ++i) game->pilotSubWeaponAmmo(i) = i < int(ammo.size()) ? ammo[i] : 0;
    game->pilotSubWeapon() = static_cast<uint8_t>(subWeapon);
    game->pilotCounter() = static_cast<uint8_t>(counter);
    pilot = dorran(tile(6, 7), 0.5f);
    mHeld = pilot;
    frames(2);
    return pilot;
  }
  cPshWorkT02Control* sub() const { return pilot->subWeapon(); }
  cPshWorkT03Control* counter() const { return pilot->counter(); }
  // Holds key B for the frames, then lets it go for one frame.
  void holdB(int n) {
    hold(28, true);
    frames(n);
    hold(28, false);
    frames(1);
  }
  // An enemy work at the point after one frame: 1000 hit points, its
  // counter window open for the frames given (0: closed).
  weapontest::cCounterTarget* openEnemy(const QelVec3& at, float window = 200.0f, bool attacks = false) {
    weapontest::cCounterTarget* e = place(new weapontest::cCounterTarget(1000, attacks), 6);
    e->setPosition(at.x, at.y, at.z);
    // Its counter reception clears the window on its first frame.
    frames(1);
    e->mCounterTime = window;
    return e;
  }
  cPlTDorran* pilot = nullptr;
  QelTWeakPointer<cPlTDorran> mHeld;
};
