/*
 * Two projectiles of the third boss, each run by its own coMain coroutine. The missile goes
 * through a chain of actions that hand over with changeAction: a harmless rise, a hidden wait, an
 * aimed fall and an explosion. Damage, landing and release can each lead to that explosion, and
 * explode() stores in two switches whether it hurts and whether it drops an item. Sequence
 * visibility doubles as state, because coMain uses it to tell whether a released missile explodes
 * or just ends. The vulcan shell has no actions and flies level until it has passed a set distance
 * from the boss's home.
 */
#include "game/bosses/boss03/cEshBsWork03MissileShel.h"

#include <cmath>

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cEffBrokenPiece02.h"
#include "game/actor/cHitParamData.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cHitResultData.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEshBsWork03MissileShel, cEshWork)
QEL_DEFINE_DTI(cEshBsWork03VulcanShel, cEshWork)

namespace {

using Obj = QelObjController;
constexpr float kPi = 3.1415927f, kTwoPi = 6.2831855f;
constexpr float kDegree = kPi / 180.0f;
// The hit result's flag that asks for no hit effect.
constexpr uint32_t kResultNoSpark = 0x02;
constexpr uint32_t kTerrainStop = 0x4, kTerrainStopOther = 0x40;
const uint32_t kFragments[4] = {hashName("missile_shell_fragment1"), hashName("missile_shell_fragment2"),
                                hashName("missile_shell_fragment3"), hashName("missile_shell_fragment4")};

void showSeq(cObjSeq& seq, bool on) {
  if (QelObjSeq* s = seq.get()) s->mParams.mVisible = on ? 1 : 0;
}

}  // namespace

// ---- missile ----

cEshBsWork03MissileShel::cEshBsWork03MissileShel(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEshWork(a, b, c, d, 0) {}

cEshBsWork03MissileShel::~cEshBsWork03MissileShel() = default;

// The integer division pairs the slots, so two neighbours share an angle. Slot 5 gives 5 / 2 = 2,
// then 288 + 2 * 18 = 324 degrees; slots 8 and 9 reach the last step, 288.
float cEshBsWork03MissileShel::startAngle(uint8_t slot) {
  return (288.0f + static_cast<float>(4 - slot / 2) * 18.0f) * kDegree;
}

cEshBsWork03MissileShel* cEshBsWork03MissileShel::create(const QelVec3& start, const QelVec3& target, float apexY,
                                                         float floorY, int32_t facing, uint8_t slot,
                                                         int32_t sweepSide, int32_t variant) {
  cEshBsWork03MissileShel* missile = new cEshBsWork03MissileShel(0, 0, 0, variant);
  missile->setPosition(start.x, start.y, start.z);
  missile->mHitParams->mAttackData = getAttackList();
  missile->mHitParams->mAttackDataCount = kAttackCount;
  missile->mHitParams->mDefenceKinds = getRectKindList();
  missile->mHitParams->mDefenceKindCount = kRectKindCount;
  missile->setTerrainHitBox(0, 0, 16, 16, 0);
  missile->mTarget = target;
  missile->mApexY = apexY;
  missile->mFloorY = floorY;
  missile->mSlot = slot;
  missile->mSweepSide = sweepSide;
  missile->setLinkFlipScale(true);
  missile->setDirection(facing);
  missile->mObjController.mScale.x = std::fabs(missile->mObjController.mScale.x) * (facing == kDirLeft ? -1.0f : 1.0f);
  return missile;
}

// A hit during the explosion still shows its effect but does not start the explosion again.
// Otherwise the missile bursts harmlessly and drops an item.
void cEshBsWork03MissileShel::onDamage(const QelHitContact& contact, uint8_t, cHitResultData& result, uint8_t) {
  if ((result.mFlags & kResultNoSpark) == 0) playHitEffect(contact, result);
  if (mActionHash != hashName("coActionExplosion")) explode(false, true);
}

void cEshBsWork03MissileShel::explode(bool hit, bool dropItem) {
  // The switches are stored first because the explosion coroutine takes no arguments and reads
  // them from the missile once it runs.
  mExplodeHit = hit;
  mExplodeDrop = dropItem;
  changeAction(&cEshBsWork03MissileShel::coActionExplosion, "coActionExplosion");
}

bool cEshBsWork03MissileShel::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFree);
  mSeq.loadWithHitParams(getPackageRow(variant()).sprite, this, kLayer, true);
  mAngle = startAngle(mSlot);
  mSeq.play(getMissileTrackForAngle(mAngle));
  changeAction(&cEshBsWork03MissileShel::coActionShot, "coActionShot");
  for (;;) {
    // Once released, a hidden missile is ended on the spot, while a visible one explodes with both
    // switches off. The hash test keeps a running explosion from being restarted every frame.
    if (mReleased) {
      if (mSeq.get() == nullptr || mSeq.get()->mParams.mVisible == 0) {
        setKill(true);
        QEL_CO_RETURN();
      }
      if (mActionHash != hashName("coActionExplosion")) explode(false, false);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshBsWork03MissileShel::coActionShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  setHitEnable(false);
  {
    // The mirrored angle pi - a flips only the x part, since cos(pi - a) = -cos(a) and sin(pi - a)
    // = sin(a). The missile starts 20 units along its angle from the given start point.
    const float a = isFacingLeft() ? kPi - mAngle : mAngle;
    setControllerPosition(mObjController.mPosition + QelVec3(std::cos(a), std::sin(a), 0.0f) * kMuzzleTip);
  }
  L.timer = kRiseFrames;
  // y points up here, so 288 degrees starts out steeply downward and the turn brings the missile
  // round. Each pass adds 3 degrees up to 432, which is 72 degrees above level: 24 passes from
  // 360, 48 from 288.
  while (L.timer > 0.0f) {
    {
      const float dt = getDeltaTime();
      QelVec3 at = mObjController.mPosition;
      at.x += std::cos(mAngle) * kRiseSpeed * dt * facingSign();
      at.y += std::sin(mAngle) * kRiseSpeed * dt;
      setControllerPosition(at);
      const uint32_t wanted = getMissileTrackForAngle(mAngle);
      if (mSeq.get() != nullptr && mSeq.get()->trackHash() != wanted) mSeq.playKeepTime(0.0f, wanted, 1.0f);
      mAngle = std::min(mAngle + kTurnPerFrame, kTurnLimit);
      L.timer -= dt;
    }
    QEL_CO_YIELD();
  }
  changeAction(&cEshBsWork03MissileShel::coActionShotAfWait, "coActionShotAfWait");
  QEL_CO_END();
}

bool cEshBsWork03MissileShel::coActionShotAfWait(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  showSeq(mSeq, false);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kHiddenFrames));
  mAngle = kFallAngle;
  changeAction(&cEshBsWork03MissileShel::coActionFall, "coActionFall");
  QEL_CO_END();
}

