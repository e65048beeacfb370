// Resolution of the contacts the hit engine hands a hit work: grouping by
// opponent, sensors, triggers, pick-ups, guards and damage.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/math/QelSaturate.h"
#include "game/actor/cHitWork.h"

namespace {

constexpr float kPi = 3.1415927f;
// Degrees; a directional guard holds when guard and attack directions are at least this far apart.
constexpr float kGuardAngle = 60.0f;
// Offsets this short count as having no direction.
constexpr float kTiny = 0.001f;

// Without a rectangle the word is 0, so no guard, unguardable or forced-kind bit is seen. The
// receiver's side of a forced hit is such a case.
uint32_t rectAttr(const QelHitContactSide& side) { return side.mRect != nullptr ? side.mRect->mAttr : 0; }

// Null when the parameters are gone, their owner is gone, or the owner is not a hit work; callers
// must test for it.
cHitWork* sideWork(const QelHitContactSide& side) {
  QelHitParams* p = side.mParams.get();
  QelWorkBase* owner = p != nullptr ? p->getOwner() : nullptr;
  return owner != nullptr ? cHitWork::dtiCast(owner) : nullptr;
}

bool inRange(uint32_t t, uint32_t lo, uint32_t hi) { return t >= lo && t <= hi; }

// Adds a power to the shared damage the way the 16-bit sum does: it wraps.
int16_t addDamage(int16_t damage, int32_t power) {
  // For example 30000 + 10000 is 40000, which is stored as -25536; receiveHit then raises it to 1.
  return static_cast<int16_t>(static_cast<uint16_t>(damage) + static_cast<uint16_t>(power));
}

}  // namespace

cHitWork* getContactOwnWork(const QelHitContact& contact) { return sideWork(contact.mOwn); }
cHitWork* getContactOpponentWork(const QelHitContact& contact) { return sideWork(contact.mOther); }

// Shows the contact from the opponent's point of view. Only the sides change places; mFlags is
// carried over as it is.
QelHitContact reverseContact(const QelHitContact& contact) {
  QelHitContact r = contact;
  std::swap(r.mOwn, r.mOther);
  return r;
}

// Records belong to the owner's own set: a forced hit's carrier has none.
cHitParams* getContactParams(const QelHitContactSide& side) {
  // Goes through the owner instead of using side.mParams directly, so a forced hit finds the
  // attacker's real attack table.
  cHitWork* owner = sideWork(side);
  return owner != nullptr ? owner->mHitParams.get() : nullptr;
}

// Null tells callers that no record exists, which the zero record of contactAttackRecord cannot:
// its kind equals kAttack.
const HitAttackData* getContactOpponentRect(const QelHitContact& contact) {
  const cHitParams* p = getContactParams(contact.mOther);
  if (p == nullptr || contact.mOther.mRect == nullptr) return nullptr;
  const uint32_t attr = contact.mOther.mRect->mAttr;
  return p->hasAttackRecord(attr) ? &p->attackRecord(attr) : nullptr;
}

const HitAttackData& contactAttackRecord(const QelHitContact& contact) {
  static const HitAttackData kEmpty;
  const HitAttackData* r = getContactOpponentRect(contact);
  return r != nullptr ? *r : kEmpty;
}

uint32_t getContactRectAttr(const QelHitContact& contact) { return contactAttackRecord(contact).mAttackType; }

bool isContactRectKind2(const QelHitContact& contact) {
  const HitAttackData* r = getContactOpponentRect(contact);
  return r != nullptr && r->mKind == HitAttackData::kTrigger;
}

void getContactCenter(const QelHitContact& contact, QelVec3& out) {
  const QelHitContactSide& a = contact.mOwn;
  const QelHitContactSide& b = contact.mOther;
  if (a.mRect != nullptr && b.mRect != nullptr) {
    // The centre of the overlap. With centres at x 100 and 110 and both widths 20, left is 90 or
    // 100, so 100, right is 110 or 120, so 110, and the result is 105.
    const float left = std::max(a.mX - a.mWidth / 2.0f, b.mX - b.mWidth / 2.0f);
    const float right = std::min(a.mX + a.mWidth / 2.0f, b.mX + b.mWidth / 2.0f);
    const float bottom = std::max(a.mY - a.mHeight / 2.0f, b.mY - b.mHeight / 2.0f);
    const float top = std::min(a.mY + a.mHeight / 2.0f, b.mY + b.mHeight / 2.0f);
    out = QelVec3((right - left) / 2.0f + left, (top - bottom) / 2.0f + bottom, 0.0f);
    return;
  }
  // A forced hit has no rectangle on the receiver's side, so the receiver's own centre stands for
  // the contact point.
  if (cHitWork* own = getContactOwnWork(contact)) own->getCenterPos(out);
  else out = QelVec3();
}

