/*
 * Runs an enemy that alternates between a hidden glide and a short exposed attack. One action at a
 * time picks destinations and requests tracks, while postProc watches for tracks that have ended
 * and starts the next; the end of kMoveEnd there is what brings the enemy back into the open.
 * mDest carries the goal from an action to subGlide, and kHidden tells a new cycle whether the
 * sinking is already done. A hit replaces the running action with the escape, which returns to the
 * attack cycle still hidden.
 */
#include "game/enemies_top/cEmWorkT11.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object/QelDTI.h"
#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "engine/graphics/objseq/QelObjSeq.h"
#include "engine/maps/adjust/QelAdjustControl.h"
#include "engine/core/object/QelWeakLock.h"
#include "engine/platform/sound/QelSoundPlayer.h"
#include "game/actor/cActorMapProbes.h"
#include "game/actor/cAngleVector.h"
#include "game/actor/cHitParams.h"
#include "game/actor/cWorkFunctions.h"

QEL_DEFINE_DTI(cEmWorkT11, cEmSeqWork)

const char* const cEmWorkT11Base::cEmT11Tracks::kNames[kStates * kTypes] = {
    "Wait", "Transform", "Move_Start", "Move", "Move_Start", "Transform_Back", "Attack",
};

namespace {

constexpr float kPi = 3.14159265f;
constexpr int32_t kSortRect[4] = {0, 0, 16, 32};
constexpr HitAttackData kBodyAttacks[1] = {{0, 0, 1.0f, 0, 0, 0}};
constexpr uint32_t kBodyDefence[1] = {0};
constexpr int32_t kShadowIndex = 2;
// Its terrain box: centred on the position, 8 by 4.
constexpr float kBoxHalfW = 4.0f, kBoxHalfH = 2.0f;
constexpr float kAttackGlideSpeed = 180.0f;
constexpr float kFleeGlideSpeed = 250.0f;
constexpr float kSurfaceWait = 20.0f;
constexpr float kAttackToShot = 13.0f;
constexpr float kAfterShot = 35.0f;
constexpr float kAfterFlee = 10.0f;
constexpr float kCounterOnSurfacing = 30.0f;
constexpr int32_t kSpotTries = 16;
// The order goes round the rectangle, so stepping the index by one follows a side, not a diagonal.
// With the camera at rest and 250 pixels per second, a 144-pixel side takes 34.56 frames and a
// 320-pixel side 76.8.
const QelVec3 kFleeCorners[4] = {{160, 72, 0}, {160, -72, 0}, {-160, -72, 0}, {-160, 72, 0}};

struct QelCoArgsGlide : QelTask::QelCoArgs {
  explicit QelCoArgsGlide(float frames = 1.0f) : frames(frames) {}
  float frames;
};

}  // namespace

cEmWorkT11::cLocalParams::cLocalParams(cEmWorkT11* owner) : mFlags(1, 0) {
  mSeqCtrl.setupSeq(kPackage, owner, kWait, true);
  mSeqCtrl.update(0);
  if (QelObjSeq* seq = mSeqCtrl.seq()) seq->clonePalette();
}

// The work can be destroyed in the middle of a glide, before surfacing has stopped the sound, so
// it is stopped here too.
cEmWorkT11::cLocalParams::~cLocalParams() { stopLoopSound(); }

void cEmWorkT11::cLocalParams::stopLoopSound() {
  // A sound the engine has released already is gone from the link; one
  // already ending ignores the stop.
  if (QelSSoundEng::QelPlayerSPtr sound = lockShared(mLoopSound)) sound->stopWithFade(0.0f);
  mLoopSound.reset();
}

cEmWorkT11::cEmWorkT11(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord)
    : cEmSeqWork(a, b, c, d, userWord) {
  mLocalParams = std::make_unique<cLocalParams>(this);
  setWorkDef(kWorkDef);
  cResourceDesc desc;
  desc.mOsbName = kPackage;
  desc.mMainTrack = hashName("Wait");
  desc.mPaletteGroup = static_cast<int32_t>(hashName("Emh11_01.osp"));
  // kBoxHalfW and kBoxHalfH are half of this box's 8 by 4. isSpotFree probes with them, so a
  // change of size has to be made in both places.
  desc.mBox[0] = 0;
  desc.mBox[1] = -2;
  desc.mBox[2] = 8;
  desc.mBox[3] = 4;
  desc.mRectAttrs = kBodyAttacks;
  desc.mRectAttrCount = 1;
  desc.mRectKinds = kBodyDefence;
  desc.mRectKindCount = 1;
  desc.mHitParamLabel = "EMH11_01";
  desc.mFacePlayer = 0;
  setupResource(desc);
  sortCtrlSeq(kSortRect, -16.0f);
  useCtrlSeqForBody();
  setLinkFlipScale(true);
  mObjController.mScale.x = std::fabs(mObjController.mScale.x);
  setDirection(kDirRight);
  createShadow(kShadowIndex);
  setShadowOffset(QelVec3(0.0f, -16.0f, 0.0f));
  startCoroutine(&cEmWorkT11::em_T11_co_preProc, nullptr, kPreProcPriority);
  startCoroutine(&cEmWorkT11::em_T11_co_postProc, nullptr, kPostProcPriority);
}

