/*
 * Runs the arm that the boss body launches, from its flight out through the attack to docking, and
 * the shells its vulcan fires. Action coroutines move the arm and hand over to one another through
 * startAction, while coMain runs beside them and reacts to shared state: mCommand, mApproach and
 * mLane carry the orders, and mPhase records how far the arm has got. The hit callbacks only note
 * what happened in mBlowDirection, mPush, mHitDealt and mHitPlayer; coMain and the punch act on
 * those notes in their own passes. Values that must outlast a yield live in L, because plain
 * locals stay inside blocks that hold no yield.
 */
#include "game/gimmicks/cGmkWork12Arm.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cTaskCamera.h"

QEL_DEFINE_DTI(cEshGmkWork12Arm, cEmWork)
QEL_DEFINE_DTI(cEshGmkWork12VulcanShel, cEshWork)

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr uint32_t kSoundLoopPriority = 256;
constexpr float kLaunchSpeed = 8.0f, kLaunchFrames = 60.0f;
// Below the view bottom an arm counts as off screen, and where it comes
// back into the view from.
constexpr float kOffScreenDrop = 248.0f, kTopEntry = 168.0f, kSideEntry = 272.0f, kReturnDrop = 168.0f;
constexpr int32_t kAttackLayer = 15, kReturnLayer = 6;
// The aiming phase can shift the arm by at most 45 pixels: 90 frames at 0.5 pixels each.
constexpr float kDropSpeed = 4.0f, kAimFrames = 90.0f, kAimSpeed = 0.5f, kAimHold = 8.0f;
// The punch height is the arm's position less 24. The margin of 68 is made of the 48 pixels
// covered while braking and 20 pixels of clearance left above the floor.
constexpr float kPunchHeight = 24.0f, kFloorMargin = 68.0f;
constexpr float kFloorProbeTop = 104.0f;
constexpr uint32_t kFloorProbeTiles = 30;
constexpr float kPunchSpeed = 2.8f, kPunchWindUp = 24.0f;
constexpr float kRecoil = 32.0f, kRecoilFrames = 16.0f, kRetryFrames = 6.0f;
constexpr float kVulcanRise = 2.0f, kVulcanRest = 60.0f;
constexpr float kEndBlowRise = 3.0f, kGravity = -0.375f, kEndRest = 60.0f;
constexpr float kReturnSpeed = -4.0f;
constexpr float kHalfView = 120.0f;
constexpr float kLoopFade = 30.0f;
constexpr float kGuardPushY = 0.4f;
constexpr float kKnockDecel = 0.125f;

void playOnce(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

QelVec3 cameraPos() {
  QelVec3 c;
  getCameraPos(c);
  return c;
}

// Without an adjust control the result is 0, which reads as no contact at all.
uint32_t resultFlags(const cHitWork& work) { return work.mAdjustControl ? work.mAdjustControl->mResult.flags : 0; }

}  // namespace

// ---- The arm ----

cEshGmkWork12Arm::cEshGmkWork12Arm(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord) {
  setLinkFlipScale(true);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("punch_back");
  desc.mDamageTrack = static_cast<int32_t>(desc.mMainTrack);
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Bs03_01.osp"));
  desc.mRectAttrs = getAttackList();
  desc.mRectAttrCount = kAttackCount;
  desc.mRectKinds = getRectKindList();
  desc.mRectKindCount = kRectKindCount;
  desc.mHitParamLabel = "BS03";
  desc.mBox[0] = 4;
  desc.mBox[1] = 0;
  desc.mBox[2] = 72;
  desc.mBox[3] = 32;
  desc.mDrawLayer = kReturnLayer;
  desc.mFacePlayer = 0;
  setupResource(desc);
  // The sound coroutines use both controls without a null check, so they have to exist before
  // coMain starts.
  mPunchSound = new cWorkSoundControl;
  mVulcanSound = new cWorkSoundControl;
}

// Stops both loops with no fade, so that neither goes on sounding after the arm is gone.
cEshGmkWork12Arm::~cEshGmkWork12Arm() {
  if (mPunchSound) mPunchSound->stop(0.0f);
  if (mVulcanSound) mVulcanSound->stop(0.0f);
}

// Returns the arm without hanging it on a layer, unlike the shell's create, so that step is left
// to the caller.
cEshGmkWork12Arm* cEshGmkWork12Arm::create(const QelVec3& position, int32_t side, cWork* owner) {
  cEshGmkWork12Arm* arm = new cEshGmkWork12Arm(0, 0, 0, 0, 0);
  arm->setPosition(position.x, position.y, position.z);
  arm->mSide = side;
  arm->mOwner = owner;
  return arm;
}