// Resolves at most once until postProc clears kResolved; a second call before that changes
// nothing.
void cHitWork::resolveHits(Results& results) {
  if (mHitFlags & kResolved) return;
  mHitFlags |= kResolved;
  Groups groups;
  collectHitContacts(results, groups);
  resolveHitContacts(groups);
}

// Sorts the contacts into one group per opponent, whatever key they came under. Contacts without
// kDefence, without an opponent work or with the work itself are dropped here.
void cHitWork::collectHitContacts(Results& results, Groups& groups) {
  for (auto& [key, contacts] : results) {
    for (const QelHitContact& c : contacts) {
      if (!(c.mFlags & QelHitContact::kDefence)) continue;
      cHitWork* opponent = getContactOpponentWork(c);
      if (opponent == nullptr || opponent == this) continue;
      // A trigger contact skips canBeHitBy, so the visibility tests there do not keep a trigger
      // from being touched.
      if (!opponent->isTriggerContact(c) && !canBeHitBy(opponent, c)) continue;
      const uint64_t serial = opponent->hitSerial();
      cHitContactGroup& g = groups[serial];
      g.mOpponent = opponent;
      g.mTouched = 1;
      // A contact that began during invincibility is no longer a first contact when the time runs
      // out. kInvincibleEnded makes it count as new, so the overlap can still hurt.
      if ((c.mFlags & QelHitContact::kFirstDefence) || (mHitFlags & kInvincibleEnded)) g.mFresh = 1;
      // The last resolution gave this opponent neither an effective guard nor an ordinary contact,
      // so a contact that goes on now is treated as new.
      auto guardOnly = mGuardOnly.find(serial);
      if (guardOnly != mGuardOnly.end() && guardOnly->second == 1) g.mFresh = 1;
      // The unguardable test comes first: an attack with that bit that meets a guard rectangle
      // must not land in mGuard, where it could be blocked.
      if (isUnguardableContact(c)) g.mUnguardable.push_back(c);
      else if (isGuardContact(c)) g.mGuard.push_back(c);
      else g.mOrdinary.push_back(c);
    }
  }
  // Cleared only after every contact has been checked against it; resolveHitContacts fills it
  // again for the next pass.
  mGuardOnly.clear();
}

void cHitWork::resolveHitContacts(Groups& groups) {
  for (auto& [serial, group] : groups) {
    // Taken per group, so onHpLost reports a loss caused by this opponent and not by an earlier
    // one.
    const int32_t h0 = getHp();
    cHitResultData r;
    // The hooks of an earlier group may have destroyed this opponent. The lock skips a dead one
    // and keeps a live one in existence while its hooks run.
    QelWorkBase::SPtr held = group.mOpponent.lock();
    cHitWork* opponent = held ? dtiCast(held.get()) : nullptr;
    if (opponent == nullptr) continue;
    const uint8_t fresh = group.mFresh;
    if (!group.mOrdinary.empty()) {
      const QelHitContact& f = group.mOrdinary.front();
      // The first ordinary contact alone decides whether the group is a sensor, trigger or pick-up
      // touch. Each of these ends the group, so its guard and unguardable contacts are not looked
      // at.
      if (isSensorContact(f)) {
        onSensorHit(f, fresh);
        continue;
      }
      if (opponent->isTriggerContact(f)) {
        opponent->onTriggerTouched(f, fresh);
        continue;
      }
      if (isPickupContact(f)) {
        if (opponent->canBePickedUp(f)) onPickup(f, fresh, opponent);
        continue;
      }
    }
    // Both sides must agree. By default the receiver wants a fresh group, which is what keeps a
    // lasting overlap from doing damage every frame.
    if (!acceptsHit(opponent, group) || !opponent->allowsHitOn(this, group)) {
      onHitIgnored(opponent, group);
      continue;
    }
    // Marks the opponent as used up but does not cancel the hit; damage below is still dealt
    // before onStrikeDestroy is called.
    if (opponent->checkDestroyOnHit(this, fresh)) {
      r.mConsumed = 1;
      mLastHit.mSide = cHitLastHit::kAttacker;
    }
    bool guarded = false;
    // One effective guard is enough. It holds off the ordinary contact but not the unguardable
    // ones.
    for (const QelHitContact& g : group.mGuard) {
      if (!isGuardEffective(g)) continue;
      onGuard(g, fresh, r);
      guarded = true;
      break;
    }
    if (!guarded) {
      // However many ordinary rectangles overlap, one opponent deals a single ordinary hit per
      // pass.
      if (!group.mOrdinary.empty()) receiveHit(group.mOrdinary.front(), fresh, r);
      else mGuardOnly[serial] = 1;
    }
    for (const QelHitContact& u : group.mUnguardable) receiveHit(u, fresh, r);
    // Called after all of the group's hits, and once, whether the hit, the guard or
    // checkDestroyOnHit consumed the opponent.
    if (r.mConsumed && group.mOpponent.get() != nullptr) opponent->onStrikeDestroy();
    // Death replaces the ordinary ending: onHitResolved and onHpLost are not called for this
    // group. The loop still goes on to the remaining opponents.
    if (r.mKilled) {
      mLastHit.mResult = r;
      onKilled(mLastHit);
    } else {
      onHitResolved(r);
      if ((mHitFlags & kReportHpLost) && getHp() < h0) onHpLost(r);
    }
  }
  onHitsResolved();
}

