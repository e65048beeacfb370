/*
 * Runs two weapons of a vehicle through one control object: homing missiles fired from a lock-on
 * sequence, and a burn that hangs on the vehicle and drops embers. Each update of the control
 * first removes ended shots from the count, then steps the lock-on states, then looks after the
 * burn. The lock-on states choose targets, keep markers on them and launch missiles, which
 * afterwards steer themselves in their own coroutines. The burn is driven from both sides: the
 * control asks for its end through mEndRequest, and reads its progress back from the track it is
 * playing. Vehicles, targets, markers and the burn may vanish at any time, so their links are
 * tested for null before use.
 */
#include "game/player_shots/cPshWorkS04.h"

#include <cmath>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/graphics/scene/QelSceneContext.h"
#include "game/actor/cBaseAngleMoveControl.h"
#include "game/actor/cEmWork.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/effects/cEffWork00.h"
#include "game/flow/cWorkGroup.h"
#include "game/player_shots/cPshGunShot.h"
#include "game/players/cPlSMABase.h"

QEL_DEFINE_DTI_ABSTRACT(cPshWorkS04Base, cPshWorkSideBase)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkS04H_Missile, cPshWorkS04Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkS04Burn, cPshWorkS04Base)
QEL_DEFINE_DTI_ABSTRACT(cPshWorkS04Burn_Fire, cPshWorkS04Base)
QEL_DEFINE_DTI(cPshWorkS04Control, cPshWorkSideControlBase)

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kMissileLife = 600.0f;
constexpr float kLaunchSpeed = 4.0f;
constexpr float kHomingTurn = 0.4f;
constexpr float kMaxTurn = 60.0f;
constexpr float kNearTarget = 32.0f;
constexpr float kFireInterval = 4.0f;
constexpr float kHoldToMulti = 20.0f;
constexpr uint32_t kLaunchSound = 0xCD633B88u;
constexpr int32_t kBossMarkerDef = 3;
constexpr uint32_t kGroundGimmickDef = 1;

const HitAttackData kSingleAttack{0, 0, 20.0f, 1, 9, 0};
const HitAttackData kMultiAttack{0, 0, 60.0f, 1, 9, 0};
const uint32_t kSub[] = {0, 1};
const HitAttackData kBurnAttack{0, 0, 80.0f, 0, 10, 16};
const HitAttackData kEmberAttack{0, 0, 10.0f, 0, 0, 0};
constexpr float kEmberInterval = 2.0f;

// Only the low byte of the definition counts: 7 / 3 gives group 2, the one with its own sprite
// files. No work gives group 0.
int32_t groupOf(cWork* work) { return work != nullptr ? static_cast<int32_t>(work->mWorkDef & 0xff) / 3 : 0; }

void setupSubSeq(cPshWorkSideBase& shot, cWork* shooter, const char* track, int32_t layer,
                 const HitAttackData* attack) {
  cPshWorkSideBase::cSeqParam seq;
  cPshWorkSideBase::initSeqParam(seq);
  seq.mFileName = getSubWeaponFileName(groupOf(shooter));
  seq.mStartTrack = hashName(track);
  seq.mLayer = layer;
  seq.mAttackRecords = attack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kSub;
  seq.mSubCount = 2;
  shot.setupSeq(seq);
}

// Where a lock marker sits on its target, relative to the target's position.
QelVec3 markerOffset(cWork& target) {
  // This one boss is marked at its aim point, which can move against its position; other targets
  // use their centre offset.
  if (target.getType() == kWorkKindBoss && target.mWorkDef == kBossMarkerDef) {
    QelVec3 aim;
    target.getTargetPos(aim);
    const QelVec3& p = target.mObjController.mPosition;
    return QelVec3(aim.x - p.x, aim.y - p.y, aim.z - p.z);
  }
  return target.getCenterOffset();
}

void placeMarker(cEffWork00& marker, const QelVec3& offset) {
  marker.mMatControl->mOffset = offset;
  marker.mMatControl->updateMatrix(marker.seq());
}

// A work that is no cHitWork counts as gone too, so the missile lets go of it.
bool isTargetGone(cWork* target) {
  cHitWork* hit = cHitWork::dtiCast(target);
  return hit == nullptr || hit->isHpEmpty() || hit->isUntargetable();
}

}  // namespace