cEmWorkT11::~cEmWorkT11() { mLocalParams.reset(); }

// The set's param becomes the first creation value and a, b and c move up to second, third and
// fourth; the set name travels as the user word.
QelWorkBase* cEmWorkT11::createFromSet(const QelVec3& pos, uint32_t, uint8_t param, int32_t a, int32_t b, int32_t c,
                                       uint32_t setName) {
  cEmWorkT11* work = new cEmWorkT11(param, a, b, c, static_cast<int32_t>(setName));
  work->setPosition(pos.x, pos.y, pos.z);
  return work;
}

// setExposed switches the hit flag, so a hidden enemy cannot be targeted either.
bool cEmWorkT11::isTargetable() { return (mHitFlags & kHitEnable) != 0 && !isUntargetable(); }

void cEmWorkT11::setExposed(bool exposed) {
  setHitEnable(exposed);
  setShadowSeqFlag(exposed ? 1 : 0);
}

void cEmWorkT11::faceToward(const QelVec3& from, const QelVec3& to) {
  if (from.x > to.x) setDirection(kDirLeft);
  else if (to.x > from.x) setDirection(kDirRight);
}

// 90 pixels at 180 pixels per second give 30 frames. A result that is not finite also falls back
// to one frame.
float cEmWorkT11::glideFrames(const QelVec3& from, const QelVec3& to, float pixelsPerSecond) {
  const float frames = (to - from).length() * 60.0f / pixelsPerSecond;
  // A glide onto its own spot still takes a frame, so the easing never
  // divides by zero.
  return std::isfinite(frames) ? std::max(frames, 1.0f) : 1.0f;
}

bool cEmWorkT11::isInView() {
  QelVec3 camera;
  getCameraPos(camera);
  const QelVec3& p = mObjController.mPosition;
  return std::fabs(camera.x - p.x) <= kViewHalfWidth && std::fabs(camera.y - p.y) <= kViewHalfHeight;
}

// The centre and the four corners of the box must all read 0, both in the map tiles and in the
// objects' adjust codes; one nonzero reading rejects the spot.
bool cEmWorkT11::isSpotFree(const QelVec3& point) {
  const QelVec3 probes[5] = {point,
                             {point.x + kBoxHalfW, point.y + kBoxHalfH, point.z},
                             {point.x - kBoxHalfW, point.y + kBoxHalfH, point.z},
                             {point.x + kBoxHalfW, point.y - kBoxHalfH, point.z},
                             {point.x - kBoxHalfW, point.y - kBoxHalfH, point.z}};
  for (const QelVec3& q : probes)
    if (getMapTileCodeAt(q) != 0 || getObjAdjustCodeAt(q, mAdjustControl.get()) != 0) return false;
  return true;
}

void cEmWorkT11::pickAttackSpot(QelVec3& out) {
  QelVec3 player;
  getTargetPlayerPos(player, true);
  const QelVec3 self = mObjController.mPosition;
  auto search = [&](float angle, float radius, float step) {
    // Tries points on a circle round the player. Steps of 45 degrees cover eight directions, steps
    // of 22.5 cover sixteen. A spot must also lie more than 48 pixels from the enemy, so that it
    // really travels.
    for (int32_t i = 0; i < kSpotTries; ++i) {
      const QelVec3 c = player + angleToVector(angle) * radius;
      if (isSpotFree(c) && (c - self).length() > kMinSpotDistance) {
        out = c;
        return true;
      }
      angle = wrapDeg(angle + step);
    }
    return false;
  };
  const float angle = randFloat() * 360.0f;
  const float radius = randFloat() * 40.0f + 24.0f;
  if (search(angle, radius, 45.0f)) return;
  // The second search keeps to the smallest radius. An enemy within 24 pixels of the player finds
  // no spot here, since 24 + 24 = 48 is not more than 48.
  if (search(static_cast<float>(getRandom() % 7) * 45.0f, 24.0f, 22.5f)) return;
  // The last resort is the player's own position, taken without testing whether it is free.
  out = player;
}

