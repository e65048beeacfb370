/*
 * Implements four shells as small chains of coroutine actions. Each coMainChild picks a sound and
 * a first action from the create arguments and then idles while that action, and those it switches
 * to, move the shell and finally kill it. Angles and lob values are plain fields read when a
 * movement action starts, so the creator has to set them before then. The water ball flies until
 * it meets a surface, waits out a fuse and releases five diffusion shells, passing on whether it
 * was charged. Flying actions hold a MotionStop, so leaving them also halts the motion.
 */
#include "game/final_boss/BsWork07Shells.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cDropItem.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(BsWork07::SecondForm::cNormalShell, BsWork07::SecondForm::cEshWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cBlueShell, BsWork07::SecondForm::cEmWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cBlueDiffusionShell, BsWork07::SecondForm::cEshWork)
QEL_DEFINE_DTI(BsWork07::SecondForm::cYellowShell, BsWork07::SecondForm::cEshWork)

namespace BsWork07::SecondForm {
namespace {

// Kept at file level because useAttackDamage stores the pointer instead of copying the record.
const HitAttackData kShellDamage1[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const HitAttackData kShellDamage2[1] = {{HitAttackData::kAttack, 0, 2.0f, 0, 0, 0}};
const HitAttackData kShellDamage3[1] = {{HitAttackData::kAttack, 0, 3.0f, 0, 0, 0}};

// Compared with mActionHash to see whether the action is already running, so the text must match
// the name given to changeAction.
constexpr uint32_t kShellDestroyHash = hashName("coActionDestroy");
constexpr uint32_t kShellDieCommonHash = hashName("coActionDieCommon");
// Each mask holds two bits, and either one is enough to count as contact.
constexpr uint32_t kShellWallRight = 0x11, kShellWallLeft = 0x22, kShellFloor = 0x44, kShellCeiling = 0x88;
constexpr float kShellFuses[3] = {90.0f, 180.0f, 240.0f};
constexpr float kShellTiny = 1.1920929e-7f;

// A work without an adjust control reports no contacts.
uint32_t shellContacts(const cHitWork& work) { return work.mAdjustControl ? work.mAdjustControl->mResult.flags : 0u; }

// Whether the shellContacts block a motion of this velocity.
bool shellBlocked(uint32_t flags, float vx, float vy) {
  // A contact counts only when the motion heads into it. A shell flying right with vx 6 and vy 0
  // is stopped by a right wall, but not by the floor it skims along.
  return (vx > 0.0f && (flags & kShellWallRight)) || (vx < 0.0f && (flags & kShellWallLeft)) ||
         (vy > 0.0f && (flags & kShellCeiling)) || (vy < 0.0f && (flags & kShellFloor));
}

// Out-of-range variants fall to the nearest end: -3 gives 0 and 5 gives 1.
int32_t shellVariant(int32_t v) { return std::clamp(v, 0, 1); }

}  // namespace

// ---- straight shot ----

cNormalShell::cNormalShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag) {
  // Undoes the mirroring of the base constructor. This shell is turned by its rotation, and a
  // mirrored sprite turned by 180 degrees would face backwards.
  setLinkFlipScale(false);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  setTerrainHitBox(0, 0, 16, 16, static_cast<int32_t>(0x80010000u));
  useAttackDamage(isCharged() ? kShellDamage2 : kShellDamage1);
}

cNormalShell::~cNormalShell() = default;

void cNormalShell::onStrikeDestroy() {
  // Without this test a second strike during the end animation would start it over.
  if (mActionHash != kShellDestroyHash) changeAction(&cNormalShell::coActionDestroy, "coActionDestroy");
}

void cNormalShell::onBossDefeated() {
  cEshWork::onBossDefeated();
  onStrikeDestroy();
}

bool cNormalShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOneShot(*this, isCharged() ? kChargedSound : kSound);
  changeAction(&cNormalShell::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cNormalShell::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  // mAngle is read once here, so changing it later does not steer the shell.
  mObjController.mRotation.z = mAngle * kPi / 180.0f;
  flyAlong(*this, angleDirection(mAngle), isCharged() ? kChargedSpeed : kSpeed);
  // Only the uncharged shell takes part in terrain. The charged one keeps mode 0 from the base and
  // skips the contact test below, so it flies through walls until it leaves the screen.
  if (!isCharged()) setTerrainMode(QelAdjustControl::kFly);
  playShellTrack(isCharged() ? kShotCharge : kShotNormal);
  for (;;) {
    QEL_CO_YIELD();
    if (!isNearScreen()) break;
    if (!isCharged() &&
        shellBlocked(shellContacts(*this), getTweenVelocity(QelObjController::kPosX), getTweenVelocity(QelObjController::kPosY)))
      break;
  }
  changeAction(&cNormalShell::coActionDestroy, "coActionDestroy");
  QEL_CO_END();
}

bool cNormalShell::coActionDestroy(QEL_CO_PARAMS) {
  // The kill sits in the destructor of the locals, so the shell goes away even if this action is
  // cut short. If the end track is missing, trackPlayedOut is true at once and the kill follows
  // without a wait.
  QEL_CO_LOCALS(QelTWeakPointer<cActWork> self; ~QelCoLocalImpl() {
    if (self) self->setKill(true);
  });
  QEL_CO_BEGIN();
  L.self = this;
  playShellTrack(isCharged() ? kShotChargeEnd : kShotNormalEnd);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

// ---- water ball ----

cBlueShell::cBlueShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : cEmWork(a, b, c, d, setTag) {
  cResourceDesc desc;
  // Has to come before the fields below, because it resets the description.
  initResourceDesc(desc);
  desc.mMainTrack = getShellTrackHash(kShotAqua);
  desc.mDamageTrack = static_cast<int32_t>(getShellTrackHash(kShotAqua));
  desc.mBox[0] = 0;
  desc.mBox[1] = 0;
  desc.mBox[2] = 16;
  desc.mBox[3] = 16;
  desc.mRectAttrs = kShellDamage1;
  desc.mRectAttrCount = 1;
  // A virtual call from a constructor resolves to this class's own version, so a class derived
  // from this one could not change the label here.
  desc.mHitParamLabel = getHitParamLabel();
  setupResource(desc);
  setTerrainMode(QelAdjustControl::kFly);
}

cBlueShell::~cBlueShell() = default;

void cBlueShell::filterTakenDamage(const QelHitContact&, cHitResultData& result) { killingHit(kKillingType, result); }

void cBlueShell::onBossDefeated() {
  cEmWork::onBossDefeated();
  // The death action may already be running from a killing hit; starting it again would replay its
  // sound and animation.
  if (mActionHash != kShellDieCommonHash) startActionDieCommon();
}

// Odd indices go to one side and even ones to the other, with the step growing every second shell.
// For a spread of 90 the angles are 90, 110, 70, 130 and 50.
float cBlueShell::diffusionAngle(float spread, int32_t i) {
  const float sign = (i & 1) != 0 ? 1.0f : -1.0f;
  return spread + std::ceil(float(i) * 0.5f) * 20.0f * sign;
}

bool cBlueShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Create argument 1 chooses between the straight flight along mMoveAngle and the lob, which uses
  // mLobHeight and mLobDistance.
  if (mCreateArgs[1] == 0) {
    playOneShot(*this, kSound);
    changeAction(&cBlueShell::coActionMoveNormal, "coActionMoveNormal");
  } else {
    playOneShot(*this, kChargedSound);
    changeAction(&cBlueShell::coActionMoveCharge, "coActionMoveCharge");
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// Walls are tested before floor and ceiling, so in a corner the wall wins. The tween velocities
// must still be running when this is called, since they decide which contacts lie in the way. True
// means the ball has stuck, even if the exact surface position was not found and the ball stays
// where it is.
bool cBlueShell::stickToSurface() {
  const uint32_t flags = shellContacts(*this);
  const float vx = getTweenVelocity(QelObjController::kPosX), vy = getTweenVelocity(QelObjController::kPosY);
  QelVec3 at = mObjController.mPosition;
  QelAdjustControlGetDataResult hit;
  if ((vx > 0.0f && (flags & kShellWallRight)) || (vx < 0.0f && (flags & kShellWallLeft))) {
    const float step = vx > 0.0f ? 1.0f : -1.0f;
    // The spread angle points away from the surface: 180 from a right wall, 0 from a left one, 90
    // from the floor and 270 from the ceiling.
    mSpreadAngle = vx > 0.0f ? 180.0f : 0.0f;
    setDirection(vx > 0.0f ? 0 : 1);
    playShellTrack(kShotAquaWall);
    const float x = QelAdjustControl::getDataRayX(at, 0, step, static_cast<int32_t>(kBoxSize), hit);
    if (hit.mHit) {
      at.x = x;
      setControllerPosition(at);
    }
    return true;
  }
  if (vy < 0.0f && (flags & kShellFloor)) {
    mSpreadAngle = 90.0f;
    playShellTrack(kShotAquaGround);
    uint8_t found = 0;
    const float y = queryMapPoint(*this, at, 1, 0, &found);
    if (found) {
      at.y = y;
      setControllerPosition(at);
    }
    return true;
  }
  if (vy > 0.0f && (flags & kShellCeiling)) {
    mSpreadAngle = 270.0f;
    playShellTrack(kShotAquaGround);
    // The ceiling reuses the ground track upside down. The later flash and end tracks therefore
    // also take the ground versions.
    mObjController.mRotation.z = kPi;
    uint8_t found = 0;
    const float y = queryMapRect(*this, at, 0, 1, &found);
    if (found) {
      at.y = y;
      setControllerPosition(at);
    }
    return true;
  }
  return false;
}

bool cBlueShell::coActionMoveNormal(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  flyAlong(*this, angleDirection(mMoveAngle), kSpeed);
  for (;;) {
    QEL_CO_YIELD();
    // Contact with a surface is the only way out of this loop; leaving the screen does not end it.
    if (stickToSurface()) break;
  }
  playOneShot(*this, kStickSound);
  changeAction(&cBlueShell::coActionSplit, "coActionSplit", new QelCoArgsFuse(mCreateArgs[2] != 0 ? kLongFuse : kFuse));
  QEL_CO_END();
}

bool cBlueShell::coActionMoveCharge(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  {
    // Start speed w under gravity 0.25 rises 2 * w * w, which is the lob height, and returns to
    // the starting level after 8 * w frames. For height 72 and distance 96, w is 6, t is 48 and vx
    // is 2. A height of zero or less gives t = 0, and the test against kShellTiny then avoids
    // dividing by it.
    const float w = std::sqrt(std::max(mLobHeight, 0.0f) * 0.5f);
    const float t = 8.0f * w;
    const float vx = t < kShellTiny ? 0.0f : mLobDistance / t;
    setMoveLimitX(std::fabs(vx));
    // The limit is at least 16, well above most start speeds, because a ball that falls below its
    // starting level moves faster than w.
    setMoveLimitY(std::max(w, 16.0f));
    setTweenVelocity(QelObjController::kPosX, vx, QelObjController::kForever);
    setTweenVelocityAccel(QelObjController::kPosY, w, kGravity, QelObjController::kForever);
  }
  for (;;) {
    QEL_CO_YIELD();
    if (stickToSurface()) break;
  }
  playOneShot(*this, kStickSound);
  changeAction(&cBlueShell::coActionSplit, "coActionSplit", new QelCoArgsFuse(kShellFuses[getRandom() % 3u]));
  QEL_CO_END();
}

void cBlueShell::startFlash() {
  // Called on every pass during the last stretch of the fuse. Once the flash track is playing
  // neither comparison matches, so it is not restarted.
  const uint32_t track = currentTrack();
  if (track == getShellTrackHash(kShotAquaGround)) playShellTrack(kAquaGroundFlash);
  else if (track == getShellTrackHash(kShotAquaWall)) playShellTrack(kAquaWallFlash);
}

void cBlueShell::spawnDiffusion() {
  for (int32_t i = 0; i < 5; ++i) {
    // Inherits the ball's set tag, and a charged ball hands on a 1 that selects kFastSpeed.
    cBlueDiffusionShell* s =
        new cBlueDiffusionShell(0, mCreateArgs[1] != 0 ? 1 : 0, 0, 0, static_cast<int32_t>(getContextWord()));
    s->mAngle = diffusionAngle(mSpreadAngle, i);
    placeSubActor(*s, mObjController.mPosition);
    s->attachToLayer(kShotGroup, nullptr);
  }
}

bool cBlueShell::coActionSplit(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float left = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsFuse);
  L.left = A.fuse;
  for (;;) {
    L.left -= getDeltaTime();
    // Runs before the test for the end, so even a long frame that jumps straight past zero has
    // switched to a flash track, which the choice of the end track relies on. A fuse of 150 waits
    // 90 and flashes for 60.
    if (L.left <= kFlashTime) startFlash();
    if (L.left <= 0.0f) break;
    QEL_CO_YIELD();
  }
  playOneShot(*this, kSplitSound);
  playShellTrack(currentTrack() == getShellTrackHash(kAquaGroundFlash) ? kAquaGroundEnd : kAquaWallEnd);
  spawnDiffusion();
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cBlueShell::coActionDieCommon(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // No MotionStop belongs to this action, so the axes are halted here whichever action was
  // interrupted.
  mObjController.stopTween(QelObjController::kPosX);
  mObjController.stopTween(QelObjController::kPosY);
  playOneShot(*this, kDieSound);
  playShellTrack(kAquaEnd);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  // Only a ball that dies this way can leave an item; one that bursts on its fuse drops nothing.
  if ((mStatusFlags & kStatusNoDrop) == 0) spawnDropItem(getRandom(), this);
  setKill(true);
  QEL_CO_END();
}

// ---- diffusion shell ----

cBlueDiffusionShell::cBlueDiffusionShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(a, b, c, d, setTag) {
  setTerrainHitBox(0, 0, 10, 10, static_cast<int32_t>(0x80010000u));
  // coActionMove does not look at terrain contacts, so these shells end by leaving the screen, by
  // a strike or with the boss.
  setTerrainMode(QelAdjustControl::kFree);
  useAttackDamage(kShellDamage1);
}

cBlueDiffusionShell::~cBlueDiffusionShell() = default;

void cBlueDiffusionShell::onStrikeDestroy() {
  if (mActionHash != kShellDestroyHash) changeAction(&cBlueDiffusionShell::coActionDestroy, "coActionDestroy");
}

void cBlueDiffusionShell::onBossDefeated() {
  cEshWork::onBossDefeated();
  onStrikeDestroy();
}

bool cBlueDiffusionShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  changeAction(&cBlueDiffusionShell::coActionMove, "coActionMove");
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cBlueDiffusionShell::coActionMove(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN();
  L.stop.work = this;
  flyAlong(*this, angleDirection(mAngle), mCreateArgs[1] != 0 ? kFastSpeed : kSpeed);
  playShellTrack(kAquaSpread);
  while (isNearScreen()) QEL_CO_YIELD();
  changeAction(&cBlueDiffusionShell::coActionDestroy, "coActionDestroy");
  QEL_CO_END();
}

bool cBlueDiffusionShell::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Hits go off first, so the shell does no harm while it fades.
  mHitFlags &= ~kHitEnable;
  // The rate comes from the current alpha, so it reaches zero in six frames from any start: an
  // alpha of 1 loses 1/6 per frame.
  setTweenVelocity(QelObjController::kColorA, -(mObjController.mColor[3] / kFadeFrames), kFadeFrames);
  while (hasTweenChannel(QelObjController::kColorA)) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// ---- shock wave ----

cYellowShell::cYellowShell(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag)
    : cEshWork(shellVariant(a), b, c, d, setTag) {
  // The same argument selects the charged action in coMainChild, so the stronger record goes with
  // the round wave.
  useAttackDamage(b != 0 ? kShellDamage3 : kShellDamage1);
}

cYellowShell::~cYellowShell() = default;

// There is no movement action. The class also keeps the base onBossDefeated, so on defeat the wave
// stops hitting but plays its animation to the end.
bool cYellowShell::coMainChild(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCreateArgs[1] == 0) {
    playOneShot(*this, kSound);
    changeAction(&cYellowShell::coActionNormal, "coActionNormal");
  } else {
    playOneShot(*this, kChargedSound);
    changeAction(&cYellowShell::coActionCharge, "coActionCharge");
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cYellowShell::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Argument 0 was clamped to 0 or 1 in the constructor. The charged wave ignores it.
  playShellTrack(mCreateArgs[0] == 0 ? kShock1 : kShock2);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cYellowShell::coActionCharge(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  shakeCamera(kShakeAmplitude, kShakeFrames);
  playShellTrack(kShockRound);
  while (!trackPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

}  // namespace BsWork07::SecondForm
