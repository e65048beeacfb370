/*
 * Runs the lightning as a chain of coroutines steered by flags. coMain plays the opening track and
 * hands over to the normal or the locked action; the normal one gives way to the locked one when
 * it sees the lock flag, and there is no way back. Helpers run at their action's priority, so
 * startAction stops them together with it. Release leads to a closing track and then setKill, and
 * losing the owner sets that same flag.
 */
#include "game/guest/cPsh_Skarle_Stromscale.h"

#include <cmath>

#include "engine/core/math/QelMatrix.h"
#include "engine/core/task/QelCoroutine.h"

QEL_DEFINE_DTI(cPsh_Skarle_Stromscale, cPshWork)

namespace {

// Rows stand in the order paramOf expects, side then top, and are filled by position, so a field
// added to Param needs its value at the same place in both. The bolt length divides the target
// distance: 128 pixels give a scale of 4 with the side view's 32 and 2 with the top view's 64.
const cPsh_Skarle_Stromscale::Param kParams[2] = {
    {"Stormscale_Normal_Side_In", "Stormscale_Normal_Side_Loop", "Stormscale_Normal_Side_Out",
     "Stormscale_Lock_Side_In", "Stormscale_Lock_Side_Loop", "Stormscale_Lock_Side_Out", "FlintNovar_Lock_Side_Loop",
     "FlintNovar_Lock_Side_Out", 32.0f, {{0, 0, 120.0f, 1, 42, 1}, {2, 0, 0.0f, 0, 0, 0}}},
    {"Stormscale_Normal_Top_In", "Stormscale_Normal_Top_Loop", "Stormscale_Normal_Top_Out", "Stormscale_Lock_Top_In",
     "Stormscale_Lock_Top_Loop", "Stormscale_Lock_Top_Out", "FlintNovar_Lock_Top_Loop", "FlintNovar_Lock_Top_Out",
     64.0f, {{0, 0, 80.0f, 1, 47, 1}, {2, 0, 0.0f, 0, 0, 0}}},
};

}  // namespace

const cPsh_Skarle_Stromscale::Param& cPsh_Skarle_Stromscale::paramOf(int32_t kind) {
  return kParams[kind == kTop ? 1 : 0];
}

cPsh_Skarle_Stromscale::cPsh_Skarle_Stromscale(int32_t kind) : cPshWork(kind, 0, 0, 0) {
  mParam = &paramOf(kind);
  mHitParams->mAttackData = mParam->mHits;
  mHitParams->mAttackDataCount = 2;
  // The lightning hurts only once the controller sets the hit flag.
  setHitEnable(false);
  startCoroutine(&cPsh_Skarle_Stromscale::coOwnerGoneRelease, nullptr, kOwnerWatchPriority);
}

bool cPsh_Skarle_Stromscale::coOwnerGoneRelease(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The first frame: the owner is applied after construction.
  QEL_CO_YIELD();
  while (mOwner.get() != nullptr) QEL_CO_YIELD();
  mRelease = 1;
  QEL_CO_END();
}

cPsh_Skarle_Stromscale::~cPsh_Skarle_Stromscale() = default;

cPsh_Skarle_Stromscale* cPsh_Skarle_Stromscale::BootParam::create() const {
  cPsh_Skarle_Stromscale* shot = new cPsh_Skarle_Stromscale(mKind);
  shot->applyBootParam(*this);
  shot->attachToLayer(kShotLayer, nullptr);
  return shot;
}

void cPsh_Skarle_Stromscale::applyBootParam(const BootParam& param) {
  mOwner = param.mOwner;
  mStartPos = param.mPos;
}

// The old coroutines are stopped before the new action starts; since it uses the same priority,
// the other order would stop it as well.
void cPsh_Skarle_Stromscale::startAction(bool (cPsh_Skarle_Stromscale::*action)(QEL_CO_PARAMS), const char* name) {
  stopCoroutines(kActionPriority);
  stopCoroutines(kActionPriority + 256);
  mActionHash = hashName(name);
  startCoroutine(action, nullptr, kActionPriority);
}

bool cPsh_Skarle_Stromscale::onDamageDealt(const QelHitContact&, uint8_t) { return false; }

bool cPsh_Skarle_Stromscale::onAttackGuarded(const QelHitContact&, uint8_t) { return false; }

