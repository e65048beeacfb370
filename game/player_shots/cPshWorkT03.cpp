/*
 * Decides, pays for and carries out the counters, then runs the shots they fire. startCounter
 * picks a type, searches for an enemy, charges the gauge and returns an action code; the create
 * methods build the shots separately, so mChainTarget carries the found enemy from one step to the
 * other. Shots report back through the control: onDamageDealt sets mTargetKilled, and the next
 * startCounter uses it while the chain window is open. update has to run each frame to count the
 * timers down, refill the gauge and end a ring whose action is over.
 */
#include "game/player_shots/cPshWorkT03.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cActEffects.h"
#include "game/actor/cDirVector.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cPlShortcut.h"
#include "game/actor/cPlWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffTDorran.h"
#include "game/flow/cScene.h"
#include "game/flow/cWorkGroup.h"
#include "game/players/cPlTDorran.h"
#include "game/scenes/cSlowManager.h"

QEL_DEFINE_DTI(cPshWorkT03Control, cPshWorkTopControlBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03Base, cPshWorkTopBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03R_Striker_Kasu, cPshWorkT03Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03R_Striker, cPshWorkT03Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03S_Attacker, cPshWorkT03Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03B_Reflector, cPshWorkT03Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkT03B_Reflector_Reflection, cPshWorkT03Base)

const uint32_t cPshWorkT03Base::kSubRecords[2] = {0, 1};

namespace {

using H = cPlTHumanBase;

constexpr HitAttackData rec(float damage, uint32_t type, uint32_t flags) {
  return {HitAttackData::kAttack, 0, damage, 1, type, flags};
}
const HitAttackData kKasuRecord[1] = {rec(30.0f, 0, 16)};
const HitAttackData kStrikerRecord[1] = {rec(30.0f, 33, 16)};
const HitAttackData kAttackerRecord[1] = {rec(40.0f, 34, 18)};
const HitAttackData kReflectorRecord[1] = {rec(10.0f, 35, 2)};
const HitAttackData kReflectionRecords[3][1] = {{rec(10.0f, 35, 2)}, {rec(20.0f, 35, 2)}, {rec(40.0f, 35, 2)}};

// Bit 4 of an actor's status word keeps an enemy out of the counters.
constexpr uint32_t kStatusNoCounter = 0x10;
constexpr int32_t kSortGroup = 18;
constexpr float kSortOffset = -16.0f;
constexpr float kPi = 3.1415927f;

float length(const QelVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
QelVec3 centreOf(cWork* w) {
  QelVec3 c;
  w->getCenterPos(c);
  return c;
}
void attachShot(cPshWorkTopBase* shot, int32_t layer) { shot->attachToLayer(layer, nullptr); }

}  // namespace

// ---- Control ----

cPshWorkT03Control::cPshWorkT03Control() = default;
cPshWorkT03Control::~cPshWorkT03Control() = default;

int32_t cPshWorkT03Control::getCounterLevel(int32_t entry) { return entry >= 17 && entry <= 19 ? entry - 17 : kNoType; }

int32_t cPshWorkT03Control::shortcutType(int32_t slot) const {
  const int32_t t = getCounterLevel(cPlShortcut::getShortcutEntry(slot));
  return t <= mMaxType ? t : kNoType;
}

// The main key goes first, then shortcut 0, then shortcut 1. With no key down the last type used
// stays the answer, as it does when a held shortcut has no counter on it.
int32_t cPshWorkT03Control::getType(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr || d->hasInput(H::kKeyCPress | H::kKeyCHold)) return mWeaponType;
  if (d->hasInput(H::kKey32Press | H::kKey32Hold) && shortcutType(0) != kNoType) return shortcutType(0);
  if (d->hasInput(H::kKey33Press | H::kKey33Hold) && shortcutType(1) != kNoType) return shortcutType(1);
  return mLastType;
}

