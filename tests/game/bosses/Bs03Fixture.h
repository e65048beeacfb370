#pragma once
// A running side-view scene for the third boss and its parts: a wide arena
// with a floor, the demo's boss and floor-block packages, the real shells
// and effects, the boss event record as a plain record the test drives, a
// player on the floor, and a contact built from an attacker whose rectangle
// carries an attack type.
#include <string>
#include <vector>

#include "game/actor/cEventNotices.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "tests/game/actor/ActActors.h"
#include "tests/game/enemy_shots/EnemyFixture.h"
#include "tools/demo/QelDemoBs03Body.h"

namespace bs03test {

// The floor's top: row 29 of 30 is solid.
constexpr float kFloor = 16.0f;
constexpr float kHomeX = 800.0f;

// A contact on the target's rectangle from an attacker whose rectangle
// carries the attack type and damage.
struct Strike {
  Strike(cHitWork* target, cHitWork* attacker, uint32_t type, float damage = 10.0f)
      : own{0, 0, 8, 8, 0}, other{0, 0, 8, 8, 0} {
    record.mAttackType = type;
    record.mPower = damage;
    attacker->mHitParams->mAttackData = &record;
    attacker->mHitParams->mAttackDataCount = 1;
    contact.mOwn.mParams = target->mHitParams.get();
    contact.mOwn.mRect = &own;
    contact.mOther.mParams = attacker->mHitParams.get();
    contact.mOther.mRect = &other;
  }
  HitAttackData record;
  QelHitRect own, other;
  QelHitContact contact;
};

}  // namespace bs03test

class Bs03SceneTest : public EnemySceneTest {
 protected:
  void SetUp() override {
    EnemySceneTest::SetUp();
    addPackage(qeldemo::kBs03Package, qeldemo::bs03Package());
    addPackage(qeldemo::kSet96Package, qeldemo::set96Package());
    setEventStateLink(&states);
    std::vector<std::string> rows(29, std::string(104, '.'));
    rows.push_back(std::string(104, '#'));
    stage(rows);
    player = playerAt({bs03test::kHomeX - 200.0f, bs03test::kFloor, 0});
    frames(1);
  }
  void TearDown() override {
    setEventStateLink(nullptr);
    EnemySceneTest::TearDown();
  }
  static bool hittable(const cHitWork* w) { return (w->mHitFlags & cHitWork::kHitEnable) != 0; }
  static bool shown(const QelObjSeq* seq) { return seq != nullptr && seq->mParams.mVisible != 0; }
  static bool acting(const cWork* w, const char* action) { return w->mActionHash == hashName(action); }
  static float red(const QelObjSeq* seq) { return seq != nullptr ? seq->mParams.mLocalColor[0] : -1.0f; }

  RecordingEventStates states;
  cTestPlayer* player = nullptr;
};
