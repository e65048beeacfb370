/*
 * Runs a reusable double that appears, makes one elemental shot and leaves again.
 * startCombinationAttack picks an action for the element, and all three actions share
 * coCombinationAttack, which reads its tracks, delay and muzzle from attackOf. The animation
 * player paces the steps: each waits until the current track has played out. Recoil runs as a
 * coroutine of its own at kHitBackPriority beside the attack. mActionHash is the shared state: 0
 * means idle, and becomeIdle puts it back once the warp-out and the aura have finished.
 */
#include "game/final_boss/BsWork07AlterEgo.h"

#include <cmath>

#include "engine/core/math/QelObjController.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "game/actor/cHitParams.h"
#include "game/final_boss/BsWork07Drill.h"
#include "game/final_boss/BsWork07Effects.h"
#include "game/final_boss/BsWork07Shells.h"
#include "game/final_boss/cSecondForm.h"

QEL_DEFINE_DTI(BsWork07::SecondForm::cAlterEgo, ::cEshWork)

namespace BsWork07::SecondForm {
namespace {

// The constructor hands the hit params bare pointers to this table and the next, so both need
// static storage to outlive the works that use them.
const HitAttackData kEgoBody[1] = {{HitAttackData::kAttack, 0, 1.0f, 0, 0, 0}};
const uint32_t kEgoNoDefence[1] = {0};
// Compared with mActionHash, so the text must stay the same as the name startActionDestroy passes
// to changeAction.
constexpr uint32_t kEgoDestroyHash = hashName("coActionDestroy");
// Second-form track indices.
constexpr uint32_t kEgoWarpOut = 1, kEgoWarpIn = 2, kEgoShotGroundStandby = 9, kEgoShotGround = 10, kEgoShotAirStandby = 12,
                   kEgoShotAir = 13;

// Stops the recoil of its work when the attack that started it ends.
struct EgoRecoilStop {
  // Stays empty for an attack without recoil, and then the destructor does nothing. Being weak, it
  // does not keep the work alive.
  QelTWeakPointer<cActWork> work;
  ~EgoRecoilStop() {
    if (work) work->stopCoroutines(cAlterEgo::kHitBackPriority);
  }
};

}  // namespace

// Splits the push into X and Y and gives each axis the duration |v| / decel, so decel must be
// above zero. Angle 135 with speed 3.4641 and decel 0.275 gives vx of about -2.449 and a duration
// of about 8.9.
void startRecoilMotion(cHitWork& work, float angle, float speed, float decel) {
  const QelVec3 d = angleDirection(angle);
  const float vx = d.x * speed, vy = d.y * speed;
  work.setMoveLimitX(std::fabs(vx));
  work.setMoveLimitY(std::fabs(vy));
  // The X acceleration takes the sign opposite to vx, so it brakes a push to either side.
  work.setTweenVelocityAccel(QelObjController::kPosX, vx, vx >= 0.0f ? -decel : decel, std::fabs(vx) / decel);
  work.setTweenVelocityAccel(QelObjController::kPosY, vy, -decel, std::fabs(vy) / decel);
}

// The angles are written for facing 0. Facing 1 mirrors them left to right: 135 becomes 45, 90
// stays 90, and 270 becomes -90, which is the same direction. When the result is false, angle is
// left untouched.
bool recoilAngle(uint32_t track, int32_t facing, float& angle) {
  if (track == cSecondForm::getTrackHash(13)) angle = 135.0f;
  else if (track == cSecondForm::getTrackHash(19)) angle = 270.0f;
  else if (track == cSecondForm::getTrackHash(25)) angle = 90.0f;
  else return false;
  if (facing == 1) angle = 180.0f - angle;
  return true;
}

// Element 1 reads row 0, so the rows must stay in the order of the element numbers.
const cAlterEgo::Attack& cAlterEgo::attackOf(int32_t element) {
  static const std::array<Attack, 3> kAttacks = {{
      {cSecondForm::kRed, kEgoShotAirStandby, kEgoShotAir, 5.0f, 4.0f, 24.0f, true},
      {cSecondForm::kGreen, kEgoShotGroundStandby, kEgoShotGround, 10.0f, 12.0f, 20.0f, false},
      {cSecondForm::kBlue, kEgoShotAirStandby, kEgoShotAir, 0.0f, 4.0f, 24.0f, true},
  }};
  return tableAt(kAttacks, static_cast<std::size_t>(element - 1));
}

cAlterEgo::cAlterEgo(int32_t a, int32_t b, int32_t c, int32_t d, int32_t setTag) : ::cEshWork(a, b, c, d, setTag) {
  setWorkDef(kShotWorkDef);
  setLinkFlipScale(true);
  mHitFlags &= ~kAutoHp;
  setTerrainMode(QelAdjustControl::kFree);
  mHitParams->mAttackData = kEgoBody;
  mHitParams->mAttackDataCount = 1;
  mHitParams->mDefenceKinds = kEgoNoDefence;
  mHitParams->mDefenceKindCount = 1;
  mObjSeq.loadWithHitParams(cSecondForm::kPackage, this, kLayer, true);
}

cAlterEgo::~cAlterEgo() {
  mObjSeq.end();
  for (auto& e : mEffects) e = nullptr;
}

// The base class result is dropped: the call is made only for what it does, and the answer is true
// for each contact.
bool cAlterEgo::isGuardEffective(const QelHitContact& guard) {
  ::cEshWork::isGuardEffective(guard);
  return true;
}

// Creates the two effects once and then idles for good, so the same pair serves each later attack.
// Slot 1 carries the aura. Until this has run the slots are empty, which is why the methods that
// use them test for null.
bool cAlterEgo::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (auto& slot : mEffects) {
    cEffect* e = new cEffect(0, 0, 0, 0, static_cast<int32_t>(getContextWord()));
    placeSubActor(*e, mObjController.mPosition);
    e->mTarget = this;
    e->attachToLayer(kEffectGroup, nullptr);
    slot = e;
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

// An element other than the three leaves the work idle, so a caller can test isIdle afterwards to
// see whether an attack began.
void cAlterEgo::startCombinationAttack(int32_t element) {
  if (!isIdle()) return;
  switch (element) {
    case cSecondForm::kRed:
      changeAction(&cAlterEgo::coActionCombinationAttackRed, "coActionCombinationAttackRed");
      break;
    case cSecondForm::kGreen:
      changeAction(&cAlterEgo::coActionCombinationAttackGreen, "coActionCombinationAttackGreen");
      break;
    case cSecondForm::kBlue:
      changeAction(&cAlterEgo::coActionCombinationAttackBlue, "coActionCombinationAttackBlue");
      break;
    default: break;
  }
}

void cAlterEgo::startActionDestroy() {
  // Without the hash test, a repeated call would start the warp-out again from its beginning.
  if (isIdle() || mActionHash == kEgoDestroyHash) return;
  changeAction(&cAlterEgo::coActionDestroy, "coActionDestroy");
}

void cAlterEgo::setAura(bool on) {
  cEffect* aura = mEffects[1].get();
  if (aura == nullptr) return;
  if (on) aura->startActionActive(cEffect::kAura);
  else aura->startActionInactive();
}

bool cAlterEgo::isAuraBusy() const { return mEffects[1] && mEffects[1]->mActionHash != 0; }

// Only starts the sound and the track and returns at once. Callers that need the end must wait for
// mPlay to play out.
QelObjSeq::QelPlayer* cAlterEgo::warp(bool in) {
  playOneShot(*this, in ? kWarpInSound : kWarpOutSound);
  return mPlay.play(mObjSeq, cSecondForm::getTrackHash(in ? kEgoWarpIn : kEgoWarpOut));
}

// The work's own sequence drops its running palette animations before the new one starts, while
// the effects just receive the new one. Effects or sequences that do not exist are skipped.
void cAlterEgo::setPalette(int32_t element) {
  const uint32_t group = hashName(cSecondForm::kPaletteGroup);
  const uint32_t anime = cSecondForm::getPaletteHash(static_cast<uint32_t>(element), cSecondForm::kPaletteIdle);
  if (QelObjSeq* seq = mObjSeq.get()) {
    seq->clearPaletteAnimes();
    seq->playPaletteAnime(group, anime);
  }
  for (const auto& e : mEffects)
    if (QelObjSeq* seq = e ? e->mObjSeq.get() : nullptr) seq->playPaletteAnime(group, anime);
}

// Takes the angle from the track now playing, so the shot track must be started first. A recoil
// still running is stopped even when the current track has none.
void cAlterEgo::startHitBack() {
  stopCoroutines(kHitBackPriority);
  float angle = 0.0f;
  if (!recoilAngle(currentTrack(), mDirection, angle)) return;
  startCoroutine(&cAlterEgo::coHitBack, new QelCoArgsHitBack(angle), kHitBackPriority);
}

// Direction 0 faces +x and any other value mirrors the muzzle: the green offset (12, 20) from a
// work at (100, 50) gives (112, 70) or (88, 70).
void cAlterEgo::fire(const Attack& attack) {
  const float fwd = mDirection == 0 ? 1.0f : -1.0f;
  const QelVec3 at = mObjController.mPosition + QelVec3(attack.muzzleX * fwd, attack.muzzleY, 0.0f);
  const int32_t tag = static_cast<int32_t>(getContextWord());
  cActWork* shell = nullptr;
  if (attack.element == cSecondForm::kRed) {
    cRedShell* drill = new cRedShell(1, 0, 0, 0, tag);
    // The wall limits are copied at the moment of firing. They start at 0 and this class does not
    // set them, so the owner has to fill them in before a red attack.
    drill->mRightWallX = mRightWallX;
    drill->mLeftWallX = mLeftWallX;
    drill->setDirection(mDirection);
    shell = drill;
  } else if (attack.element == cSecondForm::kGreen) {
    cGreenShell* melon = new cGreenShell(0, 0, 0, 0, tag);
    melon->setDirection(mDirection);
    shell = melon;
  } else {
    cBlueShell* ball = new cBlueShell(0, 0, 1, 0, tag);
    // 225 is 315 mirrored left to right: 180 - 315 is -135, the same angle as 225.
    ball->mMoveAngle = mDirection == 0 ? 315.0f : 225.0f;
    ball->mLobDistance = 0.0f;
    shell = ball;
  }
  placeSubActor(*shell, at);
  shell->attachToLayer(kShotGroup, nullptr);
}

// Does not stop kHitBackPriority; a recoil still running is left to EgoRecoilStop.
void cAlterEgo::becomeIdle() {
  stopCoroutines(kActionPriority);
  stopCoroutines(kSecondActionPriority);
  mActionHash = 0;
}

// Each element has an action of its own, and so its own name for changeAction, while the steps are
// shared.
bool cAlterEgo::coActionCombinationAttackRed(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coCombinationAttack, new QelCoArgsAttack(cSecondForm::kRed));
  QEL_CO_END();
}

bool cAlterEgo::coActionCombinationAttackGreen(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coCombinationAttack, new QelCoArgsAttack(cSecondForm::kGreen));
  QEL_CO_END();
}