// Kind 1 asks for presses and kind 2 for holds; the first matching key wins, so at most one bit is
// set. Other kinds return the types on offer: weapon type 2 with type 0 on a shortcut gives binary
// 101, or 5. kNoType adds no bit.
uint32_t cPshWorkT03Control::getTypeMask(cWork* pilot, int32_t kind) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return 0;
  const auto bit = [](int32_t t) { return t >= 0 && t < kNoType ? 1u << t : 0u; };
  const int32_t s0 = shortcutType(0), s1 = shortcutType(1);
  if (kind == 1 || kind == 2) {
    const bool pressed = kind == 1;
    if (d->hasInput(pressed ? H::kKeyCPress : H::kKeyCHold)) return bit(mWeaponType);
    if (s0 != kNoType && d->hasInput(pressed ? H::kKey32Press : H::kKey32Hold)) return bit(s0);
    if (s1 != kNoType && d->hasInput(pressed ? H::kKey33Press : H::kKey33Hold)) return bit(s1);
    return 0;
  }
  return bit(mWeaponType) | bit(s0) | bit(s1);
}

void cPshWorkT03Control::addGauge(float amount) { mGauge = std::clamp(mGauge + amount, 0.0f, kGaugeMax); }

bool cPshWorkT03Control::spend(float cost) {
  if (cost > mGauge) return false;
  addGauge(-cost);
  mRefillDelay = kRefillDelay;
  return true;
}

// Goes through the enemy list once and keeps the best so far. Dead, barred and far off-screen
// enemies drop out first, and unless mAcceptAll is set so does an enemy whose mCounterTime has run
// out. Equal distances keep the earlier one in the list.
cEmWork* searchCounterTarget(const cPshWorkT03Control::cSearchParam& param) {
  cWorkGroup* group = getWorkGroup(cWorkGroup::kEnemies);
  if (group == nullptr) return nullptr;
  std::vector<cEmWork*> list;
  group->getEmWorkList(list);
  const QelVec3 facing = rotateVectorZDeg(QelVec3(1.0f, 0.0f, 0.0f), param.mAngle);
  const QelSSceneContext* scene = QelSSceneContext::getInstance();
  cEmWork* best = nullptr;
  float bestDist = 0.0f;
  bool bestInCone = false;
  for (cEmWork* e : list) {
    if (e == nullptr || e->isKill() || (e->mStatusFlags & kStatusNoCounter) != 0) continue;
    if (param.mAcceptAll == 0 && !(e->mCounterTime > 0.0f)) continue;
    const QelVec3 c = centreOf(e);
    if (scene != nullptr && scene->getOffScreenDistance(c) > cPshWorkT03Control::kOffScreenReach) continue;
    const QelVec3 d = c - param.mPos;
    const float dist = length(d);
    bool inCone = false;
    if (param.mUseCone != 0) {
      inCone = param.mMaxAngle >= getAngleBetweenDeg(facing, d);
      // Once the held pick is inside the cone, an enemy outside it can't replace it, however near.
      if (best != nullptr && bestInCone && !inCone) continue;
    }
    if (e == param.mExclude || (best != nullptr && bestDist <= dist)) continue;
    best = e;
    bestDist = dist;
    bestInCone = inCone;
  }
  return best;
}