// A body that is marked for kill but still exists counts as gone too, so the arm stops following
// it before the pointer turns null.
bool cEshGmkWork12Arm::isOwnerGone() const {
  const cWork* owner = mOwner.get();
  return owner == nullptr || owner->isKill();
}

// Only places the order. The kill itself happens in coMain on its next pass, so an action may call
// this and simply run out.
void cEshGmkWork12Arm::orderEnd() {
  mCommand = kCmdEnd;
  mApproach = kNone;
  mLane = 0.0f;
}

// Any command other than the vulcan gives the punch track, including none at all.
uint32_t cEshGmkWork12Arm::attackTrack() const {
  return hashName(mCommand == kCmdVulcan ? "vulcanarm" : "punch_attack1");
}

float cEshGmkWork12Arm::cameraY() const { return cameraPos().y; }

void cEshGmkWork12Arm::setShown(bool on) {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mVisible = on ? 1 : 0;
}

// An arm without a sequence counts as hidden, which also keeps the sound loops silent.
bool cEshGmkWork12Arm::isShown() const {
  const QelObjSeq* seq = mSeq.get();
  return seq != nullptr && seq->mParams.mVisible != 0;
}

// Switches two things together: guard pushes and the flinch from blows. When it is off, coMain
// clears any knock velocity left over and discards blows instead of saving them for later.
void cEshGmkWork12Arm::setKnockBack(bool on) {
  mKnockBackEnabled = on ? 1 : 0;
  mBlowEnabled = on ? 1 : 0;
}

void cEshGmkWork12Arm::playTrack(const char* name) { mSeq.play(hashName(name)); }

void cEshGmkWork12Arm::startAction(Coroutine action, const char* name, QelCoArgs* args) {
  changeAction(action, name, args);
}

// Casts six rays down across a 72 pixel span, at offsets 0, 16, 32, 48, 64 and 72, and keeps the
// highest floor. The result is that floor relative to the punch height, so it is negative while
// the floor lies below. It reads the position and mDirection, so both must be set first. If no ray
// hits, the arm's own height stands in and the result is 24.
float cEshGmkWork12Arm::findLandingFloor() {
  const float sPrime = 2.0f * float(mDirection) - 1.0f;
  const QelVec3 p = mObjController.mPosition;
  const float x0 = p.x - 4.0f * sPrime - 36.0f;
  const float top = cameraY() + kFloorProbeTop;
  float best = p.y;
  bool found = false;
  // The step is clamped to the right end, so the last ray falls exactly on offset 72 and the exit
  // test below is met.
  for (float x = x0;; x = std::min(x + 16.0f, x0 + 72.0f)) {
    QelAdjustControlGetDataResult hit;
    const float y = QelAdjustControl::getDataRayY(nullptr, QelVec3(x, top, 0.0f), kFloorProbeTiles, 0, false, 0, hit);
    if (hit.mHit && (!found || y > best)) {
      best = y;
      found = true;
    }
    if (x >= x0 + 72.0f) break;
  }
  return best - (p.y - kPunchHeight);
}

// A guard holds against everything except the breaking attack type; a contact without an attack
// record counts as held.
bool cEshGmkWork12Arm::isGuardEffective(const QelHitContact& guard) {
  const HitAttackData* record = getContactOpponentRect(guard);
  return !(record != nullptr && record->mAttackType == kBreakingAttackType);
}

void cEshGmkWork12Arm::onDamage(const QelHitContact& contact, uint8_t fresh, cHitResultData& result, uint8_t killed) {
  cEmWork::onDamage(contact, fresh, result, killed);
  cHitWork* attacker = getContactOpponentWork(contact);
  if (attacker == nullptr) return;
  QelVec3 v;
  getVecTo(attacker, v);
  // The blow points away from the attacker. When both share the same x there is no side to choose
  // from, so the arm's own direction decides.
  if (v.x == 0.0f) mBlowDirection = static_cast<int8_t>(1 - 2 * mDirection);
  else mBlowDirection = v.x > 0.0f ? -1 : 1;
}

