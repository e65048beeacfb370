#pragma once
// A top-view scene for the eaters T05 and T06, the ball T06_2 and the
// tunneller T13: their demo packages filed, an open top-view stage (or one
// drawn as text rows), a top-view player whose forward key the test sets,
// and an attacker of the player's side that strikes once with an attack
// type.
#include <set>
#include <string>
#include <vector>

#include "game/enemies_top/cEmWorkT01.h"
#include "tests/game/actor/HitActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoEaters.h"

namespace eatertest {

// A top-view player whose forward key the test sets.
struct KeyPlayer : cTestPlayer {
  KeyPlayer() : cTestPlayer(kPilot, 1, kViewTop) {}
  int32_t getForwardKey() override { return key; }
  int32_t key = 0;
};

// An enemy of class Base that notes its sounds.
template <class Base>
struct SoundNoter : Base {
  using Base::Base;
  void playSound(typename Base::SoundSPtr& out, uint32_t label, uint32_t, float, int32_t) override {
    sounds.push_back(label);
    out = nullptr;
  }
  int count(uint32_t label) const {
    int n = 0;
    for (uint32_t s : sounds) n += s == label ? 1 : 0;
    return n;
  }
  std::vector<uint32_t> sounds;
};

// The direction of a velocity in degrees in [0, 360), 0 straight up and 90
// to the right, rounded to a thousandth.
inline double headingDeg(float vx, float vy) {
  double d = std::atan2(vx, vy) * 180.0 / 3.14159265358979;
  if (d < 0) d += 360.0;
  return std::round(d * 1000.0) / 1000.0;
}

}  // namespace eatertest

class EaterSceneTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    setupMapCodeTable(true);
    addPackage(qeldemo::kT05Package, qeldemo::t05Package());
    addPackage(qeldemo::kT06Package, qeldemo::t06Package());
    addPackage(qeldemo::kT13Packages[0], qeldemo::t13Package(0));
    addPackage(qeldemo::kT13Packages[1], qeldemo::t13Package(1));
  }
  // An open screen of 26 by 15 tiles.
  void openTop() { startStageScroll(qelscroll::terrainMap(std::vector<std::string>(15, std::string(26, '.')), {})); }
  // One string per 16-pixel tile row, the top row first; '#' solid.
  void topStage(const std::vector<std::string>& rowsTopFirst) {
    startStageScroll(qelscroll::terrainMap(rowsTopFirst, {{'#', enemytest::kSolid}}));
  }
  template <class T>
  T* enemy(T* e, const QelVec3& at) {
    place(e, 6);
    e->setPosition(at.x, at.y, at.z);
    held.emplace_back(e);
    return e;
  }
  cEmWorkT01* prey(const QelVec3& at, int32_t variant = cEmWorkT01::kPrey) {
    return enemy(new cEmWorkT01(variant, 0, 0, 0), at);
  }
  eatertest::KeyPlayer* keyPlayer(const QelVec3& at, int32_t key = 0) {
    eatertest::KeyPlayer* p = place(new eatertest::KeyPlayer, 5);
    p->setPosition(at.x, at.y, at.z);
    p->key = key;
    if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
    return p;
  }
  // An attacker of the player's side over the point with one rectangle of
  // the type; it ends after the frame in which it hit.
  void strikeAt(const QelVec3& c, uint32_t type, float power = 1.0f) {
    HitAttackData record = attackOf(power);
    record.mAttackType = type;
    HitActor* a = place(new HitActor(nullptr, "A", 0, c.x, c.y), 5);
    a->setAttacks({record});
    a->attack(0, 0, 8, 0);
    frames(1);
    a->setKill(true);
  }
  void strike(cWork* target, uint32_t type, float power = 1.0f) {
    QelVec3 c;
    target->getCenterPos(c);
    strikeAt(c, type, power);
  }
  // The live works of the class in scene task group 7, in child order.
  template <class T>
  std::vector<T*> inGroup7() {
    std::vector<T*> out;
    for (const auto& c : mScene->context().layerTask(7)->getChildren())
      if (T* w = T::dtiCast(c.get()))
        if (!w->isKill()) out.push_back(w);
    return out;
  }
  std::vector<QelTSharedPointer<cWork>> held;
};