// A press can change state even when the answer is kNone: the old chain target is dropped and
// mLastType is set before the cost is tested.
int32_t cPshWorkT03Control::startCounter(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr || getCurrentScene() == nullptr || !d->hasInput(H::kPressedC)) return kNone;
  mChainTarget.reset();
  // A kill made since the last counter counts only while the window is open. It moves to
  // mChainKill for this search, and mTargetKilled is cleared so that one kill can't serve two
  // counters.
  if (mChainWindow > 0.0f) {
    mChainKill = mTargetKilled;
    mTargetKilled = 0;
  } else {
    mChainKill = mTargetKilled = 0;
  }
  const int32_t t = getType(pilot);
  mLastType = t;
  cEmWork* found = nullptr;
  int32_t result = kNone;
  switch (t) {
    case kBReflector:
      // The ring needs no target and leaves the window running. The gauge is checked first, so the
      // spend below succeeds.
      if (mGauge < kReflectorCost) return kNone;
      spend(kReflectorCost);
      return kBReflectorRun;
    case kSAttacker: {
      cSearchParam param;
      initSearchParam(param);
      param.mPos = centreOf(d);
      param.mUseCone = 1;
      param.mAngle = get8DirAngle(d->mFacingDir);
      // Leaving out the last target sends a chained dash on to another enemy. After a kill in the
      // window, mChainKill also lets in enemies that aren't open to a counter.
      param.mExclude = cEmWork::dtiCast(mLastTarget.get());
      param.mAcceptAll = mChainKill;
      found = searchCounterTarget(param);
      mLastTarget = found;
      // A dash with a target is free while the window is open; otherwise it costs 20, and a miss
      // costs 10 even inside the window. With a gauge of 15 a found target is refused, while a
      // miss leaves 5.
      if (mChainWindow <= 0.0f || found == nullptr) {
        if (!spend(found != nullptr ? kTargetCost : kMissCost)) return kNone;
        if (found == nullptr) {
          mChainWindow = 0.0f;
          return kSAttackerMiss;
        }
      }
      result = kSAttackerHit;
      break;
    }
    case kRStriker: {
      cSearchParam param;
      initSearchParam(param);
      param.mPos = centreOf(d);
      found = searchCounterTarget(param);
      // Unlike the dash, a bolt fired inside the window is free even when it finds nothing, but
      // that miss closes the window.
      if (mChainWindow <= 0.0f && !spend(found != nullptr ? kTargetCost : kMissCost)) return kNone;
      mLastTarget = found;
      if (found == nullptr) {
        mChainWindow = 0.0f;
        return kRStrikerMiss;
      }
      result = kRStrikerHit;
      break;
    }
    default:
      return kNone;
  }
  // The window closes on the caught enemy; its countered time shows the
  // counter's mark on it.
  found->mCounterTime = 0.0f;
  found->mAttackSignTime = kCounteredTime;
  mChainTarget = found;
  // Each hit sets the window back to its full time, so a chain goes on as long as the next counter
  // lands within it. found isn't null here, since both searching cases return on a miss.
  mChainWindow = kChainTime;
  return result;
}

void cPshWorkT03Control::update(cWork* pilot) {
  cPlTDorran* d = cPlTDorran::dtiCast(pilot);
  if (d == nullptr) return;
  // A change into any state but kBReflectorState ends the ring; without this it would go on after
  // the pilot moved to another action.
  if (d->mActionState != d->mPrevActionState && d->mActionState != cPlTDorran::kBReflectorState) endReflector();
  const float dt = d->getDeltaTime();
  // Just one of the three runs in a frame. After a hit that cost 20, the window takes 150 frames,
  // the delay 60 and the refill of 20 points 400.
  if (mChainWindow > 0.0f) mChainWindow -= dt;
  else if (mRefillDelay > 0.0f) mRefillDelay -= dt;
  else addGauge(dt * kRefillRate);
}

cWork* cPshWorkT03Control::getTargetWork() const {
  // A target marked as killed counts as none even while its object still exists.
  cWork* w = mChainTarget.get();
  return w != nullptr && !w->isKill() ? w : nullptr;
}

void cPshWorkT03Control::clearTargets() {
  mChainTarget.reset();
  mLastTarget.reset();
}

bool cPshWorkT03Control::boot(cWork* pilot, cPshWorkTopBase::cBootParam& block) {
  cPshWorkTopBase::initBootParam(block);
  return prepareShot(pilot, block) && QelSSceneContext::getInstance() != nullptr;
}

