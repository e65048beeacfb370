/*
 * Runs the third vehicle's special shots: a missile volley, a binding shell and a spark that rides
 * the vehicle. fire checks the gauge, picks the type, checks its count list, builds through
 * makeSideShot and then takes one gauge point; the spark has its own start and end calls. The
 * missiles steer through their own move control, which adds a sideways drift to a ramped velocity.
 * update needs the grounded state, because landing is what allows the next spark.
 */
#include "game/player_shots/cPshWorkS08.h"

#include <cfloat>
#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cMoveControlUtil.h"
#include "game/actor/cPlShortcut.h"
#include "game/player_shots/cPshSideShotMaker.h"
#include "game/players/cPlSMAOmelle.h"

QEL_DEFINE_DTI(cPshWorkS08Base, cPshWorkSideBase)
QEL_DEFINE_DTI(cPshWorkS08MissileMoveControl, cBaseAngleMoveControl)
QEL_DEFINE_DTI(cPshWorkS08Missile, cPshWorkS08Base)
QEL_DEFINE_DTI(cPshWorkS08Spark, cPshWorkS08Base)
QEL_DEFINE_DTI(cPshWorkS08W_Bind, cPshWorkS08Base)
QEL_DEFINE_DTI(cPshWorkS08Control, cPshWorkSideControlBase)

namespace {

constexpr const char* kPackage = "Pl_Omelle_Effect.osb";
const HitAttackData kMissileAttack{0, 0, 50.0f, 1, 37, 16};
const HitAttackData kSparkAttack{0, 0, 50.0f, 1, 38, 16};
const HitAttackData kBindAttack{0, 0, 0.0f, 1, 39, 16};
const uint32_t kShotSub[] = {0, 1};

void setUp(cPshWorkSideBase& shot, const char* track, int32_t layer, const HitAttackData* attack) {
  cPshWorkSideBase::cSeqParam seq;
  cPshWorkSideBase::initSeqParam(seq);
  seq.mFileName = kPackage;
  seq.mStartTrack = hashName(track);
  seq.mLayer = layer;
  seq.mAttackRecords = attack;
  seq.mAttackCount = 1;
  seq.mSubRecords = kShotSub;
  seq.mSubCount = 2;
  shot.setupSeq(seq);
}

// Moves v by at most step and stops at the target: 5.0 towards 5.5 by 1.0 gives 5.5, not 6.0. The
// step must not be negative, or the value would move away.
float towards(float v, float target, float step) {
  if (v < target) return std::fmin(v + step, target);
  return std::fmax(v - step, target);
}

}  // namespace

int32_t getS08WeaponIndex(int32_t entry) {
  switch (entry) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 2;
    default: return 3;
  }
}

// ---- the missile ----

bool cPshWorkS08MissileMoveControl::update(cWork* work) {
  if (work == nullptr) return false;
  const float dt = cMoveControlUtil::frameStep(work);
  // While approaching, each axis closes in on the full move vector by itself; otherwise both brake
  // to zero.
  if (mApproach != 0) {
    const QelVec3 target = getMoveVector();
    mVelocity.x = towards(mVelocity.x, target.x, dt * mAccel);
    mVelocity.y = towards(mVelocity.y, target.y, dt * mAccel);
  } else {
    mVelocity.x = towards(mVelocity.x, 0.0f, dt * mDecel);
    mVelocity.y = towards(mVelocity.y, 0.0f, dt * mDecel);
  }
  // The drift is added to the output only and not stored in mVelocity, so it neither ramps up nor
  // is braked away.
  const QelVec3 out(mVelocity.x + mDrift.x, mVelocity.y + mDrift.y, mVelocity.z + mDrift.z);
  // An approaching missile with a speed counts as moving even when the sum is still zero, so a
  // start from rest is not taken for a stop.
  if ((mApproach != 0 && mSpeed > FLT_MIN) || out.length() > FLT_MIN) {
    work->setTweenVelocity(QelObjController::kPosX, out.x, FLT_MAX);
    work->setTweenVelocity(QelObjController::kPosY, out.y, FLT_MAX);
    return true;
  }
  work->mObjController.stopMoveTweens();
  return false;
}

cPshWorkS08Missile::cPshWorkS08Missile(const cBootParam& block) : cPshWorkS08Base(block), mIndex(block.mCreateParam[1]) {
  setUp(*this, block.mAimIndex == 1 ? "Missile_RightUp" : "Missile_Right", 27, &kMissileAttack);
  if (block.mAimIndex == 2) mSeqAngle = 90.0f;
  updateSeqTransform();
}

QelVec3 cPshWorkS08Missile::driftFor(int32_t index, float angle) {
  // Indices 1 and 2 slide one unit to opposite sides, others not at all. Turning by the flight
  // angle keeps the push across the path: vertical at angle 0, horizontal at 90.
  const float side = index == 1 ? 1.0f : index == 2 ? -1.0f : 0.0f;
  return rotateVectorZDeg(QelVec3(0.0f, side, 0.0f), angle);
}

