/*
 * Runs seven kinds of shot in one class, the kind being the first constructor argument. coMain
 * switches hits on or off, starts the action for the kind and then idles, so the action alone
 * decides when the shot ends. The hit callbacks never end a shot themselves: they set bits in
 * mShotFlags, which the actions poll each frame. A burst missile or ignited smoke creates a new
 * shot of the explosion kind before it goes. Only the smoke and the axel blast watch the master;
 * the other kinds play on without it.
 */
#include "game/enemy_shots/cEshWorkMBsF01.h"

#include <cmath>
#include <cstdio>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEshWorkMBsF01, cEshWork)

namespace {

// Indexed directly by kind, so the rows must keep the order of the kinds. The smoke's row is there
// to keep the later ones in place.
const HitAttackData kAttacks[7] = {
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 0.0f, 0, 0, 0},  // smoke: not used
    {HitAttackData::kAttack, HitAttackData::kNone, 0.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 0.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 1.0f, 0, 0, 0},
    {HitAttackData::kAttack, HitAttackData::kNone, 3.0f, 0, 0, 0},
};
const uint32_t kNoDefence[1] = {0};

// Ends the shot however its action coroutine ends.
struct KillOnUnwind {
  // Weak, because the coroutine's locals may be destroyed after the shot itself; then there is
  // nothing left to kill.
  QelTWeakPointer<cEshWorkMBsF01> shot;
  ~KillOnUnwind() {
    if (shot) shot->setKill(true);
  }
};

}  // namespace

cEshWorkMBsF01::cEshWorkMBsF01(int32_t a, int32_t b, int32_t c, int32_t d) : cEshWork(a, b, c, d, 0) {
  setWorkDef(kWorkDefId);
  setLinkFlipScale(true);
  const int32_t k = kind();
  mSeq.loadWithHitParams(kPackage, this, k == kSpark ? kShownSparkLayer : kLayer, k != kSpark);
  // Smoke takes hit group 2 and no attack record. A kind outside the table gets no record either,
  // and coMain removes it.
  if (k == kSmoke) {
    setHitGroup(2);
  } else if (k >= 0 && k <= kAxelBlast) {
    mHitParams->mAttackData = &kAttacks[k];
    mHitParams->mAttackDataCount = 1;
  }
  mHitParams->mDefenceKinds = kNoDefence;
  mHitParams->mDefenceKindCount = 1;
  mHitFlags &= ~static_cast<uint32_t>(kAutoHp);
}

cEshWorkMBsF01::~cEshWorkMBsF01() = default;

// The shot is not attached: the caller must put it in a layer, as explode does, and can still
// change its flags before that. The angle is in radians, since the missile feeds it to cos and
// sin. A null master counts as down, so smoke made with one fades at once.
cEshWorkMBsF01* cEshWorkMBsF01::create(const QelVec3& pos, int32_t kind, int32_t facing, cWork* master,
                                       float angle) {
  cEshWorkMBsF01* shot = new cEshWorkMBsF01(kind, 0, 0, 0);
  shot->setPosition(pos.x, pos.y, pos.z);
  shot->setDirection(facing);
  shot->mMasterLink.linkToMaster(master);
  shot->mMoveAngle = angle;
  return shot;
}

// A master that is gone, is not a cHitWork or has no HP left all count as down.
bool cEshWorkMBsF01::isMasterDown() const {
  cHitWork* master = cHitWork::dtiCast(mMasterLink.master());
  return master == nullptr || master->isHpEmpty();
}

bool cEshWorkMBsF01::isShotOfKind(cHitWork* work, int32_t k) const {
  cEshWorkMBsF01* shot = dtiCast(work);
  return shot != nullptr && shot->getType() == kWorkKindEnemyShot && shot->mWorkDef == kWorkDefId &&
         shot->kind() == k;
}

// Only fresh contacts count, and only the first one found decides, looked up in the order
// ordinary, guard, unguardable. A later contact in the group with a matching attack type is not
// considered.
bool cEshWorkMBsF01::acceptsHit(cHitWork* attacker, const cHitContactGroup& group) {
  if (!group.mFresh || attacker == nullptr || attacker->mHitParams == nullptr) return false;
  const QelHitContact* first = !group.mOrdinary.empty()    ? &group.mOrdinary.front()
                               : !group.mGuard.empty()     ? &group.mGuard.front()
                               : !group.mUnguardable.empty() ? &group.mUnguardable.front()
                                                             : nullptr;
  if (first == nullptr) return false;
  const HitAttackData* rect = getContactOpponentRect(*first);
  if (rect == nullptr) return false;
  const uint32_t t = rect->mAttackType;
  // Smoke reacts to two attack types that disperse it and two shots that set it off. As explosions
  // are among these, one cloud going up can light the next.
  if (kind() == kSmoke)
    return t == kClearingAttack || t == kWindAttack || isShotOfKind(attacker, kIgniter) ||
           isShotOfKind(attacker, kExplosion);
  if (kind() == kMissile) return t == kClearingAttack;
  return false;
}

// The igniter passes through everything but smoke; the other kinds have no limit here.
bool cEshWorkMBsF01::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  return kind() != kIgniter || isShotOfKind(target, kSmoke);
}

bool cEshWorkMBsF01::onDamageApplied(const QelHitContact&, uint8_t, cHitResultData& result) {
  if (kind() == kSmoke) {
    // acceptsHit has already narrowed the sources, so whatever is not a clearing or wind attack is
    // taken as an igniter or explosion.
    const uint32_t t = result.mAttack.mAttackType;
    mShotFlags |= (t == kClearingAttack || t == kWindAttack) ? kFaded : kIgnited;
  } else if (kind() == kMissile) {
    mShotFlags |= kBurst;
  }
  return false;
}