void cPshWorkT03Control::createRStriker(cWork* pilot) {
  cPshWorkTopBase::cBootParam block;
  if (!boot(pilot, block)) return;
  block.mPos = block.mPos + getDirOffset(block.mDir);
  block.mSpeed = 10.0f;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mAngle = get8DirAngle(block.mDir);
  cWork* target = getTargetWork();
  // The bolt turns towards its target by at most 26 degrees: one that is 40 degrees off the facing
  // line still gets 26.
  if (target != nullptr)
    block.mAngle += std::clamp(getAngleBetweenDeg(centreOf(target) - block.mPos, get8DirVector(block.mDir)),
                               -kAimLimit, kAimLimit);
  cWork::SoundSPtr s;
  pilot->playSound(s, kStrikerSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  cPshWorkT03R_Striker* shot = new cPshWorkT03R_Striker(block);
  attachShot(shot, kSceneLayer);
  shot->mTarget = target;
  cEffTDorranMuzzleFlash::create(block.mPos, pilot, block.mDir);
}

void cPshWorkT03Control::createRStrikerKasu(cWork* pilot) {
  cPshWorkTopBase::cBootParam block;
  if (!boot(pilot, block)) return;
  block.mPos = block.mPos + getDirOffset(block.mDir);
  block.mSpeed = 6.0f;
  block.mAngle = get8DirAngle(block.mDir);
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  cWork::SoundSPtr s;
  pilot->playSound(s, kKasuSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  attachShot(new cPshWorkT03R_Striker_Kasu(block), kSceneLayer);
  cEffTDorranMuzzleFlash::create(block.mPos, pilot, block.mDir);
}

void cPshWorkT03Control::createSAttacker(cWork* pilot, const QelVec3& point) {
  cPshWorkTopBase::cBootParam block;
  if (!boot(pilot, block)) return;
  block.mPos = point;
  block.mIgnoreTerrain = 1;
  block.mPassGuard = 1;
  attachShot(new cPshWorkT03S_Attacker(block), kSceneLayer);
}

void cPshWorkT03Control::createBReflector(cWork* pilot) {
  cPshWorkTopBase::cBootParam block;
  if (!boot(pilot, block)) return;
  block.mPos = centreOf(pilot);
  cPshWorkT03B_Reflector* reflector = new cPshWorkT03B_Reflector(block);
  attachShot(reflector, kReflectorLayer);
  // The old ring has to end before the new one is stored, because endReflector acts on mReflector
  // and then clears it.
  endReflector();
  mReflector = reflector;
}

void cPshWorkT03Control::endReflector() {
  if (cPshWorkT03B_Reflector* r = mReflector.get())
    if (!r->isKill()) r->mEndRequest = 1;
  mReflector.reset();
}

cPshWorkTopBase* cPshWorkT03Control::createReflectorReflection(cWork* pilot, cWork* attacker) {
  cPshWorkTopBase::cBootParam block;
  if (attacker == nullptr || !boot(pilot, block)) return nullptr;
  const QelVec3 from = centreOf(attacker);
  const float dist = length(from - centreOf(pilot));
  // The closer the attacker, the stronger the reply: a distance of 40 or less gives 40 damage, 60
  // gives 20 and 100 gives 10.
  block.mCreateParam[1] = dist <= 40.0f ? 2 : dist <= 80.0f ? 1 : 0;
  block.mPos = from;
  block.mSpeed = 8.0f;
  // Back against the attacker's own motion; a resting attacker gives 0.
  const QelVec3 v = getWorkMoveVector(attacker);
  const float l = std::sqrt(v.x * v.x + v.y * v.y);
  // The check on l avoids a division by zero. A move of (0, 4) gives -90 degrees.
  block.mAngle = l > 0.0f ? std::atan2(-v.y / l, -v.x / l) * (180.0f / 3.1415927f) : 0.0f;
  block.mIgnoreTerrain = 1;
  block.mPierce = 1;
  block.mPassGuard = 1;
  cPshWorkT03B_Reflector_Reflection* shot = new cPshWorkT03B_Reflector_Reflection(block);
  attachShot(shot, kSceneLayer);
  return shot;
}

// ---- Shots ----

void cPshWorkT03Base::setupCounter(uint32_t track, const HitAttackData* record) {
  cSeqParam seq;
  initSeqParam(seq);
  seq.mFileName = kFile;
  seq.mStartTrack = track;
  seq.mAttackRecords = record;
  seq.mAttackCount = 1;
  seq.mSubRecords = kSubRecords;
  seq.mSubCount = 2;
  setupSeq(seq);
}

void cPshWorkT03Base::setupBolt(const char* straight, const char* diagonal, const HitAttackData* record) {
  const cDirTrack t = pickDirTrack(1, mDir);
  // The order counts: setupCounter sets up the sprite, and only then can the angle be applied to
  // it and its layer be sorted.
  setupCounter(hashName(t.straight ? straight : diagonal), record);
  mSeqAngle = t.angle;
  updateSeqTransform();
  addDispSortObjSeqLayer(this, mSeq.get(), kSortOffset, kSortGroup);
}

bool cPshWorkT03Base::onDamageDealt(const QelHitContact& contact, uint8_t) {
  // A piercing shot doesn't raise its damage flag, so that flag can't end it. A kill is still
  // reported to the control for the next chained counter.
  if (mPierce == 0) mDamageDealt = 1;
  cPshWorkT03Control* control = cPshWorkT03Control::dtiCast(mControl.get());
  cHitWork* target = getContactOwnWork(contact);
  if (control != nullptr && target != nullptr && target->getType() == kWorkKindEnemy && target->isHpEmpty())
    control->mTargetKilled = 1;
  return false;
}

bool cPshWorkT03Base::coBoltEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (isContactEnd()) QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hashName("Lv7_03_Hit")));
  setKill(true);
  QEL_CO_END();
}