// Applies one contact to the group's shared result. The order matters: the record is read first,
// then the attacker, the filter and the scaling may change the damage, and only then are hit
// points taken and the outcome hooks called.
void cHitWork::receiveHit(const QelHitContact& contact, uint8_t fresh, cHitResultData& r) {
  QelWorkBase::SPtr held(getContactOpponentWork(contact));
  cHitWork* attacker = held ? dtiCast(held.get()) : nullptr;
  makeHitResult(contact, fresh, r);
  // Powers are data: a huge or NaN one must not make the conversion undefined.
  const int32_t power = qelTruncSat(r.mAttack.mPower);
  r.mDamage = addDamage(r.mDamage, power);
  r.mDamageList.push_back(power);
  if (isUnguardableContact(contact)) {
    r.mFlags |= cHitResultData::kUnguardable;
    // The low 16 bits must equal 1 or 2 exactly; for unguardable attacks with other values only
    // kUnguardable is set.
    const uint32_t low = rectAttr(contact.mOther) & 0xffff;
    if (low == 1) r.mFlags |= cHitResultData::kForcedKind1;
    else if (low == 2) r.mFlags |= cHitResultData::kForcedKind2;
  }
  // Even an attack of power 0 starts at 1 point. The raise comes before the three hooks below, so
  // they can still bring the damage to 0.
  if (r.mDamage < 1) r.mDamage = 1;
  if (attacker != nullptr) attacker->modifyDealtDamage(contact, r);
  filterTakenDamage(contact, r);
  scaleTakenDamage(contact, fresh, r);
  // Without kAutoHp no hit points are taken here, and death is left to onDamageApplied.
  if ((mHitFlags & kAutoHp) && addHp(-static_cast<int32_t>(r.mDamage)) <= 0) r.mKilled = 1;
  if (attacker != nullptr && attacker->onDamageDealt(contact, fresh)) {
    r.mConsumed = 1;
    attacker->setLastHit(contact, cHitLastHit::kAttacker);
  }
  onDamage(contact, fresh, r, r.mKilled);
  // Overwrites the attacker-side entry made above: when the receiver dies, its own death is what
  // mLastHit describes. onDamageApplied is not asked once the work is already killed.
  if (r.mKilled == 1) setLastHit(contact, cHitLastHit::kReceiver);
  else if (onDamageApplied(contact, fresh, r)) r.mKilled = 1;
}

// The attack record must be stored first, because the two getters read the type and element from
// r.mAttack.
void cHitWork::makeHitResult(const QelHitContact& contact, uint8_t fresh, cHitResultData& r) {
  r.mAttack = contactAttackRecord(contact);
  r.mReaction = getHitReaction(contact, fresh, r);
  r.mElement = getHitAilment(contact, fresh, r);
}