// Adds the attack's power to mPush along the axis on which the attacker is farther away, pointing
// away from it. Vertical pushes count only 0.4 of the power, and a tie goes to the vertical.
// Pushes from several guards add up until coMain consumes them.
bool cEshGmkWork12Arm::onGuarded(const QelHitContact& contact, uint8_t fresh) {
  if (cHitWork* attacker = getContactOpponentWork(contact)) {
    QelVec3 v;
    getVecTo(attacker, v);
    const HitAttackData* record = getContactOpponentRect(contact);
    const float p = record != nullptr ? record->mPower : 0.0f;
    if (std::fabs(v.x) > std::fabs(v.y)) mPush[0] += v.x > 0.0f ? -p : p;
    else mPush[1] += v.y > 0.0f ? -kGuardPushY * p : kGuardPushY * p;
  }
  return cActWork::onGuarded(contact, fresh);
}

// Leaves the reaction to coActionPunch, which polls both flags. mHitPlayer is set in addition to
// mHitDealt, so a hit on the player is answered differently from a hit on something else.
bool cEshGmkWork12Arm::onDamageDealt(const QelHitContact& contact, uint8_t) {
  mHitDealt = 1;
  // The contact is the damaged work's own record.
  const cHitWork* damaged = getContactOwnWork(contact);
  if (damaged == this) damaged = getContactOpponentWork(contact);
  if (damaged != nullptr && damaged->getType() == kWorkKindPlayer) mHitPlayer = 1;
  return false;
}

