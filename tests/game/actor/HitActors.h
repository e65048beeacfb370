#pragma once
// Hit works for the hit tests: each declares its rectangles in a hit-rectangle
// list, hands them over every frame after its post process, and notes what
// the resolution hooks tell it in a shared log, as "name:event".
#include <string>
#include <vector>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitRectList.h"
#include "game/actor/cHitWork.h"
#include "tests/game/support/GameTestEnv.h"

// A hit work of class Base that declares its rectangles in a hit-rectangle
// list and hands them over every frame after its post process.
template <class Base>
struct HitRects : Base {
  HitRects(uint32_t group, float x, float y) {
    this->setHitGroup(group);
    this->setHitEnable(true);
    this->mObjController.mPosition = QelVec3(x, y, 0.0f);
    this->startCoroutine(&HitRects::coRegistHitRect, nullptr, cWork::kPostProcPriority);
  }
  // An attack rectangle at (x, y) in local space whose index byte names
  // `record` of `attacks`, plus the extra attribute bits.
  void attack(int32_t x, int32_t y, int32_t size, uint32_t index, uint32_t bits = 0) {
    rects.mAttackRects.push_back({x, y, size, size, index | bits});
  }
  void defend(int32_t x, int32_t y, int32_t size, uint32_t index = 0, uint32_t bits = 0) {
    rects.mDefenceRects.push_back({x, y, size, size, index | bits});
  }
  void setAttacks(std::vector<HitAttackData> records) {
    attacks = std::move(records);
    this->mHitParams->mAttackData = attacks.data();
    this->mHitParams->mAttackDataCount = static_cast<uint32_t>(attacks.size());
  }
  void setDefenceKinds(std::vector<uint32_t> k) {
    kinds = std::move(k);
    this->mHitParams->mDefenceKinds = kinds.data();
    this->mHitParams->mDefenceKindCount = static_cast<uint32_t>(kinds.size());
  }
  bool coRegistHitRect(QEL_CO_PARAMS) {
    QEL_CO_LOCALS();  // names the locals record inside the template
    QEL_CO_BEGIN();
    for (;;) {
      rects.registHitRect(*this->mHitParams, this);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }

  cHitRectList rects;
  std::vector<HitAttackData> attacks;
  std::vector<uint32_t> kinds;
};

// A player-side attacker whose record 0 has the attack type, and the
// contact that a defender's hit hooks see from it.
struct KindAttacker : HitRects<cHitWork> {
  explicit KindAttacker(uint32_t type) : HitRects<cHitWork>(0, 0.0f, 0.0f) {
    HitAttackData d;
    d.mPower = 1.0f;
    d.mAttackType = type;
    setAttacks({d});
    rect.mAttr = 0;
  }
  QelHitContact contact() {
    QelHitContact c;
    c.mOther.mParams = mHitParams.get();
    c.mOther.mRect = &rect;
    return c;
  }
  QelHitRect rect{};
};

struct HitActor : HitRects<cHitWork> {
  HitActor(std::vector<std::string>* log, std::string name, uint32_t group, float x = 0.0f, float y = 0.0f)
      : HitRects<cHitWork>(group, x, y), log(log), name(std::move(name)) {}

  void note(const std::string& event) {
    if (log) log->push_back(name + ":" + event);
  }
  bool acceptsHit(cHitWork* attacker, const cHitContactGroup& group) override {
    freshSeen.push_back(group.mFresh);
    return cHitWork::acceptsHit(attacker, group);
  }
  void onSensorHit(const QelHitContact&, uint8_t) override { note("sensor"); }
  void onTriggerTouched(const QelHitContact&, uint8_t) override { note("trigger"); }
  void onPickup(const QelHitContact& c, uint8_t fresh, cHitWork* item) override {
    note("pickup");
    cHitWork::onPickup(c, fresh, item);
  }
  void onHitIgnored(cHitWork*, const cHitContactGroup&) override { note("ignored"); }
  void onDamage(const QelHitContact&, uint8_t, cHitResultData& r, uint8_t) override {
    note("damage " + std::to_string(r.mDamage));
  }
  void scaleTakenDamage(const QelHitContact&, uint8_t, cHitResultData& r) override {
    if (damageScale >= 0.0f) r.mDamage = static_cast<int16_t>(r.mDamage * damageScale);
  }
  bool onAttackGuarded(const QelHitContact&, uint8_t) override {
    note("attack guarded");
    return false;
  }
  bool onGuarded(const QelHitContact&, uint8_t) override {
    note("guarded");
    return false;
  }
  void onKilled(cHitLastHit& last) override {
    note("killed");
    results.push_back(last.mResult);
  }
  void onHitResolved(cHitResultData& r) override { results.push_back(r); }

  std::vector<std::string>* log;
  std::string name;
  std::vector<uint8_t> freshSeen;
  std::vector<cHitResultData> results;
  // Below 0: the damage is left as it is.
  float damageScale = -1.0f;
};

// An ordinary attack record of the given power.
inline HitAttackData attackOf(float power, uint32_t kind = HitAttackData::kAttack, uint32_t options = 0) {
  HitAttackData d;
  d.mKind = kind;
  d.mPower = power;
  d.mOptions = options;
  return d;
}

// A running scene for hit tests, with the works' log.
class HitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    startScene();
    frames(1);
  }
  // A receiver in group 1 with automatic hit points and one 16-pixel
  // defence box, and an attacker in group 0 with the given records.
  HitActor* receiver(int16_t hp, float x = 0.0f, float y = 0.0f) {
    HitActor* r = place(new HitActor(&log, "R", 1, x, y), 5);
    r->useCharaHitControl(hp);
    r->defend(0, 0, 16);
    return r;
  }
  HitActor* attacker(std::vector<HitAttackData> records, const char* name = "A", float x = 0.0f, float y = 0.0f) {
    HitActor* a = place(new HitActor(&log, name, 0, x, y), 5);
    a->setAttacks(std::move(records));
    return a;
  }
  std::vector<std::string> log;
};