bool cPshWorkS08Missile::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    cPshWorkS08MissileMoveControl* move = new cPshWorkS08MissileMoveControl;
    setMoveControl(move);
    move->mDrift = driftFor(mIndex, mAngle);
    move->start(mSpeed, mAngle);
    move->mAccel = move->mDecel = kAccel;
    move->mApproach = 1;
  }
  for (;;) {
    {
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  setMoveControl(nullptr);
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

// ---- the spark ----

cPshWorkS08Spark::cPshWorkS08Spark(const cBootParam& block) : cPshWorkS08Base(block) {
  setUp(*this, "Spark01", 23, &kSparkAttack);
  mSubSeq.load(kPackage, this, 22);
  mSubSeq.play(hashName("Spark02"));
}

void cPshWorkS08Spark::getForwardVec(QelVec3& out) {
  // The shooter may be gone by now; then, or when it is no cActWork, the vector points along
  // positive x.
  if (cWork::SPtr shooter = mShooter.lock()) {
    if (cActWork* actor = cActWork::dtiCast(shooter.get())) {
      actor->getForwardVec(out);
      return;
    }
  }
  out = QelVec3(1.0f, 0.0f, 0.0f);
}

bool cPshWorkS08Spark::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Spark_End01"));
  // Both sequences switch to their end tracks together, but only the main one is waited for before
  // the kill.
  mSubSeq.play(hashName("Spark_End02"));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- the binding shell ----

cPshWorkS08W_Bind::cPshWorkS08W_Bind(const cBootParam& block) : cPshWorkS08Base(block) {
  setUp(*this, "W.Bind_Shell", 20, &kBindAttack);
}

bool cPshWorkS08W_Bind::coActionMainStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  createAngleMoveControl()->start(mSpeed, mAngle);
  for (;;) {
    {
      cBaseWorkMoveControl* move = getMoveControl();
      if (move == nullptr || !move->mActive) break;
    }
    QEL_CO_YIELD();
  }
  setMoveControl(nullptr);
  mObjController.stopMoveTweens();
  QEL_CO_END();
}

bool cPshWorkS08W_Bind::coActionEndStart(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Unlike the crusher, the shell plays its end track whatever ended it.
  mSeq.play(hashName("W.Bind_Shell_End"));
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- the control ----

bool hasGaugePoint(cPlSMABase* vehicle) {
  const uint8_t* gauge = vehicle != nullptr ? vehicle->getSpRef() : nullptr;
  return gauge != nullptr && *gauge > 0;
}

cPshWorkS08Control::cPshWorkS08Control() : mMissiles(new cPshSideCountControl), mBinds(new cPshSideCountControl) {
  mWeaponType = 0;
}

int32_t cPshWorkS08Control::getType(cWork* shooter) {
  // The selected weapon, unless a shortcut key picks one this frame.
  cPlSMAOmelle* vehicle = cPlSMAOmelle::dtiCast(shooter);
  // The main attack key keeps the selected weapon even if a shortcut triggers in the same frame.
  if (vehicle == nullptr || vehicle->checkMainAttackKey()) return mType;
  // Slot 0 is tested first and wins if both trigger; a slot holding entry 4 gives weapon 1.
  for (int32_t which = 0; which < 2; ++which)
    if (cPlShortcut::isShortcutKeyTrigger(vehicle, which))
      return getS08WeaponIndex(cPlShortcut::getVehicleShortcutEntry(which));
  return mType;
}

bool cPshWorkS08Control::fire(cPlSMABase* vehicle) {
  if (vehicle == nullptr || !hasGaugePoint(vehicle)) return false;
  const int32_t type = getType(vehicle);
  if (type == kMissile) {
    // Ended missiles are dropped first so they do not block the shot; after that a single survivor
    // refuses the whole volley.
    mMissiles->removeEndedShots();
    if (mMissiles->count() != 0) return false;
    for (int32_t i = 0; i < kVolley; ++i)
      if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kMissile, vehicle, this, i))
        registerShotInCountControl(mMissiles.get(), shot.get());
  } else if (type == kBind) {
    mBinds->removeEndedShots();
    if (mBinds->count() >= kMaxBinds) return false;
    if (QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kBind, vehicle, this))
      registerShotInCountControl(mBinds.get(), shot.get());
  } else {
    return false;
  }
  // Charged once per call and after the refusals, so a whole volley costs the same one point as a
  // single shell.
  vehicle->addSpAmount(-1);
  return true;
}

bool cPshWorkS08Control::canStartSpark(cPlSMABase* vehicle) const {
  // mSparkActive outlasts the spark itself and blocks another one until update sees the vehicle
  // grounded.
  return vehicle != nullptr && hasGaugePoint(vehicle) && !vehicle->hasState(cPlSMABase::kStateBurnSpark) &&
         mSparkActive == 0;
}

void cPshWorkS08Control::startSpark(cPlSMABase* vehicle) {
  // A spark still referenced is kept and the call ignored. The gauge and the vehicle's state are
  // not tested here, so callers must ask canStartSpark first.
  if (mSpark.get() != nullptr) return;
  QelWorkBase::SPtr shot = makeSideShot(cPshSideShotMaker::kSpark, vehicle, this);
  mSpark = shot.get();
  mSparkActive = 1;
}

void cPshWorkS08Control::endSpark() {
  if (QelWorkBase* spark = mSpark.get()) requestShotEnd(cHitWork::castFrom(spark));
  // Dropping the reference lets a later startSpark pass its own test, while mSparkActive stays set
  // until landing.
  mSpark.reset();
}

void cPshWorkS08Control::update(bool grounded) {
  mMissiles->removeEndedShots();
  mBinds->removeEndedShots();
  if (grounded) mSparkActive = 0;
}