// ---- the homing missile ----

cPshWorkS04H_Missile::cPshWorkS04H_Missile(const cBootParam& block)
    : cPshWorkS04Base(4, block), mLockKind(block.mCreateParam[1] == kMultiLock ? kMultiLock : kSingleLock) {
  cSeqParam seq;
  initSeqParam(seq);
  cWork* shooter = block.mShooter;
  const int32_t group = shooter != nullptr ? static_cast<int32_t>(shooter->mWorkDef & 0xff) / 3 : 0;
  seq.mFileName = getSubWeaponFileName(group);
  seq.mStartTrack = hashName("H-Missile_Right");
  seq.mLayer = 27;
  seq.mAttackRecords = mLockKind == kMultiLock ? &kMultiAttack : &kSingleAttack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kSub;
  seq.mSubCount = 2;
  setupSeq(seq);
  // With randFloat() between 0 and 1 this spreads the missiles by up to 30 degrees either way;
  // 0.75 gives +15.
  mLaunchOffset = randFloat() * 60.0f - 30.0f;
  // This is the heading the launch turn aims for, forward of the shooter. The flight itself begins
  // at mAngle, which createHomingMissile sets to the opposite side.
  mSeqAngle = mLaunchOffset + (block.mScale.x > 0.0f ? 0.0f : 180.0f);
  updateSeqTransform();
}

cPshWorkS04H_Missile::~cPshWorkS04H_Missile() {
  // Ending the marker here covers every way the missile can go, so its lock mark does not stay
  // behind.
  if (cEffWork00::SPtr marker = mMarker.lock()) marker->requestEnd();
}

// Turns the heading toward the aim by at most one step and tells whether it was nearer than that.
// From 30 toward 10 with a step of 5 the difference is 20, so the heading becomes 25 and the
// answer is false.
bool cPshWorkS04H_Missile::turnToward(float aim, float step) {
  const float d = normalizeAngleDiffDeg(mAngle, aim);
  // An angle that is no number would spoil mAngle for good, so the heading is kept.
  if (!std::isfinite(d)) return false;
  mAngle = wrap360(mAngle - std::fmax(-step, std::fmin(step, d)));
  return std::fabs(d) < step;
}

