/*
 * Runs one projectile whose kind, held in mCreateArgs[0], picks its hit setup in the constructor
 * and its action in coMain. The eye shot and the laser start coCheckMaster beside their action,
 * and the eye shot adds coReflect, which steers it by terrain contacts. They cooperate through
 * mShotFlags: the ending flag stops those helpers, and the deflected flag selects the laser's
 * tracks. A normal life closes with an end or burst track and then setKill, while coActionEnd is
 * the early way out.
 */
#include "game/enemy_shots/cEshWorkBs05.h"

#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/actor/cWorkSoundControl.h"
#include "game/effects/cEffWork02.h"
#include "game/flow/cTaskCamera.h"
#include "game/flow/cWorkGroup.h"
#include "game/gimmicks/cGmkWork13.h"

QEL_DEFINE_DTI(cEshWorkBs05, cEshWork)

namespace {

constexpr uint32_t kFloorSide = 0x44u, kLeftSide = 0x22u, kCeilingSide = 0x88u, kRightSide = 0x11u;
constexpr float kForever = QelObjController::kForever;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The order must match the Track enum, since the index is the only tie between the two. The _b and
// _c names must directly follow their base track, because the laser adds laserVariant(), 0 to 2,
// to kLaserLoop or kLaserEnd.
constexpr const char* kTrackNames[cEshWorkBs05::kTrackCount] = {
    "Shell1_loop",      "Shell1_end",     "Shell2_loop",      "Shell2_end",      "Rock1",
    "Rock_bomb_1",      "Rock2",          "Rock_bomb_2",      "eff_laser_charge", "eff_laser_shoot",
    "eff_laser_loop",   "eff_laser_loop_b", "eff_laser_loop_c", "eff_laser_end",  "eff_laser_end_b",
    "eff_laser_end_c"};

struct TrackTable {
  uint32_t hashes[cEshWorkBs05::kTrackCount];
  TrackTable() {
    for (int32_t i = 0; i < cEshWorkBs05::kTrackCount; ++i) hashes[i] = hashName(kTrackNames[i]);
  }
};
const TrackTable& tracks() {
  static const TrackTable table;
  return table;
}

// By kind: the one attack record, the terrain box and its flags.
struct KindSetup {
  HitAttackData attack[1];
  int32_t box[4];
  uint32_t boxFlags;
};
constexpr KindSetup kEyeSetup = {{{0, 0, 1.0f, 1, 0, 0}}, {0, 0, 24, 24}, 0x08900000u};
constexpr KindSetup kRockSetup = {{{0, 0, 1.0f, 1, 0, 2}}, {0, 0, 30, 30}, 0x08910000u};
constexpr KindSetup kLaserSetup = {{{0, 0, 1.0f, 1, 0, 2}}, {0, 0, 0, 0}, 0x08910000u};
constexpr uint32_t kNoSensor[1] = {0};

const KindSetup& setupOf(int32_t kind) {
  if (kind == cEshWorkBs05::kRock) return kRockSetup;
  if (kind == cEshWorkBs05::kLaser) return kLaserSetup;
  return kEyeSetup;
}

}  // namespace

cEshWorkBs05::cEshWorkBs05(int32_t kind, int32_t a, int32_t b, int32_t d) : cEshWork(kind, a, b, d, 0) {
  const KindSetup& setup = setupOf(kind);
  mSeq.loadWithHitParams(kPackage, this, kLayer, true);
  // The pointer goes to a constant at file scope, so shots of one kind share the record and it
  // outlives them.
  mHitParams->mAttackData = setup.attack;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kNoSensor;
  mHitParams->mDefenceKindCount = 1;
  setTerrainHitBox(setup.box[0], setup.box[1], setup.box[2], setup.box[3], static_cast<int32_t>(setup.boxFlags));
  setWorkDef(kWorkDef);
  setHitEnable(true);
  setMoveLimitX(kMoveLimit);
  setMoveLimitY(kMoveLimit);
  setTerrainMode(QelAdjustControl::kFly);
}

cEshWorkBs05::~cEshWorkBs05() {
  mSeq.end();
  mMasterLink.linkToMaster(nullptr);
  mMarkerLink.linkToMaster(nullptr);
  mShieldLink.linkToMaster(nullptr);
}

