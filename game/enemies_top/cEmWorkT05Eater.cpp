/*
 * Runs the behaviour the eaters share: an eye that tracks the player, a mouth that fires volleys
 * and a tentacle that drags in a prey. coMain aims the eye, then either calls coActionAttack or
 * hands a found prey to coActionPredation, while coActionBlink runs beside it. They coordinate
 * through mStateFlags: the mouth-open bit holds back blinking, the attack-ready bit admits one
 * volley, and kPredation stops both blinking and the search for prey. What is fired and what
 * follows a meal are left to releaseShots and onPreyEaten.
 */
#include "game/enemies_top/cEmWorkT05.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"
#include "game/actor/cWorkKind.h"
#include "game/enemies_top/cEmWorkT01.h"
#include "game/flow/cWorkGroup.h"

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
// The body's display rectangle and sort keys; the straight segments' key.
constexpr int32_t kSortRect[4] = {0, 16, 24, 32};
constexpr float kBodySortKey = 4.0f;
constexpr float kSegmentSortKey = -19.0f;

}  // namespace

namespace EmWorkT05 {

bool isLive(const QelTWeakPointer<cWork>& link) {
  cWork* work = link.get();
  return work != nullptr && !work->isKill();
}

void playOwnSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
}

cEmWork::cResourceDesc eaterDesc(const char* osb, const char* osp, const char* label) {
  cEmWork::cResourceDesc desc;
  desc.mOsbName = osb;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName(osp));
  desc.mBox[0] = 0;
  desc.mBox[1] = 16;
  desc.mBox[2] = 24;
  desc.mBox[3] = 32;
  desc.mBoxFlags = 0;
  desc.useContactBody();
  desc.mHitParamLabel = label;
  desc.mCenterOffset = QelVec3(0.0f, 16.0f, 0.0f);
  desc.mDrawLayer = 17;
  return desc;
}

// ---- the tentacle ----

void cTentacle::setup(cWork* owner, const char* fileName, const char* track, float rootY) {
  mRootY = rootY;
  for (int32_t k = 0; k < kSegments; ++k) {
    // Segment k sits k tenths of the way to the tip, so segment 0 stays at the root. With the tip
    // at (50, 20), segment 3 stands at (15, 6 + mRootY).
    mFactors[k] = static_cast<float>(k) * 0.1f;
    mSegments[k].loadWithHitParams(fileName, owner, kLayer, true);
    mSegments[k].play(hashName(track));
  }
  mTip = QelVec3();
  mVelocity = QelVec3();
  place();
  show(false);
}

void cTentacle::end() {
  for (cObjSeq& s : mSegments) s.end();
}

void cTentacle::show(bool shown) {
  for (cObjSeq& s : mSegments)
    if (QelObjSeq* seq = s.get()) seq->mParams.mVisible = shown ? 1 : 0;
}

void cTentacle::setRotation(float radians) {
  mRotation = radians;
  place();
}

void cTentacle::place() {
  for (int32_t k = 0; k < kSegments; ++k)
    if (QelObjSeq* seq = mSegments[k].get()) {
      // Turned about its own origin, then moved out along the tip.
      QelMatrix& m = seq->mParams.mLocalMatrix;
      m.setRotationZ(mRotation);
      m.translate(QelVec3(mTip.x * mFactors[k], mTip.y * mFactors[k] + mRootY, mTip.z * mFactors[k]));
    }
}

// A target equal to the start gives a zero velocity instead of a division by zero. From (0, 0) to
// (30, 40) at speed 5 the result is (3, 4).
void cTentacle::aimFrom(const QelVec3& from, const QelVec3& to, float speed) {
  const QelVec3 d = to - from;
  const float len = d.length();
  mVelocity = len > 0.0f ? QelVec3(d.x / len * speed, d.y / len * speed, d.z / len * speed) : QelVec3();
}

// Re-aims on each call, so the tentacle follows a moving prey and mVelocity holds the latest
// heading. The catch is tested per axis, by direction of travel: moving right, x counts once the
// tip is no more than kCatchTolerance short of the prey, and overshooting counts too. Both axes
// must pass in the same call.
bool cTentacle::reachStep(const QelVec3& ownerPos, const QelVec3& preyCentre) {
  aimFrom(root(ownerPos), preyCentre, kSpeed);
  mTip = mTip + mVelocity;
  place();
  const float tx = ownerPos.x + mTip.x, ty = ownerPos.y + mTip.y;
  const bool xCaught =
      mVelocity.x > 0.0f ? tx >= preyCentre.x - kCatchTolerance : tx <= preyCentre.x + kCatchTolerance;
  const bool yCaught =
      mVelocity.y > 0.0f ? ty >= preyCentre.y - kCatchTolerance : ty <= preyCentre.y + kCatchTolerance;
  return xCaught && yCaught;
}