// Flies in two phases: a launch turn from backwards to forward, then homing for as long as the
// move control exists. coSpeedChange raises mSpeed alongside, and for a single lock coTargetSearch
// fills mTarget when it is empty.
bool cPshWorkS04H_Missile::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPshWorkS04H_Missile::coSpeedChange, nullptr, kRemoveCheckPriority);
  if (mLockKind == kSingleLock) startCoroutine(&cPshWorkS04H_Missile::coTargetSearch, nullptr, kRemoveCheckPriority);
  // The further the spread, the slower the turn: an offset of 0 turns 16 degrees per time unit, 15
  // turns 11, and 30 turns 6. This fans a salvo out into separate arcs.
  mTurnRate = 16.0f - std::fabs(mLaunchOffset) / 30.0f * 10.0f;
  mSpeed = kLaunchSpeed;
  createAngleMoveControl()->start(mSpeed, mAngle);
  // The launch turn, from backwards to the forward heading.
  for (;;) {
    {
      cBaseAngleMoveControl* move = cBaseAngleMoveControl::dtiCast(getMoveControl());
      if (move == nullptr || !move->mActive) break;
      const float step = getDeltaTime() * mTurnRate;
      const bool arrived = turnToward(mSeqAngle, step);
      // The missile slows as it swings through the vertical: at a heading of 180 it has its full
      // speed, at 90 only a fifth, so 4.0 becomes 0.8.
      const float speed = mSpeed * (0.2f + 0.8f * std::fabs(std::cos(mAngle * kPi / 180.0f)));
      move->start(speed, mAngle);
      if (arrived) {
        // The slowed speed is carried over into homing, so the missile does not jump forward when
        // the turn ends.
        mSpeed = speed;
        mAngle = wrap360(mSeqAngle);
        // From here on coSpeedChange accelerates at 0.16 instead of 0.08.
        mHoming = 1;
        mTurnRate = kHomingTurn;
        break;
      }
    }
    QEL_CO_YIELD();
  }
  // Homing.
  for (;;) {
    {
      cBaseAngleMoveControl* move = cBaseAngleMoveControl::dtiCast(getMoveControl());
      if (move == nullptr) break;
      const float dt = getDeltaTime();
      cWork::SPtr target = mTarget.lock();
      if (target) {
        // The longer a target is chased, the tighter the turn: starting from 0.4, ten time units
        // later it is 4.4 degrees per unit. The cap of 60 bounds it.
        mTurnRate = std::fmin(mTurnRate + dt * kHomingTurn, kMaxTurn);
        QelVec3 aim;
        target->getTargetPos(aim);
        const QelVec3& p = mObjController.mPosition;
        const float vx = aim.x - p.x, vy = aim.y - p.y, vz = aim.z - p.z;
        const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
        // A target on the missile itself (or an offset that is no number)
        // gives no direction: the heading is kept.
        if (std::isfinite(length) && length > 0.0f) {
          const float a = std::atan2(vy / length, vx / length) * 180.0f / kPi;
          if (std::fabs(a) < 90.0f && length <= kNearTarget) mTurnRate = kHomingTurn;
          turnToward(wrap360(a), dt * mTurnRate);
        }
        // Tested after steering, so the last step still follows the old target. With the link
        // cleared the missile levels out, and a single-lock missile looks for another target.
        if (isTargetGone(target.get())) mTarget = nullptr;
      } else {
        // The turn rate starts over, so a newly found target is again approached gently.
        mTurnRate = kHomingTurn;
        // Without a target the missile levels out toward the nearer horizontal: a heading of 120
        // goes to 180, one of 60 goes to 0.
        const float level = std::fabs(normalizeAngleDiffDeg(mAngle, 0.0f)) > 90.0f ? 180.0f : 0.0f;
        turnToward(level, dt * kHomingTurn);
      }
      move->start(mSpeed, mAngle);
      // The sprite follows the real heading once homing has begun; during the launch turn it
      // already points forward.
      mSeqAngle = mAngle;
      updateSeqTransform();
    }
    QEL_CO_YIELD();
  }
  releaseMoveControl();
  QEL_CO_END();
}