cPshWorkT03R_Striker_Kasu::cPshWorkT03R_Striker_Kasu(const cBootParam& block) : cPshWorkT03Base(block) {
  if (isOrphan()) return;
  setupBolt("Counter_Right_S", "Counter_RightUp_S", kKasuRecord);
}

bool cPshWorkT03R_Striker_Kasu::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coBoltEnd);
  QEL_CO_END();
}

cPshWorkT03R_Striker::cPshWorkT03R_Striker(const cBootParam& block) : cPshWorkT03Base(block) {
  if (isOrphan()) return;
  setupBolt("Counter_Right", "Counter_RightUp", kStrikerRecord);
  cSeqEffectInfo info;
  info.mOwner = this;
  info.mFile = kFile;
  info.mSequence = hashName("Lv7_03_Right_Embers");
  info.mUserWord = static_cast<int32_t>(getContextWord());
  info.mFollow = cSeqEffectInfo::kAttachToOwner;
  if (QelWorkBase* embers = actEffects().createSeqEffect(info)) {
    mEmbers = embers;
    const bool diagonal = !pickDirTrack(1, mDir).straight;
    // The embers use one track for both directions, so a diagonal bolt adds 45 degrees: a sprite
    // angle of 90 becomes 135, then radians.
    if (cWork* e = cWork::castFrom(embers))
      e->mObjController.mRotation.z = (mSeqAngle + (diagonal ? 45.0f : 0.0f)) * kPi / 180.0f;
  }
}

cPshWorkT03R_Striker::~cPshWorkT03R_Striker() {
  if (QelWorkBase* embers = mEmbers.get()) actEffects().finishEffect(embers);
}

// Uses the hit test as the trigger for a short stop, once, and just for the enemy the bolt was
// aimed at. The answer is false in every case, so this check never asks for the bolt to be
// destroyed.
bool cPshWorkT03R_Striker::checkDestroyOnHit(cHitWork* target, uint8_t) {
  cWork* own = mTarget.get();
  if (own == nullptr || static_cast<cWork*>(target) != own || mHitStopDone != 0) return false;
  mHitStopDone = 1;
  if (cScene* scene = ::getCurrentScene())
    if (cSlowManager* slow = scene->getSlowManager()) {
      slow->addTaskSlow(kHitStop, 0.0f, kSlowChannels, kHitStopRecovery);
      slow->setWorkSlow(this, kHitStop, 0.0f, kHitStopRecovery);
    }
  return false;
}