// The sign of mVelocity tells which side the tip comes from, so it must already point toward the
// root: with a velocity x of -4, x is back once mTip.x is 0 or less.
bool cTentacle::isBackAtRoot() const {
  const bool x = mVelocity.x > 0.0f ? mTip.x >= 0.0f : mTip.x <= 0.0f;
  const bool y = mVelocity.y > 0.0f ? mTip.y >= 0.0f : mTip.y <= 0.0f;
  return x && y;
}

// Here the prey leads and the tip is set to its centre; mVelocity only supplies the signs for
// isBackAtRoot(), so the caller has to reverse the reach velocity first.
bool cTentacle::pullStep(const QelVec3& ownerPos, const QelVec3& preyCentre) {
  mTip = preyCentre - root(ownerPos);
  place();
  return isBackAtRoot();
}

void cTentacle::startRetract() { aimFrom(mTip, QelVec3(), kSpeed); }

bool cTentacle::retractStep() {
  mTip = mTip + mVelocity;
  place();
  return isBackAtRoot();
}

bool isPreyAlive(const QelTWeakPointer<cEmWorkT01>& prey) {
  cEmWorkT01* p = prey.get();
  return p != nullptr && !p->isKill() && !p->isHpEmpty();
}

// The target is lowered by the prey's centre offset so that its centre, not its position, ends at
// the root: with an offset of 16, a root at y 120 gives a target y of 104.
void startEaten(cEmWorkT01& prey, const cEmWork& eater, const cTentacle& tentacle, const QelVec3& step) {
  QelVec3 target = tentacle.root(eater.mObjController.mPosition);
  target.y -= prey.mCenterOffset.y;
  prey.startActionEaten(target, step);
}

void swallow(cEmWorkT01& prey) {
  if (QelObjSeq* seq = prey.mSeq.get()) seq->mParams.mVisible = 0;
  prey.mWorkFlags |= QelWorkBase::kWorkFlagDead;
  prey.requestRemove();
}

// The look vector is two pixels long and rounded to whole pixels by floor(v + 0.5). Angle 0 puts
// the eye 2 above restY, angle 90 puts it 2 to the right.
void aimEye(cObjSeq& eye, float angleDeg, float restY) {
  QelObjSeq* seq = eye.get();
  if (seq == nullptr) return;
  const QelVec3 look = angleToVector(angleDeg) * 2.0f;
  const float x = std::floor(look.x + 0.5f);
  const float y = std::floor(look.y + 0.5f) + restY;
  seq->mParams.mLocalMatrix.setTranslation(QelVec3(x, y, 0.0f));
}


// ---- the eaters' shared behaviour ----

cEater::cEater(const cEaterParams& params, int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmWork(a, b, c, d, userWord), mParams(params) {
  setupResource(eaterDesc(params.mOsb, params.mOsp, params.mLabel));
  mEyeSeq.loadWithHitParams(params.mOsb, this, kSeqLayer, true);
  mEyeSeq.play(hashName(params.mTracks[kEye]));
  // Angle 0 adds 2 to y, so taking 2 off here starts the eye exactly at mAimY, the centre it later
  // moves around.
  aimEye(mEyeSeq, 0.0f, params.mAimY - 2.0f);
  mTentacle.setup(this, params.mOsb, params.mTracks[kTentacle], params.mRootY);
  if (params.mStraightSegments)
    for (cObjSeq& s : mTentacle.mSegments) addDispSortObjSeqLayer(this, s.get(), kSegmentSortKey, kSeqLayer);
  createShadow(3);
  setShadowOffset(params.mShadowOffset);
  addBodyYSort(kSortRect, kBodySortKey);
  addDispSortObjSeqLayer(this, mEyeSeq.get(), params.mEyeSortKey, kSeqLayer);
}

cEater::~cEater() {
  mEyeSeq.end();
  mTentacle.end();
}

bool cEater::isGuardEffective(const QelHitContact& guard) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardEffective(guard);
}

bool cEater::isGuardContact(const QelHitContact& contact) {
  return (mStateFlags & kPredation) != 0 || cEmWork::isGuardContact(contact);
}

void cEater::playTrackByIndex(int32_t index) {
  if (index < 0 || index >= kTrackCount) return;
  mSeq.play(hashName(mParams.mTracks[index]));
}