bool cHitWork::isGuardEffective(const QelHitContact& guard) {
  if (contactAttackRecord(guard).mOptions & HitAttackData::kOptionBreaksGuard) return false;
  const uint32_t own = rectAttr(guard.mOwn);
  // A guard without the directional bit blocks from every side, so no angle is needed.
  if ((own & HitRectAttr::kGuard) && !(own & HitRectAttr::kDirectionalGuard)) return true;
  cHitWork* guardOwner = getContactOwnWork(guard);
  cHitWork* attacker = getContactOpponentWork(guard);
  if (guardOwner == nullptr || attacker == nullptr) return true;
  // Both vectors run from a work's position to the centre of its rectangle: where the guard is
  // held, and where the attack reaches.
  const QelVec3 g = QelVec3(guard.mOwn.mX, guard.mOwn.mY, 0.0f) - mObjController.mPosition;
  QelVec3 a = QelVec3(guard.mOther.mX, guard.mOther.mY, 0.0f) - attacker->mObjController.mPosition;
  if (g.length() <= kTiny) return true;
  // An attack centred on its owner has no reach direction, so its movement this frame is used,
  // then its distance from its base position. If all are too short, the guard holds.
  if (a.length() <= kTiny) a = attacker->mObjController.mMoveDelta;
  if (a.length() <= kTiny) a = attacker->mObjController.mPosition - attacker->mObjController.mBasePosition;
  if (a.length() <= kTiny) return true;
  // Clamped: rounding can carry the cosine of opposite vectors past -1,
  // where acos would answer NaN and a head-on attack would pass the guard.
  const float cosine = std::clamp((g.x * a.x + g.y * a.y + g.z * a.z) / (a.length() * g.length()), -1.0f, 1.0f);
  // A guard held to the right (1, 0) against an attack reaching left (-1, 0) gives cosine -1 and
  // 180 degrees, so it blocks. An attack reaching right gives 0 degrees and gets through.
  const float angle = std::fabs(std::acos(cosine)) * 180.0f / kPi;
  return angle >= kGuardAngle;
}

// A stale contact has no effect here, though resolveHitContacts still counts it as guarded. A
// guard can still kill: onGuarded answering true sets mKilled.
void cHitWork::onGuard(const QelHitContact& guard, uint8_t fresh, cHitResultData& r) {
  if (!fresh) return;
  QelWorkBase::SPtr held(getContactOpponentWork(guard));
  cHitWork* attacker = held ? dtiCast(held.get()) : nullptr;
  if (attacker != nullptr && attacker->onAttackGuarded(guard, fresh)) {
    r.mConsumed = 1;
    attacker->setLastHit(guard, cHitLastHit::kAttacker);
  }
  if (onGuarded(guard, fresh)) {
    r.mKilled = 1;
    setLastHit(guard, cHitLastHit::kReceiver);
  }
}

// Stores the opponent weakly, so mLastHit does not keep it alive and readers must expect it to be
// gone.
void cHitWork::setLastHit(const QelHitContact& contact, uint8_t side) {
  mLastHit.mSide = side;
  mLastHit.mAttack = contactAttackRecord(contact);
  mLastHit.mOpponent = getContactOpponentWork(contact);
}

// Two visibility switches are tested because they can differ: postProc copies mVisible into the
// base's switch only once per pass.
bool cHitWork::canBeHitBy(cHitWork* attacker, const QelHitContact& contact) {
  return QelObjParams::mVisible && mVisible && attacker->canHitTarget(this, contact);
}

bool cHitWork::canHitTarget(cHitWork*, const QelHitContact&) { return mVisible && QelObjParams::mVisible; }
bool cHitWork::acceptsHit(cHitWork*, const cHitContactGroup& group) { return group.mFresh != 0; }
void cHitWork::onHitIgnored(cHitWork*, const cHitContactGroup&) {}
bool cHitWork::allowsHitOn(cHitWork*, const cHitContactGroup&) { return true; }
bool cHitWork::isTriggerContact(const QelHitContact& contact) { return isContactRectKind2(contact); }

// Judged by the receiver's defence rectangle, unlike triggers and pick-ups, which are judged by
// the opponent's attack record.
bool cHitWork::isSensorContact(const QelHitContact& contact) {
  const cHitParams* p = getContactParams(contact.mOwn);
  return p != nullptr && contact.mOwn.mRect != nullptr &&
         p->defenceKind(contact.mOwn.mRect->mAttr) == cHitParams::kSensor;
}