bool cEshGmkWork12Arm::coAdjust(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    mObjController.update();
    // The knock is added to the move delta after the controller has updated and before the adjust
    // control runs. Moving this block would take the knock out of that frame's terrain handling.
    if (mKnockBackEnabled != 0) {
      const float step = getDeltaTime();
      float* delta[2] = {&mObjController.mMoveDelta.x, &mObjController.mMoveDelta.y};
      for (int i = 0; i < 2; ++i) {
        float& v = mKnockVelocity[i];
        const float a = mKnockAccel[i];
        if (v == 0.0f) continue;
        *delta[i] += step * v + 0.5f * step * (step * a);
        v += step * a;
        // The deceleration opposes the velocity, so equal signs mean that the velocity has passed
        // zero. Stopping here keeps the arm from being drawn back the other way.
        if ((v > 0.0f && a > 0.0f) || (v < 0.0f && a < 0.0f)) v = 0.0f;
      }
    }
    if (mAdjustControl) {
      QelAdjustControlResult result;
      mAdjustControl->update(result, isFacingLeft(), false, 1.0f, 1.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEshGmkWork12Arm::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cEshGmkWork12Arm::coLoopSePunchAttacknCtrl, nullptr, kSoundLoopPriority);
  startCoroutine(&cEshGmkWork12Arm::coLoopSeVulcanAttackCtrl, nullptr, kSoundLoopPriority);
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAppear), "coActionAppear");
  for (;;) {
    // Tested before anything else, so an ending arm takes no further blow and starts no new
    // action.
    if (mCommand == kCmdEnd) {
      setShown(false);
      mHitFlags &= ~kHitEnable;
      setKill(true);
      QEL_CO_RETURN();
    }
    if (mBlowDirection != 0) {
      const float direction = float(mBlowDirection);
      // Cleared even when blows are disabled; otherwise an old hit would set off a flinch as soon
      // as the next attack enabled them.
      mBlowDirection = 0;
      if (mBlowEnabled != 0) {
        // Blows below kBlowsPerAttack interrupt the attack, which then starts again; the one that
        // reaches the count knocks the arm out of it.
        ++mBlowCount;
        if (mBlowCount < kBlowsPerAttack)
          startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionBlow), "coActionBlow",
                      new QelCoArgsDirection(direction));
        else
          startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionEndBlow), "coActionEndBlow",
                      new QelCoArgsDirection(direction));
      }
    }
    for (int i = 0; i < 2; ++i) {
      if (mKnockBackEnabled == 0) {
        mKnockVelocity[i] = mKnockAccel[i] = 0.0f;
      } else if (const float p = mPush[i]; p != 0.0f) {
        const float g = p >= 0.0f ? 1.0f : -1.0f;
        // Picks the number of frames n so that the push travels roughly p pixels while slowing by
        // 0.125 per frame. For p = 4, n is ceil(sqrt(64)) = 8 and the starting velocity is 0.9375;
        // with steps of 1 the arm slides 3.5 pixels and stops on the eighth. A new push replaces
        // the slide still running on that axis, while a push of 0 leaves it alone.
        const float n = std::fabs(p) > 0.125f ? std::max(1.0f, std::ceil(std::sqrt(16.0f * std::fabs(p)))) : 1.0f;
        const float a = -kKnockDecel * g;
        mKnockAccel[i] = a;
        mKnockVelocity[i] = a / 2.0f - a * n;
      }
      mPush[i] = 0.0f;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Follows the track being shown rather than the current action, so whatever changes the track or
// hides the arm also changes the sound. One control serves both punch sounds: a switch between
// them cuts the old one at once, and leaving both fades it out.
bool cEshGmkWork12Arm::coLoopSePunchAttacknCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t row = -1;);
  QEL_CO_BEGIN();
  for (;;) {
    {
      const QelObjSeq* seq = mSeq.get();
      const uint32_t track = seq != nullptr && isShown() ? seq->trackHash() : 0;
      const int32_t row = track == hashName("punch_attack1") ? 0 : track == hashName("punch_attack2") ? 1 : -1;
      if (row != L.row) {
        if (row < 0) {
          mPunchSound->stop(kLoopFade);
        } else {
          mPunchSound->stop(0.0f);
          mPunchSound->setup(this, row == 0 ? kPunch1Sound : kPunch2Sound, kSoundGroup);
        }
        L.row = row;
      }
      if (L.row >= 0) mPunchSound->play();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// There is a single sound here, so it is set up once. The fade is requested only on the pass where
// the track stops matching, not on each silent pass.
bool cEshGmkWork12Arm::coLoopSeVulcanAttackCtrl(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(bool on = false;);
  QEL_CO_BEGIN();
  mVulcanSound->setup(this, kVulcanLoopSound, kSoundGroup);
  for (;;) {
    {
      const QelObjSeq* seq = mSeq.get();
      const uint32_t track = seq != nullptr && isShown() ? seq->trackHash() : 0;
      const bool on = track == hashName("vulcanarm") || track == hashName("vulcanarm_shoot");
      if (on) mVulcanSound->play();
      else if (L.on) mVulcanSound->stop(kLoopFade);
      L.on = on;
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Flies out along the side's mount angle, ignoring hits, then hides below the view and waits for
// an order. An order with neither approach goes straight to coActionReturn.
bool cEshGmkWork12Arm::coActionAppear(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFree);
  mHitFlags &= ~kHitEnable;
  setDirection(mSide == 1 ? kDirRight : kDirLeft);
  playTrack("punch_start");
  {
    const float t = getArmAngle(mSide);
    setTweenVelocity(QelObjController::kPosX, std::cos(t) * kLaunchSpeed, QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, std::sin(t) * kLaunchSpeed, QelObjController::kForever);
  }
  // The height test comes only after this wait, so the arm is not hidden at once when it is
  // launched from low down.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kLaunchFrames));
  while (mObjController.mPosition.y > cameraY() - kOffScreenDrop) QEL_CO_YIELD();
  mObjController.stopMoveTweens();
  setShown(false);
  mPhase = kPhaseOffScreen;
  while (mCommand == kNone) QEL_CO_YIELD();
  if (mApproach == kFromTop) {
    mPhase = kPhaseEntering;
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAttackStartTop), "coActionAttackStartTop");
  } else if (mApproach == kFromSide) {
    mPhase = kPhaseEntering;
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAttackStartSide), "coActionAttackStartSide");
  } else {
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionReturn), "coActionReturn");
  }
  QEL_CO_END();
}