// Holds one still picture: the time scale stops the sequence and the closing track is set to time
// 4 by hand. The eye is a sequence of its own and has to be hidden separately.
void cEater::freezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 0.0f;
  if (QelObjSeq::QelPlayer* p = mSeq.play(hashName(mParams.mTracks[kBlinkAttackClose]))) p->setTime(4.0f);
  showEye(false);
}

void cEater::unfreezeSeq() {
  if (QelObjSeq* seq = mSeq.get()) seq->mParams.mLocalTimeScale = 1.0f;
  playTrackByIndex(kBlinkOpen);
  showEye(true);
}

void cEater::showEye(bool shown) {
  if (QelObjSeq* eye = mEyeSeq.get()) eye->mParams.mVisible = shown ? 1 : 0;
}

// Finds and claims in one step: the first free prey in the list gets mIsPreyTaken, so another
// eater's search passes over it. Distances are not compared here. A caller that gets a prey is
// expected to go on to eat it, so this is no mere query.
cEmWorkT01* cEater::findPrey(cEmWork& eater) {
  cWorkGroup* enemies = getWorkGroup(cWorkGroup::kEnemies);
  if (enemies == nullptr) return nullptr;
  std::vector<cEmWork*> near;
  enemies->getEmWorkListInRange(kPreyRadius, eater.mObjController.mPosition, near);
  for (cEmWork* candidate : near) {
    if (candidate->getType() != kWorkKindEnemy || candidate->mWorkDef != cEmWorkT01::kWorkDef) continue;
    if (candidate->mCreateArgs[0] != cEmWorkT01::kPrey) continue;
    cEmWorkT01* prey = cEmWorkT01::dtiCast(candidate);
    if (prey == nullptr || prey->mIsPreyTaken != 0) continue;
    prey->mIsPreyTaken = 1;
    return prey;
  }
  return nullptr;
}

bool cEater::coMain(QEL_CO_PARAMS) {
  // busy has to last across yields: a cloth hit sets it in one frame, and it blocks attacks until
  // mStopClothActive is 0 again.
  QEL_CO_LOCALS(float aim = 0.0f; bool busy = false;);
  QEL_CO_BEGIN();
  startCoroutine(&cEater::coActionBlink, nullptr, kCounterPriority);
  // A defeated eater (T05 waits, hidden, for its swarm) neither aims nor
  // fires any more.
  while (!isHpEmpty() && (mWorkFlags & kWorkFlagDead) == 0) {
    {
      QelVec3 target;
      getTargetPlayerPos(target, true);
      const QelVec3& p = mObjController.mPosition;
      L.aim = vectorToAngle(QelVec3(target.x - p.x, target.y - (p.y + mParams.mAimY), 0.0f));
      aimEye(mEyeSeq, L.aim, mParams.mAimY);
    }
    // A passive eater turns back here, ahead of the prey search and the attack, so only its eye
    // and its blinking go on.
    if (isPassive()) {
      QEL_CO_YIELD();
      continue;
    }
    if ((mStateFlags & kPredation) == 0 && mStopClothActive == 0)
      if (cEmWorkT01* prey = findPrey(*this))
        changeAction(&cEater::coActionPredation, "coActionPredation", new QelCoArgsPrey(prey));
    // Cleared before the damage check below, so that a cloth hit in this same frame still leaves
    // it set.
    if (mStopClothActive == 0) L.busy = false;
    // The damage record exists only in a frame with damage: readiness is
    // checked every frame, the cloth-stop hit only when there is one.
    if (countLiveShots() == 0) mStateFlags |= mParams.mAttackReadyBit;
    if (const cEmDamageCommonInfo::SPtr info = getDamageCommonInfo())
      if (info->mAttackBitsEx & cEmDamageCommonInfo::kCloth) L.busy = true;
    // The ready bit is a latch: once no shot lives it stays set through a stun or a busy spell,
    // until one volley uses it up.
    if (!L.busy && !isStunnedOrFrozen() && (mStateFlags & mParams.mAttackReadyBit) != 0) {
      mStateFlags &= ~mParams.mAttackReadyBit;
      QEL_CO_CALL_ARGS(coActionAttack, new QelCoArgsAim(L.aim));
    } else {
      QEL_CO_YIELD();
    }
  }
  QEL_CO_END();
}