bool cPshWorkS04H_Missile::coSpeedChange(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSpeed = kLaunchSpeed;
  // Ends at the first value of 6 or more. From 4.0 that takes 25 time units at the launch rate and
  // 12.5 at the homing rate; the cap of 12 matters only for a very long time step.
  while (mSpeed < 6.0f && !isEnd()) {
    mSpeed = std::fmin(mSpeed + getDeltaTime() * (mHoming != 0 ? 0.16f : 0.08f), 12.0f);
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkS04H_Missile::coTargetSearch(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isEnd()) {
    // Searches only while there is no target, so a lock handed over by the control is kept until
    // it is lost.
    if (!mTarget.get()) {
      cPshWorkS04Control::SPtr control(cPshWorkS04Control::dtiCast(mControl.lock().get()));
      // The control makes the marker, so without a living control no new target is taken either.
      if (control) {
        cPshWorkS04Control::TargetList list;
        QelVec3 centre;
        getCenterPos(centre);
        cPshWorkS04Control::findNearestEnemies(list, centre);
        if (list.mTargets[0] != nullptr) {
          mTarget = list.mTargets[0];
          cWork::SPtr shooter = mShooter.lock();
          const int32_t group = shooter ? static_cast<int32_t>(shooter->mWorkDef & 0xff) / 3 : 0;
          mMarker = control->createLockMarker(list.mTargets[0], "H-Missile_Lock_Sole", group);
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPshWorkS04H_Missile::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The missile goes at once, without an ending track.
  setKill(true);
  QEL_CO_END();
}

// ---- the burn and its embers ----

cPshWorkS04Burn::cPshWorkS04Burn(const cBootParam& block) : cPshWorkS04Base(4, block) {
  setupSubSeq(*this, block.mShooter, "BurnSpark_Start", 19, &kBurnAttack);
}

bool cPshWorkS04Burn::isSeqDone() {
  QelObjSeq* seq = mSeq.get();
  // A sprite or player that failed to load counts as done; otherwise the waits below would never
  // finish.
  return seq == nullptr || seq->player() == nullptr || mSeq.isEnd();
}

// The state is read from the playing track and stored nowhere else, so these names must match the
// ones passed to the constructor and to play(). The control's update depends on the answer.
uint32_t cPshWorkS04Burn::getState() {
  QelObjSeq* seq = mSeq.get();
  const uint32_t track = seq != nullptr ? seq->trackHash() : 0;
  if (track == hashName("BurnSpark_Start")) return kStarting;
  if (track == hashName("BurnSpark")) return kBurning;
  if (track == hashName("BurnSpark_End")) return kEnding;
  return kGone;
}

bool cPshWorkS04Burn::canHitTarget(cHitWork* target, const QelHitContact& contact) {
  cWork::SPtr origin = mOrigin.lock();
  // Without a vehicle, or while hidden, the burn hits nothing; beyond that the base rules must
  // agree as well.
  if (!origin || QelObjParams::mVisible == 0 || !cPshWorkS04Base::canHitTarget(target, contact)) return false;
  // A gimmick of definition 1 is hit from beside or below, never by the
  // vehicle riding over it.
  if (target != nullptr && target->getType() == kWorkKindGimmick && target->mWorkDef == kGroundGimmickDef) {
    QelVec3 centre, feet;
    getContactCenter(contact, centre);
    origin->getPosition(feet);
    return !(feet.y > centre.y);
  }
  return true;
}

// Always answers false, so a hit does not use up the burn. Enemies and bosses pay the vehicle 10
// for it, other targets nothing.
bool cPshWorkS04Burn::checkDestroyOnHit(cHitWork* target, uint8_t) {
  if (target == nullptr) return false;
  const uint32_t kind = target->getType();
  if (kind != kWorkKindEnemy && kind != kWorkKindBoss) return false;
  if (cWork::SPtr origin = mOrigin.lock())
    if (cPlSMABase* vehicle = cPlSMABase::dtiCast(origin.get())) {
      vehicle->addSpAmount(10);
      vehicle->emitParticles(1);
    }
  return false;
}

// Lets the start track finish, then holds the burning track until the vehicle is gone or out of
// health. The control ends a burn earlier by raising the same mEndRequest from outside.
bool cPshWorkS04Burn::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isSeqDone()) QEL_CO_YIELD();
  mSeq.play(hashName("BurnSpark"));
  for (;;) {
    {
      cHitWork::SPtr origin(cHitWork::dtiCast(mOrigin.lock().get()));
      if (!origin || origin->isHpEmpty()) break;
    }
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

bool cPshWorkS04Burn::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("BurnSpark_End"));
  while (!isSeqDone()) QEL_CO_YIELD();
  // Killed only after the end track, so until then getState() reports kEnding and the control
  // drops no more embers.
  setKill(true);
  QEL_CO_END();
}

cPshWorkS04Burn_Fire::cPshWorkS04Burn_Fire(const cBootParam& block) : cPshWorkS04Base(4, block) {
  setupSubSeq(*this, block.mShooter, "BurnSpark_Embers", 19, &kEmberAttack);
}

// An ember lives for one pass of its track; a sprite that did not load ends it immediately.
bool cPshWorkS04Burn_Fire::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      QelObjSeq* seq = mSeq.get();
      if (seq == nullptr || seq->player() == nullptr || mSeq.isEnd()) break;
    }
    QEL_CO_YIELD();
  }
  mEndRequest = 1;
  QEL_CO_END();
}

// ---- the control ----

uint32_t cPshWorkS04Control::getShotState() const {
  cPshWorkS04Burn::SPtr burn = mShot.lock();
  return burn ? burn->getState() : 3;
}

cPshWorkS04Burn* cPshWorkS04Control::setShot(cWork* vehicle) {
  // The old burn is asked to end before mShot is pointed at the new one, because afterwards the
  // control can no longer reach it.
  endShot(vehicle);
  cPshWorkS04Burn* burn = createBurn(vehicle);
  mShot = burn;
  return burn;
}

void cPshWorkS04Control::endShot(cWork* vehicle) {
  if (cPshWorkS04Burn::SPtr burn = mShot.lock()) burn->mEndRequest = 1;
  // Set even when no burn is alive, so setShot gives the vehicle this time as well.
  if (cHitWork* v = cHitWork::dtiCast(vehicle)) v->mInvincibleTime = 1.0f;
}