// Drops into the lane, which is an x position here, brakes just above the floor, aims at the
// player's height for a while and then attacks.
bool cEshGmkWork12Arm::coActionAttackStartTop(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float aim = 0.0f;);
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFly);
  mHitFlags |= kHitEnable;
  setControllerPosition(QelVec3(mLane, cameraY() + kTopEntry, 0.0f));
  // Drawn on the attack layer until coActionReturn puts it back on the return layer.
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kAttackLayer);
  setShown(true);
  // The arm faces the opposite way from its launch. This has to precede findLandingFloor, whose
  // rays are shifted by the direction.
  setDirection(mSide == 1 ? kDirLeft : kDirRight);
  mSeq.play(attackTrack());
  setTweenVelocity(QelObjController::kPosY, -kDropSpeed, QelObjController::kForever);
  {
    // Frames to fall at full speed before braking. With the arm 168 above the camera's centre and
    // the floor 80 below it, findLandingFloor gives -224, and (-224 + 68) / -4 is 39 frames. That
    // is 156 pixels, then 48 of braking, which leaves the punch height 20 above the floor. A
    // result of 0 or less, as when no floor is found, starts the braking at once.
    const float f = std::floor((findLandingFloor() + kFloorMargin) / -kDropSpeed);
    L.aim = f;
  }
  if (L.aim > 0.0f) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.aim));
  {
    // Braking to rest over n frames covers 48 pixels more.
    const float n = std::floor(96.0f / kDropSpeed);
    setTweenVelocityAccel(QelObjController::kPosY, -kDropSpeed, kDropSpeed / n, n);
  }
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  for (L.aim = 0.0f; L.aim < kAimFrames; L.aim += getDeltaTime()) {
    {
      cActWork* target = findNearestTarget();
      cGameManager* game = getGameManager();
      cWork* player = target != nullptr ? target : (game != nullptr ? game->getPlayer() : nullptr);
      if (player != nullptr) {
        // Compares the player with the punch height, not with the arm's origin. The clamp also
        // eases the end: within half a pixel the speed equals the remaining distance, so the arm
        // does not swing past it.
        const float d = player->mObjController.mPosition.y - (mObjController.mPosition.y - kPunchHeight);
        if (d == 0.0f) mObjController.stopTween(QelObjController::kPosY);
        else setTweenVelocity(QelObjController::kPosY, std::clamp(d, -kAimSpeed, kAimSpeed), QelObjController::kForever);
      }
    }
    QEL_CO_YIELD();
  }
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAimHold));
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAttackStartEnd), "coActionAttackStartEnd");
  QEL_CO_END();
}

// Here the lane is a y position. The arm starts outside the view on its own side, faces inward and
// attacks at once, with no aiming phase.
bool cEshGmkWork12Arm::coActionAttackStartSide(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setTerrainMode(QelAdjustControl::kFly);
  mHitFlags |= kHitEnable;
  {
    const float x = cameraPos().x + (mSide == 1 ? kSideEntry : -kSideEntry);
    setControllerPosition(QelVec3(x, mLane, 0.0f));
  }
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kAttackLayer);
  setShown(true);
  setDirection(mSide == 1 ? kDirLeft : kDirRight);
  mSeq.play(attackTrack());
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAttackStartEnd), "coActionAttackStartEnd");
  QEL_CO_END();
}

// The common entry to the attack, used by both approaches and again after a blow. It reads
// mCommand afresh, so an order changed in the meantime takes effect here.
bool cEshGmkWork12Arm::coActionAttackStartEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if (mCommand == kCmdPunch) {
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionPunch), "coActionPunch");
  } else if (mCommand == kCmdVulcan) {
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionVulcan), "coActionVulcan");
  } else {
    mPhase = kPhaseAttackOver;
    startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionReturn), "coActionReturn");
  }
  QEL_CO_END();
}