bool cEater::coActionAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsAim);
  // mTrackOffset is 3 while the eye is shut. In T06's table that turns Attack_Open (3) into
  // Blink_Attak_Open (6) and Attack_Close (4) into Blink_Attak_Close (7).
  playTrackByIndex(kAttackOpen + mTrackOffset);
  // While this bit is set coActionBlink starts no new track, so mTrackOffset cannot change between
  // the opening and the closing track.
  mStateFlags |= mParams.mMouthOpenBit;
  QEL_CO_WAIT(kMouthWait);
  releaseShots(A.angle);
  playTrackByIndex(kAttackClose + mTrackOffset);
  mStateFlags &= ~mParams.mMouthOpenBit;
  QEL_CO_WAIT(kCloseWait);
  QEL_CO_END();
}

bool cEater::coActionBlink(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while ((mStateFlags & kPredation) == 0) {
    if (isStunnedOrFrozen()) {
      QEL_CO_WAIT(kBlinkPeriod);
      continue;
    }
    while ((mStateFlags & mParams.mMouthOpenBit) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkClose);
    showEye(false);
    // Set as the eye starts to close, not when it is shut, so an attack that begins during the
    // blink already uses the closed-eye tracks.
    mTrackOffset = 3;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    while ((mStateFlags & mParams.mMouthOpenBit) != 0) QEL_CO_YIELD();
    playTrackByIndex(kBlinkOpen);
    showEye(true);
    mTrackOffset = 0;
    while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
    QEL_CO_WAIT(kBlinkPeriod);
  }
  QEL_CO_END();
}

bool cEater::coActionPredation(QEL_CO_PARAMS) {
  QEL_CO_BEGIN_ARGS(QelCoArgsPrey);
  mStateFlags |= kPredation;
  playTrackByIndex(kAttackOpen);
  QEL_CO_WAIT(kMouthWait);
  mTentacle.show(true);
  mTentacle.mTip = QelVec3();
  mTentacle.mVelocity = QelVec3();
  if (mParams.mStraightSegments) {
    // The straight segments lie along the line to the prey.
    QelVec3 d;
    if (isPreyAlive(A.prey)) {
      QelVec3 c;
      A.prey->getCenterPos(c);
      d = c - mTentacle.root(mObjController.mPosition);
    }
    // Worked out once and kept for the whole grab. With 0 degrees up and 90 right, a prey straight
    // above turns the segments by -pi/2 and one to the right by -pi.
    mTentacle.setRotation(-(vectorToAngle(d) * kQelPi / 180.0f + kHalfPi));
  }
  playOwnSound(*this, mParams.mShootSound);
  for (;;) {
    // The prey can die during any yield, so the link is tested again before each use; the tip then
    // stays where it is until the retreat below.
    if (!isPreyAlive(A.prey)) break;
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.reachStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  // Reversed before two uses: startEaten() takes its step from it, scaled by mPullFactor, and
  // pullStep() reads its signs to tell when the tip is home.
  mTentacle.mVelocity = mTentacle.mVelocity * -1.0f;
  if (isPreyAlive(A.prey)) startEaten(*A.prey.get(), *this, mTentacle, mTentacle.mVelocity * mParams.mPullFactor);
  QEL_CO_YIELD();
  playOwnSound(*this, mParams.mCatchSound);
  for (;;) {
    if (!isPreyAlive(A.prey)) {
      mStateFlags |= kPreyLost;
      break;
    }
    {
      QelVec3 c;
      A.prey->getCenterPos(c);
      if (mTentacle.pullStep(mObjController.mPosition, c)) break;
    }
    QEL_CO_YIELD();
  }
  if ((mStateFlags & kPreyLost) != 0) {
    mStateFlags &= ~kPreyLost;
    // With no prey left to follow, the tip needs a velocity of its own to get back to the root.
    mTentacle.startRetract();
    while (!mTentacle.retractStep()) QEL_CO_YIELD();
  }
  mTentacle.show(false);
  playTrackByIndex(kAttackClose);
  QEL_CO_WAIT(kCloseWait);
  // The prey may also have died during the closing wait. After a meal kPredation stays set, so
  // hunting does not resume and T06's death leaves no drop; without a meal it is cleared.
  if (isPreyAlive(A.prey)) {
    swallow(*A.prey.get());
    onPreyEaten();
  } else {
    mStateFlags &= ~kPredation;
  }
  QEL_CO_END();
}

bool cEater::coSwell(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  showEye(false);
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, mParams.mSwellSound);
  playTrackByIndex(kHard);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  // Hits go off once the hard track has played out and are not switched on again here; T06 goes on
  // from this to spit its ball and die.
  setHitEnable(false);
  QEL_CO_WAIT(kSwellWait);
  playOwnSound(*this, mParams.mOpenSound);
  playTrackByIndex(kHardOpen);
  while (!mSeq.hasPlayedOut()) QEL_CO_YIELD();
  QEL_CO_END();
}

}  // namespace EmWorkT05