void cEmWorkT11::fireShells() {
  QelVec3 centre;
  getCenterPos(centre);
  const float aim = getAngleToTarget(centre);
  // The shells go at the aim and 30 degrees to either side; wrapping keeps a sum such as 350 + 30
  // in range as 20.
  for (float offset : {0.0f, 30.0f, -30.0f}) createShellInPhase(0, centre, wrapDeg(aim + offset), kShellSpeed, 0, 1);
}

bool cEmWorkT11::onDamageApplied(const QelHitContact&, uint8_t fresh, cHitResultData&) {
  // While kFleeing stands, further hits do not start the escape over; em_T11_co_actEscape clears
  // it.
  if (fresh != 0 && (flags() & kFleeing) == 0) {
    flags() |= kFleeing;
    changeAction(&cEmWorkT11::em_T11_co_actEscape, "em_T11_co_actEscape");
  }
  return false;
}

void cEmWorkT11::freezeSeq() {
  if (QelObjSeq* body = mSeq.get()) body->mParams.mLocalTimeScale = 0.0f;
  cEmT11SeqCtrl& ctrl = mLocalParams->mSeqCtrl;
  // Stopped while surfacing, it shows the sinking pose instead.
  if (ctrl.mState == kTransformBack) {
    // The change of track has to come before the time scale is set, because ctrl.seq() is fetched
    // afterwards and the pose shown is the one to be stopped.
    ctrl.requestState(kTransform);
    ctrl.update(0);
  }
  if (QelObjSeq* seq = ctrl.seq()) seq->mParams.mLocalTimeScale = 0.0f;
}

void cEmWorkT11::unfreezeSeq() { freezeSeqCtrl(mSeq.get(), mLocalParams->mSeqCtrl, false); }