// Builds the burn as a child of the vehicle, so no start position is filled in. Terrain, the
// screen edge and struck targets are all set not to stop it.
cPshWorkS04Burn* cPshWorkS04Control::createBurn(cWork* vehicle) {
  if (vehicle == nullptr) return nullptr;
  cPshWorkSideBase::cBootParam block;
  cPshWorkSideBase::initBootParam(block);
  block.mCountControl = mCountControl.get();
  block.mShooter = block.mOrigin = vehicle;
  block.mIdText = vehicle->getContextWord();
  block.mCreateParam[0] = 1;
  block.mIgnoreTerrain = block.mPierce = block.mPassGuard = 1;
  block.mEndOffScreen = 0;
  cPshWorkS04Burn* burn = new cPshWorkS04Burn(block);
  // It moves with the vehicle: a child of it in the scene and its transform.
  burn->setContextWord(vehicle->getContextWord());
  burn->mLayerIndex = vehicle->mLayerIndex;
  vehicle->addChild(burn);
  burn->QelObjParams::mParent = vehicle;
  return burn;
}

// Unlike the burn, an ember takes a copy of the vehicle's position and scale and is put in a layer
// of its own, so it is not carried along.
void cPshWorkS04Control::spawnBurnFire(cWork* vehicle) {
  if (vehicle == nullptr) return;
  cPshWorkSideBase::cBootParam block;
  cPshWorkSideBase::initBootParam(block);
  block.mCountControl = mCountControl.get();
  block.mShooter = block.mOrigin = vehicle;
  block.mPos = vehicle->mObjController.mPosition;
  block.mScale = vehicle->mObjController.mScale;
  block.mIdText = vehicle->getContextWord();
  block.mCreateParam[0] = 1;
  block.mIgnoreTerrain = 1;
  cPshWorkS04Burn_Fire* ember = new cPshWorkS04Burn_Fire(block);
  ember->attachToLayer(5, nullptr);
}

cPshWorkS04Control::cPshWorkS04Control() : mCountControl(new cPshSideCountControl) {}

// The markers loop until told to stop, so they must be ended with the control.
cPshWorkS04Control::~cPshWorkS04Control() { endMarkers(); }

void cPshWorkS04Control::endMarkers() {
  for (QelTWeakPointer<cEffWork00>& m : mLockMarker) {
    if (cEffWork00::SPtr marker = m.lock()) marker->requestEnd();
    m = nullptr;
  }
}

void cPshWorkS04Control::update(cWork* vehicle, int32_t selected) {
  cPlSMABase* v = cPlSMABase::dtiCast(vehicle);
  if (v == nullptr) return;
  const float dt = v->getDeltaTime();
  // Must come before updateLockOn, whose waiting states look at the count to see whether the salvo
  // is over.
  mCountControl->removeEndedShots();
  updateLockOn(*v, selected);
  const uint32_t state = getShotState();
  if (state == cPshWorkS04Burn::kEnding || state == cPshWorkS04Burn::kGone) {
    // With the timer at 0, the next burn drops its first ember without delay.
    mFireTimer = 0.0f;
  } else {
    if (mFireTimer > 0.0f) {
      // Counting down and spawning fall on separate steps: with a step of 1 the timer goes 2, 1,
      // 0, so an ember appears on every third step.
      mFireTimer -= dt;
    } else if (v->isGrounded() || v->hasState(cPlSMABase::kStateSinking)) {
      mFireTimer = kEmberInterval;
      spawnBurnFire(v);
    }
    // The vehicle's state decides how long the burn lasts; once it is cleared the burn is asked to
    // end.
    if (!v->hasState(cPlSMABase::kStateBurnSpark)) endShot(v);
  }
  if (mBusyTimer > 0.0f) mBusyTimer -= dt;
}