cEshWorkBs05* cEshWorkBs05::create(cWork* master, int32_t kind, const QelVec3& position, int32_t a, int32_t b) {
  if (!hasSceneTaskGroup(kTaskGroup)) return nullptr;
  cEshWorkBs05* shot = new cEshWorkBs05(kind, a, b, 0);
  shot->mMasterLink.linkToMaster(master);
  shot->setPosition(position.x, position.y, position.z);
  shot->attachToLayer(kTaskGroup, nullptr);
  return shot;
}

void cEshWorkBs05::playTrackByIndex(int32_t index) {
  if (index >= 0 && index < kTrackCount) mSeq.play(tracks().hashes[index]);
}

// Sine gives x and cosine gives y because 0 degrees points along +y. With mSpeed 3 and 35 degrees
// the velocity is about (1.72, 2.46). mSpeed must be set first, or both parts come out as 0.
// coReflect later reads the signs of the stored velocity to choose the next heading.
void cEshWorkBs05::setReflectAngle(float sign, float base, float offset) {
  const float degrees = sign > 0.0f ? base + offset : base - offset;
  mMoveAngle = degrees * kDegToRad;
  mVelocityX = std::sin(mMoveAngle) * mSpeed;
  mVelocityY = std::cos(mMoveAngle) * mSpeed;
  setTweenVelocity(QelObjController::kPosX, mVelocityX, kForever);
  setTweenVelocity(QelObjController::kPosY, mVelocityY, kForever);
}

bool cEshWorkBs05::isShieldNear() {
  // A shield found once is asked directly from then on, with no new search or range test, while
  // its link holds.
  if (const cGmkWork13* shield = cGmkWork13::dtiCast(mShieldLink.master())) return shield->mIsOn;
  cWorkGroup* gimmicks = getWorkGroup(cWorkGroup::kGimmicks);
  if (gimmicks == nullptr) return false;
  std::vector<cActWork*> near;
  gimmicks->getActWorkListInRange(near, mObjController.mPosition, FLT_MAX, kShieldReach);
  for (cActWork* work : near) {
    if (work->getType() != kWorkKindGimmick) continue;
    if (work->mWorkDef != cGmkWork13::kWorkDefs[0] && work->mWorkDef != cGmkWork13::kWorkDefs[1]) continue;
    if (work->mCreateArgs[0] != cGmkWork13::kBoss || (work->mCreateArgs[1] != 0 && work->mCreateArgs[1] != 1)) continue;
    cGmkWork13* shield = cGmkWork13::dtiCast(work);
    if (shield == nullptr) continue;
    // The first matching block is kept and its state is the answer, even if it is off and another
    // match follows in the list.
    mShieldLink.linkToMaster(shield);
    return shield->mIsOn;
  }
  return false;
}

bool cEshWorkBs05::allowsHitOn(cHitWork* target, const cHitContactGroup&) {
  const uint32_t kind = target != nullptr ? target->getType() : 0;
  return kind != kWorkKindGimmick && kind != kWorkKindBoss;
}

void cEshWorkBs05::onKilled(cHitLastHit&) { setKill(true); }

bool cEshWorkBs05::checkDestroyOnHit(cHitWork* target, uint8_t) {
  if (mCreateArgs[0] == kEyeShot && !isEnding() && target != nullptr && target->getType() == kWorkKindPlayerShot &&
      target->mWorkDef == kQuenchingShotDef) {
    // Raised before the action change, so that a second contact fails the isEnding test and cannot
    // start coActionEnd again.
    mShotFlags |= kFlagEnding;
    changeAction(&cEshWorkBs05::coActionEnd, "coActionEnd");
  }
  // The answer is false even for a quenched shot, because coActionEnd plays the end track and
  // removes it.
  return false;
}

void cEshWorkBs05::playShotSound(uint32_t label) {
  SoundSPtr sound;
  cWork::playSound(sound, label, kSoundGroup, 0.0f, kSoundPriority);
}