float cEshBsWork03MissileShel::fallLineAngle() const {
  if (mSweepSide == 0) return mAngle;
  // fmod keeps the sign of its first operand, so a negative result needs a full turn added. For
  // 288 degrees, 180 - 288 = -108, which becomes 252.
  const float mirrored = std::fmod(kPi - mAngle, kTwoPi);
  return mirrored < 0.0f ? mirrored + kTwoPi : mirrored;
}

bool cEshBsWork03MissileShel::coActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEshBsWork03MissileShel::coPostActionFall, nullptr, kSecondActionPriority);
  setHitEnable(true);
  setTerrainMode(QelAdjustControl::kFly);
  showSeq(mSeq, true);
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kFallLayer);
  {
    const float a = fallLineAngle();
    // Works back from the target along the fall line. With a = 288 degrees, target y 0 and apex
    // 240, h is -22.8 - 240 = -262.8 and dx is -262.8 / -3.08 = 85.4, so the fall starts 85.4 left
    // of the target at height 262.8. From the other side a is 252 degrees and it starts as far to
    // the right.
    const float h = 24.0f * std::sin(a) + mTarget.y - mApexY;
    const float t = std::tan(a);
    const float dx = t != 0.0f ? h / t : 0.0f;
    setControllerPosition(QelVec3(mTarget.x - dx, mTarget.y - h, mTarget.z));
  }
  // Must come before the velocities, whose x sign is taken from the facing.
  setDirection(mSweepSide != 0 ? kDirLeft : kDirRight);
  mSeq.play(hashName("missile_shell_fall"));
  setTweenVelocity(Obj::kPosX, kFallSpeed * std::cos(mAngle) * facingSign(), Obj::kForever);
  setTweenVelocity(Obj::kPosY, kFallSpeed * std::sin(mAngle), Obj::kForever);
  // Nothing ends the fall from in here; coPostActionFall, a hit or a release changes the action.
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshBsWork03MissileShel::coPostActionFall(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      // Without an adjust control no terrain flag can be seen, and the height test alone ends the
      // fall. sin(288 degrees) is -0.95, so that test triggers 22.8 units above mFloorY.
      const uint32_t flags = mAdjustControl ? mAdjustControl->mResult.flags : 0;
      if ((flags & (kTerrainStop | kTerrainStopOther)) != 0 ||
          mObjController.mPosition.y <= mFloorY - 24.0f * std::sin(mAngle)) {
        mObjController.stopMoveTweens();
        explode(true, false);
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshBsWork03MissileShel::coActionExplosion(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The item is dropped before the position is shifted below, so it appears at the centre of the
  // missile as it was hit.
  if (mExplodeDrop) {
    HitParamData param;
    loadHitParam(param);
    QelVec3 centre;
    getCenterPos(centre);
    spawnItemAt(centre, pickDropItem(static_cast<uint32_t>(param.mDropType), getRandom()), true);
  }
  mObjController.stopMoveTweens();
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(mExplodeHit);
  showSeq(mSeq, true);
  setControllerPosition(mObjController.mPosition + QelVec3(8.0f * facingSign(), -8.0f, 0.0f));
  shakeCameraY(6.0f, 30.0f);
  {
    const QelVec3 point = mObjController.mPosition + QelVec3(16.0f, 16.0f, 16.0f);
    cEffBrokenPiece02::cCreateInfo info;
    info.userWord = 0;
    info.position = point;
    info.count = 4;
    info.spriteFile = getPackageRow(variant()).sprite;
    info.partCount = 4;
    info.partHashes = kFragments;
    info.boxes = nullptr;
    info.randomFlipX = false;
    info.randomFlipY = false;
    info.motionMode = cEffBrokenPiece02::kMotionFree;
    info.directionMode = cEffBrokenPiece02::kFromCentre;
    info.centre = point;
    info.speed = 5.0f;
    info.angleSpread = 0.3f;
    info.speedVariation = 0.5f;
    cEffBrokenPiece02::create(info);
  }
  {
    SoundSPtr sound;
    playSound(sound, kExplodeSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.play(hashName("missile_eff"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setHitEnable(false);
  showSeq(mSeq, false);
  setKill(true);
  QEL_CO_END();
}

// ---- vulcan shell ----

cEshBsWork03VulcanShel::cEshBsWork03VulcanShel(int32_t a, int32_t b, int32_t c, int32_t d)
    : cEshWork(a, b, c, d, 0) {}

cEshBsWork03VulcanShel::~cEshBsWork03VulcanShel() = default;

cEshBsWork03VulcanShel* cEshBsWork03VulcanShel::create(const QelVec3& start, int32_t facing, float homeX,
                                                       int32_t variant) {
  cEshBsWork03VulcanShel* shell = new cEshBsWork03VulcanShel(0, 0, 0, variant);
  shell->setPosition(start.x, start.y, start.z);
  shell->mHitParams->mAttackData = getAttackList();
  shell->mHitParams->mAttackDataCount = kAttackCount;
  shell->mHomeX = homeX;
  shell->setLinkFlipScale(true);
  shell->setDirection(facing);
  shell->mObjController.mScale.x = std::fabs(shell->mObjController.mScale.x) * (facing == kDirLeft ? -1.0f : 1.0f);
  return shell;
}

bool cEshBsWork03VulcanShel::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  {
    SoundSPtr sound;
    playSound(sound, kShotSound, kSoundGroup, 0.0f, kSoundPriority);
  }
  mSeq.loadWithHitParams(getPackageRow(mCreateArgs[3]).sprite, this, kLayer, true);
  setTerrainMode(QelAdjustControl::kFree);
  setHitEnable(true);
  mSeq.play(hashName("vulcanarm_shell"));
  setTweenVelocity(Obj::kPosX, kSpeed * (isFacingLeft() ? -1.0f : 1.0f), Obj::kForever);
  for (;;) {
    {
      const float d = isFacingLeft() ? -1.0f : 1.0f;
      // The range counts from the home position, not from where the shell was fired. With mHomeX
      // 400 the shell ends at 672 facing right and at 128 facing left.
      const float end = mHomeX + kReach * d;
      if (d > 0.0f ? mObjController.mPosition.x >= end : mObjController.mPosition.x <= end) break;
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  setHitEnable(false);
  setKill(true);
  QEL_CO_END();
}