// Steps the lock-on sequence. Letting go early goes 0, 1, 2, 3, with every missile sent at one
// target; holding on goes 0, 1, 4, 5, 6, with one missile per locked target. Both then pass
// through 7, which resets the counters and returns to 0.
void cPshWorkS04Control::updateLockOn(cPlSMABase& vehicle, int32_t selected) {
  // The selection matters only while idle. A sequence already begun runs to its end even if
  // another weapon is chosen.
  if (mLockState == 0 && selected != kHomingIndex) return;
  const int32_t group = vehicle.pilotSet();
  // Targets are refreshed only while the input is held; the firing states use the locks as they
  // stood at release.
  if (mLockState == 1 || mLockState == 4) {
    TargetList list;
    QelVec3 centre;
    vehicle.getCenterPos(centre);
    findNearestEnemies(list, centre);
    const int32_t slots = mLockState == 1 ? 1 : kLockSlots;
    for (int32_t i = 0; i < slots; ++i) mLock[i] = list.mTargets[i];
  }
  const float dt = vehicle.getDeltaTime();
  switch (mLockState) {
    case 0:
      if (mLockInput != 0) {
        mLockState = 1;
        mLockTimer = 0.0f;
      }
      break;
    case 1:
      if (mLockInput != 0) {
        mLockTimer += dt;
        // Held for 20 time units, the single lock becomes a multi lock.
        if (mLockTimer >= kHoldToMulti) mLockState = 4;
      } else {
        mLockState = 2;
        // With the timer at 0 the first missile leaves on the next step; later ones follow 4 time
        // units apart.
        mLockTimer = 0.0f;
      }
      break;
    case 2:
      mLockTimer -= dt;
      if (mLockTimer <= 0.0f) {
        mLockTimer = kFireInterval;
        // The lock may be empty. The missile is fired all the same and searches for a target by
        // itself.
        createHomingMissile(&vehicle, mLock[0].get(), cPshWorkS04H_Missile::kSingleLock);
        vehicle.addSpAmount(-3);
        if (++mFireCount >= kLockSlots) mLockState = 3;
      }
      break;
    case 4:
      if (mLockInput == 0) {
        mLockState = 5;
        mLockTimer = 0.0f;
      }
      break;
    case 5:
      mLockTimer -= dt;
      if (mLockTimer <= 0.0f) {
        mLockTimer = kFireInterval;
        // A target can vanish between release and its turn to be fired at; that slot then fires
        // nothing and costs nothing.
        if (mFireCount < kLockSlots && mLock[mFireCount].get() != nullptr) {
          createHomingMissile(&vehicle, mLock[mFireCount].get(), cPshWorkS04H_Missile::kMultiLock);
          vehicle.addSpAmount(-4);
        }
        // Empty slots are skipped in the same step, so they cause no gap in the salvo. If slot 1
        // has lost its target, slot 2 comes next, after the usual interval.
        ++mFireCount;
        while (mFireCount < kLockSlots && mLock[mFireCount].get() == nullptr) ++mFireCount;
        if (mFireCount >= kLockSlots) mLockState = 6;
      }
      break;
    case 3:
    case 6:
      // No new lock can begin until the counted shots have ended.
      if (mCountControl->count() < 1) mLockState = 7;
      break;
    default:
      // Reached in state 7. The count must go back to 0, or the next salvo would end too early.
      mFireCount = 0;
      mLockState = 0;
      mLockTimer = 0.0f;
      break;
  }
  // The markers.
  if (mLockState >= 1 && mLockState <= 3) {
    cWork::SPtr target = mLock[0].lock();
    if (target && !mLockMarker[0].get()) mLockMarker[0] = createLockMarker(target.get(), "H-Missile_Lock_Sole", group);
    // On a boss whose aim point moves the marker keeps up with it.
    cEffWork00::SPtr marker = mLockMarker[0].lock();
    if (marker && target && target->getType() == kWorkKindBoss && target->mWorkDef == kBossMarkerDef)
      placeMarker(*marker, markerOffset(*target));
  } else if (mLockState >= 4 && mLockState <= 6) {
    for (int32_t i = 0; i < kLockSlots; ++i) {
      cWork::SPtr target = mLock[i].lock();
      cEffWork00::SPtr marker = mLockMarker[i].lock();
      if (target) {
        // A marker is kept only if it sits on this slot's target and plays the multi track. The
        // marker left over from the single lock fails the second test and is replaced.
        const bool keeps = marker && marker->master() == target.get() && marker->seq() != nullptr &&
                           marker->seq()->trackHash() == hashName("H-Missile_Lock_Multi");
        if (!keeps) {
          if (marker) marker->requestEnd();
          mLockMarker[i] = createLockMarker(target.get(), "H-Missile_Lock_Multi", group);
        }
      } else if (marker) {
        marker->requestEnd();
        mLockMarker[i] = nullptr;
      }
    }
  } else {
    // States 0 and 7 show no markers.
    endMarkers();
  }
}