// Speeds forward until it meets a wall, a blow interrupts it or the arm is ended. Landing a hit
// does not finish the punch; it pauses and winds up again from rest.
bool cEshGmkWork12Arm::coActionPunch(QEL_CO_PARAMS) {
  // However the punch ends, the arm no longer gives way to guards or blows.
  QEL_CO_LOCALS(QelTWeakPointer<cEshGmkWork12Arm> self; int32_t step = 0; float timer = 0.0f;
                ~QelCoLocalImpl() { if (cEshGmkWork12Arm* arm = self.get()) arm->setKnockBack(false); });
  QEL_CO_BEGIN();
  // Until this is set, the destructor of the locals finds no arm and leaves the knock-back
  // switches alone.
  L.self = this;
  mHitFlags |= kHitEnable;
  mHitParams->mAttacking = 1;
  playTrack("punch_attack1");
  mHitDealt = mHitPlayer = 0;
  setKnockBack(true);
  L.step = 0;
  for (;;) {
    if (mHitDealt != 0) {
      if (mHitPlayer != 0) {
        playTrack("punch_attack2");
        mObjController.stopMoveTweens();
        // Backs off 32 pixels over 16 frames, then rests for another 16 before the next wind-up.
        mObjController.tween(QelObjController::kPosX, 2, false, -kRecoil * forward(), kRecoilFrames);
        QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRecoilFrames));
        mObjController.stopMoveTweens();
        QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRecoilFrames));
      } else {
        shakeCamera(kHitShake, kShakeFrames);
        mObjController.stopMoveTweens();
        QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kRetryFrames));
      }
      L.step = 0;
      playTrack("punch_attack1");
      // Cleared after the waits, so hits reported during the pause do not trigger a second one.
      mHitDealt = mHitPlayer = 0;
    }
    // Reaching the wall ahead ends the punch through coActionEndBlow, passing the arm's forward
    // direction.
    if ((resultFlags(*this) & (mDirection == kDirRight ? kContactLeftWall : kContactRightWall)) != 0) {
      shakeCamera(kWallShake, kShakeFrames);
      startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionEndBlow), "coActionEndBlow",
                  new QelCoArgsDirection(forward()));
      QEL_CO_RETURN();
    }
    {
      // While a guard push drives the arm backward it shows the second track. The track is started
      // only when it differs from the current one, or it would restart on every pass.
      const uint32_t want = hashName(mKnockVelocity[0] * forward() < 0.0f ? "punch_attack2" : "punch_attack1");
      if (mSeq.get() != nullptr && mSeq.get()->trackHash() != want) mSeq.play(want);
      const float s = forward();
      if (L.step == 0) {
        L.timer = kPunchWindUp;
        // Gains 2.8 / 24 per frame, so top speed is reached after 24 frames and about 34 pixels.
        // Step 1 then swaps this for a constant speed; left running, the acceleration would never
        // stop.
        setTweenVelocityAccel(QelObjController::kPosX, 0.0f, s * kPunchSpeed / kPunchWindUp, QelObjController::kForever);
        L.step = 1;
      } else if (L.step == 1) {
        if (L.timer <= 0.0f) {
          setTweenVelocity(QelObjController::kPosX, s * kPunchSpeed, QelObjController::kForever);
          L.step = 2;
        } else {
          L.timer -= getDeltaTime();
        }
      }
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Fires all its shots, then rises out of the view. The shot count is a local, so a blow that
// interrupts the attack makes it begin again with the full number.
bool cEshGmkWork12Arm::coActionVulcan(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(int32_t shots = kVulcanShots; float timer = 0.0f;);
  QEL_CO_BEGIN();
  mHitFlags |= kHitEnable;
  mHitParams->mAttacking = 1;
  playTrack("vulcanarm_shoot");
  setKnockBack(true);
  while (L.shots > 0) {
    if (L.timer <= 0.0f) {
      // The parity of the remaining shots switches between the two kinds of shell, which differ in
      // muzzle offset and in the way they ricochet.
      const bool alternate = L.shots % 2 == 0;
      const QelVec3 at = mObjController.mPosition + getVulcanMuzzleOffset(mDirection, alternate, randFloat());
      cEshGmkWork12VulcanShel::create(at, mDirection, alternate);
      --L.shots;
      L.timer = kVulcanGap;
    }
    L.timer -= getDeltaTime();
    QEL_CO_YIELD();
  }
  playOnce(*this, kVulcanEndSound);
  mSeq.play(attackTrack());
  setKnockBack(false);
  // Terrain is switched off for the climb, since the arm has to leave through whatever is above
  // it.
  setTerrainMode(QelAdjustControl::kFree);
  setTweenVelocity(QelObjController::kPosY, kVulcanRise, QelObjController::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kVulcanRest));
  while (mObjController.mPosition.y - 32.0f < cameraY() + kHalfView) QEL_CO_YIELD();
  // With the body gone nobody is left to order the return, so the arm ends itself out of sight.
  if (isOwnerGone()) orderEnd();
  else startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionReturn), "coActionReturn");
  QEL_CO_END();
}

// A short flinch in the direction of the blow. Knock-back stays on, so further blows count during
// it, and the attack then restarts through coActionAttackStartEnd.
bool cEshGmkWork12Arm::coActionBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDirection);
  mHitFlags |= kHitEnable;
  mHitParams->mAttacking = 0;
  mObjController.stopMoveTweens();
  playTrack(mCommand == kCmdVulcan ? "vulcanarm" : "punch_attack2");
  setKnockBack(true);
  mObjController.tween(QelObjController::kPosX, 2, false, kBlowDistance * A.direction, kBlowFrames);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowFrames));
  mObjController.stopMoveTweens();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kBlowRest));
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionAttackStartEnd), "coActionAttackStartEnd");
  QEL_CO_END();
}