// The bit is set for every kind, but only the missile's action reads it. A shell therefore flies
// on after a hit.
bool cEshWorkMBsF01::checkDestroyOnHit(cHitWork*, uint8_t) {
  mShotFlags |= kBurst;
  return false;
}

void cEshWorkMBsF01::explode(bool hits) {
  cEshWorkMBsF01* e = create(mObjController.mPosition, kExplosion, mDirection, mMasterLink.master(), 0.0f);
  // Must happen before the new shot's coMain runs, which reads the bit at its start. Without it
  // the explosion is for show: it hits nothing, lights no smoke and does not shake the camera.
  if (!hits) e->mShotFlags &= ~static_cast<uint32_t>(kRegister);
  e->attachToLayer(kTaskGroup, nullptr);
}

bool cEshWorkMBsF01::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setHitEnable((mShotFlags & kRegister) != 0);
  switch (kind()) {
    case kShell: changeAction(&cEshWorkMBsF01::coActionMainBattery, "coActionMainBattery"); break;
    case kMissile: changeAction(&cEshWorkMBsF01::coActionFairyMissile, "coActionFairyMissile"); break;
    case kSmoke: changeAction(&cEshWorkMBsF01::coActionSmoke, "coActionSmoke"); break;
    // Igniter and spark look the same and live equally long; they differ in the layer and hit
    // setup chosen by the constructor.
    case kIgniter:
    case kSpark: changeAction(&cEshWorkMBsF01::coActionSpark, "coActionSpark"); break;
    case kExplosion: changeAction(&cEshWorkMBsF01::coActionExplosion, "coActionExplosion"); break;
    case kAxelBlast: changeAction(&cEshWorkMBsF01::coActionAxelBlast, "coActionAxelBlast"); break;
    default: {
      // Without an action the shot would stay, idle, for ever.
      static bool reported = false;
      if (!reported) {
        reported = true;
        std::fprintf(stderr, "F01 shot: kind %d is outside 0 to 6; the shot is removed\n", kind());
      }
      setKill(true);
      break;
    }
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionMainBattery(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Maingun"));
  // Direction 0 gives a factor of 1 and direction 1 gives -1.
  setTweenVelocity(QelObjController::kPosX, (1.0f - 2.0f * static_cast<float>(mDirection)) * kShellSpeed,
                   QelObjController::kForever);
  while (isNearScreen()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionFairyMissile(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Fairymissile"));
  setTweenVelocity(QelObjController::kPosX, kMissileSpeed * std::cos(mMoveAngle), QelObjController::kForever);
  setTweenVelocity(QelObjController::kPosY, kMissileSpeed * std::sin(mMoveAngle), QelObjController::kForever);
  // Turns the sprite to the heading, so the picture and the velocity above agree.
  mObjController.mRotation.z = mMoveAngle;
  while (isNearScreen() && (mShotFlags & kBurst) == 0) QEL_CO_YIELD();
  // A missile that merely leaves the screen ends without an explosion.
  if (mShotFlags & kBurst) explode(false);
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionSmoke(QEL_CO_PARAMS) {
  // Kept in the coroutine's own storage, as a plain local would be lost at each yield.
  QEL_CO_LOCALS(float elapsed = 0.0f;);
  QEL_CO_BEGIN();
  mSeq.play(hashName("Fairymissile_Smoke_L"));
  while (L.elapsed < kSmokeFrames && (mShotFlags & (kFaded | kIgnited)) == 0 && !isMasterDown()) {
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  // Tested before the fade, so smoke both dispersed and ignited in the same frame explodes. Once
  // the fading animation has begun the flags are no longer read, and a late igniter has no effect.
  if (mShotFlags & kIgnited) {
    explode(true);
    setKill(true);
    QEL_CO_RETURN();
  }
  mSeq.play(hashName("Fairymissile_Smoke_L_End"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionSpark(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mSeq.play(hashName("Spark"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kExplosionSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName("Explosion"));
  // Only an explosion that can hit shakes the camera; a missile's burst does not.
  if (mShotFlags & kRegister) shakeCamera(4.0f, 10.0f);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkMBsF01::coActionAxelBlast(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(KillOnUnwind guard;);
  QEL_CO_BEGIN();
  // This action never calls setKill itself: both early returns and the normal end rely on the
  // guard, which must be set before the first yield.
  L.guard.shot = this;
  mSeq.play(hashName("Axelblast_Start"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  mSeq.play(hashName("Axelblast"));
  while ((mShotFlags & kTurn) == 0 && !isMasterDown()) QEL_CO_YIELD();
  // The wait above ends for two reasons. Losing the master takes precedence over a requested turn
  // and goes straight to the closing animation.
  if (isMasterDown()) {
    mSeq.play(hashName("Axelblast_End"));
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    QEL_CO_RETURN();
  }
  mSeq.play(hashName("Axelblast_Turn"));
  while ((mShotFlags & kTurned) == 0 && !isMasterDown()) QEL_CO_YIELD();
  // A master lost in the middle of the turn removes the blast at once, without the closing
  // animation.
  if (isMasterDown()) QEL_CO_RETURN();
  mSeq.play(hashName("Axelblast"));
  while ((mShotFlags & kFinish) == 0 && !isMasterDown()) QEL_CO_YIELD();
  // Reached both when kFinish is set and when the master goes down, so either way the blast closes
  // properly.
  mSeq.play(hashName("Axelblast_End"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}