bool cEshWorkBs05::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  switch (mCreateArgs[0]) {
    case kEyeShot: changeAction(&cEshWorkBs05::coActionEyeShot, "coActionEyeShot"); break;
    case kRock: changeAction(&cEshWorkBs05::coActionRock, "coActionRock"); break;
    case kLaser: changeAction(&cEshWorkBs05::coActionLaser, "coActionLaser"); break;
    default: break;
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshWorkBs05::coActionEyeShot(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float lifetime = 0.0f; float elapsed = 0.0f; float limit = 0.0f;);
  QEL_CO_BEGIN();
  L.lifetime = mCreateArgs[2] == 0 ? kLongLife : kShortLife;
  mSpeed = kSpeed;
  {
    const cWork* master = mMasterLink.master();
    // The height is read once, so a master that moves later does not shift the line. With the
    // master at y 200 the limit is 120.
    L.limit = (master != nullptr ? master->mObjController.mPosition.y : mObjController.mPosition.y) - kTerrainDrop;
  }
  startCoroutine(&cEshWorkBs05::coCheckMaster, nullptr, kActionPriority);
  startCoroutine(&cEshWorkBs05::coReflect, nullptr, kAdjustPriority);
  setReflectAngle(1.0f, static_cast<float>(mCreateArgs[1]), 0.0f);
  playTrackByIndex(kShell1Loop);
  setTerrainMode(QelAdjustControl::kFree);
  while (L.elapsed <= L.lifetime) {
    L.elapsed += getDeltaTime();
    // Crossing the line is one-way: nothing sets kFree again when the shot bounces back above it.
    if (mObjController.mPosition.y < L.limit) setTerrainMode(QelAdjustControl::kFly);
    if (isEnding()) QEL_CO_RETURN();
    QEL_CO_YIELD();
  }
  playTrackByIndex(kShell1End);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // The flag waits for the end track, so until then coReflect still turns the moving shot and
  // coCheckMaster still watches.
  mShotFlags |= kFlagEnding;
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs05::coReflect(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isEnding()) {
    {
      const uint32_t bits = mAdjustControl->mResult.flags;
      // Each heading depends on the sign of the velocity along the surface, which the bounce
      // keeps. A contact lasting several frames therefore sets the same heading again instead of
      // flipping the shot back. Moving right into the floor gives 35 degrees, up and to the right;
      // moving left gives -35. In a corner the first match wins: floor, left, ceiling, right.
      if ((bits & kFloorSide) != 0) setReflectAngle(1.0f, mVelocityX > 0.0f ? 35.0f : -35.0f, 0.0f);
      else if ((bits & kLeftSide) != 0) setReflectAngle(1.0f, mVelocityY > 0.0f ? 55.0f : 125.0f, 0.0f);
      else if ((bits & kCeilingSide) != 0) setReflectAngle(1.0f, mVelocityX > 0.0f ? 145.0f : 215.0f, 0.0f);
      else if ((bits & kRightSide) != 0) setReflectAngle(1.0f, mVelocityY > 0.0f ? 305.0f : 235.0f, 0.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cEshWorkBs05::holdMarker(float groundY) {
  // The marker's position is an offset from the falling rock, so it must shrink with the height:
  // at 100 above the ground it is -100, at 30 it is -30.
  if (cWork* marker = mMarkerLink.master())
    marker->setControllerPosition(QelVec3(0.0f, groundY - mObjController.mPosition.y, 0.0f));
}

bool cEshWorkBs05::coActionRock(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float groundY = 0.0f; float fallTime = 0.0f; float elapsed = 0.0f; int32_t look = 0;);
  QEL_CO_BEGIN();
  {
    const QelVec3 ground = mObjController.mPosition;
    L.groundY = ground.y;
    setControllerPosition(QelVec3(ground.x, ground.y + kRockDrop, ground.z));
  }
  mSpeed = kSpeed;
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 0;
  setHitEnable(false);
  mMarkerLink.linkToMaster(cEffWork02::attachToWork(this, kMarkerSize, nullptr, false));
  holdMarker(L.groundY);
  QEL_CO_WAIT(mCreateArgs[1] > 0 ? mCreateArgs[1] : 0);
  // The drawn bit is kept so that the burst track on landing matches the rock that fell.
  L.look = static_cast<int32_t>(getRandom() & 1u);
  playTrackByIndex(L.look == 0 ? kRock1 : kRock2);
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = 1;
  // At speed 3 the drop of 100 takes about 33.3 frames. The other branch only avoids a division by
  // zero.
  L.fallTime = mSpeed != 0.0f ? kRockDrop / mSpeed : kRockDrop;
  mObjController.tween(QelObjController::kPosY, 1, false, -kRockDrop, L.fallTime);
  while (L.elapsed < L.fallTime && (mAdjustControl->mResult.flags & kFloorSide) == 0) {
    holdMarker(L.groundY);
    // The hit comes on only for the last 8 units, so the rock does not strike what it passes
    // higher up. It stays on through the burst track.
    if (mObjController.mPosition.y - L.groundY <= kRockArmHeight) setHitEnable(true);
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  if (cHitWork* marker = cHitWork::dtiCast(mMarkerLink.master())) {
    marker->setControllerPosition(QelVec3());
    marker->setHitEnable(false);
  }
  playShotSound(kRockSound);
  playTrackByIndex(L.look == 0 ? kRockBomb1 : kRockBomb2);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

// Flag and layer change together here. laserVariant reads the flag, so this must run before a
// variant track is chosen.
void cEshWorkBs05::showLaserForm(bool shielded) {
  if (shielded) mShotFlags |= kFlagDeflected;
  else mShotFlags &= ~kFlagDeflected;
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(shielded ? kDeflectedLayer : kLayer);
}

bool cEshWorkBs05::coActionLaser(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float elapsed = 0.0f; cWorkSoundControl charge; cWorkSoundControl beam;);
  // Unwound from outside (the master's end), the sounds stop with it.
  if (coFrame->resume == -1 && coFrame->locals) {
    auto& sounds = *static_cast<QelCoLocalImpl*>(coFrame->locals.get());
    sounds.charge.stop(0.0f);
    sounds.beam.stop(0.0f);
  }
  QEL_CO_BEGIN();
  startCoroutine(&cEshWorkBs05::coCheckMaster, nullptr, kActionPriority);
  L.charge.setup(this, kChargeSound, kSoundGroup);
  L.charge.play();
  playTrackByIndex(kLaserCharge);
  QEL_CO_WAIT(static_cast<int32_t>(kChargeTime));
  L.charge.stop(0.0f);
  L.beam.setup(this, kBeamSound, kSoundGroup);
  L.beam.play();
  playTrackByIndex(kLaserShoot);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  if (mCreateArgs[2] == 0 && isShieldNear()) showLaserForm(true);
  mHitParams->mAttackGroup = 2;
  // Without a shield this is track 10. With one, mCreateArgs[1] equal to 1 gives 12 and any other
  // value gives 11.
  playTrackByIndex(kLaserLoop + laserVariant());
  shakeCamera(kShake, kLaserBeam);
  while (L.elapsed < kLaserBeam) {
    if (mCreateArgs[2] == 0) {
      const bool shielded = isShieldNear();
      // Comparing with the flag limits the track change to frames where the shield's state
      // differs, so the loop track is not played anew each frame.
      if (shielded != ((mShotFlags & kFlagDeflected) != 0)) {
        showLaserForm(shielded);
        playTrackByIndex(kLaserLoop + laserVariant());
      }
    }
    L.elapsed += getDeltaTime();
    QEL_CO_YIELD();
  }
  L.beam.stop(0.0f);
  playShotSound(kBeamEndSound);
  playTrackByIndex(kLaserEnd + laserVariant());
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cEshWorkBs05::coCheckMaster(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cHitWork* master = cHitWork::dtiCast(mMasterLink.master());
      // A missing master stops the watch but not the shot, which then runs its normal course. Only
      // a master still present with no hit points left forces the end.
      if (master == nullptr || isEnding()) QEL_CO_RETURN();
      if (master->isHpEmpty()) {
        changeAction(&cEshWorkBs05::coActionEnd, "coActionEnd");
        QEL_CO_RETURN();
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshWorkBs05::coActionEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Raised first so that coReflect stops setting velocity tweens. Otherwise a contact during the
  // end track could restart the motion stopped below.
  mShotFlags |= kFlagEnding;
  if (mCreateArgs[0] == kEyeShot) {
    mObjController.stopTween(QelObjController::kPosX);
    mObjController.stopTween(QelObjController::kPosY);
    playTrackByIndex(kShell1End);
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  }
  setKill(true);
  QEL_CO_END();
}