// Throws the arm out of the attack: it takes no more hits, passes through terrain and falls out of
// the view.
bool cEshGmkWork12Arm::coActionEndBlow(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsDirection);
  mObjController.stopMoveTweens();
  setKnockBack(false);
  setTerrainMode(QelAdjustControl::kFree);
  mHitFlags &= ~kHitEnable;
  playTrack(mCommand == kCmdVulcan ? "vulcanarm" : "punch_stop");
  setTweenVelocity(QelObjController::kPosX, 2.0f * A.direction, QelObjController::kForever);
  // Rises 12 pixels in 8 frames (3 / 0.375) before it falls.
  setTweenVelocityAccel(QelObjController::kPosY, kEndBlowRise, kGravity, QelObjController::kForever);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kEndRest));
  while (!(mObjController.mPosition.y + 32.0f < cameraY() - kHalfView)) QEL_CO_YIELD();
  if (isOwnerGone()) orderEnd();
  else startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionReturn), "coActionReturn");
  QEL_CO_END();
}

// Waits hidden until the body orders the return, then flies up to its mount along the launch
// angle. The watch started first breaks off the wait or the flight if the body disappears.
bool cEshGmkWork12Arm::coActionReturn(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float frames = 0.0f;);
  QEL_CO_BEGIN();
  startCoroutine(&cEshGmkWork12Arm::coSubActionReturn, nullptr, kSecondActionPriority);
  setShown(false);
  setTerrainMode(QelAdjustControl::kFree);
  mHitFlags &= ~kHitEnable;
  mPhase = kPhaseAttackOver;
  while (mCommand != kCmdReturn) QEL_CO_YIELD();
  if (QelObjSeq* seq = mSeq.get()) seq->setLayer(kReturnLayer);
  setShown(true);
  setDirection(mSide == 1 ? kDirRight : kDirLeft);
  playTrack("punch_back");
  if (cWork* owner = isOwnerGone() ? nullptr : mOwner.get()) {
    const float t = getArmAngle(mSide);
    const QelVec3 v(std::cos(t) * kReturnSpeed, std::sin(t) * kReturnSpeed, 0.0f);
    const QelVec3 mount = owner->mObjController.mPosition + getArmOffset(mSide);
    const float bottom = cameraY() - kReturnDrop;
    // Works back from the mount to find where the flight must start. With the mount 120 pixels
    // above the bottom line and v.y at 3, it lasts 40 frames and starts 40 * v.x to the side. A
    // mount below the line, or a v.y of 0, gives no flight and the arm goes straight to the mount.
    L.frames = v.y != 0.0f ? std::max(0.0f, mount.y - bottom) / v.y : 0.0f;
    setControllerPosition(QelVec3(mount.x - L.frames * v.x, bottom, 0.0f));
    setTweenVelocity(QelObjController::kPosX, v.x, QelObjController::kForever);
    setTweenVelocity(QelObjController::kPosY, v.y, QelObjController::kForever);
  }
  if (L.frames > 0.0f) QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(L.frames));
  mObjController.stopMoveTweens();
  // The flight was aimed at where the body stood when it began, so the arm is set on the mount's
  // present position. The owner is checked again because it may have gone during the wait.
  if (cWork* owner = isOwnerGone() ? nullptr : mOwner.get())
    setControllerPosition(owner->mObjController.mPosition + getArmOffset(mSide));
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coEnd), "coEnd");
  QEL_CO_END();
}

// Stays docked without moving until coMain sees the end order or the watch finds the body gone.
bool cEshGmkWork12Arm::coEnd(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mPhase = kPhaseDocked;
  startCoroutine(&cEshGmkWork12Arm::coSubActionReturn, nullptr, kSecondActionPriority);
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cEshGmkWork12Arm::coSubActionReturn(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isOwnerGone()) QEL_CO_YIELD();
  startAction(static_cast<Coroutine>(&cEshGmkWork12Arm::coActionReturnCancel), "coActionReturnCancel");
  QEL_CO_END();
}

// Drops the arm from rest under gravity, harmless and free of terrain, until it is 184 pixels
// below the camera's centre, and then ends it. An arm already lower than that ends without a wait.
bool cEshGmkWork12Arm::coActionReturnCancel(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  mObjController.stopMoveTweens();
  setKnockBack(false);
  setTerrainMode(QelAdjustControl::kFree);
  mHitFlags &= ~kHitEnable;
  setTweenVelocityAccel(QelObjController::kPosY, 0.0f, kGravity, QelObjController::kForever);
  while (mObjController.mPosition.y + 64.0f > cameraY() - kHalfView) QEL_CO_YIELD();
  orderEnd();
  setShown(false);
  QEL_CO_END();
}

// ---- The vulcan shell ----