bool cPsh_Skarle_Stromscale::coInitialize(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setControllerPosition(mStartPos);
  mSeq.loadWithHitParams(kFile, this, kDrawLayer, true);
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coMain(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // The lock flag is read once here, to choose the opening track. A lock that arrives during the
  // normal opening is picked up by coSubActionNormalCheck, which goes to the locked loop without
  // the locked opening.
  if (mLock != 0) {
    play(mParam->mLockIn);
    while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
    startAction(&cPsh_Skarle_Stromscale::coActionLock, "coActionLock");
  } else {
    play(mParam->mNormalIn);
    while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
    startAction(&cPsh_Skarle_Stromscale::coActionNormal, "coActionNormal");
  }
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coActionNormal(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPsh_Skarle_Stromscale::coSubActionNormalCheck, nullptr, kActionPriority);
  play(mParam->mNormalLoop);
  while (mRelease == 0) QEL_CO_YIELD();
  play(mParam->mNormalOut);
  for (;;) {
    // The track's end is tested before the release flag, so a shot taken up again on the very
    // frame the track ends is still removed.
    if (mSeq.isTrackEnded()) {
      setKill(true);
      QEL_CO_RETURN();
    }
    // Let go and taken up again while the burst fades: it loops anew.
    if (mRelease == 0) {
      startAction(&cPsh_Skarle_Stromscale::coActionNormal, "coActionNormal");
      QEL_CO_RETURN();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coSubActionNormalCheck(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (mLock == 0) QEL_CO_YIELD();
  startAction(&cPsh_Skarle_Stromscale::coActionLock, "coActionLock");
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coActionLock(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  startCoroutine(&cPsh_Skarle_Stromscale::coSubActionLockEle, nullptr, kActionPriority);
  startCoroutine(&cPsh_Skarle_Stromscale::coSubActionLockHitRetry, nullptr, kActionPriority);
  play(mParam->mLockLoop);
  while (mRelease == 0) {
    // The hit flag is latched: clearing it later does not switch the rectangles off, only release
    // does. Release is final here too, as the closing track runs on even if the flag is cleared.
    if (mHit != 0) {
      setHitEnable(true);
      while (mRelease == 0) QEL_CO_YIELD();
      break;
    }
    QEL_CO_YIELD();
  }
  setHitEnable(false);
  play(mParam->mLockOut);
  while (!mSeq.isTrackEnded()) QEL_CO_YIELD();
  setKill(true);
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coSubActionLockEle(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (cObjSeq& bolt : mBolts) {
    bolt.load(kFile, this, kDrawLayer);
    bolt.play(hashName(mParam->mBoltLoop));
  }
  while (mRelease == 0) {
    for (int32_t i = 0; i < kBoltCount; ++i) {
      QelObjSeq* seq = mBolts[i].get();
      if (seq == nullptr) continue;
      const QelVec3& at = mObjController.mPosition;
      // In the side view a target 96 pixels along x gives scale 3 and heading 0; one 64 along y
      // gives scale 2 and a quarter turn. z adds to the length but not to the heading.
      const float dx = mLockTargetPos[i].x - at.x, dy = mLockTargetPos[i].y - at.y, dz = mLockTargetPos[i].z - at.z;
      const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
      // A target on the shot itself: a bolt of no length, heading kept at 0.
      const float s = std::isfinite(length) ? length / mParam->mBoltLength : 0.0f;
      const float a = std::atan2(dy, dx);
      QelMatrix& m = seq->mParams.mLocalMatrix;
      m.setScaling(QelVec3(s, 1.0f, 1.0f));
      m.rotateZ(std::isfinite(a) ? a : 0.0f);
    }
    QEL_CO_YIELD();
  }
  for (cObjSeq& bolt : mBolts) bolt.play(hashName(mParam->mBoltOut));
  while (!mBolts[0].isTrackEnded()) QEL_CO_YIELD();
  QEL_CO_END();
}

bool cPsh_Skarle_Stromscale::coSubActionLockHitRetry(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(float timer = 0.0f;);
  QEL_CO_BEGIN();
  for (;;) {
    // The timer starts at 0, so the first pass clears the history at once; with a delta of 1 the
    // next clearing comes 60 passes later.
    L.timer -= getDeltaTime();
    if (L.timer <= 0.0f) {
      L.timer = kHitRetry;
      clearHitHistory();
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}