bool cAlterEgo::coActionCombinationAttackBlue(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  QEL_CO_CALL_ARGS(coCombinationAttack, new QelCoArgsAttack(cSecondForm::kBlue));
  QEL_CO_END();
}

// Values that must last across a yield live in L or A. The attack row is therefore looked up again
// at each step, and the reference in the first block ends before the first yield.
bool cAlterEgo::coCombinationAttack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(EgoRecoilStop recoil;);
  QEL_CO_BEGIN_ARGS(QelCoArgsAttack);
  {
    const Attack& attack = attackOf(A.element);
    if (attack.recoils) L.recoil.work = this;
    setPalette(attack.element);
  }
  setAura(true);
  warp(true);
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  mPlay.play(mObjSeq, cSecondForm::getTrackHash(attackOf(A.element).standbyTrack));
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(attackOf(A.element).delay));
  fire(attackOf(A.element));
  mPlay.play(mObjSeq, cSecondForm::getTrackHash(attackOf(A.element).shotTrack));
  // Has to follow the play call above, because startHitBack reads the current track; before it,
  // the standby track would give no recoil.
  if (attackOf(A.element).recoils) startHitBack();
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  // The aura fades while the warp-out plays, and both must end before the work turns idle.
  // Otherwise the next attack could take it over with the old aura still active.
  setAura(false);
  warp(false);
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  while (isAuraBusy()) QEL_CO_YIELD();
  becomeIdle();
  QEL_CO_END();
}

bool cAlterEgo::coActionDestroy(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setAura(false);
  warp(false);
  while (!mPlay.playedOut(mObjSeq)) QEL_CO_YIELD();
  while (isAuraBusy()) QEL_CO_YIELD();
  becomeIdle();
  QEL_CO_END();
}

// The two axes can take different times. Waiting for X and then Y ends with the slower one, and a
// channel that has already finished costs no further yield.
bool cAlterEgo::coHitBack(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(MotionStop stop;);
  QEL_CO_BEGIN_ARGS(QelCoArgsHitBack);
  L.stop.work = this;
  startRecoilMotion(*this, A.angle, A.speed, A.decel);
  while (hasTweenChannel(QelObjController::kPosX)) QEL_CO_YIELD();
  while (hasTweenChannel(QelObjController::kPosY)) QEL_CO_YIELD();
  QEL_CO_END();
}

}  // namespace BsWork07::SecondForm