bool cHitWork::isPickupContact(const QelHitContact& contact) {
  const HitAttackData* r = getContactOpponentRect(contact);
  return r != nullptr && (r->mKind == HitAttackData::kHealPickup || r->mKind == HitAttackData::kPickup);
}

bool cHitWork::isUnguardableContact(const QelHitContact& contact) {
  return (rectAttr(contact.mOther) & HitRectAttr::kUnguardable) != 0;
}

bool cHitWork::isGuardContact(const QelHitContact& contact) {
  return (rectAttr(contact.mOwn) & HitRectAttr::kGuard) != 0;
}

// The ranges include both ends. Type 36 is in both C and G, while 0 to 2 and 40 belong to no
// group.
bool cHitWork::isAttackGroupA(uint32_t t) { return inRange(t, 3, 7); }
bool cHitWork::isAttackGroupB(uint32_t t) { return inRange(t, 8, 16) || inRange(t, 37, 39) || inRange(t, 42, 46); }
bool cHitWork::isAttackGroupC(uint32_t t) { return t == 36; }
bool cHitWork::isAttackGroupD(uint32_t t) { return inRange(t, 24, 32); }
bool cHitWork::isAttackGroupE(uint32_t t) { return inRange(t, 17, 23) || inRange(t, 47, 51); }
bool cHitWork::isAttackGroupF(uint32_t t) { return inRange(t, 33, 35) || t == 52; }
bool cHitWork::isAttackGroupG(uint32_t t) { return t == 36; }
bool cHitWork::isAttackGroupH(uint32_t t) { return t == 41; }

int32_t cHitWork::getHitReaction(const QelHitContact& contact, uint8_t, cHitResultData& r) {
  cHitWork* own = getContactOwnWork(contact);
  return own != nullptr && own->mHitControl ? own->mHitControl->getReaction(r.mAttack.mAttackType) : 0;
}

// An element the control does not accept becomes 0, the same value as kNone, so the damage stays
// but the ailment does not.
int32_t cHitWork::getHitAilment(const QelHitContact& contact, uint8_t, cHitResultData& r) {
  cHitWork* own = getContactOwnWork(contact);
  if (own == nullptr || !own->mHitControl) return 0;
  return own->mHitControl->acceptsElement(r.mAttack.mElement) ? static_cast<int32_t>(r.mAttack.mElement) : 0;
}

void cHitWork::onSensorHit(const QelHitContact&, uint8_t) {}
void cHitWork::filterTakenDamage(const QelHitContact&, cHitResultData&) {}
void cHitWork::onDamage(const QelHitContact&, uint8_t, cHitResultData&, uint8_t) {}

// Only kHealPickup changes hit points here; a kPickup contact has no effect until a subclass
// handles it.
void cHitWork::onPickup(const QelHitContact& contact, uint8_t, cHitWork* item) {
  cHitControlChara* c = charaHitControl();
  if (c == nullptr || item == nullptr) return;
  const HitAttackData* r = getContactOpponentRect(contact);
  if (r == nullptr || r->mKind != HitAttackData::kHealPickup) return;
  changeHp(static_cast<int16_t>(item->getContactValue(contact)));
}

// False leaves the kill decision with the hit-point test in receiveHit.
bool cHitWork::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData&) { return false; }
bool cHitWork::onGuarded(const QelHitContact&, uint8_t) { return false; }
void cHitWork::onKilled(cHitLastHit&) {}
void cHitWork::onHitResolved(cHitResultData&) {}
void cHitWork::onHpLost(cHitResultData&) {}
void cHitWork::onHitsResolved() {}
bool cHitWork::canBePickedUp(const QelHitContact&) { return true; }

// The power of the contact's record as a whole number, or 0 when there is no record.
int32_t cHitWork::getContactValue(const QelHitContact& contact) {
  return qelTruncSat(contactAttackRecord(contact).mPower);
}

void cHitWork::modifyDealtDamage(const QelHitContact&, cHitResultData&) {}
bool cHitWork::checkDestroyOnHit(cHitWork*, uint8_t) { return false; }
void cHitWork::onTriggerTouched(const QelHitContact&, uint8_t) {}
bool cHitWork::onDamageDealt(const QelHitContact&, uint8_t) { return false; }
bool cHitWork::onAttackGuarded(const QelHitContact&, uint8_t) { return false; }
void cHitWork::onStrikeDestroy() {}
void cHitWork::scaleTakenDamage(const QelHitContact&, uint8_t, cHitResultData&) {}