cEshGmkWork12VulcanShel::cEshGmkWork12VulcanShel(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEshWork(a, b, c, d, userWord) {
  mHitParams->mAttackData = getAttackList();
  mHitParams->mAttackDataCount = kAttackCount;
  mHitParams->mDefenceKinds = getRectKindList();
  mHitParams->mDefenceKindCount = kRectKindCount;
  setTerrainHitBox(0, 0, 8, 8, 0);
}

cEshGmkWork12VulcanShel::~cEshGmkWork12VulcanShel() = default;

// Returns null when the scene layer has no task group, and checks this before anything is
// allocated. The arm ignores the result, so such a shot is still used up.
cEshGmkWork12VulcanShel* cEshGmkWork12VulcanShel::create(const QelVec3& position, int32_t facing, bool alternate) {
  if (!hasSceneTaskGroup(kSceneLayer)) return nullptr;
  cEshGmkWork12VulcanShel* shell = new cEshGmkWork12VulcanShel(0, 0, 0, 0, 0);
  shell->setPosition(position.x, position.y, position.z);
  shell->mDirection = facing;
  shell->mAlternate = alternate ? 1 : 0;
  shell->attachToLayer(kSceneLayer, nullptr);
  return shell;
}

// Gives a ricochet angle of 25 to 35 degrees for r from 0 to 1, mirrored for the right facing and
// again, vertically, for alternate shells. With r = 0.5 that is 30 degrees for left, 150 for
// right, and 330 or 210 when alternate.
float cEshGmkWork12VulcanShel::deflectAngle(int32_t facing, bool alternate, float r) {
  constexpr float kTwoPi = 2.0f * kPi;
  float t = (r * 10.0f + 25.0f) * kPi / 180.0f;
  if (facing == cActWork::kDirRight) t = std::fmod(kPi - t + kTwoPi, kTwoPi);
  if (alternate) t = std::fmod(kTwoPi - t, kTwoPi);
  return t;
}

// Only raises the flag; coMain turns the shell when it next looks.
bool cEshGmkWork12VulcanShel::onAttackGuarded(const QelHitContact&, uint8_t) {
  mGuarded = 1;
  return false;
}

uint32_t cEshGmkWork12VulcanShel::terrainFlags() const {
  return mAdjustControl ? mAdjustControl->mResult.flags : 0;
}

// Flies straight until it is guarded or meets terrain ahead. A guarded shell glances off and flies
// on until it meets terrain again, and either way it finishes with its end track.
bool cEshGmkWork12VulcanShel::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  playOnce(*this, kFireSound);
  mHitFlags |= kHitEnable;
  mSeq.loadWithHitParams(cEshGmkWork12Arm::kPackage, this, kLayer, true);
  mSeq.play(hashName("vulcanarm_shell"));
  {
    const float sPrime = 2.0f * float(mDirection) - 1.0f;
    setTweenVelocity(QelObjController::kPosX, -kSpeed * sPrime, QelObjController::kForever);
  }
  for (;;) {
    // Tested before the terrain, so a shell guarded in the same pass in which it touches a wall
    // still ricochets.
    if (mGuarded != 0) break;
    if ((terrainFlags() & (mDirection == kDirRight ? 0x11u : 0x22u)) != 0) break;
    QEL_CO_YIELD();
  }
  if (mGuarded != 0) {
    {
      const float t = deflectAngle(mDirection, mAlternate != 0, randFloat());
      setTweenVelocity(QelObjController::kPosX, std::cos(t) * kSpeed, QelObjController::kForever);
      setTweenVelocity(QelObjController::kPosY, std::sin(t) * kSpeed, QelObjController::kForever);
      mObjController.mRotation.z = t + (mDirection == kDirLeft ? kPi : 0.0f);
    }
    for (;;) {
      {
        const uint32_t behind = mDirection == kDirRight ? 0x22u : 0x11u;
        // Alternate shells glance downward and the others upward, so each tests only the vertical
        // contact on its own course.
        const uint32_t vertical = mAlternate != 0 ? 0x44u : 0x88u;
        if ((terrainFlags() & (behind | vertical)) != 0) break;
      }
      QEL_CO_YIELD();
    }
  }
  mObjController.stopMoveTweens();
  // Hits and terrain go off before the end track plays, so the fading shell no longer strikes
  // anything. The kill waits until the track has played out.
  mHitFlags &= ~kHitEnable;
  setTerrainMode(QelAdjustControl::kFree);
  mSeq.play(hashName("vulcanarm_shellend"));
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}