bool cPshWorkT03R_Striker::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL(coBoltEnd);
  QEL_CO_END();
}

cPshWorkT03S_Attacker::cPshWorkT03S_Attacker(const cBootParam& block) : cPshWorkT03Base(block) {
  if (isOrphan()) return;
  setupCounter(0, kAttackerRecord);
  if (QelObjSeq* seq = mSeq.get()) {
    seq->setLayer(23);
    seq->mParams.mVisible = 0;
  }
  // Asking for the end at once takes the shot straight to coActionEndStart, which shows the hidden
  // sprite and plays the hit animation once.
  mEndRequest = 1;
}

bool cPshWorkT03S_Attacker::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  QEL_CO_CALL_ARGS(coSeqOneShot, new QelCoArgscoSeqOneShot(hashName("Counter_Hit")));
  setKill(true);
  QEL_CO_END();
}

cPshWorkT03B_Reflector::cPshWorkT03B_Reflector(const cBootParam& block) : cPshWorkT03Base(block) {
  if (isOrphan()) return;
  setupCounter(hashName("Counter_Circle"), kReflectorRecord);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(23);
  mOverlaySeq.load(kFile, this, 16);
  mOverlaySeq.play(hashName("Counter_Circle_A"));
  SoundSPtr s;
  playSound(s, kStartSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
}

// An attack without a record, or with an mEffect of 0, isn't guarded and so brings no reflection.
bool cPshWorkT03B_Reflector::isGuardEffective(const QelHitContact& guard) {
  const HitAttackData* record = getContactOpponentRect(guard);
  if (record == nullptr || record->mEffect == 0) return false;
  return cPshWorkT03Base::isGuardEffective(guard);
}

// The reply comes from the pilot's control, so without that pilot there is neither sound nor
// reflection, but the base handling still runs.
bool cPshWorkT03B_Reflector::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  if (cPlTDorran* pilot = cPlTDorran::dtiCast(mShooter.get())) {
    SoundSPtr s;
    playSound(s, kGuardSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
    if (cPshWorkT03Control* control = pilot->counter())
      control->createReflectorReflection(pilot, getContactOpponentWork(contact));
  }
  return cPshWorkT03Base::onGuarded(contact, fresh);
}

bool cPshWorkT03B_Reflector::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cWork* shooter = mShooter.get();
      // This loop has no time limit; the ring stays until endReflector asks for its end or the
      // shooter goes. The shooter is looked up again each frame because it may be gone by then.
      if (shooter == nullptr || shooter->isKill()) break;
    }
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkT03B_Reflector::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr s;
    playSound(s, kEndSound, cPlWork::kSoundGroup, 0.0f, cPlWork::kSoundPriority);
  }
  mSeq.play(hashName("Counter_Circle_End"));
  mOverlaySeq.play(hashName("Counter_Circle_A_End"));
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      // A missing sprite or player also ends the wait, so the ring is still killed when there is
      // no end animation to watch.
      if (seq == nullptr || seq->player() == nullptr || seq->player()->mEnded != 0) break;
    }
    QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}

cPshWorkT03B_Reflector_Reflection::cPshWorkT03B_Reflector_Reflection(const cBootParam& block)
    : cPshWorkT03Base(block) {
  if (isOrphan()) return;
  // A strength from outside the three takes the weakest.
  if (mCreateArgs[1] < 0 || mCreateArgs[1] > 2) mCreateArgs[1] = 0;
  // The range check above has to come before this, as the strength is used as an array index here
  // and in power().
  setupCounter(hashName("Lv8_02_Right"), kReflectionRecords[mCreateArgs[1]]);
  mSeqAngle = mAngle;
  updateSeqTransform();
  SoundSPtr s;
  playSound(s, kSound, cPlWork::kSoundGroup, 2.0f, 0);
}

float cPshWorkT03B_Reflector_Reflection::power() const { return kReflectionRecords[mCreateArgs[1]][0].mPower; }