bool cEmWorkT11::em_T11_co_preProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // Glides run straight to their goal through walls, so terrain must not hold the enemy back;
  // pickAttackSpot looks at the end point alone.
  setTerrainMode(QelAdjustControl::kFree);
  changeAction(&cEmWorkT11::em_T11_co_actStay, "em_T11_co_actStay");
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      p.mDeltaTime = getDeltaTime();
      // Counted down here rather than in the escape, so the time also runs while subGlide has
      // control. It stops at 0, which ends the flight.
      p.mFleeTime = std::max(p.mFleeTime - p.mDeltaTime, 0.0f);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_postProc(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) {
    {
      cLocalParams& p = *mLocalParams;
      cEmT11SeqCtrl& ctrl = p.mSeqCtrl;
      // A pending request is left alone; otherwise this switch could replace a track that an
      // action has just asked for.
      if (ctrl.mRequestState == kNoTrack) {
        switch (ctrl.mState) {
          case kMoveStart:
            // The link is tested first, so a replayed kMoveStart does not start a second loop over
            // one still playing.
            if (!p.mLoopSound.get()) {
              SoundSPtr sound;
              playSound(sound, kLoopSound, kSoundGroup, 0.0f, kSoundPriority);
              p.mLoopSound = sound;
            }
            if (!ctrl.isBusy()) ctrl.requestState(kMove);
            break;
          // kMoveEnd has the same sequence name as kMoveStart, so the state index alone tells
          // surfacing from setting off.
          case kMoveEnd:
            if (!ctrl.isBusy()) {
              ctrl.requestState(kTransformBack);
              // These steps belong together: once kHidden is cleared the enemy must be hittable
              // and silent, and the next cycle will sink again.
              flags() &= static_cast<uint8_t>(~kHidden);
              p.stopLoopSound();
              setExposed(true);
              mCounterTime = kCounterOnSurfacing;
            }
            break;
          case kAttack:
            if (!ctrl.isBusy()) ctrl.requestState(kWait);
            break;
          // The other tracks have no follow-up here; they stay until an action requests something
          // else.
          default: break;
        }
      }
      ctrl.update(0);
    }
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_actStay(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  while (!isInView()) QEL_CO_YIELD();
  // The view is tested just for this first start. Later cycles do not return here, so the enemy
  // stays active after leaving the view.
  changeAction(&cEmWorkT11::em_T11_co_actMoveAndAttack, "em_T11_co_actMoveAndAttack");
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_subHide(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  if ((flags() & kHidden) != 0) QEL_CO_RETURN();
  // Set before the track has played, so kHidden already stands while the enemy is still sinking
  // and can be hit; hits and shadow go off after the wait.
  flags() |= kHidden;
  request(kTransform);
  while (mLocalParams->mSeqCtrl.isBusy()) QEL_CO_YIELD();
  setExposed(false);
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_subGlide(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(QelVec3 start; float t = 0.0f;);
  QEL_CO_BEGIN_ARGS(QelCoArgsGlide);
  L.start = mObjController.mPosition;
  L.t = 0.0f;
  for (;;) {
    L.t += mLocalParams->mDeltaTime;
    if (L.t >= A.frames) break;
    {
      const QelVec3& d = mLocalParams->mDest;
      // Eases in and out along half a cosine: a quarter of the time covers about 0.15 of the way,
      // half the time exactly half. The start is kept in L and mDest is read anew on each pass, so
      // mDest must not change during a glide.
      const float ease = (1.0f - std::cos(kPi * L.t / A.frames)) / 2;
      setControllerPosition(L.start + (d - L.start) * ease);
    }
    QEL_CO_YIELD();
  }
  // The loop leaves before its last eased step, so the exact destination is set here.
  setControllerPosition(mLocalParams->mDest);
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_actMoveAndAttack(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  // After an escape the enemy is still hidden and in its travelling track, so the sinking is
  // skipped and it glides on from the corner.
  if ((flags() & kHidden) == 0) {
    QEL_CO_CALL(em_T11_co_subHide);
    request(kMoveStart);
  }
  pickAttackSpot(mLocalParams->mDest);
  faceToward(mObjController.mPosition, mLocalParams->mDest);
  QEL_CO_CALL_ARGS(em_T11_co_subGlide,
                   new QelCoArgsGlide(glideFrames(mObjController.mPosition, mLocalParams->mDest, kAttackGlideSpeed)));
  mLocalParams->mSeqCtrl.requestReplay(kMoveEnd);
  // The end of kMoveEnd clears kHidden and turns hits back on, so this wait must leave that track
  // time to finish before kAttack is requested.
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kSurfaceWait));
  request(kAttack);
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAttackToShot));
  fireShells();
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterShot));
  changeAction(&cEmWorkT11::em_T11_co_actMoveAndAttack, "em_T11_co_actMoveAndAttack");
  QEL_CO_END();
}

bool cEmWorkT11::em_T11_co_actEscape(QEL_CO_PARAMS) {
  QEL_CO_LOCALS(uint32_t corner = 0;);
  // Placed ahead of QEL_CO_BEGIN, so the test is made on each call. Unless the flag is cleared,
  // onDamageApplied would ignore later hits and the enemy would flee just once.
  if (coFrame->resume == -1) flags() &= static_cast<uint8_t>(~kFleeing);
  QEL_CO_BEGIN();
  while (mStopClothActive != 0) QEL_CO_YIELD();
  QEL_CO_CALL(em_T11_co_subHide);
  mLocalParams->mSeqCtrl.requestReplay(kMoveStart);
  // Needed even after subHide: a hit during the attack cycle's sinking finds kHidden already set,
  // so subHide returns at once without having switched hits and shadow off.
  setExposed(false);
  mLocalParams->mFleeTime = randFloat() * 50.0f + 200.0f;
  L.corner = getRandom() & 3;
  // The flee time is tested only between legs: a flight always ends on a
  // corner.
  while (mLocalParams->mFleeTime > 0.0f) {
    {
      QelVec3 camera;
      getCameraPos(camera);
      // The camera is read once per leg, so a leg keeps its goal when the view scrolls and the
      // next one corrects for it.
      mLocalParams->mDest = camera + kFleeCorners[L.corner];
      faceToward(mObjController.mPosition, mLocalParams->mDest);
    }
    QEL_CO_CALL_ARGS(em_T11_co_subGlide,
                     new QelCoArgsGlide(glideFrames(mObjController.mPosition, mLocalParams->mDest, kFleeGlideSpeed)));
    L.corner = (L.corner + 1) & 3;
  }
  QEL_CO_CALL_ARGS(waitProc, new QelCoArgswaitProc(kAfterFlee));
  changeAction(&cEmWorkT11::em_T11_co_actMoveAndAttack, "em_T11_co_actMoveAndAttack");
  QEL_CO_END();
}