// Fills the list with the nearest targetable enemies, nearest first, by inserting each into its
// place; unused slots stay null. The entries are plain pointers, so callers move them into their
// own links at once.
void cPshWorkS04Control::findNearestEnemies(TargetList& list, const QelVec3& point) {
  list = TargetList{};
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return;
  std::vector<cEmWork*> works;
  enemies->getEmWorkList(works);
  QelSSceneContext* scenes = QelSSceneContext::getInstance();
  for (cEmWork* e : works) {
    if (e->isHpEmpty() || e->isUntargetable()) continue;
    QelVec3 aim;
    e->getTargetPos(aim);
    // Enemies too far outside the screen are left out; without a scene context none are dropped
    // for that.
    if (scenes != nullptr && scenes->getOffScreenDistance(aim) > kScreenReach) continue;
    const float dx = aim.x - point.x, dy = aim.y - point.y, dz = aim.z - point.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Compared with a distance that is no number, every test below would fail and the enemy would
    // land in first place.
    if (!std::isfinite(d)) continue;
    // Behind every entry at least as near; farther ones move down a place.
    int32_t at = 0;
    while (at < kLockSlots && list.mDistances[at] <= d && list.mTargets[at] != nullptr) ++at;
    if (at >= kLockSlots) continue;
    // Runs from the back so no entry is overwritten before it is copied. With 10 and 30 in the
    // list, a new 20 takes slot 1 and 30 moves to slot 2; when the list is full the last entry
    // drops out.
    for (int32_t i = kLockSlots - 1; i > at; --i) {
      list.mTargets[i] = list.mTargets[i - 1];
      list.mDistances[i] = list.mDistances[i - 1];
    }
    list.mTargets[at] = e;
    list.mDistances[at] = d;
  }
}

cEffWork00* cPshWorkS04Control::createLockMarker(cWork* target, const char* track, int32_t group) {
  if (target == nullptr) return nullptr;
  cEffWork00::cCreateInfo info;
  info.mMaster = target;
  info.mFollowMaster = true;
  info.mFile = getSubWeaponFileName(group);
  info.mTrack = hashName(track);
  // A looping effect does not finish by its track, so whoever holds the marker has to call
  // requestEnd().
  info.mLoop = true;
  // The marker follows the target's position; its sprite keeps the offset
  // onto the target's centre (or aim point) through its matrix control.
  info.mPosition = target->mObjController.mPosition;
  cEffWork00* marker = cEffWork00::create(info);
  if (marker != nullptr) placeMarker(*marker, markerOffset(*target));
  return marker;
}

void cPshWorkS04Control::createHomingMissile(cWork* vehicle, cWork* target, int32_t lockKind) {
  cPlSMABase* v = cPlSMABase::dtiCast(vehicle);
  if (v == nullptr) return;
  cPshWorkSideBase::cBootParam block;
  cPshWorkSideBase::initBootParam(block);
  block.mControl = this;
  block.mCountControl = mCountControl.get();
  block.mShooter = block.mOrigin = v;
  const QelVec3& p = v->mObjController.mPosition;
  const QelVec3& s = v->mObjController.mScale;
  // Starts behind and above the vehicle: at x 100 a scale of 1 gives 92 and a scale of -1 gives
  // 108.
  block.mPos = QelVec3(p.x - 8.0f * s.x, p.y + 8.0f, p.z);
  block.mScale = s;
  block.mIdText = v->getContextWord();
  block.mCreateParam[1] = lockKind;
  block.mTimeLimit = kMissileLife;
  // The launch heading is opposite to the facing; the missile's constructor works out the forward
  // heading from the same scale.
  block.mAngle = s.x > 0.0f ? 180.0f : 0.0f;
  block.mIgnoreTerrain = 1;
  cPshWorkS04H_Missile* missile = new cPshWorkS04H_Missile(block);
  // The target may be null, which leaves a single-lock missile to its own search.
  missile->mTarget = target;
  missile->attachToLayer(5, nullptr);
  cWork::SoundSPtr sound;
  v->playSound(sound, kLaunchSound, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}
